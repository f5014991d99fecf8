// Escaped file names and numbered files.
#include "vpack/file_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "platform/text_encoding.h"
#include "vpack/project_io.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

// Well below every file system's limit, leaving room for the index and the extension.
constexpr std::size_t kMaxNameBytes = 120;

// Letters, digits and the listed punctuation pass through unchanged. Everything else is escaped,
// including slash, backslash, colon, double quote, '*', '?', '<', '>', '|' and control bytes.
bool IsSafeAscii(char c) {
  if (std::isalnum(static_cast<unsigned char>(c))) return true;
  switch (c) {
    case ' ':
    case '-':
    case '_':
    case '.':
    case '(':
    case ')':
    case '[':
    case ']':
    case '!':
    case '+':
    case ',':
    case ';':
    case '=':
    case '@':
    case '\'':
    case '&':
    case '~':
      return true;
    default:
      return false;
  }
}

void AppendEscaped(std::string& out, unsigned char byte) {
  char escaped[4];
  // Writes '%' and two uppercase hex digits, which exactly fill the 4-byte buffer with its
  // terminator; byte 0x2F gives "%2F".
  std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
  out += escaped;
}

}  // namespace

std::string SafeFileName(std::string_view name) {
  std::string out;
  for (std::size_t i = 0; i < name.size(); ++i) {
    char c = name[i];
    auto byte = static_cast<unsigned char>(c);
    std::string piece;
    // Bytes of 0x80 and above are converted one at a time through Cp1252ToUtf8. The exception is
    // the five listed bytes, which are escaped as %XX like unsafe ASCII.
    bool undefinedInCodePage =
        byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
    if (byte >= 0x80 && !undefinedInCodePage) {
      piece = Cp1252ToUtf8(name.substr(i, 1));
    } else if (IsSafeAscii(c) && !(c == '.' && i == 0)) {
      piece = c;
    } else {
      AppendEscaped(piece, byte);
    }
    // Stops before the first piece that would pass kMaxNameBytes, so a multi-byte UTF-8 character
    // or an escape is never split in half.
    if (out.size() + piece.size() > kMaxNameBytes) break;
    out += piece;
  }
  // Some systems drop trailing dots and blanks from file names.
  while (!out.empty() && (out.back() == '.' || out.back() == ' ')) {
    // Only the final character is replaced: once it becomes %2E or %20, the name ends in a hex
    // digit and the loop stops. So "a. ." becomes "a. %2E".
    auto byte = static_cast<unsigned char>(out.back());
    out.pop_back();
    AppendEscaped(out, byte);
  }
  // Only an empty input reaches this point with nothing written, and it becomes "%" so the result
  // is never empty.
  if (out.empty()) out = "%";
  return out;
}

// For example, index 3, name "spr/a" and extension ".png" give "3-spr%2Fa.png", while index 3 with
// an empty name gives "3.png".
std::string IndexedFileName(std::size_t index, std::string_view name, std::string_view extension) {
  std::string out = std::to_string(index);
  if (!name.empty()) out += "-" + SafeFileName(name);
  out += extension;
  return out;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name == "." || name == "..") return false;
  // The explicit length of 3 keeps the NUL character in the set, where a plain literal would end
  // the set at it. Any slash, backslash or NUL makes the name not plain.
  return name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
}

std::string FileNameMember(const Json* member, const std::string& where, std::string_view place) {
  // A null member, or one that is not a string, becomes the empty name. IsPlainFileName refuses
  // that name, so both cases end in the same ProjectError.
  std::string name =
      member != nullptr && member->is_string() ? member->get<std::string>() : std::string();
  if (!IsPlainFileName(name)) {
    throw ProjectError(where + ": expected the name of " + std::string(place) + ", without a path");
  }
  return name;
}

std::string PlainFileMember(const Json& member, const std::string& where,
                            const std::string& folder) {
  return FileNameMember(&member, where, "a file in " + folder + "/ itself");
}

std::vector<NumberedFile> NumberedFiles(const fs::path& folder, std::string_view suffix,
                                        const std::string& where,
                                        const std::vector<std::string>& skip) {
  std::vector<NumberedFile> files;
  std::error_code error;
  // A missing folder, or one whose status can't be read, yields no files rather than an error.
  if (!fs::is_directory(folder, error)) return files;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    // Names starting with a dot are hidden entries and are skipped before any check.
    if (name.starts_with(".")) continue;
    if (entry.is_directory() && std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
    std::size_t digits = 0;
    while (digits < name.size() && std::isdigit(static_cast<unsigned char>(name[digits])))
      ++digits;
    // A name is numbered when it starts with 1 to 9 digits and ends with the suffix, and the
    // digits are followed directly by the suffix or by '-'. With ".json", "12.json" and
    // "12-x.json" pass, while "12x.json" and "a.json" throw.
    bool numbered = digits > 0 && digits <= 9 && name.ends_with(suffix) &&
                    name.size() >= digits + suffix.size() &&
                    (name.size() == digits + suffix.size() || name[digits] == '-');
    if (!numbered || !entry.is_regular_file()) {
      throw ProjectError(where + "/" + name + ": unexpected entry; expected files named like 0" +
                         std::string(suffix) + " or 0-label" + std::string(suffix));
    }
    files.push_back({std::stoull(name.substr(0, digits)), entry.path()});
  }
  std::sort(files.begin(), files.end(),
            [](const NumberedFile& a, const NumberedFile& b) { return a.number < b.number; });
  // After sorting, equal numbers sit side by side. So "1-a.json" and "01.json", both number 1, are
  // caught here.
  for (std::size_t i = 1; i < files.size(); ++i) {
    if (files[i].number == files[i - 1].number) {
      throw ProjectError(where + ": " + files[i - 1].path.filename().string() + " and " +
                         files[i].path.filename().string() + " have the same number");
    }
  }
  return files;
}

}  // namespace vrun
