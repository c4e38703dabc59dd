#include "postal/band.h"

#include <cmath>
#include <limits>

namespace {

// Number of one-pixel lines of a band: the smallest n with n >= height * scale.
// Bounded so that a huge height or scale cannot run for ever.
int LineCount(int height, float scale) {
  const double want = static_cast<double>(height) * static_cast<double>(scale);
  if (!(want > 0)) return 0;  // also rejects NaN
  const double lines = std::ceil(want);
  constexpr double kMaxLines = 1 << 20;
  return lines > kMaxLines ? static_cast<int>(kMaxLines) : static_cast<int>(lines);
}

int ScaledWidth(int pixels, float scale) {
  const double w = static_cast<double>(pixels) * static_cast<double>(scale);
  if (!(w > 0)) return 0;
  if (w >= std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  return static_cast<int>(w);  // truncated toward zero
}

}  // namespace

void ShowBand(CDC* dc, const BYTE* bitRow, int bitRowBytes, int height, int orientation, int* x, int* y,
              float scale) {
  if (bitRowBytes < 0 || bitRowBytes > kMaxBandBytes) return;
  const int lines = LineCount(height, scale);
  if (lines == 0) return;
  const int B = 8 * bitRowBytes;
  const int width = ScaledWidth(B, scale);

  CBitmap bitmap;
  if (orientation == 0) {
    BYTE row[kMaxBandBytes + 2] = {};
    for (int i = 0; i < bitRowBytes; ++i) row[i] = bitRow[i];
    // Rows of a monochrome bitmap are padded to 16 bits.
    if (B > 0) bitmap.CreateBitmap(B, 1, 1, 1, row);
  } else {
    // One 16-bit word per scan line of a bitmap one pixel wide.
    uint16_t column[kMaxBandBytes * 8];
    for (int i = 0; i < B; ++i) column[i] = ((bitRow[i >> 3] >> (7 - (i & 7))) & 1) ? 0xFFFF : 0;
    if (B > 0) bitmap.CreateBitmap(1, B, 1, 1, column);
  }

  CDC memory;
  const bool haveDC = bitmap.m_hObject != nullptr && memory.CreateCompatibleDC(dc);
  CBitmap* previous = haveDC ? memory.SelectObject(&bitmap) : nullptr;
  for (int i = 0; i < lines; ++i) {
    if (orientation == 0) {
      if (haveDC) dc->StretchBlt(*x, *y, width, 1, &memory, 0, 0, B, 1, NOTSRCCOPY);
      ++*y;
    } else {
      if (haveDC) dc->StretchBlt(*x, *y, 1, width, &memory, 0, 0, 1, B, NOTSRCCOPY);
      ++*x;
    }
  }
  if (haveDC) {
    memory.SelectObject(previous);
    memory.DeleteDC();
  }
  bitmap.DeleteObject();
}
