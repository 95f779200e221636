// Fixed-length, blank-padded texts and the text built-ins that work on them.
//
// A text of N characters is N bytes with no terminator, padded with blanks (0x20).
// Its length is taken after trailing blanks (the blank character only) are cut.
// Comparisons go by character code, letter case counting, the shorter text read
// as if padded with blanks. Nothing here allocates except the std::string results.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

// Length of `text` after its trailing blanks are cut; 0 for an all-blank text.
size_t TextLength(std::string_view text);

// `text` without its trailing blanks.
std::string_view TextClip(std::string_view text);

// Substring from the 1-based position `start`, `length` characters long. A start
// past the end, a start below 1 or a length of 0 gives the empty text; a length
// that runs past the end stops at the end.
std::string_view TextSub(std::string_view text, ptrdiff_t start, ptrdiff_t length);

// Stores `value` into the `size`-byte field at `field`: cut after `size` bytes,
// padded with blanks when shorter. `value` may overlap the field.
void TextStore(char* field, size_t size, std::string_view value);

// Fills the `size`-byte field with blanks.
void TextBlank(char* field, size_t size);

// Compares two texts by character code, the shorter read as padded with blanks.
// Negative, 0 or positive as `a` sorts before, equal to or after `b`.
int TextCompare(std::string_view a, std::string_view b);

// A text field of N characters inside a record: exactly N bytes, so records keep
// their declared layout.
template <size_t N>
struct Text {
  char chars[N];

  static constexpr size_t size() { return N; }
  std::string_view view() const { return {chars, N}; }
  std::string_view clip() const { return TextClip(view()); }
  size_t length() const { return TextLength(view()); }
  void store(std::string_view value) { TextStore(chars, N, value); }
  void blank() { TextBlank(chars, N); }
  friend bool operator==(const Text& a, const Text& b) {
    return TextCompare(a.view(), b.view()) == 0;
  }
};
