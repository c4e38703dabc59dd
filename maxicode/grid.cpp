// The module grid and the raster: the 864 bits laid into the blocks round
// the finder, the orientation modules, the finder rings and one hexagon per
// dark module.
#include <cstring>

#include "maxicode/engine.h"
#include "maxicode/grid_tables.h"

namespace maxicode {

const BYTE* GridTemplate() { return kGridTemplate.data(); }

void PlaceBits(const BYTE* bits, BYTE* grid) {
  std::memcpy(grid, kGridTemplate.data(), kGridSize);
  for (int i = 0; i < kBitCount; ++i) grid[kBitCell[i]] = bits[i] ? kDark : kLight;
  for (const CellValue& o : kOrientation) grid[o.row * kColumns + o.column] = o.value;
}

void SetRasterPixel(BYTE* raster, int x, int y) {
  if (x < 0 || x >= kRasterWidth || y < 0 || y >= kRasterHeight) return;
  raster[y * kRasterStride + x / 8] |= static_cast<BYTE>(0x80 >> (x % 8));
}

void DrawFinder(BYTE* raster) {
  for (int r = 0; r < kFinderHeight; ++r) {
    BYTE* row = raster + (kFinderTop + r) * kRasterStride + kFinderFirstByte;
    for (int b = 0; b < kFinderBytes; ++b) row[b] |= kFinderRows[r][b];
  }
}

void DrawHexagon(int row, int column, BYTE* raster) {
  if (row < 0 || row >= kRows || column < 0 || column >= kColumns) return;
  const int x0 = kModuleWidth * column + (row & 1 ? 3 : 0);
  const int y0 = kModuleHeight * row;
  const int byte = x0 / 8;
  const int shift = x0 % 8;
  for (int k = 1; k < 8; ++k) {
    const int y = y0 + k;
    if (y >= kRasterHeight) break;
    // The row's pixels x0 + 1 .. x0 + 6 straddle at most two bytes.
    const unsigned bits = static_cast<unsigned>(kHexagonRows[k]) << (8 - shift);
    BYTE* p = raster + y * kRasterStride + byte;
    p[0] |= static_cast<BYTE>(bits >> 8);
    if (byte + 1 < kRasterStride) p[1] |= static_cast<BYTE>(bits);
  }
}

void DrawModules(const BYTE* grid, BYTE* raster) {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      if (grid[r * kColumns + c] == kDark) DrawHexagon(r, c, raster);
}

void DrawSymbol(const BYTE* grid, BYTE* raster) {
  std::memset(raster, 0, kRasterSize);
  DrawFinder(raster);
  DrawModules(grid, raster);
}

}  // namespace maxicode
