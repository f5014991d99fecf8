// PNG files of frames, backgrounds and mask bits in the project folder.
#include "vpack/project_images.h"

#include "resources/picture_load.h"
#include "resources/picture_write.h"
#include "vpack/project_table_files.h"

namespace vrun {

namespace fs = std::filesystem;

Json WriteImageFile(const TBitmap32& image, const fs::path& folder, const std::string& fileName) {
  if (image.Empty()) return nullptr;
  // The whole bitmap, alpha included, is encoded. The returned string is the member that
  // ReadImageFile later resolves inside the same folder.
  WriteFileBytes(folder / fileName, EncodePng(image));
  return fileName;
}

TBitmap32 ReadImageFile(const Json& member, const std::string& where, const fs::path& folder,
                        const std::string& kind) {
  // A null member, which WriteImageFile writes for an empty image, gives an empty bitmap without
  // reading any file.
  if (member.is_null()) return TBitmap32();
  std::string fileName = PlainFileMember(member, where, kind);
  // A file that exists but does not decode is reported as kind/fileName. A missing or unreadable
  // file fails earlier in ReadFileBytes.
  std::optional<TBitmap32> image = DecodePictureExact(ReadFileBytes(folder / fileName));
  if (!image)
    throw ProjectError(kind + "/" + fileName + ": not a PNG, BMP or JPEG image this tool can read");
  return std::move(*image);
}

// Size and box are always written. The "bits" member and its PNG appear only when both width and
// height are positive, so a 0x5 mask has neither.
Json WriteMaskFiles(const TMask& mask, const fs::path& folder, const std::string& bitsFileName) {
  Json json = Json::object();
  json["width"] = mask.width;
  json["height"] = mask.height;
  json["left"] = mask.box.left;
  json["top"] = mask.box.top;
  json["right"] = mask.box.right;
  json["bottom"] = mask.box.bottom;
  if (mask.width > 0 && mask.height > 0) {
    TBitmap32 bits = *TBitmap32::Create(mask.width, mask.height);
    for (std::int32_t y = 0; y < mask.height; ++y) {
      for (std::int32_t x = 0; x < mask.width; ++x) {
        std::uint8_t value = mask.Bit(x, y) ? 255 : 0;
        // Each bit becomes an opaque grey pixel, 255 when set and 0 when clear.
        bits.SetPixel(x, y, Bgra{value, value, value, 255});
      }
    }
    WriteFileBytes(folder / bitsFileName, EncodePng(bits));
    json["bits"] = bitsFileName;
  }
  return json;
}

TMask ReadMaskFiles(const Json& value, const std::string& where, const fs::path& folder,
                    const std::string& kind) {
  JsonFields fields(value, where);
  TMask mask;
  mask.width = fields.Int("width", 0);
  mask.height = fields.Int("height", 0);
  mask.box.left = fields.Int("left", 0);
  mask.box.top = fields.Int("top", 0);
  mask.box.right = fields.Int("right", 0);
  mask.box.bottom = fields.Int("bottom", 0);
  // Negative or oversized dimensions are refused before width*height is used to size the bits
  // vector.
  if (!ImageByteCount(mask.width, mask.height)) {
    throw ProjectError(fields.Where("width") +
                       ": a mask's width and height may not be negative or that large");
  }
  mask.bits.assign(static_cast<std::size_t>(mask.width) * static_cast<std::size_t>(mask.height), 0);
  // Member is asked for even when the mask has no area, so a leftover "bits" member on an empty
  // mask is ignored rather than rejected by Finish.
  const Json* bitsMember = fields.Member("bits");
  if (!mask.bits.empty()) {
    if (!bitsMember)
      throw ProjectError(fields.Where("bits") + ": missing (a mask of that size needs its image)");
    TBitmap32 bits = ReadImageFile(*bitsMember, fields.Where("bits"), folder, kind);
    // The image must match the mask size exactly. A larger picture is refused, not cropped.
    if (bits.Width() != mask.width || bits.Height() != mask.height) {
      throw ProjectError(fields.Where("bits") + ": the image is " + std::to_string(bits.Width()) +
                         "x" + std::to_string(bits.Height()) + ", the mask is " +
                         std::to_string(mask.width) + "x" + std::to_string(mask.height));
    }
    for (std::int32_t y = 0; y < mask.height; ++y)
      for (std::int32_t x = 0; x < mask.width; ++x)
        mask.SetBit(x, y, bits.Pixel(x, y).r >= 128);
  }
  fields.Finish();
  return mask;
}

}  // namespace vrun
