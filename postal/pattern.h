// Pattern strings of the postal symbols: built piece by piece and read
// back, each bounded by the array that holds it.
#pragma once
#include <cstring>
#include <functional>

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
