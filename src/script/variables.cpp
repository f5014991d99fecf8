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

void WriteValueRecord(CStream& stream, const RValue& value) {
  const std::string_view text = value.text.View();
  RFieldWriter out{stream.WriteRoom(kValueHeadBytes + text.size())};
  PutValueRecord(out, value, text);
}

// The saved form read where its bytes lie, between `at` and `end`: a room of many instances
// holds hundreds of thousands of records, so the fixed parts of a record are taken together,
// with one check of the bytes left and no call into the stream.
class CSavedFormReader {
 public:
  CSavedFormReader(const std::uint8_t* at, const std::uint8_t* end) : at_(at), end_(end) {}

  const std::uint8_t* At() const { return at_; }

  const std::uint8_t* Take(std::size_t count) {
    if (count > static_cast<std::size_t>(end_ - at_)) {
      throw StreamError("read past the end of the stream");
    }
    const std::uint8_t* taken = at_;
    at_ += count;
    return taken;
  }

  // A count of items that take at least `minBytesPerItem` bytes each, so no more than the
  // bytes left can hold; a negative count is none.
  std::size_t Count(std::int32_t count, std::size_t minBytesPerItem) const {
    if (count <= 0) return 0;
    const auto items = static_cast<std::size_t>(count);
    if (items > static_cast<std::size_t>(end_ - at_) / minBytesPerItem) {
      throw StreamError("count larger than the data");
    }
    return items;
  }
  // A count of rows or columns: no array written through indices can exceed 32000 of either.
  std::size_t ArrayCount(std::int32_t count, std::size_t minBytesPerItem) const {
    const std::size_t items = Count(count, minBytesPerItem);
    if (items > static_cast<std::size_t>(kArrayIndexLimit)) {
      throw StreamError("array larger than indices allow");
    }
    return items;
  }

  // The kind and real of a value record from its fixed part into `value`; the length of its
  // text, which follows.
  static std::size_t ValueHead(RFieldReader& head, RValue& value) {
    const std::int32_t kind = head.Integer();
    if (kind != static_cast<std::int32_t>(ValueKind::Real) &&
        kind != static_cast<std::int32_t>(ValueKind::String)) {
      throw StreamError("unknown value kind");
    }
    value.kind = static_cast<ValueKind>(kind);
    value.real = head.Real();
    const std::int32_t length = head.Integer();
    return length > 0 ? static_cast<std::size_t>(length) : 0;
  }
  // The text of a value record into `value`, sharing the characters of the variable `alike`
  // (when given) where they are the same.
  static void Text(const std::uint8_t* at, std::size_t size, RValue& value,
                   const RVariable* alike) {
    if (size == 0) return;
    const std::string_view text(reinterpret_cast<const char*>(at), size);
    if (alike != nullptr && alike->value.text.View() == text) {
      value.text = alike->value.text;
    } else {
      value.text = RString(text);
    }
  }

  // A value record into `value` (which holds real 0 and no text).
  void Value(RValue& value) {
    RFieldReader head{Take(kValueHeadBytes)};
    const std::size_t size = ValueHead(head, value);
    if (size > 0) Text(Take(size), size, value, nullptr);
  }

  // A variable record without text or rows, the most common kind, read with one check of the
  // bytes left; false, reading nothing, for any other record (or a damaged one), which
  // Variable then reads and checks.
  bool PlainVariable(RVariable& variable, const RKnownVariableIds* known) {
    if (static_cast<std::size_t>(end_ - at_) < kMinVariableBytes) return false;
    RFieldReader head{at_};
    const std::int32_t id = head.Integer();
    const std::int32_t kind = head.Integer();
    const double real = head.Real();
    const std::int32_t length = head.Integer();
    const std::int32_t rows = head.Integer();
    if (length > 0 || rows > 0) return false;
    if (static_cast<std::uint32_t>(kind) > static_cast<std::uint32_t>(ValueKind::String)) {
      return false;
    }
    if (known != nullptr && !known->Contain(id)) return false;
    variable.id = id;
    variable.value.kind = static_cast<ValueKind>(kind);
    variable.value.real = real;
    at_ = head.at;
    return true;
  }

  // A variable record into `variable` (made empty): its id, value and rows. The id, the value's
  // fixed part, then its text and the row count are taken in two pieces.
  void Variable(RVariable& variable, const RKnownVariableIds* known, const RVariable* alike) {
    RFieldReader head{Take(4 + kValueHeadBytes)};
    variable.id = head.Integer();
    if (known != nullptr && !known->Contain(variable.id)) {
      throw StreamError("unknown variable id");
    }
    const std::size_t size = ValueHead(head, variable.value);
    RFieldReader tail{Take(size + 4)};
    Text(tail.at, size, variable.value, alike);
    tail.at += size;
    const std::size_t rows = ArrayCount(tail.Integer(), kMinRowBytes);
    if (rows == 0) return;
    // Each vector is made at its size rather than grown to it.
    decltype(variable.rows) loaded(rows);
    for (RValueRow& row : loaded) {
      const std::size_t columns = ArrayCount(RFieldReader{Take(4)}.Integer(), kMinValueBytes);
      if (columns == 0) continue;
      RValueRow elements(columns);
      for (RValue& element : elements)
        Value(element);
      row = std::move(elements);
    }
    variable.rows = std::move(loaded);
  }

 private:
  const std::uint8_t* at_;
  const std::uint8_t* end_;
};

}  // namespace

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

bool CVariableList::LoadFromStream(CStream& stream, const RKnownVariableIds* known,
                                   const CVariableList* alike) {
  if (stream.ReadInteger() != kStreamVersion) {
    Clear();
    return false;
  }
  const std::uint8_t* begin = stream.Data() + stream.Position();
  CSavedFormReader in(begin, begin + stream.Remaining());
  // The count was checked against the bytes left, so the room made follows the data.
  RVariableVector loaded(in.Count(RFieldReader{in.Take(4)}.Integer(), kMinVariableBytes));
  const RVariable* alikeVariables = alike != nullptr ? alike->variables_.data() : nullptr;
  const std::size_t alikeCount = alike != nullptr ? alike->variables_.size() : 0;
  std::size_t at = 0;
  for (RVariable& variable : loaded) {
    if (!in.PlainVariable(variable, known)) {
      in.Variable(variable, known, at < alikeCount ? alikeVariables + at : nullptr);
    }
    ++at;
  }
  stream.Skip(static_cast<std::size_t>(in.At() - begin));
  variables_ = std::move(loaded);
  stamp_ = NewStamp();
  return true;
}

}  // namespace vrun
