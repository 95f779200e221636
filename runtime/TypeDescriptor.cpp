/*
 * Zeroes the whole block, then writes blanks over each text field that ends within the declared
 * size, in that order.
 */
#include "TypeDescriptor.h"

#include <cstring>

void ClearByDescriptor(void* block, const TypeDescriptor& type, int /*flag*/) {
  auto* bytes = static_cast<unsigned char*>(block);
  std::memset(bytes, 0, type.size);
  for (const FieldDescriptor& field : type.fields) {
    if (field.kind == FieldKind::Text && field.offset + field.length <= type.size) {
      std::memset(bytes + field.offset, ' ', field.length);
    }
  }
}
