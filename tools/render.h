// From a symbol to an image: the image box and the drawing into a raster.
#pragma once
#include <string>

#include "platform/raster.h"
#include "tools/symbol.h"

// The largest image the tool makes, in pixels on a side.
constexpr long long kMaxImageSide = 32768;

// Draws the symbol into `raster`: its Area() grown to hold every pixel the
// drawing paints, plus `margin` light pixels on every side, on a white
// ground. False with `error` set when the image would be too large or empty.
bool RenderSymbol(Symbol& symbol, int margin, Raster& raster, std::string& error);
