// Deciding secure mode at start.
#include "runner/secure_mode.h"

#include "platform/preferences.h"

namespace vrun {

bool SecureModeFromValues(std::optional<bool> warning, std::optional<bool> running) {
  bool secure = false;
  if (warning) secure = *warning;
  if (running) secure = secure && *running;
  return secure;
}

bool DecideSecureMode(const std::string& preferencesPath) {
  const std::optional<PreferenceFile> preferences = PreferenceFile::Load(preferencesPath);
  if (!preferences) return false;
  // A garbled value is a sign the user meant to set something: fail towards the sandbox.
  const auto read = [&](const char* key) -> std::optional<bool> {
    const std::optional<std::string> text = preferences->Get(kSecureModeSection, key);
    if (!text) return std::nullopt;
    return ParsePreferenceBoolean(*text).value_or(true);
  };
  return SecureModeFromValues(read(kSecureModeWarningKey), read(kSecureModeRunningKey));
}

std::string SecureModePreferencesPath() {
  return DefaultPreferencesPath();
}

}  // namespace vrun
