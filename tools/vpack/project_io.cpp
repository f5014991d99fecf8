// Files, JSON and text conversion for the project folder.
#include "vpack/project_io.h"

#include <algorithm>
#include <fstream>
#include <limits>

#include "platform/file_read.h"
#include "platform/text_encoding.h"

namespace vrun {

namespace fs = std::filesystem;

Bytes ReadFileBytes(const fs::path& path) {
  FileReadFailure failure = FileReadFailure::None;
  // A read that fails for any reason becomes a ProjectError naming the path.
  std::optional<Bytes> bytes = ReadRegularFile(path.string(), kAnyFileSize, &failure);
  if (!bytes) {
    std::string message = "cannot read " + path.string();
    // Only the not-a-regular-file case adds its reason. Every other failure reads just "cannot
    // read <path>".
    if (failure == FileReadFailure::NotARegularFile)
      message += std::string(": ") + FileReadFailureText(failure);
    throw ProjectError(message);
  }
  return std::move(*bytes);
}

void WriteFileBytes(const fs::path& path, std::span<const std::uint8_t> bytes) {
  // trunc replaces any existing contents, and binary keeps the bytes unchanged.
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
  out.close();
  // The stream state is checked after close, so a write that fails while flushing on close is
  // reported too.
  if (!out) throw ProjectError("cannot write " + path.string());
}

void WriteFileText(const fs::path& path, std::string_view text) {
  WriteFileBytes(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

// An existing folder is not an error, and missing parents are created as well. Only a real failure
// throws, with the system's message.
void CreateFolder(const fs::path& path) {
  std::error_code error;
  fs::create_directories(path, error);
  if (error) throw ProjectError("cannot create " + path.string() + ": " + error.message());
}

Json ReadJsonFile(const fs::path& path, const std::string& where) {
  Bytes bytes = ReadFileBytes(path);
  try {
    // Parse errors become ProjectError with `where`. A file that cannot be read already throws
    // ProjectError from ReadFileBytes.
    return Json::parse(bytes.begin(), bytes.end());
  } catch (const nlohmann::json::parse_error& error) {
    throw ProjectError(where + ": not valid JSON (" + error.what() + ")");
  }
}

void WriteJsonFile(const fs::path& path, const Json& value) {
  // Two-space indentation and a final newline, with keys in insertion order because Json is
  // ordered_json.
  WriteFileText(path, value.dump(2) + "\n");
}

std::string ToUtf8(std::string_view text) {
  return Cp1252ToUtf8(text);
}

// The conversion quietly replaces what it cannot store; converting back shows whether it had to.
std::string FromUtf8(std::string_view text, const std::string& where) {
  std::string converted = Utf8ToCp1252(text);
  std::string again = Cp1252ToUtf8(converted);
  if (again == text) return converted;
  // Finds the first byte where the input and its round trip differ, then steps back over UTF-8
  // continuation bytes (10xxxxxx) so the reported offset is the start of that character. In "abΩ"
  // the report is byte 2.
  std::size_t at = 0;
  while (at < text.size() && at < again.size() && text[at] == again[at])
    ++at;
  while (at > 0 && at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80)
    --at;
  throw ProjectError(where + ": the text at byte " + std::to_string(at) +
                     " is not UTF-8 or holds a character that the game's 8-bit text cannot "
                     "store (Windows-1252)");
}

// Only JSON integers in int32 range pass. 1.5, "7" and 4294967296 are all refused.
std::int32_t JsonToInt(const Json& value, const std::string& where) {
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  // Unsigned values are tested first, so an unsigned number above INT32_MAX is refused here rather
  // than read as int64.
  if (value.is_number_unsigned()) {
    auto number = value.get<std::uint64_t>();
    if (number <= static_cast<std::uint64_t>(kMax)) return static_cast<std::int32_t>(number);
  } else if (value.is_number_integer()) {
    auto number = value.get<std::int64_t>();
    if (number >= kMin && number <= kMax) return static_cast<std::int32_t>(number);
  }
  throw ProjectError(where + ": expected a whole number from " + std::to_string(kMin) + " to " +
                     std::to_string(kMax));
}

bool JsonToBool(const Json& value, const std::string& where) {
  if (!value.is_boolean()) throw ProjectError(where + ": expected true or false");
  return value.get<bool>();
}

std::string JsonToText(const Json& value, const std::string& where) {
  if (!value.is_string()) throw ProjectError(where + ": expected a text in quotes");
  return FromUtf8(value.get_ref<const std::string&>(), where);
}

// The first pair with the matching number gives its name, so 1 with kExportKinds becomes
// "temporary" while 7 stays the number 7.
Json NamedIntToJson(std::int32_t value, NamedValues names) {
  for (const auto& [number, name] : names) {
    if (number == value) return name;
  }
  return value;
}

// A string must equal one of the names exactly, and the error lists them all. A number goes
// through JsonToInt, so any int32 is accepted even without a name.
std::int32_t JsonToNamedInt(const Json& value, NamedValues names, const std::string& where) {
  if (value.is_string()) {
    for (const auto& [number, name] : names) {
      if (value.get_ref<const std::string&>() == name) return number;
    }
    std::string known;
    for (const auto& [number, name] : names)
      known += std::string(known.empty() ? "" : ", ") + name;
    throw ProjectError(where + ": unknown value \"" + value.get<std::string>() +
                       "\" (known: " + known + ", or a number)");
  }
  return JsonToInt(value, where);
}

JsonFields::JsonFields(const Json& value, std::string where)
    : value_(value), where_(std::move(where)) {
  if (!value_.is_object()) throw ProjectError(where_ + ": expected an object in braces");
}

// The key is recorded as used even when it is absent, so Finish accepts everything the reader
// asked about. Repeated keys simply appear twice in used_.
const Json* JsonFields::Member(std::string_view key) {
  used_.emplace_back(key);
  auto found = value_.find(std::string(key));
  return found == value_.end() ? nullptr : &*found;
}

bool JsonFields::Bool(std::string_view key, bool fallback) {
  const Json* member = Member(key);
  return member ? JsonToBool(*member, Where(key)) : fallback;
}

std::int32_t JsonFields::Int(std::string_view key, std::int32_t fallback) {
  const Json* member = Member(key);
  return member ? JsonToInt(*member, Where(key)) : fallback;
}

std::string JsonFields::Text(std::string_view key, const std::string& fallback) {
  const Json* member = Member(key);
  return member ? JsonToText(*member, Where(key)) : fallback;
}

std::int32_t JsonFields::NamedInt(std::string_view key, NamedValues names, std::int32_t fallback) {
  const Json* member = Member(key);
  return member ? JsonToNamedInt(*member, names, Where(key)) : fallback;
}

// A where_ that already contains ": " came from another Where, so the key is joined with ".".
// "game.json" with "settings" gives "game.json: settings", and a reader built on that gives
// "game.json: settings.scaling".
std::string JsonFields::Where(std::string_view key) const {
  bool nested = where_.find(": ") != std::string::npos;
  return where_ + (nested ? "." : ": ") + std::string(key);
}

void JsonFields::Finish() const {
  // Checks the object's keys in file order against used_ and throws at the first one no reader
  // asked for.
  for (const auto& [key, member] : value_.items()) {
    if (std::find(used_.begin(), used_.end(), key) == used_.end()) {
      throw ProjectError(Where(key) + ": unknown member (misspelt?)");
    }
  }
}

}  // namespace vrun
