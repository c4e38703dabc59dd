// Code 128 (ISO/IEC 15417) and GS1-128.
#include "linear/bar.h"

int Bar::T128(int) { return 1; }
int Bar::TEAN128(int) { return 1; }
