#include "app/Mod10Check.h"

#include <gtest/gtest.h>

#include "app/Globals.h"

namespace {

struct Case {
  std::string typed;
  std::string leftAs;  // the card number afterwards, trailing blanks cut
  uint8_t result;
};

class Mod10CheckTest : public testing::TestWithParam<Case> {};

TEST_P(Mod10CheckTest, ReducesToDigitsInPlaceAndJudges) {
  const Case& c = GetParam();
  CardNumber.store(c.typed);
  Mod10Result = 7;
  Mod10Check();
  EXPECT_EQ(CardNumber.clip(), c.leftAs);
  EXPECT_EQ(CardNumber.view().substr(CardNumber.length()),
            std::string(20 - CardNumber.length(), ' '));
  EXPECT_EQ(Mod10Result, c.result);

  // Its own output gives the same answer and stays as it is.
  Mod10Check();
  EXPECT_EQ(CardNumber.clip(), c.leftAs);
  EXPECT_EQ(Mod10Result, c.result);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Mod10CheckTest,
    testing::Values(
        // No digit at all: the sum is 0, which passes.
        Case{"", "", 1}, Case{"----", "", 1}, Case{"  -  ", "", 1}, Case{"abcXYZ", "", 1},
        // One digit: only 0 passes.
        Case{"0", "0", 1}, Case{"5", "5", 0}, Case{"9", "9", 0},
        // Two digits: the first is doubled.
        Case{"18", "18", 1}, Case{"81", "81", 0}, Case{"59", "59", 1},
        // Three digits: the first is not doubled.
        Case{"125", "125", 1}, Case{"123", "123", 0},
        // Non-digits are removed from the number itself.
        Case{"1-2-5", "125", 1}, Case{"12 3", "123", 0}, Case{" 1 8", "18", 1},
        Case{"1a8", "18", 1}, Case{"1A8", "18", 1},
        Case{"1\xe9"
             "8",
             "18", 1},
        Case{"1\x01\x7f"
             "8",
             "18", 1},
        Case{"--1--8--", "18", 1},
        // UTF-8 characters of 2, 3 and 4 bytes are removed whole, and so is a
        // digit of another script: only "0" to "9" are digits here.
        Case{"1\u00e98", "18", 1}, Case{"1\u20ac8", "18", 1}, Case{"1\U0001F6008", "18", 1},
        Case{"\u00e9\u20ac\U0001F600", "", 1}, Case{"1\u06638", "18", 1},
        Case{"\u20ac4111111111111111", "4111111111111111", 1},
        Case{"4111\u00e91111\u00e91111", "411111111111", 0},
        // Doubled 9 adds 9, doubled 5 adds 1, doubled 0 adds 0.
        Case{"90", "90", 0}, Case{"91", "91", 1}, Case{"55", "55", 0}, Case{"05", "05", 0},
        // A full field of twenty digits: the first, twentieth from the right, is doubled.
        Case{"12345678901234567894", "12345678901234567894", 1},
        Case{"92345678901234567894", "92345678901234567894", 0},
        // Well-known test numbers, as typed with blanks and dashes.
        Case{"4111 1111 1111 1111", "4111111111111111", 1},
        Case{"4111-1111-1111-1112", "4111111111111112", 0},
        Case{"3782 822463 10005", "378282246310005", 1}));

}  // namespace
