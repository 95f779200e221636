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

std::string_view TextSub(std::string_view text, ptrdiff_t start, ptrdiff_t length) {
  const auto size = static_cast<ptrdiff_t>(text.size());
  if (start < 1 || start > size || length <= 0) return {};
  const ptrdiff_t count = std::min(length, size - start + 1);
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count));
}

void TextStore(char* field, size_t size, std::string_view value) {
  const size_t count = std::min(size, value.size());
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
