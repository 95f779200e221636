/*
 * Makes and releases small heap objects that point at text without owning it.
 */
#include "classlib/FieldRef.h"

std::unique_ptr<FieldRef> NewRef(char* address, size_t length) {
  return std::make_unique<FieldRef>(FieldRef{address, length});
}

void DisposeRef(std::unique_ptr<FieldRef>& ref) {
  ref.reset();
}
