/*
 * Describes the two tables to the driver. A table names its record type, its keys and the global
 * buffer that its rows pass through, while a key points back to its table. This circle can be
 * written because the header declares the objects before either side takes an address.
 */
#include "app/Tables.h"

#include <cstddef>

#include "app/Globals.h"
#include "app/Records.h"

namespace {

constexpr uint8_t kAttributes = TABLE_ENCRYPTED | TABLE_CREATABLE | TABLE_RECLAIM | TABLE_THREADED;

// Keys name a field by its place in this array, counted from 1, so an entry put ahead of the card
// type would move the key to another field.
constexpr FieldDescriptor kCardTypeFields[] = {
    {"CCT:CARDTYPE", FieldKind::Text, offsetof(CardTypeRecord, CARDTYPE), 20},
    {"CCT:MOD10CHECK", FieldKind::Byte, offsetof(CardTypeRecord, MOD10CHECK), 1},
};

constexpr FieldDescriptor kPrefixFields[] = {
    {"CCP:CARDTYPE", FieldKind::Text, offsetof(PrefixRecord, CARDTYPE), 20},
    {"CCP:PREFIXNO", FieldKind::Text, offsetof(PrefixRecord, PREFIXNO), 10},
    {"CCP:NUMBERLENGTH", FieldKind::Short, offsetof(PrefixRecord, NUMBERLENGTH), 2},
};

// Both keys are on field 1, the card type.
constexpr int kCardTypeField[] = {1};

Key* const kCardTypeKeys[] = {&CCT_KeyCardType};
Key* const kPrefixKeys[] = {&CCP_KeyCardType};

}  // namespace

const TypeDescriptor CardTypeRecordType{"CardTypeRecord", sizeof(CardTypeRecord), kCardTypeFields};
const TypeDescriptor PrefixRecordType{"PrefixRecord", sizeof(PrefixRecord), kPrefixFields};

// Refusing duplicates while ignoring letter case makes "Gold" and "GOLD" one key value, so the
// table can't hold both.
Key CCT_KeyCardType{
    "CCT:KEYCARDTYPE",   kCardTypeField,     Duplicates::Refused, EmptyValues::LeftOut,
    LetterCase::Ignored, KeyRole::Secondary, &CardTypeTable,
};
// Duplicates are allowed because one card type has many prefix rows. Rows that differ only in
// letter case share a key value, so a reader that needs an exact match must compare the text
// itself.
Key CCP_KeyCardType{
    "CCP:KEYCARDTYPE",   kCardTypeField,     Duplicates::Allowed, EmptyValues::LeftOut,
    LetterCase::Ignored, KeyRole::Secondary, &PrefixTable,
};

Table CardTypeTable({"MORVANE\\!CCT", kOwnerPasswordSetting, kAttributes, &CardTypeRecordType,
                     &CardTypeRec, kCardTypeKeys});
Table PrefixTable({"MORVANE\\!CCP", kOwnerPasswordSetting, kAttributes, &PrefixRecordType,
                   &PrefixRec, kPrefixKeys});
