/*
 * Checks a queue bound to one row buffer: Add appends a copy of the buffer, and Get copies a row
 * back into it by position, counted from 1.
 */
#include "runtime/Queue.h"

#include <gtest/gtest.h>

#include "runtime/Text.h"

namespace {

struct Row {
  Text<4> name;
  int16_t value;
};

TEST(QueueTest, AppendsCopiesAndReadsBackByPosition) {
  Row buffer{};
  Queue<Row> queue(&buffer);
  for (int16_t i = 1; i <= 3; ++i) {
    buffer.name.store("r" + std::to_string(i));
    buffer.value = i;
    queue.Add();
  }
  buffer.value = 99;  // the rows are copies, not the buffer
  ASSERT_EQ(queue.Records(), 3u);
  ASSERT_TRUE(queue.Get(2));
  EXPECT_EQ(buffer.name.clip(), "r2");
  EXPECT_EQ(buffer.value, 2);
}

TEST(QueueTest, MissingPositionLeavesBufferAlone) {
  Row buffer{};
  Queue<Row> queue(&buffer);
  queue.Add();
  buffer.value = 7;
  // Positions 0 and 2 lie just outside the single row. That row holds 0, so a 7 left in the buffer
  // shows nothing was copied.
  EXPECT_FALSE(queue.Get(0));
  EXPECT_FALSE(queue.Get(2));
  EXPECT_EQ(buffer.value, 7);
  EXPECT_EQ(queue.At(2), nullptr);
}

TEST(QueueTest, FreeAndReleaseEmptyButKeepTheQueueUsable) {
  Row buffer{};
  Queue<Row> queue(&buffer);
  queue.Add();
  queue.Free();
  EXPECT_EQ(queue.Records(), 0u);
  queue.Add();
  QueueRelease(queue);
  EXPECT_EQ(queue.Records(), 0u);
  // Adding again after each way of emptying shows the queue is still bound to its buffer.
  queue.Add();
  EXPECT_EQ(queue.Records(), 1u);
}

}  // namespace
