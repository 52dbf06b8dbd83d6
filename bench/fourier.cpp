// The Fourier engine's 2-D transforms of a 4096 x 4096 band beside
// numpy.fft.fft2 of the same band, timed inside its own Python process
// (Debian's python3 with python3-numpy). 4096 x 3998 has the prime factor 1999.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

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

void forwardTransform8(benchmark::State& state) {
  const int rows = int(state.range(0)), columns = int(state.range(1));
  unsigned char** band = makeBand(rows, columns);
  for (auto _ : state) {
    FFTProcessor processor;
    processor.forwardTransform8(band, rows, columns);
    benchmark::DoNotOptimize(processor.realPlane[0][0]);
    processor.releaseAll();
  }
  AllocationManager().freeByteRows(band, rows);
}

void forwardAndInverse(benchmark::State& state) {
  const int rows = int(state.range(0)), columns = int(state.range(1));
  unsigned char** band = makeBand(rows, columns);
  for (auto _ : state) {
    FFTProcessor processor;
    processor.forwardTransform8(band, rows, columns);
    processor.inverseTransform(rows, columns);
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
  FILE* python = popen(("/usr/bin/python3 -c \"" + script + "\"").c_str(), "r");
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

BENCHMARK(forwardTransform8)->Args({4096, 4096})->Args({4096, 3998})->Unit(benchmark::kMillisecond);
BENCHMARK(forwardAndInverse)->Args({4096, 4096})->Unit(benchmark::kMillisecond);
BENCHMARK(numpyFft2)->Args({4096, 4096, 0})->Args({4096, 4096, 1})->Args({4096, 3998, 0})
    ->UseManualTime()->Unit(benchmark::kMillisecond);
