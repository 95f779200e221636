// The prefix table's file manager: FileAccess with the prefix table's
// declaration, record buffer and key. Its one override, FileOpen
// (PrefixFileOpen), counts a use as the class library does.
#pragma once

#include "classlib/FileAccess.h"

class PrefixFile : public FileAccess {
 public:
  // PrefixFileOpen: the base body's level, unchanged.
  uint8_t FileOpen() override;
};

// Sets the file manager up on the prefix table and points PrefixFileRef at it.
void PrefixFileSetUp(PrefixFile& file);

// Shuts the file manager down and sets PrefixFileRef to none. Closes no table.
void PrefixFileShutDown(PrefixFile& file);
