// Conversions between QString and the runtime's texts, in one place.
//
// The runtime's texts hold UTF-8, so a name shows as it was stored and a typed
// character is kept. A byte that is no part of a valid UTF-8 character (a data
// file may hold such bytes) shows as a replacement character (U+FFFD), one for
// each such byte; the text stays as it is. Half of a surrogate pair, which has
// no UTF-8 form, becomes "?" on its way into a text.
#pragma once

#include <QString>
#include <cstddef>
#include <string>
#include <string_view>

#include "runtime/Text.h"

// All of `text`, trailing blanks included: names (of fonts, pictures,
// resources) and texts of the test tools.
inline QString QStringFromUtf8(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The text without its trailing blanks.
inline QString QStringFromText(std::string_view text) {
  return QStringFromUtf8(TextClip(text));
}

inline std::string TextFromQString(const QString& string) {
  const QByteArray bytes = string.toUtf8();
  return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// The longest head of `string` whose text is at most `size` bytes, cut at a
// character boundary as TextCut cuts.
inline QString QStringCut(const QString& string, size_t size) {
  return QStringFromUtf8(TextCut(TextFromQString(string), size));
}
