// References to text fields: a field's place and its length in bytes. The
// class library's lists take them to copy between a record and a row or a
// variable, and keep copies of their own.
#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

struct FieldRef {
  char* address = nullptr;
  size_t length = 0;

  std::string_view view() const { return {address, length}; }
};

// A new reference to the text field at `address`, `length` bytes long; it is
// released by DisposeRef, or when its owner goes.
std::unique_ptr<FieldRef> NewRef(char* address, size_t length);
// Releases a reference made by NewRef now; an empty one does nothing.
void DisposeRef(std::unique_ptr<FieldRef>& ref);
