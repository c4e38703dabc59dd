// Building a band's bit row from runs of light and dark pixels, bounded by
// the row it fills.
#pragma once
#include <cstdint>
#include <cstring>
#include <functional>

#include "platform/types.h"

class BitRowWriter {
 public:
  // Fills `row`, `capacityBytes` long, from its first bit.
  BitRowWriter(BYTE* row, int capacityBytes) : m_row(row), m_capacityBits(8 * capacityBytes) {}

  // Appends `count` pixels, dark or light. A run that does not fit is cut
  // at the end of the row; a count of 0 or below adds nothing.
  void Append(bool dark, int count) {
    if (count <= 0) return;
    const int room = m_capacityBits - m_bits;
    if (count > room) count = room;
    m_bits += count;
    while (count > 0) {
      // Fewer than 8 bits wait in the accumulator, so 32 more always fit.
      const int take = count < 32 ? count : 32;
      m_pending = (m_pending << take) | (dark ? (uint64_t{1} << take) - 1 : 0);
      m_pendingBits += take;
      count -= take;
      while (m_pendingBits >= 8) {
        m_pendingBits -= 8;
        m_row[m_bytes++] = static_cast<BYTE>(m_pending >> m_pendingBits);
      }
      m_pending &= (uint64_t{1} << m_pendingBits) - 1;
    }
  }

  bool Full() const { return m_bits == m_capacityBits; }

  // Stores a partly filled last byte, its remaining low bits 0, and
  // returns the bytes used.
  int Finish() {
    if (m_pendingBits > 0) m_row[m_bytes++] = static_cast<BYTE>(m_pending << (8 - m_pendingBits));
    m_pending = 0;
    m_pendingBits = 0;
    return m_bytes;
  }

 private:
  BYTE* m_row;
  int m_capacityBits;
  int m_bits = 0;   // pixels appended
  int m_bytes = 0;  // whole bytes stored
  uint64_t m_pending = 0;
  int m_pendingBits = 0;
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
