// Declared types of records and other blocks, field by field.
//
// The runtime clears blocks by their declared type, and the record file driver
// reads a record's layout from the same description.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

enum class FieldKind : uint8_t {
  Text,   // blank-padded text of `length` bytes
  Byte,   // unsigned 8-bit number
  Short,  // signed 16-bit number
  Long,   // signed 32-bit number
  Other,  // references and anything else: cleared to zero bytes
};

struct FieldDescriptor {
  const char* name;
  FieldKind kind;
  size_t offset;
  size_t length;  // in bytes
};

struct TypeDescriptor {
  const char* name;
  size_t size;  // in bytes
  std::span<const FieldDescriptor> fields;
};

// Sets every text field of `block` to blanks and every other byte to 0, following
// `type`. The `flag` is the runtime's clear mode; 0, the only one used, clears.
void ClearByDescriptor(void* block, const TypeDescriptor& type, int flag = 0);
