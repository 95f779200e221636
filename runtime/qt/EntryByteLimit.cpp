#include "runtime/qt/EntryByteLimit.h"

#include <algorithm>
#include <string>

#include "runtime/qt/QtText.h"

EntryByteLimit::EntryByteLimit(size_t limit, QObject* parent) : QValidator(parent), limit_(limit) {}

QValidator::State EntryByteLimit::validate(QString& input, int& pos) const {
  const std::string head = TextFromQString(input.left(pos));
  const std::string tail = TextFromQString(input.mid(pos));
  if (head.size() + tail.size() <= limit_) return Acceptable;
  if (tail.size() > limit_) {
    // Too long with no room made at the cursor (a text set whole): its end goes.
    input = QStringCut(input, limit_);
    pos = std::min(pos, static_cast<int>(input.size()));
    return Acceptable;
  }
  // What the edit put before the cursor keeps the room that the rest leaves.
  const QString kept = QStringFromUtf8(TextCut(head, limit_ - tail.size()));
  input = kept + input.mid(pos);
  pos = static_cast<int>(kept.size());
  return Acceptable;
}
