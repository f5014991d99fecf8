// Reading the user's preference file.
#include "platform/preferences.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/file_read.h"
#include "platform/paths.h"

namespace vrun {
namespace {

std::string_view Trim(std::string_view text) {
  const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && isSpace(text.front()))
    text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back()))
    text.remove_suffix(1);
  return text;
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) {
    // Only ASCII letters are lowered; bytes above 0x7F pass unchanged, so non-ASCII names must
    // match exactly.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return out;
}

std::string ValueKey(std::string_view section, std::string_view key) {
  // The '\n' joiner never occurs inside a parsed line, so section "a" with key "bc" and section
  // "ab" with key "c" give different keys.
  return Lower(Trim(section)) + '\n' + Lower(Trim(key));
}

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  // A relative or empty HOME is passed over for the password database entry, then for the current
  // folder.
  if (home != nullptr && home[0] == '/') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  return CurrentFolder();
}

}  // namespace

std::string UserConfigFolder() {
  // The base directory rules say a relative XDG_CONFIG_HOME is to be ignored.
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  const std::string base =
      xdg != nullptr && xdg[0] == '/' ? std::string(xdg) : JoinPath(HomeFolder(), ".config");
  return JoinPath(base, "vrun");
}

std::string DefaultPreferencesPath() {
  return JoinPath(UserConfigFolder(), "preferences.ini");
}

std::optional<PreferenceFile> PreferenceFile::Load(const std::string& path) {
  const std::optional<std::string> text = ReadRegularTextFile(path);
  if (!text) return std::nullopt;
  return Parse(*text);
}

PreferenceFile PreferenceFile::Parse(std::string_view text) {
  PreferenceFile result;
  std::optional<std::string> section;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Trim removes a '\r', so files with CRLF line ends read like LF ones.
    const std::string_view line = Trim(text.substr(0, end));
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      // A "[" line with no "]" clears the section, so keys below it are skipped until the next
      // valid header; "[Video]" gives "Video".
      section = close == std::string_view::npos
                    ? std::nullopt
                    : std::optional(std::string(line.substr(1, close - 1)));
      continue;
    }
    // Only the first '=' splits, so "k = a=b" stores "a=b" under k; a line with no '=' is skipped.
    const std::size_t equals = line.find('=');
    if (!section || equals == std::string_view::npos) continue;
    // A repeated key overwrites the earlier entry through operator[].
    result.values_[ValueKey(*section, line.substr(0, equals))] =
        std::string(Trim(line.substr(equals + 1)));
  }
  return result;
}

std::optional<std::string> PreferenceFile::Get(std::string_view section,
                                               std::string_view key) const {
  // Lookups build the key the same way, so Get("VIDEO", " Scale") finds "scale" under "[video]".
  const auto it = values_.find(ValueKey(section, key));
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::optional<bool> ParsePreferenceBoolean(std::string_view value) {
  const std::string lower = Lower(Trim(value));
  if (lower == "true" || lower == "1") return true;
  if (lower == "false" || lower == "0") return false;
  return std::nullopt;
}

}  // namespace vrun
