// Actions in the project folder: each action as a JSON object with its fields by name, and
// code as text files beside the JSON (the code of a code action always; other code text when
// it spans lines), so code reads and diffs like the scripts do.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "resources/event.h"
#include "vpack/project_io.h"

namespace vrun {

// Where an event's code files go: the folder and the start of their names. The action's index
// and ".txt" complete each name ("0-obj_player.create-0" + ".2.txt").
struct CodeFilePlace {
  std::filesystem::path folder;
  std::string prefix;
};

Json ActionsToJson(const CEvent& event, const CodeFilePlace& place);

// The actions of a JSON list; code files are read from `folder`, and `where` names the list in
// messages. Throws ProjectError.
CEvent ActionsFromJson(const Json& actions, const std::filesystem::path& folder,
                       const std::string& where);

}  // namespace vrun
