// The project folder through vpack's library: a full round trip, safe file names, and the
// messages for folders that cannot be read.
#include <gtest/gtest.h>

#include "resources/image_fixtures.h"
#include "tools/vpack_test_support.h"
#include "vpack/file_names.h"
#include "vpack/project.h"

namespace vrun::test {
namespace {

// Tests the project folder through vpack's library calls WriteProject and ReadProject, and through
// the name and text helpers behind them. Most tests pass FullGame through AsLoaded, write it to a
// ScratchFolder, and compare what comes back with the game or with the files on disk. Others write
// a minimal folder plus one damaged file and match a piece of the ProjectError message.
// SafeFileName, IndexedFileName, IsPlainFileName and the UTF-8 conversions are checked directly
// against fixed inputs and outputs.
TEST(VpackProject, EverySectionSurvivesUnpackAndBuild) {
  ScratchFolder scratch;
  GameData game = AsLoaded(FullGame());
  WriteProject(game, scratch / "first");
  GameData readBack = ReadProject(scratch / "first");
  EXPECT_EQ(readBack, game);
  // Field by field as well, so that a failure says where.
  EXPECT_EQ(readBack.settings, game.settings);
  EXPECT_EQ(readBack.extensions, game.extensions);
  EXPECT_EQ(readBack.includedFiles, game.includedFiles);
  EXPECT_EQ(readBack.sounds, game.sounds);
  EXPECT_EQ(readBack.libraryInitCode, game.libraryInitCode);
  EXPECT_EQ(readBack.gameInfo, game.gameInfo);

  // A second unpack of the read-back game must produce identical files, so equal games always
  // write the same folder.
  WriteProject(readBack, scratch / "second");
  EXPECT_EQ(FolderContents(scratch / "first"), FolderContents(scratch / "second"));

  // Nothing was written beside the two folders, whatever the names asked for.
  std::vector<std::string> top;
  // Only the top level is listed. Names such as ../up/and away and ../outside.dat must not place
  // anything beside the two folders.
  for (const auto& entry : fs::directory_iterator(scratch.path())) {
    top.push_back(entry.path().filename().string());
  }
  std::sort(top.begin(), top.end());
  EXPECT_EQ(top, (std::vector<std::string>{"first", "second"}));
}

// Names in 8-bit characters in every kind, including the files named after them (an object's
// code, a time line's code, a trigger's condition, a room's folder, an included file's data, a
// package's folder) come back from the folder as they went in.
TEST(VpackProject, EightBitNamesSurviveInEveryKind) {
  ScratchFolder scratch;
  // AsLoaded is applied only after the names are changed, so the expected game holds the new
  // names.
  GameData game = FullGame();
  // The full game has no pictures; a sprite and a background with an image each.
  CSprite sprite;
  sprite.frames = {ImageFromRows({"#.", ".#"})};
  sprite.RebuildMasks(false, MaskSettings{});
  game.sprites.slots.push_back(SpriteTable::Slot{"spr", sprite});
  game.backgrounds.slots.push_back(BackgroundTable::Slot{"bg", CBackground(ImageFromRows({"#."}))});
  // These bytes are appended to every name, and the round trip must return them unchanged.
  const std::string suffix = "_caf\xE9\xE2\xFC";
  // Generic over the tables. It returns whether any slot was renamed, so each EXPECT_TRUE also
  // proves that the table has a filled slot.
  auto rename = [&](auto& table) {
    bool renamed = false;
    for (auto& slot : table.slots) {
      if (!slot) continue;
      slot->name += suffix;
      renamed = true;
    }
    return renamed;
  };
  EXPECT_TRUE(rename(game.sounds));
  EXPECT_TRUE(rename(game.sprites));
  EXPECT_TRUE(rename(game.backgrounds));
  EXPECT_TRUE(rename(game.paths));
  EXPECT_TRUE(rename(game.scripts));
  EXPECT_TRUE(rename(game.fonts));
  EXPECT_TRUE(rename(game.timeLines));
  EXPECT_TRUE(rename(game.objects));
  EXPECT_TRUE(rename(game.rooms));
  // A trigger keeps its name inside the resource rather than in the slot, so triggers are renamed
  // by their own loop.
  ASSERT_FALSE(game.triggers.slots.empty());
  for (auto& slot : game.triggers.slots) {
    if (slot) slot->resource.name += suffix;
  }
  for (CExtensionPackage& package : game.extensions) {
    package.name += suffix;
    for (CExtensionFile& file : package.files)
      file.fileName += suffix;
  }
  for (CDataFile& file : game.includedFiles)
    file.fileName += suffix;
  game = AsLoaded(game);

  WriteProject(game, scratch / "p");
  EXPECT_TRUE(fs::exists(scratch / "p" / "objects" / "index.json"));
  GameData readBack = ReadProject(scratch / "p");
  // objects and timeLines are compared first, so that a failure names them before the whole game
  // is compared.
  EXPECT_EQ(readBack.objects, game.objects);
  EXPECT_EQ(readBack.timeLines, game.timeLines);
  EXPECT_EQ(readBack, game);
}

TEST(VpackProject, FolderIsReadableForPeople) {
  ScratchFolder scratch;
  GameData game = AsLoaded(FullGame());
  WriteProject(game, scratch / "p");
  fs::path root = scratch / "p";
  // Each library-init piece is its own file, named by its index, with the text in UTF-8.
  EXPECT_EQ(ReadText(root / "library-init" / "4.txt"),
            "show_debug_message(\"caf\xC3\xA9\xE2\x82\xAC\")\r\n");
  EXPECT_EQ(ReadText(root / "game-info.rtf"), game.gameInfo.text);
  EXPECT_EQ(ReadText(root / "settings" / "loading.bmp"), "BMloading");
  // FullGame sets the progress-back and loading images but not the front one, so no file is
  // written for it.
  EXPECT_FALSE(fs::exists(root / "settings" / "progress-front.bmp"));
  EXPECT_EQ(ReadText(root / "included" / "data" / "0-readme.txt"), "read me\n");
  // Included file 1 has no packed contents, so only its JSON exists. In ../outside.dat the leading
  // dot and the slash are escaped, giving %2E.%2F.
  EXPECT_TRUE(fs::exists(root / "included" / "1-%2E.%2Foutside.dat.json"));
  EXPECT_EQ(ReadText(root / "extensions" / "Tools" / "0-tools.dll"), std::string("MZ\0\0dll", 7));
  // The package named tools differs from Tools only in case and gets the folder tools-2.
  EXPECT_TRUE(fs::exists(root / "extensions" / "tools-2" / "package.json"));
  // The sound data is written under the sound's file type, beside a JSON file of the same stem.
  EXPECT_EQ(ReadText(root / "sounds" / "0-snd%2Fjump.wav"), std::string("RIFF\0\x01", 6));
  EXPECT_TRUE(fs::exists(root / "sounds" / "0-snd%2Fjump.json"));
  // The condition file takes the trigger's name in UTF-8. Trigger 2 has an empty name and empty
  // code, so it has only 2.json.
  EXPECT_EQ(ReadText(root / "triggers" / "0-Near \xC3\xA9.txt"), "return x > 10;\r\n");
  EXPECT_TRUE(fs::exists(root / "triggers" / "2.json"));
  // Only instances with creation code get a file; instance 1 has empty code.
  EXPECT_EQ(ReadText(root / "rooms" / "0-room0" / "instance-2.txt"), "caf\xC3\xA9 = 2;");
  EXPECT_FALSE(fs::exists(root / "rooms" / "0-room0" / "instance-1.txt"));
  EXPECT_TRUE(fs::exists(root / "paths" / "0-pth_a.json"));
  EXPECT_EQ(ReadText(root / "scripts" / "3-scr_text.txt"), "x = \"caf\xC3\xA9\";\r\nreturn x;");
  // scr_main is written as bytes in a .bin file, and scr_text as text.
  EXPECT_TRUE(fs::exists(root / "scripts" / "0-scr_main.bin"));
  std::string index = ReadText(root / "sounds" / "index.json");
  // The index holds names in UTF-8; this one shows how each of the name's two 8-bit bytes is
  // written.
  EXPECT_NE(index.find("\"name\": \"caf\xC3\xA9\xC2\x81\""), std::string::npos) << index;
  // The backgrounds table holds only an empty slot, which the index writes as null.
  EXPECT_NE(ReadText(root / "backgrounds" / "index.json").find("null"), std::string::npos);
}

TEST(VpackProject, UnpackNeedsANewOrEmptyFolder) {
  ScratchFolder scratch;
  GameData game = AsLoaded(FullGame());
  // An existing empty folder is accepted as the target.
  fs::create_directories(scratch / "empty");
  WriteProject(game, scratch / "empty");
  EXPECT_EQ(ReadProject(scratch / "empty"), game);

  WriteText(scratch / "used" / "notes.txt", "mine");
  // A folder holding anything is refused, and the check that follows shows it was left with its
  // one file.
  EXPECT_THROW(WriteProject(game, scratch / "used"), ProjectError);
  EXPECT_EQ(FolderContents(scratch / "used").size(), 1u);
}

TEST(VpackProject, SafeFileNames) {
  struct Case {
    std::string name;
    std::string file;
  };
  const Case cases[] = {
      {"spr_player", "spr_player"},
      {"a/b\\c:d", "a%2Fb%5Cc%3Ad"},
      {"..", "%2E%2E"},
      {".hidden", "%2Ehidden"},
      {"end. ", "end.%20"},
      {"", "%"},
      {"50%", "50%25"},
      {"caf\xE9", "caf\xC3\xA9"},
      {"\x81", "%81"},
      {"line\nbreak", "line%0Abreak"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SafeFileName(c.name), c.file) << c.name;
  // Long names are cut: 500 slashes would otherwise escape to 1500 characters.
  EXPECT_LE(SafeFileName(std::string(500, '/')).size(), 123u);
  // The index comes first, and the dash and escaped name follow only when the name is not empty.
  EXPECT_EQ(IndexedFileName(7, "", ".bin"), "7.bin");
  EXPECT_EQ(IndexedFileName(7, "a/b", ".bin"), "7-a%2Fb.bin");

  // Empty names, dot names and anything with a separator are refused. Two dots inside a longer
  // name, as in the next check, are allowed.
  for (const char* bad : {"", ".", "..", "../x", "a/b", "a\\b", "/etc/passwd"}) {
    EXPECT_FALSE(IsPlainFileName(bad)) << bad;
  }
  EXPECT_TRUE(IsPlainFileName("0-..x.bin"));
}

TEST(VpackProject, TextConversionIsExactOrRefused) {
  // Every one of the 256 byte values must survive ToUtf8 followed by FromUtf8.
  std::string every;
  for (int i = 0; i < 256; ++i)
    every.push_back(static_cast<char>(i));
  EXPECT_EQ(FromUtf8(ToUtf8(every), "t"), every);
  EXPECT_THROW(FromUtf8("\xE4\xB8\xAD", "t"), ProjectError);  // a CJK character
  EXPECT_THROW(FromUtf8("ab\xC3", "t"), ProjectError);        // cut-off sequence
}

// A minimal valid project, then one change that breaks it, and the message it must give.
TEST(VpackProject, DamagedFoldersSayWhere) {
  struct Case {
    const char* file;  // relative path written after the minimal project
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"game.json", "{", "game.json: not valid JSON"},
      {"game.json", R"({"roomOrder": [0], "settings": {"scaling": "big"}})",
       "game.json: settings.scaling: expected a whole number"},
      {"game.json", R"({"roomOrder": [0], "settings": {"scailng": 1}})",
       "game.json: settings.scailng: unknown member"},
      {"game.json", R"({"roomOrder": [0], "gameId": 3000000000})",
       "game.json: gameId: expected a whole number"},
      {"game.json", R"({"roomOrder": []})",
       "game.json: roomOrder: expected a list of room indices"},
      {"game.json", R"({"roomOrder": [0], "guid": "xyz"})",
       "game.json: guid: expected 32 hexadecimal"},
      {"game.json", R"({"roomOrder": [0], "formatVersion": 2})", "this vpack reads version 1"},
      {"sounds/index.json", R"([{"name": "a", "file": "../game.json"}])",
       "sounds/index.json: [0].file: expected the name of a file in sounds/ itself"},
      {"sounds/index.json", R"([{"name": "a", "file": "missing.bin"}])", "cannot read"},
      {"sounds/index.json", R"({"name": "a"})", "sounds/index.json: expected a list"},
      {"sprites/0-a.bin", "", "sprites: has no index.json"},
      {"extensions/index.json", R"(["../.."])", "expected the name of a folder in extensions/"},
      {"included/0-x.json", R"({"fileName": "x", "dataFile": "../../game.json"})",
       "included/0-x.json: dataFile: expected the name of a file in included/data/"},
      {"included/0-x.json", R"({"hasData": false, "dataFile": "x"})",
       "contents are packed only when hasData and dataIncluded are both true"},
      {"included/0-x.json", R"({"exportKind": "somewhere"})", "exportKind: unknown value"},
      {"constants.json", "[{\"name\": \"\xE4\xB8\xAD\", \"value\": \"1\"}]",
       "constants.json: [0].name: the text at byte 0"},
      {"library-init/notes.md", "", "library-init/notes.md: unexpected entry"},
      {"library-init/01.txt", "", "have the same number"},
  };
  for (const Case& c : cases) {
    ScratchFolder scratch;
    fs::path root = scratch / "p";
    // The minimal project is game.json plus one library-init piece. The case's file is written
    // last so that it can replace game.json. Its 01.txt clashes with 1.txt because both are number
    // 1.
    WriteText(root / "game.json", R"({"roomOrder": [0]})");
    WriteText(root / "library-init" / "1.txt", "x = 1");
    WriteText(root / c.file, c.text);
    try {
      ReadProject(root);
      ADD_FAILURE() << c.file << ": no error";
    } catch (const ProjectError& error) {
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos)
          << c.file << ": " << error.what();
    }
  }

  ScratchFolder scratch;
  EXPECT_THROW(ReadProject(scratch.path()), ProjectError);  // no game.json

  // An extension function id the runner would refuse is refused here, where it can be fixed.
  for (const char* id : {"-1", "100000"}) {
    // Each id gets its own project folder inside the same scratch folder.
    fs::path root = scratch / (std::string("ids") + id);
    WriteText(root / "game.json", R"({"roomOrder": [0]})");
    WriteText(root / "extensions" / "index.json", R"(["P"])");
    WriteText(root / "extensions" / "P" / "package.json",
              std::string(R"({"files": [{"kind": "action", "functions": [{"id": )") + id + "}]}]}");
    try {
      ReadProject(root);
      ADD_FAILURE() << id << ": no error";
    } catch (const ProjectError& error) {
      EXPECT_NE(std::string(error.what()).find("id: expected 0 to 99999"), std::string::npos)
          << error.what();
    }
  }

  // A link must not pull a file from elsewhere on the machine into the game.
  fs::path root = scratch / "linked";
  WriteText(root / "game.json", R"({"roomOrder": [0]})");
  WriteText(root / "sounds" / "index.json", R"([{"name": "a", "file": "0-a.bin"}])");
  WriteText(scratch / "private.txt", "secret");
  // The link sits in sounds/ under the name index.json asks for, so only the link check can refuse
  // it.
  fs::create_symlink(scratch / "private.txt", root / "sounds" / "0-a.bin");
  try {
    ReadProject(root);
    ADD_FAILURE() << "link followed";
  } catch (const ProjectError& error) {
    EXPECT_STREQ(error.what(), "sounds/0-a.bin: a link to outside the project folder");
  }
}

TEST(VpackProject, HandWrittenProjectTakesDefaults) {
  ScratchFolder scratch;
  fs::path root = scratch / "p";
  // Only scaling is set, so every other setting must come out at its default.
  WriteText(root / "game.json", R"({"roomOrder": [0], "settings": {"scaling": 200}})");
  // hasData and dataIncluded are not written but come out true, and size 3 is taken from the
  // length of the data file.
  WriteText(root / "included" / "3-notes.json",
            R"({"fileName": "notes.txt", "dataFile": "notes"})");
  WriteText(root / "included" / "data" / "notes", "abc");
  WriteText(root / "extensions" / "index.json", R"(["pack"])");
  WriteText(root / "extensions" / "pack" / "package.json", R"({
    "name": "pack", "files": [{"fileName": "s.txt", "kind": "script", "contents": "s.txt",
      "functions": [{"name": " f ", "argumentCount": 1, "argumentTypes": ["string"]}]}]})");
  WriteText(root / "extensions" / "pack" / "s.txt", "#define f\r\nreturn 1;");
  GameData game = ReadProject(root);

  GameData expected;
  expected.roomOrder = {0};
  expected.settings.scaling = 200;
  CDataFile notes;
  notes.fileName = "notes.txt";
  notes.hasData = notes.dataIncluded = true;
  notes.data = BytesOf("abc");
  notes.size = 3;
  expected.includedFiles = {notes};
  EXPECT_EQ(game.settings, expected.settings);
  EXPECT_EQ(game.includedFiles, expected.includedFiles);
  ASSERT_EQ(game.extensions.size(), 1u);
  const CExtensionFunction& f = game.extensions[0].files.at(0).functions.at(0);
  // The name is trimmed to f, externalName takes the name, string is stored as type 1, and the
  // code is the script text after its #define line.
  EXPECT_EQ(f.name, "f");
  EXPECT_EQ(f.externalName, "f");
  EXPECT_EQ(f.argumentTypes[0], 1);
  EXPECT_EQ(f.code, "return 1;");
  // What the folder says is what the game file holds.
  EXPECT_EQ(AsLoaded(game), game);
}

}  // namespace
}  // namespace vrun::test
