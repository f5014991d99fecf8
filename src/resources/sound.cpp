// The stored sound record.
#include "resources/sound.h"

namespace vrun {

// Reads into a local sound, so `sound` changes only when the whole record has been read.
bool ReadSoundRecord(CStream& stream, CSound& sound) {
  if (stream.ReadInteger() != kSoundRecordVersion) return false;
  CSound read;
  read.kind = stream.ReadInteger();
  read.fileType = stream.ReadString();
  read.fileName = stream.ReadString();
  // A boolean says whether the file's bytes follow as a sub-stream. When it is false, `data` stays
  // empty.
  if (stream.ReadBoolean()) {
    CStream data = stream.ReadSubStream();
    read.data = data.TakeContent();
  }
  read.effects = stream.ReadInteger();
  read.volume = stream.ReadReal();
  read.pan = stream.ReadReal();
  read.preload = stream.ReadBoolean();
  sound = std::move(read);
  return true;
}

void WriteSoundRecord(CStream& stream, const CSound& sound) {
  stream.WriteInteger(kSoundRecordVersion);
  stream.WriteInteger(sound.kind);
  stream.WriteString(sound.fileType);
  stream.WriteString(sound.fileName);
  // The flag matches whether data is present, so reading this record back restores both a present
  // file and an absent one.
  stream.WriteBoolean(sound.data.has_value());
  if (sound.data) stream.WriteSubStream(*sound.data);
  stream.WriteInteger(sound.effects);
  stream.WriteReal(sound.volume);
  stream.WriteReal(sound.pan);
  stream.WriteBoolean(sound.preload);
}

}  // namespace vrun
