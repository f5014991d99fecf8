#include "runner/stream.h"
#include <gtest/gtest.h>
TEST(Stream, Smoke) { vrun::CStream s; s.WriteInteger(5); s.Seek(0); EXPECT_EQ(s.ReadInteger(), 5); }
