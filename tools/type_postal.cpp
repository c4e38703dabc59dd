#include "tools/symbol.h"

std::span<const SymbolType> PostalTypes() { return {}; }
