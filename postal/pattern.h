// Pattern strings of the postal symbols: built piece by piece and read
// back, each bounded by the array that holds it.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>
#include <initializer_list>

#include "platform/bit_row.h"

// Length of a zero-terminated text held in `size` bytes; `size` when no
// terminator is found there.
inline int BoundedLength(const char* text, int size) {
  int n = 0;
  while (n < size && text[n] != '\0') ++n;
  return n;
}

// Appends the zero-terminated `piece` to the pattern `dest` (`size` bytes,
// `used` characters so far), keeping it zero-terminated; what does not fit
// is dropped.
inline void AppendPattern(char* dest, int size, int& used, const char* piece) {
  size_t n = std::strlen(piece);
  const size_t room = static_cast<size_t>(size - 1 - used);
  if (n > room) n = room;
  std::memcpy(dest + used, piece, n);
  used += static_cast<int>(n);
  dest[used] = '\0';
}

// How many characters may be read from `pattern` when it points into the
// array `array` of `size` bytes: up to the array's end. -1 when it points
// elsewhere (the caller then stops at the terminator only).
inline int RoomInArray(const char* pattern, const char* array, int size) {
  const std::less<const char*> before;
  if (before(pattern, array) || !before(pattern, array + size)) return -1;
  return static_cast<int>(array + size - pattern);
}

// How many characters of `pattern` may be read when `length` are asked
// for: when it points into one of `arrays`, no further than that array's
// end; 0 for no pattern or a negative length.
template <size_t... N>
int ReadableLength(const char* pattern, int length, const char (&... arrays)[N]) {
  if (pattern == nullptr || length < 0) return 0;
  for (const int room : {RoomInArray(pattern, arrays, static_cast<int>(N))...})
    if (room >= 0) return length < room ? length : room;
  return length;
}

// What one pattern character stands for in a bit row.
struct PatternPixels {
  bool dark;
  int count;
};

// Turns the first `length` characters of `pattern` into the bit row `row`
// (`rowBytes` long), each character as `pixels(c)` says; stops at the
// pattern's terminator and when the row is full. Returns the bytes used.
template <class Pixels>
int PatternBitRow(const char* pattern, int length, BYTE* row, int rowBytes, Pixels pixels) {
  // A run that does not fit is cut at the end of the row, which ends it.
  WordRowWriter writer(row, rowBytes);
  for (int i = 0; i < length && pattern[i] != '\0' && writer.Room() > 0; ++i) {
    const PatternPixels p = pixels(pattern[i]);
    writer.Run(std::min<int64_t>(p.count, writer.Room()), p.dark);
  }
  return writer.Finish();
}
