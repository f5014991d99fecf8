// String handling with 1-based positions: length, search, copy, delete, insert, case, repeat,
// filtering, replacing and counting. Positions and counts from any real are safe: they are
// rounded with saturation and clipped to the string before use.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "builtins/arguments.h"
#include "builtins/math_string_tables.h"

namespace vrun {
namespace {

// Counts occurrences left to right, each search starting after the previous match.
std::uint64_t CountOccurrences(std::string_view text, std::string_view pattern) {
  // An empty pattern would be found again at the same place forever, so it counts as 0.
  if (pattern.empty()) return 0;
  std::uint64_t count = 0;
  // Matches do not overlap: "aa" occurs in "aaaa" twice, not three times.
  for (std::size_t at = text.find(pattern); at != std::string_view::npos;
       at = text.find(pattern, at + pattern.size())) {
    ++count;
  }
  return count;
}

void StringLength(const BuiltinCall& call, RValue& result) {
  SetReal(result, static_cast<double>(TextArg(call, 0).size()));
}

// The result is left untouched for an empty pattern or no match. A match is given 1-based: "c" in
// "abc" gives 3.
void StringPos(const BuiltinCall& call, RValue& result) {
  const std::string_view pattern = TextArg(call, 0);
  const std::string_view text = TextArg(call, 1);
  if (pattern.empty()) return;
  const std::size_t at = text.find(pattern);
  if (at != std::string_view::npos) SetReal(result, static_cast<double>(at) + 1.0);
}

// The characters from 1-based `index` (below 1 counts as 1), at most `count` of them.
std::string_view CopyPart(std::string_view text, std::int64_t index, std::int64_t count) {
  // Example: "hello" with index 2 and count 3 gives "ell"; index 4 and count 10 gives "lo",
  // because substr stops at the end.
  if (index < 1) index = 1;
  if (count <= 0 || index > static_cast<std::int64_t>(text.size())) return {};
  return text.substr(static_cast<std::size_t>(index - 1), static_cast<std::uint64_t>(count));
}

void StringCopy(const BuiltinCall& call, RValue& result) {
  SetString(result, CopyPart(TextArg(call, 0), Int64Arg(call, 1), Int64Arg(call, 2)));
}

void StringCharAt(const BuiltinCall& call, RValue& result) {
  SetString(result, CopyPart(TextArg(call, 0), Int64Arg(call, 1), 1));
}

void StringDelete(const BuiltinCall& call, RValue& result) {
  const std::string_view text = TextArg(call, 0);
  const std::int64_t index = Int64Arg(call, 1);
  const std::int64_t count = Int64Arg(call, 2);
  // Unlike CopyPart, an index below 1 is not moved up to 1; the text is returned unchanged, as it
  // is for an index past the end or a count of 0 or less.
  if (index < 1 || index > static_cast<std::int64_t>(text.size()) || count <= 0) {
    SetString(result, text);
    return;
  }
  const auto start = static_cast<std::size_t>(index - 1);
  std::string kept(text.substr(0, start));
  // Limits the removal to what follows the start: "hello" with index 2 and count 99 removes 4
  // characters and leaves "h".
  const std::size_t removed =
      std::min<std::uint64_t>(static_cast<std::uint64_t>(count), text.size() - start);
  kept += text.substr(start + removed);
  SetString(result, kept);
}

void StringInsert(const BuiltinCall& call, RValue& result) {
  const std::string_view insert = TextArg(call, 0);
  const std::string_view text = TextArg(call, 1);
  std::int64_t index = Int64Arg(call, 2);
  // The combined length is checked in 64 bits before anything is built.
  if (!ResultSizeAllowed("string_insert", std::uint64_t{insert.size()} + text.size())) return;
  // The index is clamped to 1 through size + 1, and size + 1 appends: for "abc", index 10 becomes
  // 4.
  if (index < 1) index = 1;
  if (index > static_cast<std::int64_t>(text.size()) + 1) {
    index = static_cast<std::int64_t>(text.size()) + 1;
  }
  const auto at = static_cast<std::size_t>(index - 1);
  std::string joined(text.substr(0, at));
  joined += insert;
  joined += text.substr(at);
  SetString(result, joined);
}

template <typename Map>
void MapCharacters(const BuiltinCall& call, RValue& result, Map map) {
  // Works byte by byte; only ASCII letters change, and every other byte, including those of
  // multi-byte characters, is kept.
  std::string text(TextArg(call, 0));
  for (char& c : text)
    c = map(c);
  SetString(result, text);
}

void StringLower(const BuiltinCall& call, RValue& result) {
  MapCharacters(call, result,
                [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; });
}

void StringUpper(const BuiltinCall& call, RValue& result) {
  MapCharacters(call, result,
                [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
}

void StringRepeat(const BuiltinCall& call, RValue& result) {
  const std::string_view text = TextArg(call, 0);
  const std::int64_t count = Int64Arg(call, 1);
  if (count <= 0 || text.empty()) {
    SetString(result, "");
    return;
  }
  const auto times = static_cast<std::uint64_t>(count);
  // Compared by division, so the size is never computed when it would overflow.
  if (times > kMaxStringResult / text.size()) {
    ReportResultTooLong("string_repeat");
    return;
  }
  std::string repeated;
  // Reserves the exact final size, so the appends below never reallocate.
  repeated.reserve(static_cast<std::size_t>(times * text.size()));
  for (std::uint64_t i = 0; i < times; ++i)
    repeated += text;
  SetString(result, repeated);
}

bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

template <typename Keep>
void FilterCharacters(const BuiltinCall& call, RValue& result, Keep keep) {
  std::string kept;
  // Keeps only ASCII letters or digits, as the chosen test decides; other bytes are dropped.
  for (char c : TextArg(call, 0)) {
    if (keep(c)) kept += c;
  }
  SetString(result, kept);
}

void StringLetters(const BuiltinCall& call, RValue& result) {
  FilterCharacters(call, result, IsLetter);
}

void StringDigits(const BuiltinCall& call, RValue& result) {
  FilterCharacters(call, result, IsDigit);
}

void StringLettersDigits(const BuiltinCall& call, RValue& result) {
  FilterCharacters(call, result, [](char c) { return IsLetter(c) || IsDigit(c); });
}

// Replaces the first `limit` occurrences (all of them for 0), searching after each
// replacement's end so the inserted text is never searched again.
void Replace(const BuiltinCall& call, RValue& result, std::string_view functionName, bool all) {
  const std::string_view text = TextArg(call, 0);
  const std::string_view pattern = TextArg(call, 1);
  const std::string_view replacement = TextArg(call, 2);
  // Counting first gives the exact result size, so the size limit is checked before any
  // allocation.
  std::uint64_t occurrences = CountOccurrences(text, pattern);
  // string_replace replaces at most the first occurrence.
  if (!all && occurrences > 1) occurrences = 1;
  if (occurrences == 0) {
    SetString(result, text);
    return;
  }
  const std::uint64_t size =
      text.size() - occurrences * pattern.size() + occurrences * replacement.size();
  if (!ResultSizeAllowed(functionName, size)) return;

  std::string replaced;
  replaced.reserve(static_cast<std::size_t>(size));
  std::size_t from = 0;
  for (std::uint64_t done = 0; done < occurrences; ++done) {
    // This is the same left-to-right, non-overlapping scan that CountOccurrences made, so each of
    // the `occurrences` searches finds a match.
    const std::size_t at = text.find(pattern, from);
    replaced += text.substr(from, at - from);
    replaced += replacement;
    from = at + pattern.size();
  }
  replaced += text.substr(from);
  SetString(result, replaced);
}

void StringReplace(const BuiltinCall& call, RValue& result) {
  Replace(call, result, "string_replace", false);
}

void StringReplaceAll(const BuiltinCall& call, RValue& result) {
  Replace(call, result, "string_replace_all", true);
}

void StringCount(const BuiltinCall& call, RValue& result) {
  // The argument order is pattern first, then the text that is searched.
  SetReal(result, static_cast<double>(CountOccurrences(TextArg(call, 1), TextArg(call, 0))));
}

// Each count is the number of script arguments the handler reads.
constexpr BuiltinFunctionDef kStringFunctions[] = {
    {"string_length", StringLength, 1},   {"string_pos", StringPos, 2},
    {"string_copy", StringCopy, 3},       {"string_char_at", StringCharAt, 2},
    {"string_delete", StringDelete, 3},   {"string_insert", StringInsert, 3},
    {"string_lower", StringLower, 1},     {"string_upper", StringUpper, 1},
    {"string_repeat", StringRepeat, 2},   {"string_letters", StringLetters, 1},
    {"string_digits", StringDigits, 1},   {"string_lettersdigits", StringLettersDigits, 1},
    {"string_replace", StringReplace, 3}, {"string_replace_all", StringReplaceAll, 3},
    {"string_count", StringCount, 2},
};

}  // namespace

std::span<const BuiltinFunctionDef> StringFunctionTable() {
  return kStringFunctions;
}

}  // namespace vrun
