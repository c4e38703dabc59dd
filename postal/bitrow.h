// Building a band's bit row from runs of light and dark pixels, bounded by
// the row it fills.
#pragma once
#include <cstring>
#include <functional>

#include "platform/types.h"

class BitRowWriter {
 public:
  // Fills `row`, `capacityBytes` long, from its first bit; the row is
  // cleared first.
  BitRowWriter(BYTE* row, int capacityBytes) : m_row(row), m_capacityBits(8 * capacityBytes) {
    std::memset(row, 0, static_cast<size_t>(capacityBytes));
  }

  // Appends `count` pixels, dark or light. A run that does not fit is cut
  // at the end of the row; a count of 0 or below adds nothing.
  void Append(bool dark, int count) {
    if (count <= 0) return;
    const int room = m_capacityBits - m_bits;
    const int end = m_bits + (count < room ? count : room);
    if (dark) SetRun(m_bits, end);
    m_bits = end;
  }

  bool Full() const { return m_bits == m_capacityBits; }
  // Bytes used, a partly filled last byte included.
  int Bytes() const { return (m_bits + 7) / 8; }

 private:
  void SetRun(int pos, int end) {
    for (; pos < end && (pos & 7) != 0; ++pos) m_row[pos >> 3] |= static_cast<BYTE>(0x80 >> (pos & 7));
    for (; end - pos >= 8; pos += 8) m_row[pos >> 3] = 0xFF;
    for (; pos < end; ++pos) m_row[pos >> 3] |= static_cast<BYTE>(0x80 >> (pos & 7));
  }

  BYTE* m_row;
  int m_capacityBits;
  int m_bits = 0;
};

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
  for (; *piece != '\0' && used < size - 1; ++piece) dest[used++] = *piece;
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
