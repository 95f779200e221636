/*
 * Describes the queue's row field by field, so that generic code can clear it; 20 + 1 + 1024 bytes
 * make up its 1045.
 */
#include "app/DropListRow.h"

#include <cstddef>

namespace {
const FieldDescriptor kFields[] = {
    {"CCT:CARDTYPE", FieldKind::Text, offsetof(DropListRow, CARDTYPE), 20},
    {"MARK", FieldKind::Byte, offsetof(DropListRow, MARK), 1},
    {"VIEWPOSITION", FieldKind::Text, offsetof(DropListRow, VIEWPOSITION), 1024},
};
}  // namespace

const TypeDescriptor DropListRowType{"DropListRow", sizeof(DropListRow), kFields};
