// A variable handed to WindowDefine, to be bound to a control at WindowOpen.
//
// Two sorts are bound: a text (an entry's or a list's value), and a queue of
// rows (a list's rows), of which a list shows the first bytes of each row. The
// binding only points; the variables stay the caller's and must outlive the
// window.
#pragma once

#include <cstddef>

#include "runtime/Queue.h"
#include "runtime/Text.h"

class WindowBinding {
 public:
  enum class Sort { Text, Rows };

  template <size_t N>
  WindowBinding(Text<N>* text) : sort_(Sort::Text), text_(text->chars), textSize_(N) {}

  template <typename Row>
  WindowBinding(Queue<Row>* queue)
      : sort_(Sort::Rows),
        queue_(queue),
        rowSize_(sizeof(Row)),
        records_([](const void* q) { return static_cast<const Queue<Row>*>(q)->Records(); }),
        row_([](const void* q, size_t position) {
          return reinterpret_cast<const char*>(static_cast<const Queue<Row>*>(q)->At(position));
        }) {}

  Sort sort() const { return sort_; }

  // Text bindings: the field and its size in bytes.
  char* text() const { return text_; }
  size_t textSize() const { return textSize_; }

  // Row bindings: the size of one row, the number of rows, and row `position`
  // (1-based) as bytes, nullptr when there is no such row.
  size_t rowSize() const { return rowSize_; }
  size_t Rows() const { return records_(queue_); }
  const char* Row(size_t position) const { return row_(queue_, position); }

 private:
  Sort sort_;
  char* text_ = nullptr;
  size_t textSize_ = 0;
  const void* queue_ = nullptr;
  size_t rowSize_ = 0;
  size_t (*records_)(const void*) = nullptr;
  const char* (*row_)(const void*, size_t) = nullptr;
};
