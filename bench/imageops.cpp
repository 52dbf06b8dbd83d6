// The loaders' processing chain operations on a 10000 x 10000 band.
#include <benchmark/benchmark.h>

#include "session/AllocationManager.h"
#include "imageops/GraphicsProcessor.h"

namespace {

constexpr int kSide = 10000;

// Smooth gradients with fine texture, so every part of the level range occurs.
unsigned char** makeBand() {
  unsigned char** band = AllocationManager().allocateByteRows(nullptr, kSide, kSide);
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c)
      band[r][c] = static_cast<unsigned char>((r / 40 + c / 40 + (r * 7 + c * 13) % 23) % 256);
  return band;
}

template <class Operation>
void onBand(benchmark::State& state, Operation operation) {
  unsigned char** band = makeBand();
  for (auto _ : state) {
    graphicsProcessor processor;
    band = operation(processor, band);
    benchmark::DoNotOptimize(band[kSide / 2][kSide / 2]);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
  AllocationManager().freeByteRows(band, kSide);
}

void sharpen8(benchmark::State& state) {
  onBand(state, [](graphicsProcessor& p, unsigned char** b) { return p.sharpen8(b, kSide, kSide, 2.33f); });
}
void adjustContrast8(benchmark::State& state) {
  onBand(state, [](graphicsProcessor& p, unsigned char** b) { return p.adjustContrast8(b, kSide, kSide, 2090.0f); });
}
void adjustSaturation8(benchmark::State& state) {
  onBand(state, [](graphicsProcessor& p, unsigned char** b) { return p.adjustSaturation8(b, kSide, kSide, 200, 30); });
}
void adjustBrightness8(benchmark::State& state) {
  onBand(state, [](graphicsProcessor& p, unsigned char** b) { return p.adjustBrightness8(b, kSide, kSide, 20.0f); });
}
void proportionalStretch8(benchmark::State& state) {
  onBand(state, [](graphicsProcessor& p, unsigned char** b) { return p.proportionalStretch8(b, kSide, kSide); });
}
void linearStretch8(benchmark::State& state) {
  onBand(state, [](graphicsProcessor& p, unsigned char** b) { return p.linearStretch8(b, kSide, kSide); });
}

}  // namespace

BENCHMARK(sharpen8)->Unit(benchmark::kMillisecond);
BENCHMARK(adjustContrast8)->Unit(benchmark::kMillisecond);
BENCHMARK(adjustSaturation8)->Unit(benchmark::kMillisecond);
BENCHMARK(adjustBrightness8)->Unit(benchmark::kMillisecond);
BENCHMARK(proportionalStretch8)->Unit(benchmark::kMillisecond);
BENCHMARK(linearStretch8)->Unit(benchmark::kMillisecond);
