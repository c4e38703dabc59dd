// The inline compare and copy of short byte ranges, against the library's
// memcmp and memcpy: every length up to past three of the widest steps, at
// every alignment, with a difference at each position.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/bytes.h"

namespace {

constexpr size_t kLongest = 70;

TEST(Bytes, EqualFindsADifferenceAtEveryPosition) {
  std::vector<BYTE> a(kLongest + 16), b(kLongest + 16);
  for (size_t i = 0; i < a.size(); ++i) a[i] = b[i] = static_cast<BYTE>(i * 37 + 11);
  for (size_t offset = 0; offset < 16; ++offset)
    for (size_t n = 0; n <= kLongest; ++n) {
      const BYTE* x = a.data() + offset;
      BYTE* y = b.data() + (15 - offset);
      std::memcpy(y, x, n);
      ASSERT_TRUE(EqualBytes(x, y, n)) << "length " << n << " offset " << offset;
      for (size_t at = 0; at < n; ++at) {
        y[at] ^= 0x10;
        ASSERT_FALSE(EqualBytes(x, y, n)) << "length " << n << " offset " << offset << " differing at " << at;
        y[at] ^= 0x10;
      }
      // A difference just past the range is not looked at.
      y[n] = static_cast<BYTE>(x[n] ^ 0xFF);
      ASSERT_TRUE(EqualBytes(x, y, n)) << "length " << n;
    }
}

TEST(Bytes, CopyWritesExactlyTheRange) {
  std::vector<BYTE> source(kLongest + 16);
  for (size_t i = 0; i < source.size(); ++i) source[i] = static_cast<BYTE>(i * 91 + 5);
  for (size_t offset = 0; offset < 16; ++offset)
    for (size_t n = 0; n <= kLongest; ++n) {
      std::vector<BYTE> target(kLongest + 48, 0xA5);
      CopyBytes(target.data() + 16 + offset, source.data() + (15 - offset), n);
      for (size_t i = 0; i < target.size(); ++i) {
        const bool inside = i >= 16 + offset && i < 16 + offset + n;
        const BYTE want = inside ? source[15 - offset + (i - 16 - offset)] : 0xA5;
        ASSERT_EQ(target[i], want) << "length " << n << " offset " << offset << " byte " << i;
      }
    }
}

}  // namespace
