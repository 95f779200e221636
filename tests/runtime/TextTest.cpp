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

// A cut falls at a character boundary: a character of 1, 2, 3 or 4 bytes at
// the edge is kept whole or left out whole.
TEST(TextTest, CutFallsAtACharacterBoundary) {
  struct Case {
    std::string_view text;
    size_t size;
    std::string_view kept;
  };
  const Case cases[] = {
      {"abc", 2, "ab"},
      {"abc", 3, "abc"},
      {"abc", 9, "abc"},
      {"a\u00e9", 2, "a"},
      {"a\u00e9", 3, "a\u00e9"},
      {"a\u20ac", 2, "a"},
      {"a\u20ac", 3, "a"},
      {"a\u20ac", 4, "a\u20ac"},
      {"a\U0001F600", 2, "a"},
      {"a\U0001F600", 3, "a"},
      {"a\U0001F600", 4, "a"},
      {"a\U0001F600", 5, "a\U0001F600"},
      {"\u00e9\u20ac\U0001F600b", 9, "\u00e9\u20ac\U0001F600"},
      {"\u00e9\u20ac\U0001F600b", 8, "\u00e9\u20ac"},
      {"\u20ac", 0, ""},
      {"\u20ac", 2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextCut(c.text, c.size), c.kept) << c.text << " to " << c.size;
  }
}

// Bytes that are not UTF-8 are cut as they stand; a character begun before
// the edge is still left out whole, and nothing is read past the text.
TEST(TextTest, CutOfBytesThatAreNotUtf8) {
  struct Case {
    std::string_view text;
    size_t size;
    std::string_view kept;
  };
  const Case cases[] = {
      {"\xe9t\xe9", 2, "\xe9t"},  // Latin-1: one byte a character
      {"a\xe2\x82"
       "b",
       2, "a"},  // a 3-byte character that was cut short
      {"a\xc3"
       "b",
       2, "a\xc3"},                                     // a lead byte with nothing to lead
      {"\x80\x80\x80\x80\x80", 4, "\x80\x80\x80\x80"},  // continuation bytes only
      {"\xff\x80", 1, "\xff"},                          // a byte that begins nothing
      {"\xf0\x9f\x98\x80\x80", 4, "\xf0\x9f\x98\x80"},  // a stray byte after a character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TextCut(c.text, c.size), c.kept) << c.size;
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
  t.store("abcd\u00e9");  // 6 bytes into 5: the 2-byte character is left out
  EXPECT_EQ(t.view(), "abcd ");
  t.store("ab\u20ac");  // exactly 5 bytes
  EXPECT_EQ(t.view(), "ab\u20ac");
  EXPECT_EQ(t.length(), 5u);  // a length counts bytes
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
