// The card-type table's file manager: FileAccess with the card-type table's
// declaration, record buffer and key. Its one override, FileOpen
// (CardTypeFileOpen), counts a use as the class library does.
#pragma once

#include "classlib/FileAccess.h"

class CardTypeFile : public FileAccess {
 public:
  // CardTypeFileOpen: the base body's level, unchanged.
  uint8_t FileOpen() override;
};

// Sets the file manager up on the card-type table and points CardTypeFileRef at it.
void CardTypeFileSetUp(CardTypeFile& file);

// Shuts the file manager down and sets CardTypeFileRef to none. Closes no table.
void CardTypeFileShutDown(CardTypeFile& file);
