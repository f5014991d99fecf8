// Paths in the project folder: paths/index.json lists the slots, and each path is a JSON file
// of its kind, closed flag, precision and points ([x, y, speed] each).
#include "resources/path.h"
#include "vpack/project_parts.h"
#include "vpack/project_table_files.h"

namespace vrun {

namespace fs = std::filesystem;

namespace {

constexpr const char* kFolder = "paths";
// Each pair maps a stored path kind to the word written in the JSON, so the file says "straight"
// or "smooth" rather than a bare number.
constexpr std::pair<std::int32_t, const char*> kKinds[] = {{kPathKindStraight, "straight"},
                                                           {kPathKindSmooth, "smooth"}};

// Points keep their stored order, and each becomes a three-item list [x, y, speed], so reading the
// file back gives the same sequence.
Json PathToJson(const CPath& path) {
  Json json = Json::object();
  json["kind"] = NamedIntToJson(path.Kind(), kKinds);
  json["closed"] = path.Closed();
  json["precision"] = path.Precision();
  Json points = Json::array();
  for (const RPathPoint& point : path.Points()) {
    points.push_back(
        Json::array({RealToJson(point.x), RealToJson(point.y), RealToJson(point.speed)}));
  }
  json["points"] = std::move(points);
  return json;
}

// Missing members fall back to kind straight, closed true, precision 4 and no points. A point may
// be [x, y], which leaves speed at RPathPoint's default, or [x, y, speed]. Lists of 0, 1 or 4 or
// more items throw, naming the point's index.
CPath PathFromJson(const Json& json, const std::string& where) {
  JsonFields fields(json, where);
  const std::int32_t kind = fields.NamedInt("kind", kKinds, kPathKindStraight);
  const bool closed = fields.Bool("closed", true);
  const std::int32_t precision = fields.Int("precision", 4);
  std::vector<RPathPoint> points;
  if (const Json* list = fields.Member("points")) {
    if (!list->is_array()) {
      throw ProjectError(fields.Where("points") + ": expected a list of [x, y, speed]");
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
      const Json& item = (*list)[i];
      std::string at = fields.Where("points") + "[" + std::to_string(i) + "]";
      if (!item.is_array() || item.size() < 2 || item.size() > 3) {
        throw ProjectError(at + ": expected [x, y] or [x, y, speed]");
      }
      RPathPoint point;
      point.x = JsonToReal(item[0], at);
      point.y = JsonToReal(item[1], at);
      if (item.size() == 3) point.speed = JsonToReal(item[2], at);
      points.push_back(point);
    }
  }
  // Finish runs after every member has been read and before the path is built.
  fields.Finish();
  CPath path;
  // SetStored gets kind, closed flag, precision and points in one call, from the values gathered
  // above.
  path.SetStored(kind, closed, precision, std::move(points));
  return path;
}

}  // namespace

void WritePaths(const GameData& game, const fs::path& root) {
  const fs::path folder = root / kFolder;
  // The index lists each slot under "file". The callback writes the slot's JSON and returns the
  // name that the index records.
  WriteTableFolder(game.paths, folder, true, "file",
                   [&](const PathTable::Slot& slot, std::size_t index) {
                     std::string file = IndexedFileName(index, slot.name, ".json");
                     WriteJsonFile(folder / file, PathToJson(slot.resource));
                     return file;
                   });
}

void ReadPaths(const fs::path& root, GameData& game) {
  const fs::path folder = root / kFolder;
  ReadTableFolder(folder, kFolder, true, "file", game.paths,
                  [&](PathTable::Slot& slot, const std::string& file) {
                    // The folder-relative name is used as the location in any error thrown while
                    // this path is read.
                    std::string where = std::string(kFolder) + "/" + file;
                    slot.resource = PathFromJson(ReadJsonFile(folder / file, where), where);
                  });
}

}  // namespace vrun
