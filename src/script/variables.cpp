// Variable lists: growing arrays on write, and the saved form with its damage checks.
#include "script/variables.h"

#include "runner/stream.h"
#include "runner/stream_fields.h"
#include "script/real_to_int.h"

namespace vrun {

namespace {

// Smallest saved value: kind, real and an empty string's length.
constexpr std::size_t kMinValueBytes = 4 + 8 + 4;
// Smallest saved variable: id, value and a row count of 0.
constexpr std::size_t kMinVariableBytes = 4 + kMinValueBytes + 4;
// Smallest saved row: its length.
constexpr std::size_t kMinRowBytes = 4;

// A count read for rows or columns: no array written through indices can exceed 32000.
std::size_t ReadArrayCount(CStream& stream, std::size_t minBytesPerItem) {
  std::size_t count = ReadItemCount(stream, minBytesPerItem);
  if (count > static_cast<std::size_t>(kArrayIndexLimit)) {
    throw StreamError("array larger than indices allow");
  }
  return count;
}

}  // namespace

ArrayIndexError ToArrayIndex(const RValue& index, std::int32_t& out) {
  if (!index.IsReal()) return ArrayIndexError::WrongType;
  std::int32_t rounded = RoundToInt(index.real);
  if (rounded < 0) return ArrayIndexError::Negative;
  if (rounded >= kArrayIndexLimit) return ArrayIndexError::TooLarge;
  out = rounded;
  return ArrayIndexError::None;
}

const char* ArrayIndexErrorMessage(ArrayIndexError error) {
  switch (error) {
    case ArrayIndexError::None:
      return "";
    case ArrayIndexError::WrongType:
      return "Wrong type of array index";
    case ArrayIndexError::Negative:
      return "Negative array index";
    case ArrayIndexError::TooLarge:
      return "Array index >= 32000";
  }
  return "";
}

std::uint64_t CVariableList::NewStamp() {
  // One thread runs all game code; the count cannot wrap in any real run.
  static std::uint64_t next = 0;
  return ++next;
}

RVariable& CVariableList::FindOrAppend(std::int32_t id) {
  if (RVariable* variable = FindVariable(id)) return *variable;
  RVariable& added = variables_.emplace_back();
  added.id = id;
  stamp_ = NewStamp();
  return added;
}

RValue* CVariableList::ElementForWrite(RVariable& variable, std::int32_t flatIndex) {
  if (flatIndex == 0) return &variable.value;
  if (flatIndex < 0 || flatIndex >= kFlatIndexLimit) return nullptr;
  const auto row = static_cast<std::size_t>(flatIndex / kArrayIndexLimit);
  const auto column = static_cast<std::size_t>(flatIndex % kArrayIndexLimit);
  if (variable.rows.size() <= row) variable.rows.resize(row + 1);
  RValueRow& elements = variable.rows[row];
  if (elements.size() <= column) elements.resize(column + 1);
  return &elements[column];
}

RValue* CVariableList::ElementForWrite(std::int32_t id, std::int32_t flatIndex) {
  if (flatIndex < 0 || flatIndex >= kFlatIndexLimit) return nullptr;
  return ElementForWrite(FindOrAppend(id), flatIndex);
}

RValue* CVariableList::ElementForWrite(std::int32_t id, std::int32_t flatIndex,
                                       VariableCache& cache) {
  if (flatIndex < 0 || flatIndex >= kFlatIndexLimit) return nullptr;
  RVariable* variable = FindVariable(id, cache);
  if (variable == nullptr) {
    variable = &FindOrAppend(id);
    Remember(variable, cache);
  }
  return ElementForWrite(*variable, flatIndex);
}

bool CVariableList::SetValue(std::int32_t id, std::int32_t flatIndex, RValue value) {
  RValue* element = ElementForWrite(id, flatIndex);
  if (element == nullptr) return false;
  *element = std::move(value);
  return true;
}

void CVariableList::Declare(std::int32_t id) {
  FindOrAppend(id);
}

namespace {

// A value record's kind, real and text length: the fixed part before the characters.
constexpr std::size_t kValueHeadBytes = 4 + 8 + 4;

void PutValueRecord(RFieldWriter& out, const RValue& value, std::string_view text) {
  out.Integer(static_cast<std::int32_t>(value.kind));
  out.Real(value.real);
  out.Integer(static_cast<std::int32_t>(text.size()));
  out.Raw(text.data(), text.size());
}

// Reads a value record into `value` (which holds real 0 and no text).
void TakeValueRecord(CStream& stream, RValue& value) {
  RFieldReader in{stream.ReadRoom(kValueHeadBytes)};
  const std::int32_t kind = in.Integer();
  if (kind != static_cast<std::int32_t>(ValueKind::Real) &&
      kind != static_cast<std::int32_t>(ValueKind::String)) {
    throw StreamError("unknown value kind");
  }
  value.kind = static_cast<ValueKind>(kind);
  value.real = in.Real();
  const std::int32_t length = in.Integer();
  if (length > 0) {
    const auto size = static_cast<std::size_t>(length);
    value.text =
        RString(std::string_view(reinterpret_cast<const char*>(stream.ReadRoom(size)), size));
  }
}

}  // namespace

void WriteValueRecord(CStream& stream, const RValue& value) {
  const std::string_view text = value.text.View();
  RFieldWriter out{stream.WriteRoom(kValueHeadBytes + text.size())};
  PutValueRecord(out, value, text);
}

RValue ReadValueRecord(CStream& stream) {
  RValue value;
  TakeValueRecord(stream, value);
  return value;
}

void CVariableList::SaveToStream(CStream& stream) const {
  RFieldWriter head{stream.WriteRoom(8)};
  head.Integer(kStreamVersion);
  head.Integer(static_cast<std::int32_t>(variables_.size()));
  for (const RVariable& variable : variables_) {
    // The id, the value and the row count in one piece.
    const std::string_view text = variable.value.text.View();
    RFieldWriter out{stream.WriteRoom(4 + kValueHeadBytes + text.size() + 4)};
    out.Integer(variable.id);
    PutValueRecord(out, variable.value, text);
    out.Integer(static_cast<std::int32_t>(variable.rows.size()));
    for (const RValueRow& row : variable.rows) {
      stream.WriteInteger(static_cast<std::int32_t>(row.size()));
      for (const RValue& element : row)
        WriteValueRecord(stream, element);
    }
  }
}

bool CVariableList::LoadFromStream(CStream& stream) {
  if (stream.ReadInteger() != kStreamVersion) {
    Clear();
    return false;
  }
  // The count was checked against the bytes left, so the room reserved follows the data.
  const std::size_t count = ReadItemCount(stream, kMinVariableBytes);
  RVariableVector loaded;
  loaded.reserve(count);
  for (std::size_t i = 0; i < count; ++i) {
    RVariable& variable = loaded.emplace_back();
    variable.id = stream.ReadInteger();
    TakeValueRecord(stream, variable.value);
    variable.rows.resize(ReadArrayCount(stream, kMinRowBytes));
    for (RValueRow& row : variable.rows) {
      row.resize(ReadArrayCount(stream, kMinValueBytes));
      for (RValue& element : row)
        TakeValueRecord(stream, element);
    }
  }
  variables_ = std::move(loaded);
  stamp_ = NewStamp();
  return true;
}

}  // namespace vrun
