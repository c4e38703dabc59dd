// Linear symbols: construction (encoding and expansion) plus drawing into a
// raster, beside the peer library's encode-and-buffer on the same data at
// the same module width (2 pixels; the peer's scale 1 draws 2 pixels a
// module in its raster output). Each row reports symbols per second and the
// width and height in pixels of what was drawn.
#include <benchmark/benchmark.h>
#include <zint.h>

#include <cstring>

#include "linear/bar.h"
#include "platform/dc.h"
#include "platform/raster.h"

namespace {

constexpr int kModule = 2;
constexpr int kBarHeight = 100;  // pixels: the peer's default of 50 modules

void OursRow(benchmark::State& state, const char* text, int type) {
  Bar probe(text, type);
  probe.m_barHeight = kBarHeight;
  const int width = 8 * probe.m_bitRowBytes + 20 * kModule;
  const int height = kBarHeight + 22 * kModule;
  Raster raster(width, height);
  CDC dc(&raster);
  for (auto _ : state) {
    Bar bar(text, type);
    bar.m_barHeight = kBarHeight;
    bar.Show(&dc, 0, 0);
    benchmark::DoNotOptimize(raster.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["width"] = width;
  state.counters["height"] = height;
}

void PeerRow(benchmark::State& state, const char* text, int symbology) {
  int width = 0, height = 0;
  for (auto _ : state) {
    zint_symbol* symbol = ZBarcode_Create();
    symbol->symbology = symbology;
    symbol->scale = 1.0f;
    symbol->show_hrt = 1;
    const int error = ZBarcode_Encode_and_Buffer(symbol, reinterpret_cast<const unsigned char*>(text),
                                                 static_cast<int>(strlen(text)), 0);
    if (error >= ZINT_ERROR) {
      state.SkipWithError(symbol->errtxt);
      ZBarcode_Delete(symbol);
      break;
    }
    benchmark::DoNotOptimize(symbol->bitmap);
    width = symbol->bitmap_width;
    height = symbol->bitmap_height;
    ZBarcode_Delete(symbol);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["width"] = width;
  state.counters["height"] = height;
}

void Code39_Ours(benchmark::State& s) { OursRow(s, "1999", Bar::kCode39); }
void Code39_Peer(benchmark::State& s) { PeerRow(s, "1999", BARCODE_CODE39); }
void Code128_Ours(benchmark::State& s) { OursRow(s, "Ab12345", Bar::kCode128); }
void Code128_Peer(benchmark::State& s) { PeerRow(s, "Ab12345", BARCODE_CODE128); }
void Ean13_Ours(benchmark::State& s) { OursRow(s, "400638133393", Bar::kEan13); }
void Ean13_Peer(benchmark::State& s) { PeerRow(s, "400638133393", BARCODE_EANX); }
void Code93_Ours(benchmark::State& s) { OursRow(s, "TEST93", Bar::kCode93); }
void Code93_Peer(benchmark::State& s) { PeerRow(s, "TEST93", BARCODE_CODE93); }

}  // namespace

BENCHMARK(Code39_Ours);
BENCHMARK(Code39_Peer);
BENCHMARK(Code128_Ours);
BENCHMARK(Code128_Peer);
BENCHMARK(Ean13_Ours);
BENCHMARK(Ean13_Peer);
BENCHMARK(Code93_Ours);
BENCHMARK(Code93_Peer);
