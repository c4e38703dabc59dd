// Reed-Solomon error correction of PDF417 (ISO/IEC 15438) over the integers
// modulo 929: the codewords are divided by the generator polynomial of the
// security level in a shift register, whose remainder PDFFormat complements
// into the error-correction codewords.
#include "pdf417/ec_coefficients.h"
#include "pdf417/pdf417.h"

namespace {
constexpr int kModulus = 929;
}

void PDF417::CalErrorCode(int level, int* codewords, int count) {
  if (level < 0 || level >= kEcLevels) return;  // no table for that level
  const int k = 2 << level;
  const uint16_t* a = kEcCoefficients + EcCoefficientOffset(level);
  // The object's own sequence never runs past its array, whatever count says.
  if (codewords == m_codewords && count > kMaxCodewords) count = kMaxCodewords;
  int c[kMaxEcCodewords] = {};
  for (int i = 0; i < count; ++i) {
    int d = codewords[i] % kModulus;
    if (d < 0) d += kModulus;
    const int t = (d + c[k - 1]) % kModulus;
    for (int j = k - 1; j > 0; --j) c[j] = (c[j - 1] + kModulus - (t * a[j]) % kModulus) % kModulus;
    c[0] = (kModulus - (t * a[0]) % kModulus) % kModulus;
  }
  for (int j = 0; j < k; ++j) m_ecRegisters[j] = static_cast<int16_t>(c[j]);
}
