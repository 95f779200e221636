#include "runtime/Text.h"

#include <gtest/gtest.h>

namespace {

TEST(TextTest, LengthCutsTrailingBlanksOnly) {
  EXPECT_EQ(TextLength(""), 0u);
  EXPECT_EQ(TextLength("     "), 0u);
  EXPECT_EQ(TextLength("  ab  "), 4u);
  EXPECT_EQ(TextLength("ab\t"), 3u);  // a tab is not a blank
  EXPECT_EQ(TextLength(std::string_view("a\0 ", 3)), 2u);
}

TEST(TextTest, SubstringBounds) {
  struct Case {
    ptrdiff_t start, length;
    std::string_view expected;
  };
  // 1: whole; 2: inner; 3: runs past the end; 4: start past end; 5: zero length;
  // 6: start below 1; 7: negative length.
  const Case cases[] = {{1, 5, "abcde"}, {2, 2, "bc"}, {4, 10, "de"}, {6, 1, ""},
                        {1, 0, ""},      {0, 3, ""},   {2, -1, ""}};
  for (const Case& c : cases) {
    EXPECT_EQ(TextSub("abcde", c.start, c.length), c.expected) << c.start << "," << c.length;
  }
}

TEST(TextTest, StoreCutsOrPads) {
  Text<5> t;
  t.store("ab");
  EXPECT_EQ(t.view(), "ab   ");
  t.store("abcdefg");
  EXPECT_EQ(t.view(), "abcde");
  t.store(t.view().substr(2));  // overlapping source
  EXPECT_EQ(t.view(), "cde  ");
  t.blank();
  EXPECT_EQ(t.length(), 0u);
}

TEST(TextTest, CompareReadsShorterAsPaddedAndGoesByCode) {
  EXPECT_EQ(TextCompare("abc", "abc   "), 0);
  EXPECT_LT(TextCompare("ab", "abc"), 0);
  EXPECT_LT(TextCompare("A", "a"), 0);         // case counts
  EXPECT_GT(TextCompare("\xE9", "z"), 0);      // bytes above 127 sort after ASCII
  EXPECT_LT(TextCompare("a\x01", "a"), 0);     // below the blank that pads
  EXPECT_NE(TextCompare(" 4111", "4111"), 0);  // a leading blank counts
}

}  // namespace
