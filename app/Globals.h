// The program's global data: the card number, the selected card type, the two
// record buffers and the per-thread request values. Their start state is set by
// the module initialisers before the main routine runs.
#pragma once

#include <cstdint>

#include "app/Records.h"
#include "runtime/Text.h"

extern Text<20> CardNumber;         // the entry's value; Mod10Check rewrites it
extern Text<20> SelectedCardType;   // set by the drop-down list, bound to no control
extern CardTypeRecord CardTypeRec;  // the card-type table's record buffer
extern PrefixRecord PrefixRec;      // the prefix table's record buffer

extern thread_local uint8_t GlobalRequest;
extern thread_local int32_t VcrRequest;
