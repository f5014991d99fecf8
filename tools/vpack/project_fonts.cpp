// The font table in the project folder: fonts/index.json lists the slots (null for an empty
// one), each font has a JSON file of its properties and glyph cells, and a font whose record
// holds a glyph sheet has it as a grey PNG (white is full coverage).
#include "resources/picture_load.h"
#include "resources/picture_write.h"
#include "vpack/file_names.h"
#include "vpack/project_io.h"
#include "vpack/project_parts.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "fonts";
constexpr const char* kIndexFile = "index.json";

// Only glyphs with some value are written; the rest read back as zeros.
Json GlyphsToJson(const CFont& font) {
  Json glyphs = Json::array();
  for (std::size_t c = 0; c < font.glyphs.size(); ++c) {
    const RGlyph& g = font.glyphs[c];
    if (g == RGlyph{}) continue;
    Json entry = Json::object();
    entry["code"] = c;
    entry["x"] = g.x;
    entry["y"] = g.y;
    entry["width"] = g.width;
    entry["height"] = g.height;
    entry["advance"] = g.advance;
    entry["offset"] = g.offset;
    glyphs.push_back(std::move(entry));
  }
  return glyphs;
}

void GlyphsFromJson(const Json& glyphs, const std::string& where, CFont& font) {
  if (!glyphs.is_array()) throw ProjectError(where + ": expected a list of glyphs in brackets");
  std::array<bool, kFontCharCount> seen{};
  for (std::size_t i = 0; i < glyphs.size(); ++i) {
    JsonFields fields(glyphs[i], where + "[" + std::to_string(i) + "]");
    std::int32_t code = fields.Int("code", -1);
    if (code < 0 || code >= kFontCharCount) {
      throw ProjectError(fields.Where("code") + ": expected a character code from 0 to 255");
    }
    if (seen[static_cast<std::size_t>(code)]) {
      throw ProjectError(fields.Where("code") + ": character " + std::to_string(code) +
                         " is given twice");
    }
    seen[static_cast<std::size_t>(code)] = true;
    RGlyph& g = font.glyphs[static_cast<std::size_t>(code)];
    g.x = fields.Int("x", 0);
    g.y = fields.Int("y", 0);
    g.width = fields.Int("width", 0);
    g.height = fields.Int("height", 0);
    g.advance = fields.Int("advance", 0);
    g.offset = fields.Int("offset", 0);
    fields.Finish();
  }
}

Bytes SheetToPng(const CFont& font) {
  if (std::uint64_t{font.sheet.size()} !=
      static_cast<std::uint64_t>(font.sheetWidth) * static_cast<std::uint64_t>(font.sheetHeight)) {
    throw ProjectError("font \"" + ToUtf8(font.name) + "\": its sheet does not match its size");
  }
  std::optional<TBitmap32> image = TBitmap32::Create(font.sheetWidth, font.sheetHeight);
  if (!image) throw ProjectError("a font sheet is too large to write as an image");
  std::span<std::uint8_t> pixels = image->Bytes();
  for (std::size_t i = 0; i < font.sheet.size(); ++i) {
    std::uint8_t value = font.sheet[i];
    pixels[i * 4 + 0] = value;
    pixels[i * 4 + 1] = value;
    pixels[i * 4 + 2] = value;
    pixels[i * 4 + 3] = 255;
  }
  return EncodePng(*image);
}

// The sheet from a PNG of exactly the font's sheet size; a colour image counts by its
// brightness, (red + green + blue) / 3.
Bytes SheetFromPng(const fs::path& file, const std::string& where, const CFont& font) {
  std::optional<TBitmap32> image = DecodePicture(ReadFileBytes(file));
  if (!image) throw ProjectError(where + ": not an image this tool can read");
  if (image->Width() != font.sheetWidth || image->Height() != font.sheetHeight) {
    throw ProjectError(where + ": the image is " + std::to_string(image->Width()) + "x" +
                       std::to_string(image->Height()) + ", the font's sheet is " +
                       std::to_string(font.sheetWidth) + "x" + std::to_string(font.sheetHeight));
  }
  std::span<const std::uint8_t> pixels = image->Bytes();
  Bytes sheet(pixels.size() / 4);
  for (std::size_t i = 0; i < sheet.size(); ++i) {
    unsigned sum = 0u + pixels[i * 4] + pixels[i * 4 + 1] + pixels[i * 4 + 2];
    sheet[i] = static_cast<std::uint8_t>(sum / 3);
  }
  return sheet;
}

void WriteFont(const CFont& font, const fs::path& folder, const std::string& baseName) {
  Json json = Json::object();
  json["fontName"] = ToUtf8(font.name);
  json["size"] = font.size;
  json["bold"] = font.bold;
  json["italic"] = font.italic;
  json["first"] = font.first;
  json["last"] = font.last;
  json["sheetWidth"] = font.sheetWidth;
  json["sheetHeight"] = font.sheetHeight;
  // A sheet with no pixels has no image; its size alone is kept above.
  if (!font.sheet.empty()) {
    std::string sheetFile = baseName + ".png";
    json["sheet"] = sheetFile;
    WriteFileBytes(folder / sheetFile, SheetToPng(font));
  }
  json["glyphs"] = GlyphsToJson(font);
  WriteJsonFile(folder / (baseName + ".json"), json);
}

CFont ReadFont(const fs::path& folder, const std::string& fileName) {
  std::string where = std::string(kFolder) + "/" + fileName;
  Json json = ReadJsonFile(folder / fileName, where);
  JsonFields fields(json, where);
  CFont font;
  font.name = fields.Text("fontName", "");
  font.size = fields.Int("size", font.size);
  font.bold = fields.Bool("bold", font.bold);
  font.italic = fields.Bool("italic", font.italic);
  font.first = fields.Int("first", font.first);
  font.last = fields.Int("last", font.last);
  font.sheetWidth = fields.Int("sheetWidth", 0);
  font.sheetHeight = fields.Int("sheetHeight", 0);
  if (font.sheetWidth < 0 || font.sheetHeight < 0) {
    throw ProjectError(where + ": the sheet's width and height may not be negative");
  }
  if (const Json* sheet = fields.Member("sheet")) {
    const std::string sheetFile = PlainFileMember(*sheet, fields.Where("sheet"), kFolder);
    font.sheet = SheetFromPng(folder / sheetFile, std::string(kFolder) + "/" + sheetFile, font);
  } else if (std::int64_t{font.sheetWidth} * font.sheetHeight > 0) {
    throw ProjectError(fields.Where("sheet") + ": missing (a sheet of that size needs its image)");
  }
  if (const Json* glyphs = fields.Member("glyphs")) {
    GlyphsFromJson(*glyphs, fields.Where("glyphs"), font);
  }
  fields.Finish();
  return font;
}

}  // namespace

void WriteFonts(const GameData& game, const fs::path& root) {
  fs::path folder = root / kFolder;
  CreateFolder(folder);
  Json index = Json::array();
  for (std::size_t i = 0; i < game.fonts.slots.size(); ++i) {
    const auto& slot = game.fonts.slots[i];
    if (!slot) {
      index.push_back(nullptr);
      continue;
    }
    std::string baseName = IndexedFileName(i, slot->name, "");
    Json entry = Json::object();
    entry["name"] = ToUtf8(slot->name);
    entry["file"] = baseName + ".json";
    index.push_back(std::move(entry));
    WriteFont(slot->resource, folder, baseName);
  }
  WriteJsonFile(folder / kIndexFile, index);
}

void ReadFonts(const fs::path& root, GameData& game) {
  fs::path folder = root / kFolder;
  game.fonts.slots.clear();
  std::string where = std::string(kFolder) + "/" + kIndexFile;
  if (!fs::exists(folder / kIndexFile)) {
    if (fs::exists(folder)) throw ProjectError(std::string(kFolder) + ": has no " + kIndexFile);
    return;
  }
  Json index = ReadJsonFile(folder / kIndexFile, where);
  if (!index.is_array()) throw ProjectError(where + ": expected a list of slots in brackets");
  for (std::size_t i = 0; i < index.size(); ++i) {
    if (index[i].is_null()) {
      game.fonts.slots.emplace_back();
      continue;
    }
    JsonFields fields(index[i], where + ": [" + std::to_string(i) + "]");
    std::string name = fields.Text("name", "");
    const Json* file = fields.Member("file");
    if (!file) throw ProjectError(fields.Where("file") + ": missing (the font's JSON file)");
    const std::string fileName = PlainFileMember(*file, fields.Where("file"), kFolder);
    fields.Finish();
    game.fonts.slots.emplace_back(FontTable::Slot{std::move(name), ReadFont(folder, fileName)});
  }
}

}  // namespace vrun
