/*
 * Fills a small record with a nonzero pattern, clears it through a table of its fields, and checks
 * that the text turns to blanks and the numbers to zero.
 */
#include "runtime/TypeDescriptor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "runtime/Text.h"

namespace {

struct Block {
  Text<6> name;
  uint8_t flag;
  int16_t count;
};

const FieldDescriptor kFields[] = {
    {"NAME", FieldKind::Text, offsetof(Block, name), 6},
    {"FLAG", FieldKind::Byte, offsetof(Block, flag), 1},
    {"COUNT", FieldKind::Short, offsetof(Block, count), 2},
};
const TypeDescriptor kType{"Block", sizeof(Block), kFields};

TEST(TypeDescriptorTest, ClearsTextsToBlanksAndNumbersToZero) {
  Block block;
  // The fill leaves no field at its cleared value beforehand.
  std::memset(&block, 0x5A, sizeof block);
  ClearByDescriptor(&block, kType);
  EXPECT_EQ(block.name.view(), "      ");
  EXPECT_EQ(block.flag, 0);
  EXPECT_EQ(block.count, 0);
}

}  // namespace
