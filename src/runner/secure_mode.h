// Secure mode: the sandbox the person running a game can switch on. Decided once at start
// from the user's preference file, which games have no way to write.
#pragma once

#include <optional>
#include <string>

namespace vrun {

inline constexpr const char* kSecureModeSection = "Preferences";
inline constexpr const char* kSecureModeWarningKey = "Warning";
inline constexpr const char* kSecureModeRunningKey = "VantorRunning";

// The flag from the two values (none = absent): Warning's value when present, then kept on
// only while VantorRunning, when present, is true.
bool SecureModeFromValues(std::optional<bool> warning, std::optional<bool> running);

// Reads the preference file at preferencesPath; a missing or unreadable file means off. A
// value that is present but not a boolean counts in the direction that keeps secure mode on.
bool DecideSecureMode(const std::string& preferencesPath);

// The preference file a real run reads (see DefaultPreferencesPath).
std::string SecureModePreferencesPath();

}  // namespace vrun
