// The program's two tables, as declared to the record file driver: the data
// file "MORVANE" (".RDB" added) with the card-type table "CCT" and the prefix
// table "CCP", their record types, keys and record buffers. Both are encrypted
// under the one owner password, taken from the setting QEL_OWNER_PASSWORD, and
// both are creatable, reclaim space and have per-thread instances.
#pragma once

#include "driver/Table.h"
#include "runtime/TypeDescriptor.h"

inline constexpr const char* kOwnerPasswordSetting = "QEL_OWNER_PASSWORD";

extern const TypeDescriptor CardTypeRecordType;  // CardTypeRecord, 21 bytes
extern const TypeDescriptor PrefixRecordType;    // PrefixRecord, 32 bytes

extern Key CCT_KeyCardType;  // CCT:KeyCardType: no duplicates, optional, letter case ignored
extern Key CCP_KeyCardType;  // CCP:KeyCardType: duplicates, optional, letter case ignored

extern Table CardTypeTable;  // "MORVANE\!CCT", read into CardTypeRec
extern Table PrefixTable;    // "MORVANE\!CCP", read into PrefixRec
