// Writes the seed corpora of the record fuzz targets: for each kind of fuzz/record_kinds.h, the
// records that the game writer writes for a few resources of that kind, taken from the
// project-folder test fixtures (every field away from its default somewhere) and a few small
// pictures. Usage: fuzz_record_seeds OUTDIR  ->  OUTDIR/record_NAME/0, 1, ...
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "record_kinds.h"
#include "resources/image_fixtures.h"
#include "tools/vpack_object_fixtures.h"
#include "tools/vpack_room_fixtures.h"

namespace vrun::fuzz {
namespace {

using test::ImageFromRows;

template <typename T>
std::vector<T> Resources(const ResourceTable<T>& table) {
  std::vector<T> resources;
  for (const auto& slot : table.slots) {
    if (slot) resources.push_back(slot->resource);
  }
  return resources;
}

std::vector<CSprite> Samples(SpriteRecord) {
  CSprite shared;
  shared.frames = {ImageFromRows({".#", "#."}), ImageFromRows({"##", "5."})};
  shared.xOrigin = 1;
  shared.RebuildMasks(false, MaskSettings{});
  CSprite separate = shared;
  separate.RebuildMasks(true, {MaskShape::Disk, MaskBoxKind::Manual, 0, {0, 0, 1, 0}});
  return {shared, separate, CSprite{}};
}

std::vector<CBackground> Samples(BackgroundRecord) {
  return {CBackground(ImageFromRows({"#1.", "9#."})), CBackground{}};
}

std::vector<CSound> Samples(SoundRecord) {
  return Resources(test::FixtureSounds());
}

std::vector<CPath> Samples(PathRecord) {
  return Resources(test::FixturePaths());
}

std::vector<CFont> Samples(FontRecord) {
  CFont font;
  font.name = "Arial";
  font.bold = true;
  font.first = 65;
  font.last = 66;
  font.glyphs[65] = {0, 0, 2, 2, 3, 0};
  font.glyphs[66] = {2, 0, 2, 2, 3, 1};
  font.sheetWidth = 4;
  font.sheetHeight = 2;
  font.sheet = {0, 255, 128, 64, 255, 0, 32, 16};
  CFont spriteFont;
  spriteFont.sprite = 3;
  return {font, spriteFont, CFont{}};
}

std::vector<CTimeLine> Samples(TimeLineRecord) {
  return Resources(test::FixtureTimeLines());
}

std::vector<CObject> Samples(ObjectRecord) {
  return Resources(test::FixtureObjects());
}

std::vector<CRoom> Samples(RoomRecord) {
  return Resources(test::FixtureRooms());
}

std::vector<CTrigger> Samples(TriggerRecord) {
  return Resources(test::FixtureTriggers());
}

std::vector<CDataFile> Samples(IncludedFileRecord) {
  CDataFile withData;
  withData.fileName = "level.txt";
  withData.sourcePath = "C:\\game\\level.txt";
  withData.hasData = true;
  withData.dataIncluded = true;
  withData.data = {'l', 'e', 'v', 'e', 'l'};
  withData.size = 5;
  withData.folder = "data";
  withData.overwrite = true;
  CDataFile external;
  external.fileName = "music.ogg";
  external.exportKind = 0;
  return {withData, external};
}

// Writes each sample's record; a record that does not read back is a broken seed.
template <typename Kind>
bool WriteSeeds(const std::filesystem::path& out) {
  const std::filesystem::path folder = out / (std::string("record_") + Kind::kName);
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  bool ok = true;
  std::size_t index = 0;
  for (const typename Kind::Resource& sample : Samples(Kind{})) {
    CStream record;
    Kind::Write(record, sample);
    CStream check(record.Content());
    typename Kind::Resource read;
    if (!Kind::Read(check, read)) {
      std::fprintf(stderr, "%s seed %zu does not read back\n", Kind::kName, index);
      ok = false;
    }
    const std::filesystem::path file = folder / std::to_string(index++);
    if (!record.SaveToFile(file.string())) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      ok = false;
    }
  }
  return ok;
}

}  // namespace
}  // namespace vrun::fuzz

int main(int argc, char** argv) {
  using namespace vrun::fuzz;
  if (argc != 2) {
    std::fprintf(stderr, "usage: fuzz_record_seeds OUTDIR\n");
    return 2;
  }
  const std::filesystem::path out = argv[1];
  // Fresh every time: a fuzzer run given a seed folder adds its own inputs to it.
  bool ok = true;
  std::apply([&](auto... kinds) { ((ok = WriteSeeds<decltype(kinds)>(out) && ok), ...); },
             AllRecordKinds{});
  return ok ? 0 : 1;
}
