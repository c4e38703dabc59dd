#include "tools/symbol.h"

std::span<const SymbolType> Pdf417Types() { return {}; }
