// Reed-Solomon check codewords over GF(64): 10 for the primary message, 20
// for each of the two interleaved secondary halves, as a linear map of the
// data codewords through the coefficient tables; then the bit stream.
#include <array>
#include <cstddef>

#include "maxicode/engine.h"
#include "maxicode/rs_tables.h"

namespace maxicode {
namespace {

constexpr int kPrimaryCheck = kPrimaryCount - kPrimaryData;  // 10
constexpr int kHalfData = kSecondaryData / 2;                // 42
constexpr int kHalfCheck = (kSecondaryCount - kSecondaryData) / 2;  // 20

// The coefficient tables as logarithms, one row per data position, so that
// each data codeword adds its products to the check codewords in one pass.
template <size_t N, size_t K>
constexpr std::array<std::array<int, N>, K> LogsByData(const BYTE (&table)[N][K]) {
  std::array<std::array<int, N>, K> logs{};
  for (size_t j = 0; j < K; ++j)
    for (size_t i = 0; i < N; ++i) logs[j][i] = kGfLog[table[i][j]];
  return logs;
}

constexpr auto kPrimaryLogs = LogsByData(kPrimaryCoefficients);
constexpr auto kSecondaryLogs = LogsByData(kSecondaryCoefficients);

// check[i] = sum over j of table(i, j) x data[static_cast<int>(j) * stride].
template <size_t N, size_t K>
void Apply(const std::array<std::array<int, N>, K>& logs, const BYTE* data, int stride, BYTE* check,
           int checkStride) {
  BYTE sum[N] = {};
  const BYTE* exp = kGfExp + 126;
  for (size_t j = 0; j < K; ++j) {
    // A zero codeword has the log -63: its products read the zero half.
    const int ld = kGfLog[data[static_cast<int>(j) * stride] & 63];
    for (size_t i = 0; i < N; ++i) sum[i] ^= exp[ld + logs[j][i]];
  }
  for (size_t i = 0; i < N; ++i) check[static_cast<int>(i) * checkStride] = sum[i];
}

}  // namespace

void PrimaryCheckWords(BYTE* primary) {
  Apply(kPrimaryLogs, primary, 1, primary + kPrimaryData, 1);
}

void SecondaryCheckWords(const BYTE* data, BYTE* check, int stride) {
  Apply(kSecondaryLogs, data, stride, check, stride);
}

void AddCheckWords(WorkArea& work) {
  PrimaryCheckWords(work.primary);
  // The two halves interleave: S1, S3, ... with S85, S87, ...; S2, S4, ...
  // with S86, S88, ....
  for (int half = 0; half < 2; ++half)
    SecondaryCheckWords(work.secondary + half, work.secondary + kSecondaryData + half, 2);
  static_assert(kPrimaryCheck == 10 && kHalfData == 42 && kHalfCheck == 20);

  // The primary codewords least significant bit first, the secondary ones
  // most significant bit first.
  BYTE* bit = work.bits;
  for (int p = 0; p < kPrimaryCount; ++p)
    for (int b = 0; b < 6; ++b) *bit++ = (work.primary[p] >> b) & 1;
  for (int s = 0; s < kSecondaryCount; ++s)
    for (int b = 5; b >= 0; --b) *bit++ = (work.secondary[s] >> b) & 1;
}

}  // namespace maxicode
