// File names in the project folder made from names in the game data, and the checks on file
// names read back from it. Names from the game may hold any byte: path separators, drive
// colons, "..", control characters, or be empty or repeated. They are escaped so that every
// written name is one plain entry of its folder, and names read from the folder's JSON are
// refused when they would reach outside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "vpack/project_io.h"

namespace vrun {

// The 8-bit name as a UTF-8 file name: characters unsafe in file names (on any common system)
// become %XX of their byte, and overlong names are cut. Never empty, ".", ".." or a path.
std::string SafeFileName(std::string_view name);

// "<index>-<safe name><extension>", or "<index><extension>" for an empty name; the index keeps
// repeated names apart.
std::string IndexedFileName(std::size_t index, std::string_view name, std::string_view extension);

// True when the name is one plain entry of a folder: not empty, not "." or "..", no separator.
bool IsPlainFileName(std::string_view name);

// The file or folder that a JSON member names. Such names are the folder's own (UTF-8, as
// SafeFileName wrote them) and are taken byte for byte, never converted to the game's 8-bit
// text; they must be plain entries. `place` completes the complaint "expected the name of ..."
// (such as "a file in sounds/ itself"); a missing member (null) is complained about alike.
std::string FileNameMember(const Json* member, const std::string& where, std::string_view place);

// The name of a file in `folder` itself.
std::string PlainFileMember(const Json& member, const std::string& where,
                            const std::string& folder);

// Files named "<number><suffix>" or "<number>-<label><suffix>", in the order of their numbers.
// Hidden entries and the sub-folders named in `skip` are passed over; anything else, or a
// number used twice, is a ProjectError.
struct NumberedFile {
  std::uint64_t number;
  std::filesystem::path path;
};
std::vector<NumberedFile> NumberedFiles(const std::filesystem::path& folder,
                                        std::string_view suffix, const std::string& where,
                                        const std::vector<std::string>& skip = {});

}  // namespace vrun
