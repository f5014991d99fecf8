// Finding an installed font file by family name, weight and slant. Games name the fonts of the
// system they were made on; a name missing here falls back to a metric-compatible family
// (same advances, so text lays out the same), and failing that to whatever the font
// configuration picks for the name.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vrun {

struct SystemFontFile {
  std::string path;
  int faceIndex = 0;
  std::string family;     // the family actually found
  bool embolden = false;  // no bold face exists: thicken the regular one
  bool oblique = false;   // no italic face exists: slant the upright one
};

// The installed family that stands in for `name` when it is missing (case-insensitive); none
// for names with no known stand-in.
std::optional<std::string_view> MetricCompatibleFamily(std::string_view name);

// The font file for a UTF-8 family name: the family itself when installed, else its
// metric-compatible stand-in when that is installed, else the configuration's best match.
// None only when no font at all is available.
std::optional<SystemFontFile> FindSystemFont(std::string_view name, bool bold, bool italic);

}  // namespace vrun
