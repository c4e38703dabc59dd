#include "tools/symbol.h"
