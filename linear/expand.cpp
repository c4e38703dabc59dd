// The expansions: element lists into bit rows, one bit per device unit.
//
// Every element becomes a run of equal bits whose length comes from the
// module width X and the wide width; the UPC/EAN expansion also marks the
// columns of the guard row. A row has a fixed room: the 400 bytes of the
// bit-row area, or its first 200 bytes when the guard row is written behind
// it. A row that would not fit in its room (the widths are host settings
// and may be anything) is not drawn truncated: the expansion leaves the row
// empty (m_bitRowBytes 0), and never writes a byte past the room.
#include <cstdint>
#include <cstring>

#include "linear/bar.h"

namespace {

// Packs runs into a row (and optionally a guard row), most significant bit
// first. Runs are counted in 64 bits so that no setting can overflow them.
class RowWriter {
 public:
  RowWriter(BYTE* row, BYTE* guard, int room) : m_row(row), m_guard(guard), m_roomBits(int64_t{room} * 8) {}

  void Run(int64_t n, bool dark, bool marked) {
    if (n <= 0 || m_overflow) return;
    if (n > m_roomBits - m_bits) {
      m_overflow = true;
      return;
    }
    const BYTE rowFill = dark ? 0xFF : 0x00;
    const BYTE guardFill = marked ? 0xFF : 0x00;
    while (n > 0) {
      const int p = static_cast<int>(m_bits & 7);
      const int64_t byte = m_bits >> 3;
      const int take = static_cast<int>(n < 8 - p ? n : 8 - p);
      // `take` bits from bit 7 - p downward.
      const BYTE mask = static_cast<BYTE>((0xFF >> p) & (0xFF << (8 - p - take)));
      if (p == 0) {
        m_row[byte] = 0;
        if (m_guard) m_guard[byte] = 0;
      }
      m_row[byte] = static_cast<BYTE>(m_row[byte] | (rowFill & mask));
      if (m_guard) m_guard[byte] = static_cast<BYTE>(m_guard[byte] | (guardFill & mask));
      m_bits += take;
      n -= take;
    }
  }

  // The number of bytes in use, or 0 when a run did not fit.
  int32_t Bytes() const { return m_overflow ? 0 : static_cast<int32_t>((m_bits + 7) / 8); }

 private:
  BYTE* m_row;
  BYTE* m_guard;
  int64_t m_roomBits;
  int64_t m_bits = 0;
  bool m_overflow = false;
};

int ElementCount(int32_t count) { return count < 0 ? 0 : (count > Bar::kMaxElements ? Bar::kMaxElements : count); }

// Module-count codes: 0 to 3 a space, 4 to 7 a bar of c + 1 or c - 3 modules.
bool ModuleRun(int32_t c, int64_t x, int64_t& n, bool& dark) {
  if (c <= 3) {
    n = (int64_t{c} + 1) * x;
    dark = false;
    return true;
  }
  if (c <= 7) {
    n = (int64_t{c} - 3) * x;
    dark = true;
    return true;
  }
  return false;
}

// UPC-A draws the bars of its first and last digit as long as the guards.
bool LongUpcADigit(int i) { return (i >= 3 && i <= 6) || (i >= 52 && i <= 55); }

}  // namespace

void Bar::HP_PRINT_T39() {
  RowWriter w(m_bitRow, nullptr, kBitRowArea);
  const int count = ElementCount(m_elementCount);
  for (int i = 0; i < count; ++i) {
    switch (m_elements[i]) {
      case 0: w.Run(m_moduleWidth, false, false); break;
      case 1: w.Run(m_moduleWidth, true, false); break;
      case 2: w.Run(m_wideWidth, false, false); break;
      case 3: w.Run(m_wideWidth, true, false); break;
      default: break;
    }
  }
  m_bitRowBytes = w.Bytes();
}

void Bar::HP_PRINT_T25_TCODABAR() {
  RowWriter w(m_bitRow, nullptr, kBitRowArea);
  const int count = ElementCount(m_elementCount);
  for (int i = 0; i < count; ++i) {
    const bool dark = i % 2 == 0;
    if (m_elements[i] == 0)
      w.Run(m_moduleWidth, dark, false);
    else if (m_elements[i] == 1)
      w.Run(m_wideWidth, dark, false);
  }
  m_bitRowBytes = w.Bytes();
}

void Bar::HP_PRINT_ADD() {
  RowWriter w(m_bitRow, nullptr, kBitRowArea);
  const int count = ElementCount(m_elementCount);
  for (int i = 0; i < count; ++i) {
    int64_t n;
    bool dark;
    if (ModuleRun(m_elements[i], m_moduleWidth, n, dark)) w.Run(n, dark, false);
  }
  m_bitRowBytes = w.Bytes();
}

void Bar::HP_PRINT_UPCEAN() {
  RowWriter w(m_bitRow, GuardRow(), kGuardRowOffset);
  const int count = ElementCount(m_elementCount);
  for (int i = 0; i < count; ++i) {
    const int32_t c = m_elements[i];
    int64_t n;
    bool dark;
    if (ModuleRun(c, m_moduleWidth, n, dark))
      w.Run(n, dark, dark && m_type == kUpcA && LongUpcADigit(i));
    else if (c == 8)
      w.Run(m_moduleWidth, false, false);
    else if (c == 9)
      w.Run(m_moduleWidth, true, true);
  }
  m_bitRowBytes = w.Bytes();
}
