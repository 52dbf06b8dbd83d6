// The 8-bit band allocator beside one plain block of the same bytes, for a
// 10000 x 10000 band. Argument 0 allocates and frees only; argument 1 also
// writes every row once, which is where first-touch page faults are paid.
#include <benchmark/benchmark.h>

#include <cstring>

#include "session/AllocationManager.h"

namespace {

constexpr int kSide = 10000;

template <class RowAt>
void touchEveryRow(const benchmark::State& state, RowAt rowAt) {
  if (state.range(0) == 0) return;
  for (int r = 0; r < kSide; ++r) std::memset(rowAt(r), r & 0xff, kSide);
  benchmark::ClobberMemory();
}

void AllocateByteRows(benchmark::State& state) {
  for (auto _ : state) {
    allocationManager = new AllocationManager;
    unsigned char** band = allocationManager->allocateByteRows(nullptr, kSide, kSide);
    delete allocationManager;
    benchmark::DoNotOptimize(band);
    touchEveryRow(state, [band](int r) { return band[r]; });
    allocationManager = new AllocationManager;
    allocationManager->freeByteRows(band, kSide);
    delete allocationManager;
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void PlainNewBlock(benchmark::State& state) {
  for (auto _ : state) {
    unsigned char* block = new unsigned char[size_t(kSide) * kSide];
    benchmark::DoNotOptimize(block);
    touchEveryRow(state, [block](int r) { return block + size_t(r) * kSide; });
    delete[] block;
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

}  // namespace

BENCHMARK(AllocateByteRows)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainNewBlock)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
