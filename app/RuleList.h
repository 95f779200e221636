// The rule list: the selected card type's prefix rows, rebuilt at every
// accepted event of the main window and walked by the "Validate" button.
#pragma once

#include <cstdint>

#include "runtime/Queue.h"
#include "runtime/Text.h"

#pragma pack(push, 1)
struct RuleRow {
  Text<20> CARDTYPE;
  Text<10> NUMPREFIX;
  int16_t NUMLENGTH;
  uint8_t MOD10RULE;  // non-zero: the number must pass the modulus-10 test
};
#pragma pack(pop)
static_assert(sizeof(RuleRow) == 33);

extern RuleRow RuleBuffer;
extern Queue<RuleRow> RuleList;
