// The user's own preferences for the runner: a small INI-style file in the user's config
// folder that only the user edits. It lives beside, never inside, the folder of the registry
// store that games write, so no game registry key can name it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace vrun {

// $XDG_CONFIG_HOME/vrun (when XDG_CONFIG_HOME is an absolute path), else ~/.config/vrun.
std::string UserConfigFolder();
// UserConfigFolder() + "/preferences.ini".
std::string DefaultPreferencesPath();

// "[Section]" lines and "key = value" lines below them. Section and key names ignore case
// (as registry names do); values are trimmed; the last of repeated keys wins; lines starting
// with ';' or '#' and keys before any section are ignored.
class PreferenceFile {
 public:
  // None when the file does not exist or cannot be read.
  static std::optional<PreferenceFile> Load(const std::string& path);
  static PreferenceFile Parse(std::string_view text);

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;

 private:
  std::map<std::string, std::string> values_;  // "section\nkey" in lower case -> value
};

// "true"/"false"/"1"/"0" in any case; none for anything else.
std::optional<bool> ParsePreferenceBoolean(std::string_view value);

}  // namespace vrun
