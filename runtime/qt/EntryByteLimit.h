// An entry's length limit in bytes of UTF-8, the size of the text field that
// the entry stands for, where QLineEdit's own limit counts UTF-16 units.
#pragma once

#include <QValidator>
#include <cstddef>

// An edit that would make the entry's text longer than the limit keeps, of
// what it put before the cursor (what was typed or pasted), only the whole
// characters that fit: a typed character that does not fit is not taken, and
// a paste is cut, never inside a character. A text that is too long without
// an edit at the cursor is cut at its end.
class EntryByteLimit final : public QValidator {
 public:
  EntryByteLimit(size_t limit, QObject* parent);
  State validate(QString& input, int& pos) const override;

 private:
  size_t limit_;
};
