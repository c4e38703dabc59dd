// Reading fuzz input as typed values. Numbers are mostly small and near a
// given default (where the interesting cases are), sometimes anything.
#pragma once
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  bool Empty() const { return m_pos >= m_size; }
  uint8_t Byte() { return m_pos < m_size ? m_data[m_pos++] : 0; }
  uint32_t Word32() {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v = v << 8 | Byte();
    return v;
  }
  // One byte picks: a small value around `base` (within +-span), a
  // boundary value, or four further bytes taken as any 32-bit number.
  int32_t Int32Near(int32_t base, int32_t span) {
    const uint8_t b = Byte();
    if (b < 200) return static_cast<int32_t>(static_cast<int64_t>(base) - span + b % (2 * span + 1));
    switch (b) {
      case 200: return 0;
      case 201: return -1;
      case 202: return INT32_MAX;
      case 203: return INT32_MIN;
      case 204: return 65535;
      case 205: return 32767;
      case 206: return 1 << 20;
      default: return static_cast<int32_t>(Word32());
    }
  }
  float Scale() {
    const uint8_t b = Byte();
    if (b < 240) return 0.1f + b / 40.0f;
    switch (b) {
      case 240: return 0.0f;
      case 241: return -1.0f;
      case 242: return 1e30f;
      case 243: return __builtin_nanf("");
      case 244: return __builtin_inff();
      default: {
        const uint32_t w = Word32();
        float f;
        std::memcpy(&f, &w, sizeof f);
        return f;
      }
    }
  }
  // Copies up to n bytes (the rest zero).
  void Fill(void* out, size_t n) {
    uint8_t* p = static_cast<uint8_t*>(out);
    for (size_t i = 0; i < n; ++i) p[i] = Byte();
  }
  std::string Rest() {
    std::string s(reinterpret_cast<const char*>(m_data + m_pos), m_size - std::min(m_pos, m_size));
    m_pos = m_size;
    return s;
  }
  // A string of the next length-prefixed bytes.
  std::string String(size_t max) {
    const size_t wanted = Byte() % (max + 1);  // read before the bytes left are counted
    const size_t n = std::min<size_t>(wanted, m_size - std::min(m_pos, m_size));
    std::string s(reinterpret_cast<const char*>(m_data + m_pos), n);
    m_pos += n;
    return s;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_pos = 0;
};
