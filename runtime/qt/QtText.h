// Conversions between QString and the runtime's texts, in one place.
//
// The runtime's texts hold one byte per character, read as Latin-1, so an entry
// of 20 characters fits a text of 20 bytes. A character outside Latin-1 (typed,
// or pasted) becomes "?" on its way into a text.
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "runtime/Text.h"

// The text without its trailing blanks.
inline QString QStringFromText(std::string_view text) {
  const std::string_view clipped = TextClip(text);
  return QString::fromLatin1(clipped.data(), static_cast<qsizetype>(clipped.size()));
}

inline std::string TextFromQString(const QString& string) {
  const QByteArray bytes = string.toLatin1();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}
