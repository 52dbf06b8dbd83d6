// The Fourier engine's 2-D transforms beside numpy.fft.fft2 of the same band,
// timed inside its own Python process (Debian's python3 with python3-numpy),
// so neither side counts a process start; both report the median of their
// repetitions. 4096 x 3998 has the prime factor 1999, 2999 and 3001 are
// prime, 1399 is prime beside 1500 = 2^2 3 5^3.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <utility>

#include "fourier/FFTProcessor.h"
#include "session/AllocationManager.h"

namespace {

// The same formula in both programs, so both transform the same band.
unsigned char** makeBand(int rows, int columns) {
  unsigned char** band = AllocationManager().allocateByteRows(nullptr, rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) band[r][c] = static_cast<unsigned char>((r * 7 + c * 13) % 251);
  return band;
}

// The forward transform of the band, and the inverse after it when asked.
void forwardTransform8(benchmark::State& state) {
  const int rows = int(state.range(0)), columns = int(state.range(1));
  unsigned char** band = makeBand(rows, columns);
  for (auto _ : state) {
    FFTProcessor processor;
    processor.forwardTransform8(band, rows, columns);
    if (state.range(2)) processor.inverseTransform(rows, columns);
    benchmark::DoNotOptimize(processor.realPlane[0][0]);
    processor.releaseAll();
  }
  AllocationManager().freeByteRows(band, rows);
}

// Seconds of one fft2 (and ifft2 when asked) measured by Python itself.
double numpySeconds(int rows, int columns, bool inverse) {
  const std::string script =
      "import time, numpy as np\n"
      "r, c = np.meshgrid(np.arange(" + std::to_string(rows) + "), np.arange(" +
      std::to_string(columns) + "), indexing='ij')\n"
      "band = ((r * 7 + c * 13) % 251).astype(np.uint8)\n"
      "t = time.perf_counter()\n"
      "x = np.fft.fft2(band)\n" +
      std::string(inverse ? "x = np.fft.ifft2(x)\n" : "") +
      "print(time.perf_counter() - t)\n";
  // OpenBLAS's core and cache overrides of this machine are not numpy's best.
  const std::string command =
      "env -u OPENBLAS_CORETYPE -u OPENBLAS_L2_SIZE /usr/bin/python3 -c \"" + script + "\"";
  FILE* python = popen(command.c_str(), "r");
  double seconds = 0;
  if (!python || std::fscanf(python, "%lf", &seconds) != 1) seconds = 0;
  if (python) pclose(python);
  return seconds;
}

void numpyFft2(benchmark::State& state) {
  for (auto _ : state) {
    const double seconds = numpySeconds(int(state.range(0)), int(state.range(1)), state.range(2));
    if (seconds <= 0) state.SkipWithError("python3 with numpy did not answer");
    state.SetIterationTime(seconds);
  }
}

}  // namespace

constexpr int repetitions = 5;

void forwardSizes(benchmark::internal::Benchmark* b) {
  const std::pair<int, int> sizes[] = {{4096, 4096}, {4096, 3998}, {2999, 3001}, {1500, 1399}};
  for (const auto& [rows, columns] : sizes) b->Args({rows, columns, 0});
  b->Args({4096, 4096, 1});
}

BENCHMARK(forwardTransform8)->Apply(forwardSizes)->ArgNames({"rows", "columns", "inverse"})
    ->Iterations(1)->Repetitions(repetitions)->ReportAggregatesOnly(true)->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(numpyFft2)->Apply(forwardSizes)->ArgNames({"rows", "columns", "inverse"})
    ->Iterations(1)->Repetitions(repetitions)->ReportAggregatesOnly(true)->UseManualTime()
    ->Unit(benchmark::kMillisecond);
