// The module grid and the raster: the 864 bits laid into the blocks round
// the finder, the orientation modules, the finder rings and one hexagon per
// dark module.
#include <cstdint>
#include <cstring>

#include "maxicode/engine.h"
#include "maxicode/grid_tables.h"

namespace maxicode {

const BYTE* GridTemplate() { return kGridTemplate.data(); }

void PlaceBits(const BYTE* bits, BYTE* grid) {
  std::memcpy(grid, kGridTemplate.data(), kGridSize);
  for (int i = 0; i < kBitCount; ++i) grid[kBitCell[i]] = static_cast<BYTE>((bits[i] != 0) * kDark);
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

// One module row at a time: the dark modules of the row as a mask, the
// row's three distinct hexagon rows (narrow, middle, wide) looked up byte by
// byte, then ORed into the seven pixel rows the module row covers.
void DrawModules(const BYTE* grid, BYTE* raster) {
  // Hexagon pixel rows k = 1..7 use the shapes narrow, middle, wide, wide,
  // wide, middle, narrow.
  constexpr int kShapeOfRow[8] = {-1, 0, 1, 2, 2, 2, 1, 0};
  static_assert(kHexagonRows[1] == kHexagonRows[7] && kHexagonRows[2] == kHexagonRows[6] &&
                kHexagonRows[3] == kHexagonRows[4] && kHexagonRows[4] == kHexagonRows[5]);
  for (int r = 0; r < kRows; ++r) {
    const BYTE* cells = grid + r * kColumns;
    uint64_t dark = 0;  // bit c: cell c is dark (bits 30 and 31 stay clear)
    for (int c = 0; c < kColumns; ++c) dark |= uint64_t{cells[c] == kDark} << c;
    if (dark == 0) continue;
    const auto& bytes = kModuleBytes[r & 1];
    BYTE rows[3][kRasterStride];
    for (int b = 0; b < kRasterStride; ++b) {
      const ModuleByte& m = bytes[b];
      const unsigned state = static_cast<unsigned>(dark >> m.firstColumn) & 3;
      rows[0][b] = m.bits[0][state];
      rows[1][b] = m.bits[1][state];
      rows[2][b] = m.bits[2][state];
    }
    const int y0 = kModuleHeight * r;
    for (int k = 1; k < 8 && y0 + k < kRasterHeight; ++k) {
      BYTE* out = raster + (y0 + k) * kRasterStride;
      const BYTE* in = rows[kShapeOfRow[k]];
      for (int b = 0; b < kRasterStride; ++b) out[b] |= in[b];
    }
  }
}

void DrawSymbol(const BYTE* grid, BYTE* raster) {
  std::memset(raster, 0, kRasterSize);
  DrawFinder(raster);
  DrawModules(grid, raster);
}

}  // namespace maxicode
