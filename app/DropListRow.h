// The row of the card-type drop-down list's queue: the name the list shows
// and where its record stands in the card-type view.
#pragma once

#include <cstdint>

#include "runtime/Text.h"
#include "runtime/TypeDescriptor.h"

struct DropListRow {
  Text<20> CARDTYPE;        // CCT:CARDTYPE, the name the list shows
  uint8_t MARK;             // 0 in every row; nothing writes it
  Text<1024> VIEWPOSITION;  // the record's position in the card-type view
};
static_assert(sizeof(DropListRow) == 1045);

extern const TypeDescriptor DropListRowType;
