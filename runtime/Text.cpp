#include "Text.h"

#include <algorithm>

size_t TextLength(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return n;
}

std::string_view TextClip(std::string_view text) {
  return text.substr(0, TextLength(text));
}

namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The number of bytes of the character that `lead` begins; 1 for ASCII and for
// a byte that begins no character.
size_t SequenceSize(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

}  // namespace

std::string_view TextCut(std::string_view text, size_t size) {
  if (text.size() <= size) return text;
  // The cut falls inside a character when the first byte left out continues
  // a character whose lead byte, at most 3 bytes back, is kept.
  if (IsContinuation(static_cast<unsigned char>(text[size]))) {
    for (size_t back = 1; back <= 3 && back <= size; ++back) {
      const auto byte = static_cast<unsigned char>(text[size - back]);
      if (IsContinuation(byte)) continue;
      if (SequenceSize(byte) > back) return text.substr(0, size - back);
      break;
    }
  }
  return text.substr(0, size);
}

std::string_view TextSub(std::string_view text, ptrdiff_t start, ptrdiff_t length) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  if (start < 1 || start > size || length <= 0) return {};
  const ptrdiff_t count = std::min(length, size - start + 1);
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

void TextStore(char* field, size_t size, std::string_view value) {
  const size_t count = TextCut(value, size).size();
  std::memmove(field, value.data(), count);
  std::memset(field + count, ' ', size - count);
}

void TextBlank(char* field, size_t size) {
  std::memset(field, ' ', size);
}

int TextCompare(std::string_view a, std::string_view b) {
  const size_t n = std::max(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    const auto ca = static_cast<unsigned char>(i < a.size() ? a[i] : ' ');
    const auto cb = static_cast<unsigned char>(i < b.size() ? b[i] : ' ');
    if (ca != cb) return ca < cb ? -1 : 1;
  }
  return 0;
}
