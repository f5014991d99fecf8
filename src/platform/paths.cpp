// Game paths onto the Linux file system: separators, drives, encoding and the
// case-insensitive lookup that games written for a case-insensitive system rely on.
#include "platform/paths.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/text_encoding.h"

namespace vrun {
namespace {

// Decodes one UTF-8 sequence at text[pos]; a byte that starts no valid sequence decodes to
// 0xDC00 + byte (never a real character) and consumes one byte.
char32_t DecodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  const auto invalid = [&] {
    ++pos;
    return static_cast<char32_t>(0xDC00 + lead);
  };
  if (lead < 0x80) {
    ++pos;
    return lead;
  }
  int length = 0;
  char32_t cp = 0;
  // The lead byte's high bits give the sequence length and its low bits the first bits of the code
  // point; continuation bytes (0x80..0xBF) and 0xF8..0xFF fall through to invalid().
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    cp = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    cp = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    cp = lead & 0x07;
  } else {
    return invalid();
  }
  // A sequence cut off by the end of the text decodes its lead byte alone; each byte after it is
  // then decoded on its own by later calls.
  if (pos + static_cast<std::size_t>(length) > text.size()) return invalid();
  for (int i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[pos + static_cast<std::size_t>(i)]);
    if ((next & 0xC0) != 0x80) return invalid();
    cp = (cp << 6) | (next & 0x3F);
  }
  constexpr std::array<char32_t, 5> kSmallestOfLength = {0, 0, 0x80, 0x800, 0x10000};
  // Overlong forms are refused: C0 80 builds cp 0, below the smallest value 0x80 for length 2, so
  // it decodes as the single invalid byte 0xC0. The same happens above U+10FFFF.
  if (cp < kSmallestOfLength[static_cast<std::size_t>(length)] || cp > 0x10FFFF) return invalid();
  pos += static_cast<std::size_t>(length);
  return cp;
}

// Folds the letters that Windows-1252 has in both cases, so names match as they would on a
// case-insensitive file system for the characters games can hold.
char32_t FoldCase(char32_t cp) {
  if (cp >= 'A' && cp <= 'Z') return cp + 0x20;
  // Latin-1 capitals 0xC0..0xDE lie 0x20 below their small forms, e.g. 0xC9 folds to 0xE9; 0xD7 is
  // the multiplication sign, which has no case.
  if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) return cp + 0x20;
  // The remaining pairs are the letters from Windows-1252's 0x80..0x9F range: the capitals at
  // 0x0160, 0x0152 and 0x017D are followed by their small forms, while 0x0178 folds to 0xFF.
  switch (cp) {
    case 0x0160:
    case 0x0152:
    case 0x017D:
      return cp + 1;
    case 0x0178:
      return 0xFF;
    default:
      return cp;
  }
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < a.size() && j < b.size()) {
    if (FoldCase(DecodeUtf8(a, i)) != FoldCase(DecodeUtf8(b, j))) return false;
  }
  // Text left over on either side means one name is a prefix of the other, e.g. "ab" against "A"
  // is false.
  return i == a.size() && j == b.size();
}

std::vector<std::string> SplitComponents(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  // Empty components from leading, trailing or doubled slashes are dropped: "/a//b/" gives {"a",
  // "b"}. The <= lets the piece after the final slash be examined.
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    const std::size_t end = slash == std::string_view::npos ? path.size() : slash;
    if (end > start) parts.emplace_back(path.substr(start, end - start));
    if (slash == std::string_view::npos) break;
    start = slash + 1;
  }
  return parts;
}

// The entry of folder whose name equals component ignoring case; the smallest such name
// when several do, so the choice does not depend on directory order.
std::optional<std::string> FindEntryIgnoringCase(const std::string& folder,
                                                 const std::string& component) {
  // An empty folder means a relative path at its first component, so the current folder is listed.
  DIR* dir = opendir(folder.empty() ? "." : folder.c_str());
  // A folder that is missing or cannot be opened counts as no match.
  if (dir == nullptr) return std::nullopt;
  std::optional<std::string> best;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    if (EqualIgnoringCase(name, component) && (!best || name < *best)) best = std::string(name);
  }
  closedir(dir);
  return best;
}

}  // namespace

std::string NormalizeGamePath(std::string_view path) {
  std::string out(path);
  // Backslashes are turned first, so "C:\a" is "C:/a" when the drive is checked and "/a" once it
  // is erased.
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  // Only an ASCII letter followed by ':' counts as a drive; "1:x" and a lone "C" stay as they are.
  const bool hasDrive = out.size() >= 2 && out[1] == ':' &&
                        ((out[0] >= 'A' && out[0] <= 'Z') || (out[0] >= 'a' && out[0] <= 'z'));
  if (hasDrive) out.erase(0, 2);
  return out;
}

std::string ResolveCaseInsensitive(const std::string& path) {
  // A path that exists with its exact case is returned untouched, so the directory scans below
  // happen only for paths that miss.
  if (path.empty() || PathEntryExists(path)) return path;
  const std::vector<std::string> parts = SplitComponents(path);
  // An absolute path keeps its root; JoinPath("/", "a") gives "/a" without a doubled slash.
  std::string resolved = path.front() == '/' ? "/" : "";
  bool searching = true;
  for (const std::string& part : parts) {
    std::string name = part;
    // The exact spelling is tried before any scan, and "." and ".." are kept as given. Example:
    // with a folder "save" and no "Save", "Save/Game.sav" becomes "save/Game.sav" when no entry
    // matches "Game.sav".
    if (searching && part != "." && part != ".." && !PathEntryExists(JoinPath(resolved, part))) {
      if (auto match = FindEntryIgnoringCase(resolved, part)) {
        name = std::move(*match);
      } else {
        // Nothing below a missing component can exist; keep the rest as given.
        searching = false;
      }
    }
    resolved = JoinPath(resolved, name);
  }
  // SplitComponents drops a trailing slash, so one is put back when the input had it.
  if (path.back() == '/' && resolved.back() != '/') resolved.push_back('/');
  return resolved;
}

std::string GamePathToFileSystem(std::string_view gamePath) {
  // Encoding is converted before resolution because directory entries are compared as UTF-8.
  return ResolveCaseInsensitive(Cp1252ToUtf8(NormalizeGamePath(gamePath)));
}

bool IsSafeRelativeName(std::string_view name) {
  // A NUL would cut the name short once it reaches the C calls that take c_str().
  if (name.empty() || name.find('\0') != std::string_view::npos) return false;
  std::string separated(name);
  for (char& c : separated) {
    if (c == '\\') c = '/';
  }
  if (separated.front() == '/') return false;
  // A changed size means NormalizeGamePath removed a drive, so "C:x" is refused even though it is
  // not absolute.
  if (NormalizeGamePath(separated).size() != separated.size()) return false;
  // ".." as a whole component is refused, e.g. "a\..\b"; names that merely contain dots, such as
  // "a..b", pass.
  for (const std::string& part : SplitComponents(separated)) {
    if (part == "..") return false;
  }
  return true;
}

std::string JoinPath(std::string_view folder, std::string_view name) {
  if (folder.empty()) return std::string(name);
  std::string out(folder);
  // A folder already ending in '/', such as "/", is not given a second one.
  if (out.back() != '/') out.push_back('/');
  out.append(name);
  return out;
}

std::string ExecutableFolder() {
  std::string buffer(4096, '\0');
  // readlink adds no terminating NUL and returns the byte count instead; a result that fills the
  // whole buffer may be cut short, so it falls back as for an error.
  const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return CurrentFolder();
  buffer.resize(static_cast<std::size_t>(length));
  const std::size_t slash = buffer.rfind('/');
  if (slash == std::string::npos) return CurrentFolder();
  // An executable in the root gives "/" rather than an empty string.
  return slash == 0 ? "/" : buffer.substr(0, slash);
}

std::string CurrentFolder() {
  std::string buffer(4096, '\0');
  if (getcwd(buffer.data(), buffer.size()) == nullptr) return ".";
  // getcwd ends the text with a NUL inside the buffer; the string is cut there.
  buffer.resize(buffer.find('\0'));
  return buffer;
}

bool CreateFolderWithParents(const std::string& path) {
  // The search starts at 1 so the root of an absolute path is not made; for "/a/b/c" this makes
  // "/a" and "/a/b", then the path itself.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1)) {
    // Results are ignored: parents that already exist fail, and the final stat alone decides
    // success.
    mkdir(path.substr(0, slash).c_str(), 0777);
  }
  mkdir(path.c_str(), 0777);
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool PathEntryExists(const std::string& path) {
  struct stat info {};
  // lstat does not follow a final symbolic link, so a link whose target is gone still counts here.
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace vrun
