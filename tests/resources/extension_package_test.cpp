// Extension package records: tidying of function records, script sections, the scrambled file
// data, and damaged packages that must fail without exhausting memory.
#include "resources/extension_package.h"

#include <gtest/gtest.h>

#include "resources/game_file.h"
#include "support/game_builder.h"

namespace vrun {
namespace {

// Writes the package and reads it back. The read must succeed and use up every written byte, and
// the caller then checks what was tidied on load.
CExtensionPackage RoundTrip(const CExtensionPackage& package) {
  CStream stream;
  WriteExtensionPackage(stream, package);
  stream.Seek(0);
  CExtensionPackage read;
  EXPECT_TRUE(ReadExtensionPackage(stream, read));
  EXPECT_EQ(stream.Remaining(), 0u);
  return read;
}

Bytes Text(std::string_view text) {
  return Bytes(text.begin(), text.end());
}

TEST(ExtensionPackage, FunctionRecordsAreTidiedOnLoad) {
  CExtensionPackage package;
  CExtensionFile file;
  file.kind = 1;
  // The name has spaces around it, the external name is blank, and the function takes more than
  // four arguments.
  CExtensionFunction blanks{.name = "  do_it ", .externalName = "   ", .argumentCount = 6};
  blanks.argumentTypes.fill(1);
  CExtensionFunction few{.name = "few", .externalName = "ext_few", .argumentCount = 2};
  few.argumentTypes.fill(1);
  file.functions = {blanks, few};
  file.contents = Text("library bytes");
  package.files = {file};
  package.seed = -77;

  CExtensionPackage read = RoundTrip(package);
  const auto& functions = read.files[0].functions;
  EXPECT_EQ(functions[0].name, "do_it");
  // On load the name is trimmed, and a blank external name is replaced by that trimmed name.
  EXPECT_EQ(functions[0].externalName, "do_it");
  for (auto type : functions[0].argumentTypes)
    EXPECT_EQ(type, 2);  // more than 4 arguments
  // A function with two arguments keeps the argument types it was given.
  EXPECT_EQ(functions[1].argumentTypes[0], 1);
  EXPECT_EQ(read.files[0].contents, Text("library bytes"));
}

TEST(ExtensionPackage, ScriptFilesSplitIntoSections) {
  CExtensionFile file;
  file.kind = 2;
  // Lines before the first #define belong to no section, and names after #define are trimmed. A
  // section ends before the line break that precedes the next #define, but keeps its line break at
  // the end of the text.
  file.contents = Text(
      "ignored line\r\nanother\r\n#define   my_func  \r\nreturn 1;\r\nreturn 2;\r\n"
      "#define other\r\nx\r\n#define my_func\r\nlater wins\r\n");
  file.functions = {{.name = "a", .externalName = "my_func"},
                    {.name = "b", .externalName = "other"},
                    {.name = "c", .externalName = "missing", .code = "stale"}};
  SplitScriptSections(file);
  // my_func is defined twice, and the later section replaces the earlier one.
  EXPECT_EQ(file.functions[0].code, "later wins\r\n");
  EXPECT_EQ(file.functions[1].code, "x");
  // A function whose section is missing has its old code cleared.
  EXPECT_EQ(file.functions[2].code, "");

  CExtensionFile first;
  // The text opens with a #define and ends without a line break, and the section keeps it as
  // written.
  first.contents = Text("#define my_func\r\nreturn 1;\r\nreturn 2;");
  first.functions = {{.name = "a", .externalName = "my_func"}};
  SplitScriptSections(first);
  EXPECT_EQ(first.functions[0].code, "return 1;\r\nreturn 2;");
}

TEST(ExtensionPackage, PermutationKeepsEntryZeroAndIsAPermutation) {
  for (std::int32_t seed : {0, 1, 12345, -1, 2147483647}) {
    // Entry 0 must map to 0, and all 256 values must appear, so the table can be inverted.
    auto permutation = ExtensionPermutation(seed);
    EXPECT_EQ(permutation[0], 0);
    std::array<bool, 256> seen{};
    for (auto value : permutation)
      seen[value] = true;
    for (bool s : seen)
      EXPECT_TRUE(s);
  }
}

TEST(ExtensionPackage, SectionsCopiedIntoManyFunctionsAreDamagedData) {
  GameData game = test::SmallGame();
  CExtensionPackage package;
  CExtensionFile file;
  file.kind = 2;
  file.contents = Text("#define f\r\n");
  file.contents.resize(file.contents.size() + (1 << 20), 'x');
  // One 1 MiB section copied into 3000 functions would need about 3 GB, and the whole game read
  // must report Corrupted instead.
  file.functions.assign(3000, CExtensionFunction{.name = "f", .externalName = "f"});
  package.files = {file};
  game.extensions = {package};
  CStream bytes(test::BuildGameFile(game));
  GameData read;
  EXPECT_EQ(ReadGameFile(bytes, read), LoadFailure::Corrupted);
}

TEST(ExtensionPackage, FunctionIdsOutsideTheTablesRejectThePackage) {
  // An id below zero or above kMaxExtensionFunctionId rejects the package, while the maximum
  // itself still round-trips.
  for (std::int32_t id : {-1, kMaxExtensionFunctionId + 1, 2147483647}) {
    CExtensionPackage package;
    CExtensionFile file;
    file.functions = {{.name = "f", .id = id}};
    package.files = {file};
    CStream stream;
    WriteExtensionPackage(stream, package);
    stream.Seek(0);
    CExtensionPackage read;
    EXPECT_FALSE(ReadExtensionPackage(stream, read)) << id;
  }
  CExtensionPackage highest;
  highest.files = {CExtensionFile{.functions = {{.name = "f", .id = kMaxExtensionFunctionId}}}};
  EXPECT_EQ(RoundTrip(highest).files[0].functions[0].id, kMaxExtensionFunctionId);
}

// Written by hand rather than by WriteExtensionPackage, so that the reader is held to the
// layout: an action library entry (kind 3) has no block in the file data.
TEST(ExtensionPackage, ActionEntriesReadNoDataBlock) {
  CStream stream;
  // Package header: version, name, folder and file count, followed by each file record: version,
  // name, kind, two strings and two integers.
  stream.WriteInteger(kExtensionVersion);
  stream.WriteString("pack");
  stream.WriteString("folder");
  stream.WriteInteger(2);
  for (auto [name, kind] : {std::pair{"actions", 3}, std::pair{"data.bin", 4}}) {
    stream.WriteInteger(kExtensionVersion);
    stream.WriteString(name);
    stream.WriteInteger(kind);
    stream.WriteString("");
    stream.WriteString("");
    stream.WriteInteger(0);
    stream.WriteInteger(0);
  }
  const std::int32_t seed = 99;
  CStream data;
  // The file data block is the seed followed by the compressed payload. Every byte from index 5 on
  // is passed through the seed's permutation, while the first five bytes stay as written.
  data.WriteInteger(seed);
  data.WriteCompressedSubStream(Text("payload"));
  const auto permutation = ExtensionPermutation(seed);
  for (std::size_t i = 5; i < data.Size(); ++i)
    data.Data()[i] = permutation[data.Data()[i]];
  stream.WriteSubStream(data.Content());

  stream.Seek(0);
  CExtensionPackage read;
  ASSERT_TRUE(ReadExtensionPackage(stream, read));
  EXPECT_EQ(stream.Remaining(), 0u);
  ASSERT_EQ(read.files.size(), 2u);
  // Only one compressed block was written, and it reaches the kind-4 entry, so the action entry
  // must have read none.
  EXPECT_TRUE(read.files[0].contents.empty());
  EXPECT_EQ(read.files[1].contents, Text("payload"));
}

}  // namespace
}  // namespace vrun
