// RString's append: it grows the text where it lies only while nothing else holds it.
#include <gtest/gtest.h>

#include <string>

#include "script/value.h"

namespace vrun {
namespace {

TEST(StringAppend, OtherHoldersKeepTheirText) {
  RString text("ab");
  RString copy = text;
  text.Append("cd");
  EXPECT_EQ(text.View(), "abcd");
  EXPECT_EQ(copy.View(), "ab");

  // Grown with room to spare, then copied: the copy keeps what it saw while the text grows on.
  for (int i = 0; i < 10; ++i)
    text.Append("x");
  RString snapshot = text;
  const char* shared = snapshot.Data();
  text.Append("yz");
  EXPECT_EQ(snapshot.View(), "abcdxxxxxxxxxx");
  EXPECT_EQ(snapshot.Data(), shared);
  EXPECT_EQ(text.View(), "abcdxxxxxxxxxxyz");
  EXPECT_FALSE(text.SharesWith(snapshot));
}

TEST(StringAppend, EmptyAndOwnText) {
  RString text;
  text.Append("");
  EXPECT_TRUE(text.Empty());
  text.Append("ab");
  EXPECT_EQ(text.View(), "ab");
  EXPECT_EQ(text.Data()[2], '\0');
  for (int i = 0; i < 4; ++i)
    text.Append(text.View());
  std::string expected;
  for (int i = 0; i < 16; ++i)
    expected += "ab";
  EXPECT_EQ(text.View(), expected);
  EXPECT_EQ(text.Data()[32], '\0');
  EXPECT_EQ(text.Size(), 32u);
}

TEST(StringAppend, AHeldOnceTextGrowsWhereItLies) {
  RString text("a");
  text.Append("b");
  text.Append("c");
  // Each growth leaves as much room as the text holds: the next append moves nothing.
  const char* before = text.Data();
  text.Append("d");
  EXPECT_EQ(text.Data(), before);
  EXPECT_EQ(text.View(), "abcd");
}

}  // namespace
}  // namespace vrun
