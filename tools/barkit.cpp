#include "tools/symbol.h"
int main() { return 0; }
