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
// The bits are set in words of 64 pixels: the word being filled stays in a
// register, a run is one or two masks, and each word is stored once, in
// order, when the row has moved past it; Finish stores the rest. Exactly
// the bytes the runs reach are written, as many as Finish counts.
class RowWriter {
 public:
  RowWriter(BYTE* row, BYTE* guard, int room) : m_row(row), m_guard(guard), m_roomBits(int64_t{room} * 8) {}

  void Run(int64_t n, bool dark, bool marked) {
    if (n <= 0 || m_overflow) return;
    if (n > m_roomBits - m_bits) {
      m_overflow = true;
      return;
    }
    const int64_t a = m_bits, b = m_bits + n;
    m_bits = b;
    if (!m_guard) marked = false;
    if (!dark && !marked) return;  // clear bits: the words start clear
    const int64_t w0 = a >> 6, w1 = (b - 1) >> 6;
    const uint64_t head = ~uint64_t{0} >> (a & 63), tail = ~uint64_t{0} << (63 - ((b - 1) & 63));
    if (w0 != m_index) MoveTo(w0, false, false);
    if (w0 == w1) {
      if (dark) m_current |= head & tail;
      if (marked) m_currentGuard |= head & tail;
      return;
    }
    if (dark) m_current |= head;
    if (marked) m_currentGuard |= head;
    MoveTo(w1, dark, marked);
    if (dark) m_current = tail;
    if (marked) m_currentGuard = tail;
  }

  // Stores what is not stored yet and returns the number of bytes in use,
  // or 0 when a run did not fit (the row then holds the runs before it).
  int32_t Finish() {
    const int64_t bytes = (m_bits + 7) / 8;
    if (bytes > 0) {
      if (8 * m_index + 8 < bytes) MoveTo((bytes - 1) / 8, false, false);
      Store(m_row, m_index, m_current, bytes - 8 * m_index);
      if (m_guard) Store(m_guard, m_index, m_currentGuard, bytes - 8 * m_index);
    }
    return m_overflow ? 0 : static_cast<int32_t>(bytes);
  }

 private:
  // The first `count` bytes (at most 8) of word `index`.
  static void Store(BYTE* row, int64_t index, uint64_t word, int64_t count) {
    BYTE be[8];
    for (int i = 0; i < 8; ++i) be[i] = static_cast<BYTE>(word >> (56 - 8 * i));
    std::memcpy(row + 8 * index, be, static_cast<size_t>(count < 8 ? count : 8));
  }

  // Stores the word being filled and the words up to word `w` (each all
  // set or all clear), and makes word `w` the one being filled, clear.
  void MoveTo(int64_t w, bool rowSet, bool guardSet) {
    Store(m_row, m_index, m_current, 8);
    if (m_guard) Store(m_guard, m_index, m_currentGuard, 8);
    while (++m_index < w) {
      Store(m_row, m_index, rowSet ? ~uint64_t{0} : 0, 8);
      if (m_guard) Store(m_guard, m_index, guardSet ? ~uint64_t{0} : 0, 8);
    }
    m_current = m_currentGuard = 0;
  }

  BYTE* m_row;
  BYTE* m_guard;
  int64_t m_roomBits;
  int64_t m_bits = 0;
  bool m_overflow = false;
  int64_t m_index = 0;  // of the word being filled; those before it are stored
  uint64_t m_current = 0, m_currentGuard = 0;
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
  m_bitRowBytes = w.Finish();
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
  m_bitRowBytes = w.Finish();
}

void Bar::HP_PRINT_ADD() {
  RowWriter w(m_bitRow, nullptr, kBitRowArea);
  const int count = ElementCount(m_elementCount);
  for (int i = 0; i < count; ++i) {
    int64_t n;
    bool dark;
    if (ModuleRun(m_elements[i], m_moduleWidth, n, dark)) w.Run(n, dark, false);
  }
  m_bitRowBytes = w.Finish();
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
  m_bitRowBytes = w.Finish();
}
