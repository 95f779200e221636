// In-memory queues over a row buffer.
//
// A queue is bound to one row buffer: appending copies the buffer into a new row
// at the end, reading a row by its 1-based position copies that row back into
// the buffer. Rows are plain bytes of the buffer's type, so Row must be
// trivially copyable. Releasing empties the queue and frees its storage; the
// queue stays usable afterwards.
#pragma once

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <vector>

// The operations of a queue that need not know its row type, for the class
// library's lists that fill a queue of the program's rows.
class QueueBase {
 public:
  virtual ~QueueBase() = default;
  virtual size_t Records() const = 0;
  virtual void Add() = 0;
  virtual bool Get(size_t position) = 0;
  virtual void Free() = 0;
};

template <typename Row>
class Queue final : public QueueBase {
  static_assert(std::is_trivially_copyable_v<Row>, "queue rows are copied as bytes");

 public:
  explicit Queue(Row* buffer = nullptr) : buffer_(buffer) {}

  void Bind(Row* buffer) { buffer_ = buffer; }
  Row* Buffer() const { return buffer_; }

  // Number of rows; 0 for an empty queue.
  size_t Records() const override { return rows_.size(); }

  // Appends a copy of the row buffer. Does nothing while no buffer is bound.
  void Add() override {
    if (buffer_ != nullptr) rows_.push_back(*buffer_);
  }

  // Copies row `position` (1-based) into the buffer. Returns false, leaving the
  // buffer as it was, when there is no such row.
  bool Get(size_t position) override {
    if (buffer_ == nullptr || position < 1 || position > rows_.size()) return false;
    std::memcpy(static_cast<void*>(buffer_), &rows_[position - 1], sizeof(Row));
    return true;
  }

  // Row `position` (1-based) without touching the buffer; nullptr when absent.
  const Row* At(size_t position) const {
    return position < 1 || position > rows_.size() ? nullptr : &rows_[position - 1];
  }

  // Removes every row; the storage is kept for the next use.
  void Free() override { rows_.clear(); }

  // Removes every row and frees the storage.
  void Release() {
    rows_.clear();
    rows_.shrink_to_fit();
  }

 private:
  Row* buffer_;
  std::vector<Row> rows_;
};

template <typename Row>
void QueueRelease(Queue<Row>& queue) {
  queue.Release();
}
