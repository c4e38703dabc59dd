// A small repeatable random source for tests that try many cases: the same
// seed gives the same cases on every machine.
#pragma once
#include <cstdint>

struct Lcg {
  uint32_t seed;
  // A number from 0 to n - 1.
  int operator()(int n) {
    seed = seed * 1103515245 + 12345;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
  }
};
