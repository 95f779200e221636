#include "app/Mod10Check.h"

#include <string>

#include "app/Globals.h"

uint8_t Mod10Result;

void Mod10Check() {
  // Removal: the length is taken afresh after each removal, so trailing blanks
  // are never looked at and the byte that moves into place is looked at next.
  // Every byte of a UTF-8 character outside ASCII lies above 127, so such a
  // character is removed whole, one byte after another.
  size_t i = 1;
  while (i <= CardNumber.length()) {
    const std::string_view number = CardNumber.view();
    const char c = number[i - 1];
    if (c < '0' || c > '9') {
      CardNumber.store(std::string(TextSub(number, 1, static_cast<ptrdiff_t>(i) - 1)) +
                       std::string(TextSub(number, static_cast<ptrdiff_t>(i) + 1, 20)));
    } else {
      ++i;
    }
  }

  int32_t sum = 0;
  bool doubling = false;
  for (size_t pos = CardNumber.length(); pos >= 1; --pos) {
    const int32_t d = CardNumber.chars[pos - 1] - '0';
    if (!doubling) {
      sum += d;
    } else {
      const int32_t e = 2 * d;
      sum += e / 10 + e % 10;
    }
    doubling = !doubling;
  }
  Mod10Result = sum == sum / 10 * 10 ? 1 : 0;
}
