// Finding system fonts by name, with the metric-compatible stand-ins, and the metrics and
// coverage the rasteriser gives. The numbers are those of the installed Liberation fonts
// under this FreeType; they are deterministic for the same library and font files.
#include "platform/font_face.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace vrun {
namespace {

std::string FileName(const SystemFontFile& file) {
  return std::filesystem::path(file.path).filename().string();
}

TEST(FontMatch, MissingFontsFallBackToMetricCompatibleOnes) {
  struct Case {
    const char* name;
    bool bold, italic;
    const char* family;
    const char* file;
  } cases[] = {
      {"Arial", false, false, "Liberation Sans", "LiberationSans-Regular.ttf"},
      {"arial", true, false, "Liberation Sans", "LiberationSans-Bold.ttf"},
      {"Times New Roman", false, true, "Liberation Serif", "LiberationSerif-Italic.ttf"},
      {"Courier New", true, true, "Liberation Mono", "LiberationMono-BoldItalic.ttf"},
      {"Liberation Sans", false, false, "Liberation Sans", "LiberationSans-Regular.ttf"},
  };
  for (const Case& c : cases) {
    std::optional<SystemFontFile> found = FindSystemFont(c.name, c.bold, c.italic);
    ASSERT_TRUE(found) << c.name;
    EXPECT_EQ(found->family, c.family) << c.name;
    EXPECT_EQ(FileName(*found), c.file) << c.name;
    EXPECT_FALSE(found->embolden || found->oblique) << c.name;
  }
}

TEST(FontMatch, StandInTableAndUnknownNames) {
  EXPECT_EQ(MetricCompatibleFamily("COURIER NEW"), "Liberation Mono");
  EXPECT_EQ(MetricCompatibleFamily("Times"), "Liberation Serif");
  EXPECT_FALSE(MetricCompatibleFamily("Arial Black"));
  // A name nothing matches, and no name at all, still give some installed font.
  for (const char* name : {"No Such Font Anywhere", ""}) {
    std::optional<SystemFontFile> found = FindSystemFont(name, false, false);
    ASSERT_TRUE(found) << name;
    EXPECT_TRUE(std::filesystem::exists(found->path)) << name;
  }
}

std::unique_ptr<CFontFace> OpenArial(int pixels) {
  std::optional<SystemFontFile> file = FindSystemFont("Arial", false, false);
  return file ? CFontFace::Open(*file, pixels) : nullptr;
}

TEST(FontFace, LineMetricsFollowTheWindowsAscentAndDescent) {
  // Liberation Sans: 1854 + 434 units to the 2048-unit em.
  struct Case {
    int pixels, ascent, lineHeight;
  } cases[] = {{16, 15, 18}, {13, 12, 15}, {11, 10, 12}, {1, 1, 1}};
  for (const Case& c : cases) {
    std::unique_ptr<CFontFace> face = OpenArial(c.pixels);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->Ascent(), c.ascent) << c.pixels;
    EXPECT_EQ(face->LineHeight(), c.lineHeight) << c.pixels;
  }
}

TEST(FontFace, SpacingAndCoverageAgree) {
  std::unique_ptr<CFontFace> face = OpenArial(16);
  ASSERT_TRUE(face);
  for (int code : {int{'A'}, int{'W'}, int{'i'}, int{'j'}, 0xE9, 0x80}) {
    auto spacing = face->Spacing(static_cast<std::uint8_t>(code));
    auto glyph = face->Render(static_cast<std::uint8_t>(code));
    ASSERT_TRUE(spacing && glyph) << code;
    EXPECT_EQ(spacing->before, glyph->left) << code;
    EXPECT_EQ(spacing->ink, glyph->width) << code;
    EXPECT_GT(glyph->height, 0) << code;
    EXPECT_EQ(glyph->alpha.size(), std::size_t(glyph->width * glyph->height));
  }
  auto space = face->Spacing(' ');
  ASSERT_TRUE(space);
  EXPECT_EQ(space->ink, 0);
  EXPECT_EQ(space->Advance(), 4);
  EXPECT_EQ(face->Spacing('W')->Advance(), 15);
}

}  // namespace
}  // namespace vrun
