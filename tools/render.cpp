#include "tools/render.h"

#include <algorithm>

#include "platform/bounds.h"

bool RenderSymbol(Symbol& symbol, int margin, Raster& raster, std::string& error) {
  // First pass: where does the drawing paint? Text may reach beyond the
  // symbol's own box.
  BoundsSurface bounds;
  {
    CDC dc(&bounds);
    symbol.Draw(&dc, 0, 0);
  }
  Box box = symbol.Area();
  if (!bounds.Empty()) {
    box.x0 = std::min(box.x0, bounds.x0());
    box.y0 = std::min(box.y0, bounds.y0());
    box.x1 = std::max(box.x1, bounds.x1());
    box.y1 = std::max(box.y1, bounds.y1());
  }
  const long long width = box.x1 - box.x0 + 2LL * margin;
  const long long height = box.y1 - box.y0 + 2LL * margin;
  if (width <= 0 || height <= 0) {
    error = "the symbol has no size";
    return false;
  }
  if (width > kMaxImageSide || height > kMaxImageSide) {
    error = "the image would be " + std::to_string(width) + " x " + std::to_string(height) +
            " pixels, more than the " + std::to_string(kMaxImageSide) + " a side that barkit makes";
    return false;
  }
  raster.Reset(static_cast<int>(width), static_cast<int>(height));
  CDC dc(&raster);
  symbol.Draw(&dc, static_cast<int>(margin - box.x0), static_cast<int>(margin - box.y0));
  return true;
}
