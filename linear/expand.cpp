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
#include "platform/bit_row.h"

namespace {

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
  WordRowWriter w(m_bitRow, kBitRowArea);
  const int count = ElementCount(m_elementCount);
  for (int i = 0; i < count; ++i) {
    switch (m_elements[i]) {
      case 0: w.Run(m_moduleWidth, false); break;
      case 1: w.Run(m_moduleWidth, true); break;
      case 2: w.Run(m_wideWidth, false); break;
      case 3: w.Run(m_wideWidth, true); break;
      default: break;
    }
  }
  m_bitRowBytes = w.Finish();
}

void Bar::HP_PRINT_T25_TCODABAR() {
  WordRowWriter w(m_bitRow, kBitRowArea);
  const int count = ElementCount(m_elementCount);
  for (int i = 0; i < count; ++i) {
    const bool dark = i % 2 == 0;
    if (m_elements[i] == 0)
      w.Run(m_moduleWidth, dark);
    else if (m_elements[i] == 1)
      w.Run(m_wideWidth, dark);
  }
  m_bitRowBytes = w.Finish();
}

void Bar::HP_PRINT_ADD() {
  WordRowWriter w(m_bitRow, kBitRowArea);
  const int count = ElementCount(m_elementCount);
  for (int i = 0; i < count; ++i) {
    int64_t n;
    bool dark;
    if (ModuleRun(m_elements[i], m_moduleWidth, n, dark)) w.Run(n, dark);
  }
  m_bitRowBytes = w.Finish();
}

void Bar::HP_PRINT_UPCEAN() {
  TwinRowWriter w(m_bitRow, GuardRow(), kGuardRowOffset);
  const int count = ElementCount(m_elementCount);
  for (int i = 0; i < count; ++i) {
    const int32_t c = m_elements[i];
    int64_t n;
    bool dark;
    if (ModuleRun(c, m_moduleWidth, n, dark))
      w.Run(n, dark, dark && m_type == kUpcA && LongUpcADigit(i));
    else if (c == 8)
      w.Run(m_moduleWidth, false);
    else if (c == 9)
      w.Run(m_moduleWidth, true, true);
  }
  m_bitRowBytes = w.Finish();
}
