// Code 93.
#include "linear/bar.h"

int Bar::T93() { return 1; }
