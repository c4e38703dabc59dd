// The band drawing shared by PDF417 rows and the postal bars: one bit row
// painted as a band of one-pixel lines, scaled, after which the drawing
// position moves past the band; and the writer that builds such a bit row.
#pragma once
#include <cstdint>

#include "platform/dc.h"

constexpr int kMaxBandBytes = 600;

// Paints `bitRow` (`bitRowBytes` bytes, MSB leftmost, set bit dark) as a band
// `height` pixels tall before scaling. Upright (orientation 0) the band is
// B = 8 * bitRowBytes pixels wide times `scale` (truncated) and has
// ceil(height * scale) lines, and *y moves down by that count. Transposed
// (any other orientation) the band is a vertical strip and *x moves right.
// Nothing is drawn and nothing moves when height * scale <= 0, or when the
// height or the scale is not above 0 on its own. Byte counts
// outside 0..kMaxBandBytes draw nothing. The position stops at the ends of
// the int range instead of wrapping.
void ShowBand(CDC* dc, const BYTE* bitRow, int bitRowBytes, int height, int orientation, int* x, int* y,
              float scale);

// The number of one-pixel lines of a band `height` pixels tall at `scale`:
// the smallest n with n >= height * scale (single precision), 0 when that
// product, the height or the scale is not above 0, at most INT_MAX.
int BandLines(int height, float scale);

// The drawn length of a band of `pixels` pixels at `scale`: pixels * scale
// (single precision) truncated toward zero, 0 when not above 0, at most
// INT_MAX.
int BandLength(int pixels, float scale);

// Builds a band's bit row from runs of light and dark pixels, bounded by
// the row it fills: most significant bit first, a set bit dark.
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
      // Fewer than 32 bits wait in the accumulator, so 32 more always fit;
      // they leave it 32 at a time.
      const int take = count < 32 ? count : 32;
      m_pending = (m_pending << take) | (dark ? (uint64_t{1} << take) - 1 : 0);
      m_pendingBits += take;
      count -= take;
      if (m_pendingBits >= 32) {
        m_pendingBits -= 32;
        const uint32_t word = static_cast<uint32_t>(m_pending >> m_pendingBits);
        m_row[m_bytes] = static_cast<BYTE>(word >> 24);
        m_row[m_bytes + 1] = static_cast<BYTE>(word >> 16);
        m_row[m_bytes + 2] = static_cast<BYTE>(word >> 8);
        m_row[m_bytes + 3] = static_cast<BYTE>(word);
        m_bytes += 4;
        m_pending &= (uint64_t{1} << m_pendingBits) - 1;
      }
    }
  }

  bool Full() const { return m_bits == m_capacityBits; }

  // Stores what waits, a partly filled last byte with its remaining low
  // bits 0, and returns the bytes used.
  int Finish() {
    while (m_pendingBits >= 8) {
      m_pendingBits -= 8;
      m_row[m_bytes++] = static_cast<BYTE>(m_pending >> m_pendingBits);
    }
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
