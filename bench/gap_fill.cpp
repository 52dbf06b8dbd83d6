// Gap filling on a 4000 x 4000 scan-line-off-like pair (diagonal stripes of
// 0 across a smooth band; the no-gap band a linear function of the
// original): the Hayes scan-and-fill, the TERAS regression and the transfer
// fill with the gap data form's presets, and the Iterative Interpolation
// solve of a 2999 x 3001 picture (10 LSQR, 10 Laplacian, 4 thin-plate
// iterations). Each beside gdal_fillnodata.py (python3-gdal, max distance
// 10) on the same gap band in the same run. Counters: mae (mean absolute
// error against the original over the gap pixels), gdal_s and gdal_mae.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "OutputHash.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "gapfill/GapProcessor.h"
#include "gapfill/LsqrDrivers.h"
#include "session/AllocationManager.h"
#include "support/LibTiffRead.h"

namespace {

unsigned char original(int r, int c) {
  return (unsigned char)(128 + 60 * std::sin(r * 0.01) + 50 * std::cos(c * 0.013) + (r + c) % 7);
}
bool inGap(int r, int c) { return (c + r / 3) % 45 < 7; }

unsigned char** makeBand(int rows, int columns, bool gaps, bool predictor) {
  unsigned char** band = AllocationManager().allocateByteRows(nullptr, rows, columns);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const int v = original(r, c);
      band[r][c] = gaps && inGap(r, c) ? 0 : (unsigned char)(predictor ? (v + 10) / 2 : v);
    }
  return band;
}

double meanAbsoluteError(const std::function<int(int, int)>& value, int rows, int columns) {
  double sum = 0;
  long long n = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (inGap(r, c)) {
        sum += std::abs(value(r, c) - int(original(r, c)));
        ++n;
      }
  return n ? sum / double(n) : 0;
}

// gdal_fillnodata.py on the gap band, written by libtiff with 0 as nodata.
void besideGdal(benchmark::State& state, int rows, int columns) {
  const std::string gap = bench::folder() + "/gap.tif", nodata = bench::folder() + "/gap0.tif",
                    out = bench::folder() + "/gdal-filled.tif";
  writeLibtiffFile(gap, {.width = columns, .height = rows}, std::nullopt,
                   [](int r, int c, int) { return inGap(r, c) ? 0u : unsigned(original(r, c)); });
  if (std::system(("gdal_translate -q -a_nodata 0 '" + gap + "' '" + nodata + "'").c_str()) != 0) {
    state.counters["gdal_s"] = -1;
    return;
  }
  std::remove(out.c_str());
  // The peer's process start (the interpreter and the library), counted apart.
  auto timed = [](const std::string& command) {
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(command.c_str());
    return status == 0
               ? std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count()
               : -1.0;
  };
  state.counters["gdal_start_s"] = timed("/usr/bin/python3 -c 'from osgeo import gdal'");
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(
      ("/usr/bin/python3 /usr/bin/gdal_fillnodata.py -q -md 10 '" + nodata + "' '" + out + "'")
          .c_str());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (status != 0) {
    state.counters["gdal_s"] = -1;
    return;
  }
  const LibTiffSamples filled = readLibTiffSamples(out);
  state.counters["gdal_s"] = seconds;
  state.counters["gdal_mae"] =
      meanAbsoluteError([&](int r, int c) { return int(filled.at(r, c, 0)); }, rows, columns);
}

enum class Method { hayes, teras, transfer };

void BM_GapFill(benchmark::State& state) {
  bench::startProgram("bench_gap_fill");
  const Method method = Method(state.range(0));
  const int side = 4000;
  gapForm->gapSearchExtentsTrackBar->setMax(255);
  gapForm->gapSearchExtentsTrackBar->setPosition(10);
  gapForm->gapThresholdTrackBar->setPosition(1);
  gapForm->comparisonRadiusTrackBar->setPosition(method == Method::teras ? 150 : 3);
  imageProcessingInputBox->gapFillThresholdTrackBar->setPosition(4);
  // The transfer copies the no-gap band itself; the others read a predictor.
  unsigned char** fill = makeBand(side, side, false, method == Method::teras);
  unsigned char** gap = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    if (gap) releaseRows(gap, side);
    gap = makeBand(side, side, true, false);
    state.ResumeTiming();
    GAP_PROCESSOR processor;
    if (method == Method::hayes) processor.scanAndFillGaps8(gap, fill, side, side);
    if (method == Method::teras) processor.performLocalOptimization(gap, fill, side, side);
    if (method == Method::transfer) processor.transferFillGaps(gap, fill, side, side);
  }
  state.counters["mae"] =
      meanAbsoluteError([&](int r, int c) { return int(gap[r][c]); }, side, side);
  bench::OutputHash hash;
  hash.addRows(gap, side, side);
  state.counters["out_hash"] = hash.counter();
  releaseRows(gap, side);
  releaseRows(fill, side);
  besideGdal(state, side, side);
}
BENCHMARK(BM_GapFill)
    ->Arg(int(Method::hayes))
    ->Arg(int(Method::teras))
    ->Arg(int(Method::transfer))
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_IterativeInterpolation(benchmark::State& state) {
  const int rows = 2999, columns = 3001;
  unsigned char** filled = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    if (filled) releaseRows(filled, rows);
    unsigned char** band = makeBand(rows, columns, true, false);
    state.ResumeTiming();
    filled = runLsqrSolver(rows, columns, 10, 10, 4, band, nullptr, nullptr, nullptr, nullptr, 1);
  }
  if (filled) {
    state.counters["mae"] =
        meanAbsoluteError([&](int r, int c) { return int(filled[r][c]); }, rows, columns);
    bench::OutputHash hash;
    hash.addRows(filled, rows, columns);
    state.counters["out_hash"] = hash.counter();
    releaseRows(filled, rows);
  }
  besideGdal(state, rows, columns);
}
BENCHMARK(BM_IterativeInterpolation)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
