// Fixed-length, blank-padded texts and the text built-ins that work on them.
//
// A text holds UTF-8. A text field of N bytes has no terminator and is padded
// with blanks (0x20); its length is its size in bytes after trailing blanks
// (the blank character only) are cut, so an ASCII text's length is its number
// of characters. Positions and lengths here count bytes. Where a text is cut
// to fit a field it is cut at a character boundary, never inside a character.
// Comparisons go byte by byte, letter case counting, the shorter text read as
// if padded with blanks; for UTF-8 that is the order of the characters' codes.
// Bytes that are not valid UTF-8 are kept as they are. Nothing here allocates.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

// Length of `text` after its trailing blanks are cut; 0 for an all-blank text.
size_t TextLength(std::string_view text);

// `text` without its trailing blanks.
std::string_view TextClip(std::string_view text);

// The longest head of `text` of at most `size` bytes that does not end inside
// a UTF-8 character: a character of 2 to 4 bytes is kept whole or left out
// whole. Bytes that belong to no valid character (a continuation byte with no
// lead byte before it) count one each, so at most 3 bytes under `size` are
// left out.
std::string_view TextCut(std::string_view text, size_t size);

// Substring from the 1-based byte position `start`, `length` bytes long. A
// start past the end, a start below 1 or a length of 0 gives the empty text; a
// length that runs past the end stops at the end.
std::string_view TextSub(std::string_view text, ptrdiff_t start, ptrdiff_t length);

// Stores `value` into the `size`-byte field at `field`: cut by TextCut when
// longer, padded with blanks after it. `value` may overlap the field.
void TextStore(char* field, size_t size, std::string_view value);

// Fills the `size`-byte field with blanks.
void TextBlank(char* field, size_t size);

// Compares two texts byte by byte, the shorter read as padded with blanks.
// Negative, 0 or positive as `a` sorts before, equal to or after `b`.
int TextCompare(std::string_view a, std::string_view b);

// A text field of N bytes inside a record: exactly N bytes, so records keep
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
