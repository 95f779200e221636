#include "classlib/FieldRef.h"

FieldRef* NewRef(char* address, size_t length) {
  return new FieldRef{address, length};
}

void DisposeRef(FieldRef*& ref) {
  delete ref;
  ref = nullptr;
}
