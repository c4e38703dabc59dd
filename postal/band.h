// The band drawing shared by PDF417 rows and the postal bars: one bit row
// painted as a band of one-pixel lines, scaled, after which the drawing
// position moves past the band.
#pragma once
#include "platform/dc.h"

// Paints `bitRow` (`bitRowBytes` bytes, MSB leftmost, set bit dark) as a band
// `height` pixels tall before scaling. Upright (orientation 0) the band is
// B = 8 * bitRowBytes pixels wide times `scale` (truncated) and has
// ceil(height * scale) lines, and *y moves down by that count. Transposed
// (any other orientation) the band is a vertical strip and *x moves right.
// Nothing is drawn and nothing moves when height * scale <= 0. Byte counts
// outside 0..kMaxBandBytes draw nothing.
void ShowBand(CDC* dc, const BYTE* bitRow, int bitRowBytes, int height, int orientation, int* x, int* y,
              float scale);

constexpr int kMaxBandBytes = 600;
