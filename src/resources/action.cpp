// Reading and writing action records.
#include "resources/action.h"

#include <algorithm>

namespace vrun {

namespace {

// A stored count of argument slots: 0..8, anything else rejects the record.
bool ReadArgumentCount(CStream& stream, std::int32_t& count) {
  count = stream.ReadInteger();
  // Checked before the count bounds the read loops, which index arrays of kMaxActionArguments
  // slots.
  return count >= 0 && count <= kMaxActionArguments;
}

// The slots a writer emits: the stored count, kept inside the fixed arrays.
std::size_t SlotsToWrite(std::int32_t count) {
  // Counts outside 0..8 are clamped here, so the written count always matches the slots that
  // follow it.
  return static_cast<std::size_t>(std::clamp(count, 0, kMaxActionArguments));
}

}  // namespace

CAction MakeCodeAction(std::string code) {
  CAction action;
  action.kind = kActionCode;
  action.executionType = kExecuteCode;
  // The code goes in text slot 0 while argumentCount stays 0; appliesTo keeps its default of self.
  action.argumentCount = 0;
  action.argumentTexts[0] = std::move(code);
  return action;
}

bool ReadActionRecord(CStream& stream, CAction& action) {
  if (stream.ReadInteger() != kActionRecordVersion) return false;
  // Fields are read into a fresh action and assigned only at the end, so on false or a thrown
  // StreamError the caller's action keeps its old value; functionIndex and code start unset,
  // dropping any prepared form.
  CAction read;
  read.libraryId = stream.ReadInteger();
  read.actionId = stream.ReadInteger();
  read.kind = stream.ReadInteger();
  read.mayBeRelative = stream.ReadBoolean();
  read.isQuestion = stream.ReadBoolean();
  read.showsAppliesTo = stream.ReadBoolean();
  read.executionType = stream.ReadInteger();
  read.functionName = stream.ReadString();
  read.codeText = stream.ReadString();
  if (!ReadArgumentCount(stream, read.argumentCount)) return false;
  if (!ReadArgumentCount(stream, read.storedKindCount)) return false;
  // Kind slots past storedKindCount keep their zero default.
  for (std::int32_t i = 0; i < read.storedKindCount; ++i)
    read.argumentKinds[static_cast<std::size_t>(i)] = stream.ReadInteger();
  read.appliesTo = stream.ReadInteger();
  read.relative = stream.ReadBoolean();
  if (!ReadArgumentCount(stream, read.storedTextCount)) return false;
  // Text slots past storedTextCount stay empty strings.
  for (std::int32_t i = 0; i < read.storedTextCount; ++i)
    read.argumentTexts[static_cast<std::size_t>(i)] = stream.ReadString();
  read.negate = stream.ReadBoolean();
  action = std::move(read);
  return true;
}

void WriteActionRecord(CStream& stream, const CAction& action) {
  // The field order must match ReadActionRecord exactly; a change to one needs the same change to
  // the other.
  stream.WriteInteger(kActionRecordVersion);
  stream.WriteInteger(action.libraryId);
  stream.WriteInteger(action.actionId);
  stream.WriteInteger(action.kind);
  stream.WriteBoolean(action.mayBeRelative);
  stream.WriteBoolean(action.isQuestion);
  stream.WriteBoolean(action.showsAppliesTo);
  stream.WriteInteger(action.executionType);
  stream.WriteString(action.functionName);
  stream.WriteString(action.codeText);
  stream.WriteInteger(action.argumentCount);
  const std::size_t kinds = SlotsToWrite(action.storedKindCount);
  stream.WriteInteger(static_cast<std::int32_t>(kinds));
  for (std::size_t i = 0; i < kinds; ++i)
    stream.WriteInteger(action.argumentKinds[i]);
  stream.WriteInteger(action.appliesTo);
  stream.WriteBoolean(action.relative);
  const std::size_t texts = SlotsToWrite(action.storedTextCount);
  stream.WriteInteger(static_cast<std::int32_t>(texts));
  for (std::size_t i = 0; i < texts; ++i)
    stream.WriteString(action.argumentTexts[i]);
  stream.WriteBoolean(action.negate);
}

}  // namespace vrun
