// UPC-A, UPC-E, EAN-13, EAN-8 and their two- and five-digit add-ons (ISO/IEC 15420).
#include "linear/bar.h"

int Bar::TUPC_A() { return 1; }
int Bar::TEAN13() { return 1; }
int Bar::TUPC_E() { return 1; }
int Bar::TEAN8() { return 1; }
int Bar::TADD2() { return 1; }
int Bar::TADD5() { return 1; }
