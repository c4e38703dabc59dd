// The drawing surface and the in-memory raster that device contexts paint
// into, with the PNG and PBM encoders.
#pragma once
#include <cstdio>
#include <string>
#include <typeinfo>
#include <vector>

#include "platform/row_memo.h"
#include "platform/types.h"
#include "platform/views.h"

class SizedFace;

// What device contexts paint into. Each operation paints a whole
// transfer or string; none is called per pixel.
class Surface {
 public:
  virtual ~Surface() = default;
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // A monochrome transfer: source pixel 0 becomes colour `c0`, 1 becomes
  // `c1`, then `rop` combines it with the destination. The source rectangle
  // `src` is stretched onto `dst` (nearest pixel); source pixels outside the
  // bitmap are not read, destination pixels outside the surface not written.
  virtual void PaintMono(const MonoView& bits, Rect src, Rect dst, COLORREF c0, COLORREF c1, DWORD rop) = 0;
  // A colour transfer, stretched as above.
  virtual void PaintColor(const ColorView& pixels, Rect src, Rect dst, DWORD rop) = 0;

  // The next row of a bar, cheaply. `RepeatTicket` names the last
  // monochrome transfer when the surface can paint it again at another
  // destination row (0 when it cannot). `RepeatMono` paints the transfer
  // named by `ticket` again, its destination moved to row `y`, when it is
  // still the last one, `bits` is still its source and the source row
  // still holds the bits it was painted from; it returns false, painting
  // nothing, otherwise, and the caller then makes the transfer in full.
  // `RepeatStore`, asked when there is a ticket, may instead hand over the
  // bytes the transfer stored, which the context then stores again itself
  // (see RowStore); a surface that does not leaves `store.count` null. The
  // defaults repeat nothing.
  virtual uint64_t RepeatTicket() const { return 0; }
  virtual bool RepeatMono(uint64_t /*ticket*/, const MonoView& /*bits*/, int /*y*/) { return false; }
  virtual void RepeatStore(RowStore& store) { store.count = nullptr; }
  // The columns of a turned bar, cheaply: gives each column from xa to
  // xb - 1 the pixels of column x in rows y0 to y1 - 1, as far as they lie
  // on the surface, and returns true; or, painting nothing, returns false
  // (the default), and the caller paints those columns itself.
  virtual bool CopyColumn(int64_t /*x*/, int64_t /*y0*/, int64_t /*y1*/, int64_t /*xa*/, int64_t /*xb*/) {
    return false;
  }
  // A string whose first character cell has its top-left corner at (x, y),
  // turned counter-clockwise by `escapement` tenths of a degree (0, 900,
  // 1800 or 2700; other values take the nearest of these).
  virtual void PaintText(int x, int y, int escapement, const SizedFace& face, const char* text, int count,
                         COLORREF textColor, COLORREF bkColor, bool opaque) = 0;

  // Filled shapes, in pixel coordinates with (0, 0) at the top-left corner
  // of the surface: a polygon of `points` vertices (x, y pairs in `xy`,
  // nonzero winding), a circle, and a ring between two radii. A raster
  // fills every pixel whose centre lies inside (clipped); a vector surface
  // keeps the shape itself. Non-finite coordinates, fewer than three
  // points and radii that are not positive paint nothing. The defaults paint
  // nothing.
  virtual void PaintPolygon(const double* /*xy*/, int /*points*/, COLORREF /*c*/) {}
  virtual void PaintCircle(double /*cx*/, double /*cy*/, double /*r*/, COLORREF /*c*/) {}
  virtual void PaintRing(double /*cx*/, double /*cy*/, double /*outer*/, double /*inner*/, COLORREF /*c*/) {}
  // True for a surface that keeps shapes better than pixels: a drawing that
  // can be made either way should then use the shape operations.
  virtual bool PrefersShapes() const { return false; }
};

// An in-memory raster of 8-bit RGB pixels, white when made.
class Raster : public Surface {
 public:
  Raster() = default;
  // Copied, never moved from: a raster taken with std::move is copied, so
  // that none is left with a size and no pixels.
  Raster(const Raster&) = default;
  Raster& operator=(const Raster&) = default;
  Raster(int width, int height, COLORREF fill = RGB(255, 255, 255));
  // Resizes (contents are lost) and fills.
  void Reset(int width, int height, COLORREF fill = RGB(255, 255, 255));

  int Width() const override { return m_width; }
  int Height() const override { return m_height; }
  BYTE* Row(int y) { return m_pixels.data() + static_cast<size_t>(y) * m_width * 3; }
  const BYTE* Row(int y) const { return m_pixels.data() + static_cast<size_t>(y) * m_width * 3; }
  const std::vector<BYTE>& Pixels() const { return m_pixels; }

  // The pixel as 0x00BBGGRR, or white outside the raster.
  COLORREF GetPixel(int x, int y) const;
  void SetPixel(int x, int y, COLORREF c);
  bool IsDark(int x, int y) const { return GetPixel(x, y) == RGB(0, 0, 0); }
  // Fills a rectangle (clipped).
  void FillRect(int x, int y, int w, int h, COLORREF c);
  // True when every pixel is black or white.
  bool IsBlackAndWhite() const;
  // 8-bit luminance copy, row after row (what a bar code reader takes).
  std::vector<BYTE> Luminance() const;

  void PaintMono(const MonoView& bits, Rect src, Rect dst, COLORREF c0, COLORREF c1, DWORD rop) override;
  void PaintColor(const ColorView& pixels, Rect src, Rect dst, DWORD rop) override;
  // A class made from this one, which may paint otherwise, repeats
  // nothing: every transfer reaches its paints.
  uint64_t RepeatTicket() const override {
    return m_repeat.valid && typeid(*this) == typeid(Raster) ? m_transfers.Now() : 0;
  }
  void RepeatStore(RowStore& store) override;
  // Not in a class made from this one, which may paint otherwise.
  bool CopyColumn(int64_t x, int64_t y0, int64_t y1, int64_t xa, int64_t xb) override;
  void PaintText(int x, int y, int escapement, const SizedFace& face, const char* text, int count,
                 COLORREF textColor, COLORREF bkColor, bool opaque) override;
  void PaintPolygon(const double* xy, int points, COLORREF c) override;
  void PaintCircle(double cx, double cy, double r, COLORREF c) override;
  void PaintRing(double cx, double cy, double outer, double inner, COLORREF c) override;

 private:
  // The last one-row transfer, from `bm` (its source), painted again at
  // row `y` when that row is inside the raster and the source row still
  // holds the bits its colours were made from.
  bool RepeatAt(const MonoView& bm, int y);
  // The colours of destination pixels kBegin..kEnd-1 of one row of a
  // monochrome transfer, written to `out` (3 bytes a pixel).
  void ExpandMonoRow(const BYTE* srow, int64_t srcFirst, int64_t srcCount, int64_t count, bool mirror,
                     int64_t kBegin, int64_t kEnd, COLORREF out0, COLORREF out1, BYTE* out);
  const BYTE* ByteLut(COLORREF out0, COLORREF out1);

  int m_width = 0;
  int m_height = 0;
  std::vector<BYTE> m_pixels;

  // Scratch state of the monochrome transfers, kept so that a row painted
  // again (the next bar row, the next line of a band) is one copy: the
  // expanded colours of the last source row and what they were made from,
  // and the colours of each byte value of a source row.
  std::vector<BYTE> m_rowColours;
  LineMemo<7> m_rowMemo;
  // The last one-row transfer, for the next row of the same drawing.
  struct Repeat {
    bool valid = false;
    RowTransfer transfer;
    size_t offset = 0;  // byte offset of the painted span within a row
  } m_repeat;
  // Counts the monochrome transfers made anew and the resizes: the ticket
  // of the last transfer.
  TransferCount m_transfers;
  COLORREF m_lutColours[2] = {};
  bool m_lutValid = false;
  std::vector<BYTE> m_lut;  // 256 entries of 8 pixels
};

// PNG: 1-bit greyscale when the raster is black and white, 8-bit RGB
// otherwise. `level` is the zlib level (0 to 9, -1 for libpng's default).
// `transparent`, when not -1, is a colour written as fully transparent.
bool EncodePng(const Raster& raster, std::vector<BYTE>& out, int level = 6, long transparent = -1);
bool WritePng(const Raster& raster, FILE* out, int level = 6, long transparent = -1);
// Binary PBM (P4): dark where the pixel is not white.
bool EncodePbm(const Raster& raster, std::vector<BYTE>& out);
