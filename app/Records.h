// The two tables' records, as laid out in their record buffers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "runtime/Text.h"

// Card-type record, 21 bytes.
struct CardTypeRecord {
  Text<20> CARDTYPE;   // CCT:CARDTYPE, the card type's name
  uint8_t MOD10CHECK;  // CCT:MOD10CHECK, non-zero: numbers must pass modulus-10
};
static_assert(sizeof(CardTypeRecord) == 21 && offsetof(CardTypeRecord, MOD10CHECK) == 20);

// Prefix record, 32 bytes.
struct PrefixRecord {
  Text<20> CARDTYPE;     // CCP:CARDTYPE, the card type that the row belongs to
  Text<10> PREFIXNO;     // CCP:PREFIXNO, the number prefix
  int16_t NUMBERLENGTH;  // CCP:NUMBERLENGTH, the length that goes with the prefix
};
static_assert(sizeof(PrefixRecord) == 32 && offsetof(PrefixRecord, PREFIXNO) == 20 &&
              offsetof(PrefixRecord, NUMBERLENGTH) == 30);
