#include "tools/symbol.h"
std::span<const SymbolType> LinearTypes() { return {}; }
