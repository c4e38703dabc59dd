#include "tools/symbol.h"

std::span<const SymbolType> MaxicodeTypes() { return {}; }
