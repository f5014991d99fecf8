// Secure mode: the decision rule and the preference file it comes from.
#include "runner/secure_mode.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/preferences.h"
#include "runner/scratch_folder.h"

namespace vrun {
namespace {

using testing_support::ScratchFolder;
using testing_support::WriteTextFile;

// Secure mode holds only when the warning value is true and the running value is absent or true.
// Every other combination of absent, true and false gives false.
TEST(SecureMode, DecisionTable) {
  const std::optional<bool> absent;
  struct Case {
    std::optional<bool> warning;
    std::optional<bool> running;
    bool secure;
  } cases[] = {{absent, absent, false}, {absent, true, false}, {absent, false, false},
               {true, absent, true},    {true, true, true},    {true, false, false},
               {false, absent, false},  {false, true, false},  {false, false, false}};
  for (const auto& c : cases) {
    // The failure message prints the presence and value of both inputs.
    EXPECT_EQ(SecureModeFromValues(c.warning, c.running), c.secure)
        << c.warning.has_value() << c.warning.value_or(false) << c.running.has_value()
        << c.running.value_or(false);
  }
}

TEST(SecureMode, DecidedFromThePreferenceFile) {
  ScratchFolder scratch;
  const std::string path = scratch / "preferences.ini";
  // A missing file means not secure.
  EXPECT_FALSE(DecideSecureMode(path)) << "no file";

  struct Case {
    const char* text;
    bool secure;
  } cases[] = {
      {"[Preferences]\nWarning=true\n", true},
      {"[Preferences]\r\nWarning=1\r\n", true},
      {"[Preferences]\nWarning=true\nVantorRunning=false\n", false},
      {"[Preferences]\nWarning=true\nVantorRunning=1\n", true},
      {"[preferences]\n  warning = TRUE  \n", true},
      {"[Preferences]\nWarning=false\n", false},
      {"[Preferences]\nVantorRunning=true\n", false},
      {"[Other]\nWarning=true\n", false},
      {"Warning=true\n[Preferences]\n", false},
      {"[Preferences]\n; Warning=true\n", false},
      {"[Preferences]\nWarning=false\nWarning=true\n", true},
      {"[Preferences]\nWarning=maybe\n", true},
      {"[Preferences]\nWarning=true\nVantorRunning=perhaps\n", true},
      {"", false},
  };
  // Section and key names match without regard to case, spaces around keys and values and CRLF
  // endings are allowed, and 1 counts as true. A key before the section or behind a semicolon is
  // ignored, and the last duplicate wins. An unrecognized value such as maybe or perhaps leaves
  // secure mode on.
  for (const auto& c : cases) {
    WriteTextFile(path, c.text);
    EXPECT_EQ(DecideSecureMode(path), c.secure) << c.text;
  }
}

// Sets an environment variable, or unsets it for a null value, for one scope, and puts back the
// old value or its absence on destruction. Copying is deleted so the restore runs once, and name_
// is kept as a pointer, so the name must outlive the object.
class EnvironmentVariable {
 public:
  EnvironmentVariable(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) saved_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~EnvironmentVariable() {
    if (saved_) {
      setenv(name_, saved_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }
  EnvironmentVariable(const EnvironmentVariable&) = delete;
  EnvironmentVariable& operator=(const EnvironmentVariable&) = delete;

 private:
  const char* name_;
  std::optional<std::string> saved_;
};

TEST(SecureMode, PreferenceFileLivesInTheUserConfigFolder) {
  {
    EnvironmentVariable xdg("XDG_CONFIG_HOME", "/home/someone/cfg");
    // An absolute XDG_CONFIG_HOME is the base of the path.
    EXPECT_EQ(SecureModePreferencesPath(), "/home/someone/cfg/vrun/preferences.ini");
  }
  EnvironmentVariable home("HOME", "/home/someone");
  {
    // A relative value is ignored, and the path falls back to HOME/.config.
    EnvironmentVariable xdg("XDG_CONFIG_HOME", "relative/ignored");
    EXPECT_EQ(SecureModePreferencesPath(), "/home/someone/.config/vrun/preferences.ini");
  }
  // Unsetting it for the rest of the test gives the same fallback. Destructors run in reverse, so
  // xdg is restored before home.
  EnvironmentVariable xdg("XDG_CONFIG_HOME", nullptr);
  EXPECT_EQ(SecureModePreferencesPath(), "/home/someone/.config/vrun/preferences.ini");
}

}  // namespace
}  // namespace vrun
