#include "platform/png.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>

namespace {

// ---- The fixed Huffman codes of deflate ----------------------------------

constexpr uint32_t ReverseBits(uint32_t v, int count) {
  uint32_t r = 0;
  for (int i = 0; i < count; ++i) r |= ((v >> i) & 1) << (count - 1 - i);
  return r;
}

struct Code {
  uint16_t bits = 0;  // bit-reversed, ready to be written least significant first
  uint8_t length = 0;
};

// Literal/length symbols 0 to 287 (RFC 1951, 3.2.6).
constexpr std::array<Code, 288> MakeLiteralCodes() {
  std::array<Code, 288> t{};
  for (int s = 0; s < 288; ++s) {
    uint32_t code = 0;
    int length = 0;
    if (s < 144) {
      code = 0x30 + s, length = 8;
    } else if (s < 256) {
      code = 0x190 + (s - 144), length = 9;
    } else if (s < 280) {
      code = s - 256, length = 7;
    } else {
      code = 0xC0 + (s - 280), length = 8;
    }
    t[s] = Code{static_cast<uint16_t>(ReverseBits(code, length)), static_cast<uint8_t>(length)};
  }
  return t;
}
constexpr std::array<Code, 288> kLiteral = MakeLiteralCodes();

// A match length or distance as its symbol and extra bits.
struct Coded {
  uint16_t symbol = 0;
  uint8_t extraBits = 0;
  uint16_t extra = 0;
};

// Lengths 3 to 258: symbols 257 to 285. The first eight carry no extra
// bits, then each group of four one more; 258 has a symbol of its own.
constexpr std::array<Coded, 259> MakeLengthCodes() {
  std::array<Coded, 259> t{};
  int base = 3;
  for (int i = 0; i < 28; ++i) {
    const int extraBits = i < 8 ? 0 : i / 4 - 1;
    for (int v = 0; v < (1 << extraBits) && base + v < 258; ++v)
      t[base + v] = Coded{static_cast<uint16_t>(257 + i), static_cast<uint8_t>(extraBits), static_cast<uint16_t>(v)};
    base += 1 << extraBits;
  }
  t[258] = Coded{285, 0, 0};
  return t;
}
constexpr std::array<Coded, 259> kLength = MakeLengthCodes();

// Distances 1 to 32768: symbols 0 to 29, the first four without extra
// bits, then each pair one more. For d - 1 = v with its top bit at m (m >= 2):
// symbol 2m plus the bit below the top one, m - 1 extra bits.
inline Coded DistanceCode(uint32_t distance) {
  const uint32_t v = distance - 1;
  if (v < 4) return Coded{static_cast<uint16_t>(v), 0, 0};
  const int top = 31 - __builtin_clz(v);
  return Coded{static_cast<uint16_t>(2 * top + ((v >> (top - 1)) & 1)), static_cast<uint8_t>(top - 1),
               static_cast<uint16_t>(v & ((1u << (top - 1)) - 1))};
}

// Bits written least significant first into a buffer sized beforehand.
class BitWriter {
 public:
  explicit BitWriter(BYTE* out) : m_out(out) {}
  void Put(uint32_t bits, int count) {
    m_acc |= static_cast<uint64_t>(bits) << m_count;
    m_count += count;
    if (m_count >= 32) {
      const uint32_t word = static_cast<uint32_t>(m_acc);
      const BYTE le[4] = {static_cast<BYTE>(word), static_cast<BYTE>(word >> 8), static_cast<BYTE>(word >> 16),
                          static_cast<BYTE>(word >> 24)};
      std::memcpy(m_out, le, 4);
      m_out += 4;
      m_acc >>= 32;
      m_count -= 32;
    }
  }
  // Pads to a whole byte; returns the end of what was written.
  BYTE* Finish() {
    while (m_count > 0) {
      *m_out++ = static_cast<BYTE>(m_acc);
      m_acc >>= 8;
      m_count -= 8;
    }
    m_count = 0;
    return m_out;
  }

 private:
  BYTE* m_out;
  uint64_t m_acc = 0;
  int m_count = 0;
};

// How many bytes from `a` equal those `distance` before, up to `limit`.
inline size_t MatchLength(const BYTE* a, size_t distance, size_t limit) {
  const BYTE* b = a - distance;
  size_t n = 0;
  while (n + 8 <= limit) {
    uint64_t x, y;
    std::memcpy(&x, a + n, 8);
    std::memcpy(&y, b + n, 8);
    if (x != y) return n + static_cast<size_t>(__builtin_ctzll(x ^ y) >> 3);
    n += 8;
  }
  while (n < limit && a[n] == b[n]) ++n;
  return n;
}

void PutCoded(BitWriter& w, const Code& code, const Coded& c) {
  w.Put(code.bits, code.length);
  if (c.extraBits) w.Put(c.extra, c.extraBits);
}

// The fixed codes of the distance symbols: five bits each, bit-reversed.
constexpr std::array<uint8_t, 30> MakeDistanceCodes() {
  std::array<uint8_t, 30> t{};
  for (int s = 0; s < 30; ++s) t[s] = static_cast<uint8_t>(ReverseBits(s, 5));
  return t;
}
constexpr std::array<uint8_t, 30> kDistance = MakeDistanceCodes();

void PutDistance(BitWriter& w, uint32_t distance) {
  const Coded d = DistanceCode(distance);
  w.Put(kDistance[d.symbol], 5);
  if (d.extraBits) w.Put(d.extra, d.extraBits);
}

inline uint32_t Hash4(const BYTE* p, int bits) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return (v * 2654435761u) >> (32 - bits);
}

// One fixed-code block over `data`, lines of `rowDistance` bytes, where
// `sameAbove[y]` says that line y equals the line before. At each byte the
// longest of three matches, when it is at least three bytes long, else the
// byte itself: the line above, the run of the byte before, and the last
// place the next four bytes were seen (which finds the start and stop
// patterns and the rows of a stacked symbol).
BYTE* DeflateFixed(const BYTE* data, size_t size, size_t rowDistance, const std::vector<bool>& sameAbove, BYTE* out) {
  constexpr int kHashBits = 10;
  constexpr size_t kWindow = 32768;
  uint32_t seen[1 << kHashBits];
  std::fill(std::begin(seen), std::end(seen), UINT32_MAX);
  BitWriter w(out);
  w.Put(1, 1);  // the final block
  w.Put(1, 2);  // fixed Huffman codes
  size_t p = 0;
  size_t line = 0, lineStart = 0;  // the line p lies in, and where it starts
  while (p < size) {
    while (p >= lineStart + rowDistance) lineStart += rowDistance, ++line;
    const size_t limit = std::min<size_t>(258, size - p);
    size_t best = 0, distance = 0;
    if (limit >= 3) {
      if (line > 0) {
        // Within lines equal to the ones above, the match is whole.
        const size_t lastLine = line + (p - lineStart + limit - 1) / rowDistance;
        size_t y = line;
        while (y <= lastLine && sameAbove[y]) ++y;
        best = y > lastLine ? limit : MatchLength(data + p, rowDistance, limit);
        distance = rowDistance;
      }
      if (best < limit && p >= 1) {
        const size_t r = MatchLength(data + p, 1, limit);
        if (r > best) best = r, distance = 1;
      } else if (best == limit && p >= 1 && data[p - 1] == data[p] && MatchLength(data + p, 1, limit) == limit) {
        distance = 1;  // as long, and a shorter code
      }
      if (best < limit && limit >= 4) {
        const uint32_t h = Hash4(data + p, kHashBits);
        const uint32_t at = seen[h];
        seen[h] = static_cast<uint32_t>(p);
        if (at != UINT32_MAX && p - at <= kWindow && p - at != rowDistance && p - at != 1) {
          const size_t r = MatchLength(data + p, p - at, limit);
          if (r > best) best = r, distance = p - at;
        }
      }
    }
    if (best >= 3) {
      const Coded& length = kLength[best];
      PutCoded(w, kLiteral[length.symbol], length);
      PutDistance(w, static_cast<uint32_t>(distance));
      p += best;
    } else {
      w.Put(kLiteral[data[p]].bits, kLiteral[data[p]].length);
      ++p;
    }
  }
  w.Put(kLiteral[256].bits, kLiteral[256].length);  // end of block
  return w.Finish();
}

// The Adler-32 of `height` lines of `lineBytes` bytes, where a line equal
// to the one before costs only arithmetic: appending n bytes x_0..x_(n-1)
// to the sums (a, b) gives (a + S, b + n * a + W), with S the sum of the
// bytes and W the sum of (n - i) * x_i.
uint32_t LinesAdler32(const BYTE* data, size_t lineBytes, int height, const std::vector<bool>& sameAbove) {
  constexpr uint64_t kBase = 65521;
  uint64_t a = 1, b = 0, sum = 0, weighted = 0;
  const uint64_t n = lineBytes % kBase;
  for (int y = 0; y < height; ++y) {
    const BYTE* line = data + static_cast<size_t>(y) * lineBytes;
    if (!sameAbove[y]) {
      // weighted gains the running sum after each byte: byte i is counted
      // n - i times.
      sum = weighted = 0;
      for (size_t i = 0; i < lineBytes; ++i) {
        sum += line[i];
        weighted += sum;
      }
      sum %= kBase;
      weighted %= kBase;
    }
    b = (b + n * a + weighted) % kBase;
    a = (a + sum) % kBase;
  }
  return static_cast<uint32_t>(b << 16 | a);
}

void PutBigEndian(std::vector<BYTE>& out, uint32_t v) {
  const BYTE b[4] = {static_cast<BYTE>(v >> 24), static_cast<BYTE>(v >> 16), static_cast<BYTE>(v >> 8),
                     static_cast<BYTE>(v)};
  out.insert(out.end(), b, b + 4);
}

// The filtered scanlines: each row after its filter byte.
void Scanlines(const BYTE* rows, size_t rowBytes, size_t stride, int height, std::vector<BYTE>& out) {
  out.resize((rowBytes + 1) * static_cast<size_t>(height));
  BYTE* p = out.data();
  for (int y = 0; y < height; ++y, p += rowBytes + 1) {
    p[0] = 0;
    std::memcpy(p + 1, rows + static_cast<size_t>(y) * stride, rowBytes);
  }
}

void PutChunk(std::vector<BYTE>& out, const char type[4], const BYTE* data, size_t size) {
  PutBigEndian(out, static_cast<uint32_t>(size));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  if (size) out.insert(out.end(), data, data + size);
  const uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(size + 4));
  PutBigEndian(out, static_cast<uint32_t>(crc));
}

// zlib at `level`, with a window and state no larger than the image needs.
bool DeflateZlib(const std::vector<BYTE>& data, int level, std::vector<BYTE>& out) {
  int windowBits = 9;
  while (windowBits < 15 && (size_t{1} << windowBits) < data.size()) ++windowBits;
  z_stream z{};
  if (deflateInit2(&z, level, Z_DEFLATED, windowBits, data.size() < (size_t{1} << 16) ? 4 : 8,
                   Z_DEFAULT_STRATEGY) != Z_OK)
    return false;
  const size_t start = out.size();
  out.resize(start + deflateBound(&z, static_cast<uLong>(data.size())));
  z.next_in = const_cast<BYTE*>(data.data());
  z.avail_in = static_cast<uInt>(data.size());
  z.next_out = out.data() + start;
  z.avail_out = static_cast<uInt>(out.size() - start);
  const int result = deflate(&z, Z_FINISH);
  out.resize(start + z.total_out);
  deflateEnd(&z);
  return result == Z_STREAM_END;
}

}  // namespace

void DeflateRows(const BYTE* rows, size_t rowBytes, size_t stride, int height, std::vector<BYTE>& out) {
  const size_t lines = static_cast<size_t>(std::max(0, height)), lineBytes = rowBytes + 1;
  const size_t size = lines * lineBytes;
  // The scanlines, and which of them repeat the line above: there the
  // matches and the checksum need not look at the bytes. Nothing here is
  // cleared first: every byte is written before it is read.
  std::unique_ptr<BYTE[]> data(new BYTE[size]);
  std::vector<bool> sameAbove(lines);
  for (size_t y = 0; y < lines; ++y) {
    const BYTE* row = rows + y * stride;
    BYTE* line = &data[y * lineBytes];
    line[0] = 0;
    std::memcpy(line + 1, row, rowBytes);
    sameAbove[y] = y > 0 && std::memcmp(row, row - stride, rowBytes) == 0;
  }
  // Header, at most 9 bits a byte plus the block's own bits, and room for
  // the writer's 4-byte stores.
  std::unique_ptr<BYTE[]> stream(new BYTE[2 + size + size / 8 + 16]);
  BYTE* p = stream.get();
  *p++ = 0x78;  // deflate, 32K window
  *p++ = 0x01;  // fastest, no dictionary; (0x78 * 256 + 0x01) % 31 == 0
  p = DeflateFixed(data.get(), size, lineBytes, sameAbove, p);
  out.insert(out.end(), stream.get(), p);
  PutBigEndian(out, LinesAdler32(data.get(), lineBytes, height, sameAbove));
}

bool EncodePngLayout(const PngLayout& image, int level, std::vector<BYTE>& out) {
  out.clear();
  // Samples a pixel for each colour type (0 grey, 2 RGB, 3 palette, 4 grey
  // and alpha, 6 RGBA).
  static const int kSamples[7] = {1, 0, 3, 1, 2, 0, 4};
  const int samples = image.colourType >= 0 && image.colourType <= 6 ? kSamples[image.colourType] : 0;
  if (image.width <= 0 || image.height <= 0 || image.rows == nullptr || samples == 0 ||
      image.rowBytes != (static_cast<size_t>(image.width) * samples * image.bitDepth + 7) / 8 ||
      image.rowBytes > image.stride || image.rowBytes >= 32768 || level < kPngRowCoder || level > 9)
    return false;
  static const BYTE kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  out.assign(kSignature, kSignature + 8);
  BYTE header[13];
  const auto be32 = [](BYTE* p, uint32_t v) {
    p[0] = static_cast<BYTE>(v >> 24), p[1] = static_cast<BYTE>(v >> 16), p[2] = static_cast<BYTE>(v >> 8),
    p[3] = static_cast<BYTE>(v);
  };
  be32(header, static_cast<uint32_t>(image.width));
  be32(header + 4, static_cast<uint32_t>(image.height));
  header[8] = static_cast<BYTE>(image.bitDepth);
  header[9] = static_cast<BYTE>(image.colourType);
  header[10] = header[11] = header[12] = 0;  // deflate, adaptive filters, no interlace
  PutChunk(out, "IHDR", header, sizeof header);
  if (image.palette && image.paletteEntries > 0)
    PutChunk(out, "PLTE", image.palette, static_cast<size_t>(image.paletteEntries) * 3);
  if (image.transparency && image.transparencyBytes > 0)
    PutChunk(out, "tRNS", image.transparency, image.transparencyBytes);

  // The IDAT chunk is written in place: its length goes in once the stream
  // is made.
  const size_t lengthAt = out.size();
  PutBigEndian(out, 0);
  out.insert(out.end(), {'I', 'D', 'A', 'T'});
  const size_t streamAt = out.size();
  if (level == kPngRowCoder) {
    DeflateRows(image.rows, image.rowBytes, image.stride, image.height, out);
  } else {
    std::vector<BYTE> data;
    Scanlines(image.rows, image.rowBytes, image.stride, image.height, data);
    if (!DeflateZlib(data, level, out)) {
      out.clear();
      return false;
    }
  }
  const size_t streamBytes = out.size() - streamAt;
  be32(out.data() + lengthAt, static_cast<uint32_t>(streamBytes));
  PutBigEndian(out, static_cast<uint32_t>(crc32(0L, out.data() + lengthAt + 4, static_cast<uInt>(streamBytes + 4))));
  PutChunk(out, "IEND", nullptr, 0);
  return true;
}
