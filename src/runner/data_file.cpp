// The stored included-file record.
#include "runner/data_file.h"

namespace vrun {

// This reader resets the record and fills it in place, so a wrong version leaves a default record
// and short data leaves it partly read.
bool ReadDataFile(CStream& stream, CDataFile& file) {
  file = CDataFile();
  if (stream.ReadInteger() != kDataFileVersion) return false;
  file.fileName = stream.ReadString();
  file.sourcePath = stream.ReadString();
  file.hasData = stream.ReadBoolean();
  file.size = stream.ReadInteger();
  file.dataIncluded = stream.ReadBoolean();
  // The data sub-stream is present only when both flags are set; the writer uses the same test, so
  // the two must change together. The stored size is not checked against the data's length.
  if (file.hasData && file.dataIncluded) file.data = stream.ReadSubStream().TakeContent();
  file.exportKind = stream.ReadInteger();
  file.folder = stream.ReadString();
  file.overwrite = stream.ReadBoolean();
  file.freeAfterExport = stream.ReadBoolean();
  file.removeAtEnd = stream.ReadBoolean();
  return true;
}

void WriteDataFile(CStream& stream, const CDataFile& file) {
  stream.WriteInteger(kDataFileVersion);
  stream.WriteString(file.fileName);
  stream.WriteString(file.sourcePath);
  stream.WriteBoolean(file.hasData);
  stream.WriteInteger(file.size);
  stream.WriteBoolean(file.dataIncluded);
  if (file.hasData && file.dataIncluded) stream.WriteSubStream(file.data);
  stream.WriteInteger(file.exportKind);
  stream.WriteString(file.folder);
  stream.WriteBoolean(file.overwrite);
  stream.WriteBoolean(file.freeAfterExport);
  stream.WriteBoolean(file.removeAtEnd);
}

}  // namespace vrun
