// Loading backgrounds from pictures and background files, and writing background files.
#include "resources/background_files.h"

#include <filesystem>

#include "resources/picture_load.h"
#include "resources/picture_ops.h"
#include "resources/sprite_files.h"

namespace vrun {

// Builds a CBackground from a picture file, from a bitmap in memory, or from the bytes of a
// background file, and turns one back into those bytes. Every path ends in a bitmap. Pictures pass
// through TreatFrame first, while background files unpack an image record and only have their
// transparent colours filled. WriteBackgroundFile lays out the same fields that ReadBackgroundFile
// expects, so a file it writes reads back.
void MakeBackgroundFromBitmap(CBackground& background, TBitmap32 image, FrameTreatment treatment) {
  TreatFrame(image, treatment.removeBackground, treatment.smoothEdges);
  background = CBackground(std::move(image));
}

bool LoadBackgroundFromPicture(CBackground& background, const std::string& path,
                               FrameTreatment treatment) {
  std::optional<TBitmap32> picture = LoadPictureFile(path);
  // A picture that fails to load returns false before the background is touched.
  if (!picture) return false;
  MakeBackgroundFromBitmap(background, std::move(*picture), treatment);
  return true;
}

bool ReadBackgroundFile(CBackground& background, std::span<const std::uint8_t> bytes) {
  try {
    CStream file(Bytes(bytes.begin(), bytes.end()));
    // The outer stream holds only the magic number and one compressed block that carries the
    // record.
    if (file.ReadInteger() != kResourceFileMagic) return false;
    CStream body = file.ReadCompressedSubStream();
    if (body.ReadInteger() != kBackgroundRecordVersion) return false;
    body.Skip(4 * 7);  // a boolean and six integers that only the editor used
    TBitmap32 image;
    if (!ReadImageRecord(body, image)) return false;
    FillTransparentColours(image);
    // The background is assigned only after every check passes, so any false return, including the
    // caught exceptions below, leaves it as it was.
    background = CBackground(std::move(image));
    return true;
  } catch (const StreamError&) {
    return false;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool LoadBackgroundFromFile(CBackground& background, const std::string& path) {
  std::error_code error;
  // The error_code overload keeps a missing path from throwing, and a directory is rejected as
  // well.
  if (!std::filesystem::is_regular_file(path, error)) return false;
  std::optional<Bytes> bytes = ReadPictureFileBytes(path);
  return bytes && ReadBackgroundFile(background, *bytes);
}

Bytes WriteBackgroundFile(const CBackground& background) {
  CStream body;
  body.WriteInteger(kBackgroundRecordVersion);
  // The false and the six zeros fill the 28 bytes that the reader skips.
  body.WriteBoolean(false);
  for (int i = 0; i < 6; ++i)
    body.WriteInteger(0);
  WriteImageRecord(body, background.image);
  CStream file;
  file.WriteInteger(kResourceFileMagic);
  file.WriteCompressedSubStream(body.Content());
  return file.TakeContent();
}

}  // namespace vrun
