// 2 of 5 (interleaved and plain) and Codabar.
#include "linear/bar.h"

int Bar::T25() { return 1; }
int Bar::TC25() { return 1; }
int Bar::TCODABAR() { return 1; }
