// What the rasters remember of their last monochrome transfers, so that the
// same source row painted again (the next row of a bar, the next line of a
// band) costs a comparison and a copy: the last one-row transfer but for
// the row it lands on, and the source bytes and key a line of destination
// pixels was made from. Internal to the platform layer.
#pragma once
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/bytes.h"
#include "platform/types.h"
#include "platform/views.h"

// A one-row monochrome transfer but for its destination row: the same
// transfer one row further on compares equal.
struct RowTransfer {
  const BYTE* bits = nullptr;
  int stride = 0, width = 0, height = 0;
  Rect src{};
  int dstX = 0, dstW = 0, dstH = 0;
  COLORREF c0 = 0, c1 = 0;
  DWORD rop = 0;

  RowTransfer() = default;
  RowTransfer(const MonoView& bm, Rect source, Rect dst, COLORREF colour0, COLORREF colour1, DWORD operation)
      : bits(bm.bits), stride(bm.stride), width(bm.width), height(bm.height), src(source), dstX(dst.x),
        dstW(dst.w), dstH(dst.h), c0(colour0), c1(colour1), rop(operation) {}
  bool operator==(const RowTransfer&) const = default;
  // True when `bm` is this transfer's source bitmap.
  bool From(const MonoView& bm) const {
    return bits == bm.bits && stride == bm.stride && width == bm.width && height == bm.height;
  }
};

// Numbers the transfers a surface makes, so that a device context can name
// the last one: one surface never hands out the same number twice, even
// when it is assigned another surface's contents.
class TransferCount {
 public:
  TransferCount() = default;
  TransferCount(const TransferCount&) {}
  TransferCount& operator=(const TransferCount&) {
    ++m_count;
    return *this;
  }
  uint64_t Next() { return ++m_count; }
  uint64_t Now() const { return m_count; }

 private:
  uint64_t m_count = 0;
};

// The source bytes a line of destination pixels was made from, and the
// `N` numbers of everything else it depends on.
template <int N>
class LineMemo {
 public:
  // True when the line was made from this key and these bytes.
  bool Holds(const int64_t* key, const BYTE* bytes, size_t count) const {
    return m_valid && std::equal(key, key + N, m_key) && m_source.size() == count &&
           EqualBytes(m_source.data(), bytes, count);
  }
  // True when `bytes` start with the source bytes kept (as many as those).
  bool SameSource(const BYTE* bytes) const {
    return m_valid && EqualBytes(m_source.data(), bytes, m_source.size());
  }
  void Keep(const int64_t* key, const BYTE* bytes, size_t count) {
    m_source.assign(bytes, bytes + count);
    std::copy(key, key + N, m_key);
    m_valid = true;
  }
  void Forget() { m_valid = false; }
  bool Valid() const { return m_valid; }

 private:
  std::vector<BYTE> m_source;
  int64_t m_key[N] = {};
  bool m_valid = false;
};
