// PNG files put together directly: the signature and chunks around one zlib
// stream of the image's rows (each after a filter byte of 0, none). The
// stream is made by zlib at a given level, or by a row coder for images
// whose rows mostly repeat the row above and are mostly runs, which is what
// bar code images are: it looks for matches at those two distances only,
// so it costs a pass over the bytes, and it writes the fixed Huffman codes
// of deflate (RFC 1951).
#pragma once
#include <cstddef>
#include <vector>

#include "platform/types.h"

// The level that asks for the row coder instead of zlib.
inline constexpr int kPngRowCoder = -1;

struct PngLayout {
  int width = 0, height = 0;
  int bitDepth = 8;
  int colourType = 0;          // 0 grey, 2 RGB, 3 palette
  const BYTE* rows = nullptr;  // `height` rows, `stride` bytes apart
  size_t rowBytes = 0;         // bytes of pixels in one row
  size_t stride = 0;
  const BYTE* palette = nullptr;  // RGB triples (colour type 3)
  int paletteEntries = 0;
  const BYTE* transparency = nullptr;  // the tRNS chunk's contents, if any
  size_t transparencyBytes = 0;
};

// Puts the whole file in `out` (cleared first). `level` is a zlib level
// from 0 to 9, or kPngRowCoder. False for an empty image, rows whose size
// does not fit the width and layout or is wider than `stride`, or a level
// out of range.
bool EncodePngLayout(const PngLayout& image, int level, std::vector<BYTE>& out);

// The rows as a complete zlib stream, appended to `out`, each row after a
// filter byte of 0. Rows may be at most 32767 bytes wide.
void DeflateRows(const BYTE* rows, size_t rowBytes, size_t stride, int height, std::vector<BYTE>& out);
