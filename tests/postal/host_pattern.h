// A postal symbol's pattern pointed at a string of the host's own, outside
// the symbol's pattern arrays, with a length far past it.
#pragma once
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>

// For strings of "1" and "0" one to five long, each in a heap buffer of
// exactly its size: `makeRow()` (the symbol's bit-row conversion, its bars
// and spaces set one pixel wide) reads up to the terminator and no further
// (ASan tells), and the row holds the string's bits.
template <class Symbol, class MakeRow>
void ExpectHostPatternReadToItsTerminator(Symbol& symbol, MakeRow makeRow) {
  for (const char* text : {"1", "10", "101", "1010", "10101"}) {
    const size_t n = std::strlen(text) + 1;
    std::unique_ptr<char[]> own(new char[n]);
    std::memcpy(own.get(), text, n);
    symbol.m_patternLength = INT_MAX;
    symbol.m_currentPattern = own.get();
    makeRow();
    EXPECT_EQ(symbol.m_bitRowBytes, 1) << text;
    EXPECT_EQ(symbol.m_bitRow[0], 0xAA & (0xFF << (9 - n)) & 0xFF) << text;
  }
}
