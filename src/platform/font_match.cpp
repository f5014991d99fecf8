// Font lookup through fontconfig, with our own table of stand-in families tried before
// fontconfig's general choice so that the result does not depend on its alias configuration.
#include "platform/font_match.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <utility>

namespace vrun {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kStandIns = {{
    {"Arial", "Liberation Sans"},
    {"Helvetica", "Liberation Sans"},
    {"MS Sans Serif", "Liberation Sans"},
    {"Microsoft Sans Serif", "Liberation Sans"},
    {"Times New Roman", "Liberation Serif"},
    {"Times", "Liberation Serif"},
    {"Courier New", "Liberation Mono"},
    {"Courier", "Liberation Mono"},
}};

// The lengths must be equal, then each byte is compared after std::tolower, so "courier new"
// matches "Courier New".
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) ==
                  std::tolower(static_cast<unsigned char>(y));
         });
}

struct PatternDeleter {
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
};
using Pattern = std::unique_ptr<FcPattern, PatternDeleter>;

// fontconfig's best match for the family; empty asks for its default family.
Pattern MatchFamily(std::string_view family, bool bold, bool italic) {
  Pattern pattern(FcPatternCreate());
  if (!pattern) return nullptr;
  if (!family.empty()) {
    // The name is copied because a string_view need not end in a zero byte, and fontconfig reads a
    // C string.
    std::string name(family);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
  }
  FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern.get(), FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  // Only scalable faces are asked for, so CFontFace can render them at any pixel size.
  FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
  // Configuration substitution has to run before the default substitution and the match. If it
  // fails, there is no pattern to match.
  if (!FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern)) return nullptr;
  FcDefaultSubstitute(pattern.get());
  FcResult result = FcResultNoMatch;
  Pattern match(FcFontMatch(nullptr, pattern.get(), &result));
  // No match gives a null pattern, and Describe turns that into none.
  if (result != FcResultMatch) return nullptr;
  return match;
}

std::optional<SystemFontFile> Describe(const Pattern& match, bool bold, bool italic) {
  if (!match) return std::nullopt;
  FcChar8* file = nullptr;
  if (FcPatternGetString(match.get(), FC_FILE, 0, &file) != FcResultMatch) return std::nullopt;
  SystemFontFile found;
  found.path = reinterpret_cast<const char*>(file);
  // If the index is absent, faceIndex stays 0.
  FcPatternGetInteger(match.get(), FC_INDEX, 0, &found.faceIndex);
  FcChar8* family = nullptr;
  if (FcPatternGetString(match.get(), FC_FAMILY, 0, &family) == FcResultMatch) {
    found.family = reinterpret_cast<const char*>(family);
  }
  // Judge synthesis by the face found, not by fontconfig's own rules, so both styles agree.
  int weight = FC_WEIGHT_REGULAR;
  int slant = FC_SLANT_ROMAN;
  FcPatternGetInteger(match.get(), FC_WEIGHT, 0, &weight);
  FcPatternGetInteger(match.get(), FC_SLANT, 0, &slant);
  // Thickening is applied only when bold was asked for and the face found is lighter than
  // demibold. A medium face is thickened, a demibold face is not.
  found.embolden = bold && weight < FC_WEIGHT_DEMIBOLD;
  // An oblique or italic face is never slanted a second time.
  found.oblique = italic && slant == FC_SLANT_ROMAN;
  return found;
}

bool Initialised() {
  // The local static runs FcInit once. A failure is remembered and never retried.
  static const bool ready = FcInit() == FcTrue;
  return ready;
}

}  // namespace

std::optional<std::string_view> MetricCompatibleFamily(std::string_view name) {
  for (const auto& [missing, standIn] : kStandIns) {
    // The returned view points into the constexpr table, so it stays valid for the whole run.
    if (SameName(name, missing)) return standIn;
  }
  return std::nullopt;
}

std::optional<SystemFontFile> FindSystemFont(std::string_view name, bool bold, bool italic) {
  if (!Initialised()) return std::nullopt;
  Pattern best = MatchFamily(name, bold, italic);
  // fontconfig returns some font even for an unknown family. A match counts only if the family it
  // reports is the one asked for.
  auto exact = [&](const Pattern& match, std::string_view family) {
    std::optional<SystemFontFile> found = Describe(match, bold, italic);
    return found && SameName(found->family, family) ? found : std::nullopt;
  };
  if (!name.empty()) {
    // If "Arial" is not installed, best is another family, so "Liberation Sans" is tried. If that
    // is also missing, best is used.
    if (auto found = exact(best, name)) return found;
    if (auto standIn = MetricCompatibleFamily(name)) {
      if (auto found = exact(MatchFamily(*standIn, bold, italic), *standIn)) return found;
    }
  }
  // An empty name skips both exact checks and takes the configuration's default family.
  return Describe(best, bold, italic);
}

}  // namespace vrun
