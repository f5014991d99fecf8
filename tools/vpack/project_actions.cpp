// Actions as JSON, with code in text files of their own.
#include "vpack/project_actions.h"

#include "vpack/file_names.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr std::pair<std::int32_t, const char*> kKinds[] = {
    {kActionNormal, "normal"},     {kActionBeginBlock, "begin"}, {kActionEndBlock, "end"},
    {kActionElse, "else"},         {kActionExit, "exit"},        {kActionRepeat, "repeat"},
    {kActionVariable, "variable"}, {kActionCode, "code"},
};
constexpr std::pair<std::int32_t, const char*> kExecutionTypes[] = {
    {kExecuteNothing, "nothing"}, {kExecuteFunction, "function"}, {kExecuteCode, "code"}};
constexpr std::pair<std::int32_t, const char*> kTargets[] = {{kAppliesToSelf, "self"},
                                                             {kAppliesToOther, "other"}};

bool SpansLines(const std::string& text) {
  return text.find_first_of("\r\n") != std::string::npos;
}

// A text written to its own file: the JSON then names the file.
Json TextFile(const std::string& text, const CodeFilePlace& place, const std::string& name) {
  WriteFileText(place.folder / name, ToUtf8(text));
  Json file = Json::object();
  file["file"] = name;
  return file;
}

// A text given inline or as {"file": name} of a file in the folder.
std::string TextOrFile(const Json& value, const fs::path& folder, const std::string& where) {
  if (value.is_string()) return FromUtf8(value.get<std::string>(), where);
  if (!value.is_object()) throw ProjectError(where + ": expected a text or {\"file\": name}");
  JsonFields fields(value, where);
  const std::string name =
      FileNameMember(fields.Member("file"), fields.Where("file"), "a file in the same folder");
  fields.Finish();
  const Bytes bytes = ReadFileBytes(folder / name);
  return FromUtf8(std::string(bytes.begin(), bytes.end()), where + " (" + name + ")");
}

// A list of at most 8 entries, each read by `read`; returns how many there were.
template <typename Read>
std::int32_t ReadSlots(const Json* list, const std::string& where, Read&& read) {
  if (list == nullptr) return kMaxActionArguments;
  if (!list->is_array() || list->size() > kMaxActionArguments) {
    throw ProjectError(where + ": expected a list of at most 8 entries in brackets");
  }
  for (std::size_t i = 0; i < list->size(); ++i)
    read(i, (*list)[i], where + "[" + std::to_string(i) + "]");
  return static_cast<std::int32_t>(list->size());
}

Json ActionToJson(const CAction& action, const CodeFilePlace& place, std::size_t index) {
  const std::string base = place.prefix + "." + std::to_string(index);
  Json json = Json::object();
  json["library"] = action.libraryId;
  json["id"] = action.actionId;
  json["kind"] = NamedIntToJson(action.kind, kKinds);
  json["mayBeRelative"] = action.mayBeRelative;
  json["question"] = action.isQuestion;
  json["showsAppliesTo"] = action.showsAppliesTo;
  json["execution"] = NamedIntToJson(action.executionType, kExecutionTypes);
  json["function"] = ToUtf8(action.functionName);
  json["code"] = SpansLines(action.codeText) ? TextFile(action.codeText, place, base + ".code.txt")
                                             : Json(ToUtf8(action.codeText));
  json["argumentCount"] = action.argumentCount;
  Json kinds = Json::array();
  for (std::int32_t i = 0; i < action.storedKindCount && i < kMaxActionArguments; ++i)
    kinds.push_back(action.argumentKinds[static_cast<std::size_t>(i)]);
  json["argumentKinds"] = std::move(kinds);
  json["appliesTo"] = NamedIntToJson(action.appliesTo, kTargets);
  json["relative"] = action.relative;
  Json texts = Json::array();
  for (std::int32_t i = 0; i < action.storedTextCount && i < kMaxActionArguments; ++i) {
    const std::string& text = action.argumentTexts[static_cast<std::size_t>(i)];
    // A code action's code is its first argument.
    const bool ownFile = i == 0 && action.kind == kActionCode;
    texts.push_back(ownFile ? TextFile(text, place, base + ".txt") : Json(ToUtf8(text)));
  }
  json["arguments"] = std::move(texts);
  json["not"] = action.negate;
  return json;
}

CAction ActionFromJson(const Json& json, const fs::path& folder, const std::string& where) {
  JsonFields fields(json, where);
  CAction action;
  action.libraryId = fields.Int("library", 0);
  action.actionId = fields.Int("id", 0);
  action.kind = fields.NamedInt("kind", kKinds, kActionNormal);
  action.mayBeRelative = fields.Bool("mayBeRelative", false);
  action.isQuestion = fields.Bool("question", false);
  action.showsAppliesTo = fields.Bool("showsAppliesTo", false);
  action.executionType = fields.NamedInt("execution", kExecutionTypes, kExecuteNothing);
  action.functionName = fields.Text("function", "");
  if (const Json* code = fields.Member("code")) {
    action.codeText = TextOrFile(*code, folder, fields.Where("code"));
  }
  action.argumentCount = fields.Int("argumentCount", 0);
  if (action.argumentCount < 0 || action.argumentCount > kMaxActionArguments) {
    throw ProjectError(fields.Where("argumentCount") + ": expected a number from 0 to 8");
  }
  action.storedKindCount = ReadSlots(fields.Member("argumentKinds"), fields.Where("argumentKinds"),
                                     [&](std::size_t i, const Json& kind, const std::string& at) {
                                       action.argumentKinds[i] = JsonToInt(kind, at);
                                     });
  action.appliesTo = fields.NamedInt("appliesTo", kTargets, kAppliesToSelf);
  action.relative = fields.Bool("relative", false);
  action.storedTextCount = ReadSlots(fields.Member("arguments"), fields.Where("arguments"),
                                     [&](std::size_t i, const Json& text, const std::string& at) {
                                       action.argumentTexts[i] = TextOrFile(text, folder, at);
                                     });
  action.negate = fields.Bool("not", false);
  fields.Finish();
  return action;
}

}  // namespace

Json ActionsToJson(const CEvent& event, const CodeFilePlace& place) {
  Json actions = Json::array();
  for (std::size_t i = 0; i < event.actions.size(); ++i)
    actions.push_back(ActionToJson(event.actions[i], place, i));
  return actions;
}

CEvent ActionsFromJson(const Json& actions, const fs::path& folder, const std::string& where) {
  if (!actions.is_array()) throw ProjectError(where + ": expected a list of actions in brackets");
  CEvent event;
  for (std::size_t i = 0; i < actions.size(); ++i) {
    event.actions.push_back(
        ActionFromJson(actions[i], folder, where + "[" + std::to_string(i) + "]"));
  }
  return event;
}

}  // namespace vrun
