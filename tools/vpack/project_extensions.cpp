// Extension packages: extensions/index.json lists the package folders in order; each folder
// holds package.json (files, functions, constants, the seed of the stored file data) and the
// contents of each file as a file of its own.
#include <algorithm>
#include <cctype>

#include "vpack/file_names.h"
#include "vpack/project_io.h"
#include "vpack/project_parts.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "extensions";
constexpr const char* kIndexFile = "index.json";
constexpr const char* kPackageFile = "package.json";
constexpr std::int32_t kActionEntry = static_cast<std::int32_t>(ExtensionFileKind::ActionEntry);
constexpr std::int32_t kScript = static_cast<std::int32_t>(ExtensionFileKind::Script);

constexpr std::pair<std::int32_t, const char*> kFileKinds[] = {
    {1, "library"}, {2, "script"}, {3, "action"}, {4, "other"}};
constexpr std::pair<std::int32_t, const char*> kValueTypes[] = {{1, "string"}, {2, "real"}};
constexpr std::int32_t kRealType = 2;

std::string Lower(std::string text) {
  for (char& c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Folder names from package names: escaped, clear of names some systems reserve, and unique
// even where case does not count.
std::vector<std::string> PackageFolders(const std::vector<CExtensionPackage>& packages) {
  static const char* const kReserved[] = {
      "con",  "prn",  "aux",  "nul",  "com1", "com2", "com3", "com4", "com5", "com6", "com7",
      "com8", "com9", "lpt1", "lpt2", "lpt3", "lpt4", "lpt5", "lpt6", "lpt7", "lpt8", "lpt9"};
  std::vector<std::string> folders;
  std::vector<std::string> taken;
  for (const CExtensionPackage& package : packages) {
    std::string base = SafeFileName(package.name);
    std::string stem = Lower(base.substr(0, base.find('.')));
    if (std::find(std::begin(kReserved), std::end(kReserved), stem) != std::end(kReserved)) {
      base += "_";
    }
    std::string folder = base;
    for (int n = 2; std::find(taken.begin(), taken.end(), Lower(folder)) != taken.end(); ++n) {
      folder = base + "-" + std::to_string(n);
    }
    taken.push_back(Lower(folder));
    folders.push_back(folder);
  }
  return folders;
}

Json FunctionToJson(const CExtensionFunction& function) {
  // Types past the last one that matters are left out; a missing type reads as real.
  std::size_t shown = static_cast<std::size_t>(std::clamp(function.argumentCount, 0, 17));
  for (std::size_t i = 0; i < function.argumentTypes.size(); ++i) {
    if (function.argumentTypes[i] != kRealType) shown = std::max(shown, i + 1);
  }
  Json types = Json::array();
  for (std::size_t i = 0; i < shown; ++i) {
    types.push_back(NamedIntToJson(function.argumentTypes[i], kValueTypes));
  }
  Json json = Json::object();
  json["name"] = ToUtf8(function.name);
  json["externalName"] = ToUtf8(function.externalName);
  json["id"] = function.id;
  json["callingConvention"] = function.callingConvention;
  json["argumentCount"] = function.argumentCount;
  json["argumentTypes"] = std::move(types);
  json["resultType"] = NamedIntToJson(function.resultType, kValueTypes);
  return json;
}

Json ConstantsToJson(const std::vector<CExtensionConstant>& constants) {
  Json json = Json::array();
  for (const auto& constant : constants) {
    json.push_back({{"name", ToUtf8(constant.name)}, {"value", ToUtf8(constant.value)}});
  }
  return json;
}

void WritePackage(const CExtensionPackage& package, const fs::path& folder) {
  CreateFolder(folder);
  Json files = Json::array();
  for (std::size_t i = 0; i < package.files.size(); ++i) {
    const CExtensionFile& file = package.files[i];
    Json json = Json::object();
    json["fileName"] = ToUtf8(file.fileName);
    json["kind"] = NamedIntToJson(file.kind, kFileKinds);
    if (file.kind != kActionEntry) {
      std::string contents = IndexedFileName(i, file.fileName, "");
      json["contents"] = contents;
      WriteFileBytes(folder / contents, file.contents);
    }
    json["initFunction"] = ToUtf8(file.initFunction);
    json["finalFunction"] = ToUtf8(file.finalFunction);
    Json functions = Json::array();
    for (const auto& function : file.functions)
      functions.push_back(FunctionToJson(function));
    json["functions"] = std::move(functions);
    json["constants"] = ConstantsToJson(file.constants);
    files.push_back(std::move(json));
  }
  Json json = Json::object();
  json["name"] = ToUtf8(package.name);
  json["folder"] = ToUtf8(package.folderName);
  json["seed"] = package.seed;
  json["files"] = std::move(files);
  WriteJsonFile(folder / kPackageFile, json);
}

// Leading and trailing blanks of names are dropped, and an empty external name is the
// function's own, as when a package is loaded.
std::string TrimBlanks(const std::string& text) {
  std::size_t begin = text.find_first_not_of(" \t");
  if (begin == std::string::npos) return {};
  return text.substr(begin, text.find_last_not_of(" \t") - begin + 1);
}

const Json& ArrayMember(JsonFields& fields, std::string_view key) {
  static const Json kEmpty = Json::array();
  const Json* member = fields.Member(key);
  if (!member) return kEmpty;
  if (!member->is_array()) throw ProjectError(fields.Where(key) + ": expected a list in brackets");
  return *member;
}

CExtensionFunction FunctionFromJson(const Json& json, const std::string& where) {
  JsonFields fields(json, where);
  CExtensionFunction function;
  function.name = TrimBlanks(fields.Text("name", ""));
  function.externalName = TrimBlanks(fields.Text("externalName", ""));
  if (function.externalName.empty()) function.externalName = function.name;
  function.id = fields.Int("id", function.id);
  // The runner sizes its function tables by the highest id and refuses a game beyond it.
  if (function.id < 0 || function.id > kMaxExtensionFunctionId) {
    throw ProjectError(fields.Where("id") + ": expected 0 to " +
                       std::to_string(kMaxExtensionFunctionId));
  }
  function.callingConvention = fields.Int("callingConvention", function.callingConvention);
  function.argumentCount = fields.Int("argumentCount", function.argumentCount);
  const Json& types = ArrayMember(fields, "argumentTypes");
  if (types.size() > function.argumentTypes.size()) {
    throw ProjectError(fields.Where("argumentTypes") + ": at most 17 types");
  }
  for (std::size_t i = 0; i < types.size(); ++i) {
    function.argumentTypes[i] = JsonToNamedInt(
        types[i], kValueTypes, fields.Where("argumentTypes") + "[" + std::to_string(i) + "]");
  }
  if (function.argumentCount > 4) function.argumentTypes.fill(kRealType);
  function.resultType = fields.NamedInt("resultType", kValueTypes, function.resultType);
  if (function.resultType != 1 && function.resultType != 2) function.resultType = kRealType;
  fields.Finish();
  return function;
}

CExtensionFile FileFromJson(const Json& json, const fs::path& folder, const std::string& where) {
  JsonFields fields(json, where);
  CExtensionFile file;
  file.fileName = fields.Text("fileName", "");
  file.kind = fields.NamedInt("kind", kFileKinds, file.kind);
  const Json* contents = fields.Member("contents");
  if (file.kind == kActionEntry && contents) {
    throw ProjectError(fields.Where("contents") + ": a file of kind action has no contents");
  }
  if (file.kind != kActionEntry) {
    const std::string name =
        FileNameMember(contents, fields.Where("contents"), "a file beside package.json");
    file.contents = ReadFileBytes(folder / name);
  }
  file.initFunction = fields.Text("initFunction", "");
  file.finalFunction = fields.Text("finalFunction", "");
  const Json& functions = ArrayMember(fields, "functions");
  for (std::size_t i = 0; i < functions.size(); ++i) {
    file.functions.push_back(
        FunctionFromJson(functions[i], fields.Where("functions") + "[" + std::to_string(i) + "]"));
  }
  const Json& constants = ArrayMember(fields, "constants");
  for (std::size_t i = 0; i < constants.size(); ++i) {
    JsonFields constant(constants[i], fields.Where("constants") + "[" + std::to_string(i) + "]");
    file.constants.push_back({constant.Text("name", ""), constant.Text("value", "")});
    constant.Finish();
  }
  fields.Finish();
  if (file.kind == kScript) SplitScriptSections(file);
  return file;
}

CExtensionPackage ReadPackage(const fs::path& folder, const std::string& where) {
  Json json = ReadJsonFile(folder / kPackageFile, where);
  JsonFields fields(json, where);
  CExtensionPackage package;
  package.name = fields.Text("name", "");
  package.folderName = fields.Text("folder", "");
  package.seed = fields.Int("seed", 0);
  const Json& files = ArrayMember(fields, "files");
  for (std::size_t i = 0; i < files.size(); ++i) {
    package.files.push_back(
        FileFromJson(files[i], folder, fields.Where("files") + "[" + std::to_string(i) + "]"));
  }
  fields.Finish();
  return package;
}

}  // namespace

void WriteExtensions(const GameData& game, const fs::path& root) {
  std::vector<std::string> folders = PackageFolders(game.extensions);
  CreateFolder(root / kFolder);
  for (std::size_t i = 0; i < folders.size(); ++i) {
    WritePackage(game.extensions[i], root / kFolder / folders[i]);
  }
  WriteJsonFile(root / kFolder / kIndexFile, Json(folders));
}

void ReadExtensions(const fs::path& root, GameData& game) {
  game.extensions.clear();
  std::string where = std::string(kFolder) + "/" + kIndexFile;
  if (!fs::exists(root / kFolder / kIndexFile)) {
    if (fs::exists(root / kFolder))
      throw ProjectError(std::string(kFolder) + ": has no " + kIndexFile);
    return;
  }
  Json index = ReadJsonFile(root / kFolder / kIndexFile, where);
  if (!index.is_array()) throw ProjectError(where + ": expected a list of package folders");
  for (std::size_t i = 0; i < index.size(); ++i) {
    std::string slotWhere = where + ": [" + std::to_string(i) + "]";
    const std::string folder =
        FileNameMember(&index[i], slotWhere, "a folder in " + std::string(kFolder) + "/ itself");
    game.extensions.push_back(ReadPackage(
        root / kFolder / folder, std::string(kFolder) + "/" + folder + "/" + kPackageFile));
  }
}

}  // namespace vrun
