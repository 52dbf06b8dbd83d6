// Display | Zoom Out and Zoom In and Post Process | Rotate 180 on a
// 10000 x 10000 8-bit band window picture, and Zoom Out on an 8000 x 8000
// colour picture in the RGB window, beside numpy's a[::2, ::2].copy() and
// a[::-1, ::-1].copy() of arrays of the same size, timed in the same run
// (counters numpy_halve_ms and numpy_rotate_ms). The colour benchmark runs
// first; its peak_kB is the process's peak resident memory, beside
// picture_kB, the picture's own size (Zoom Out needs it, its kept copy and
// one row).
#include <sys/resource.h>

#include <string>

#include "BenchTiffFiles.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"

namespace {

void fillPicture(TBitmap* picture, int side, bool colour) {
  picture->setSize(0, 0);
  picture->setPixelFormat(colour ? pf24bit : pf8bit);
  if (!colour) picture->setGrayPalette();
  picture->setSize(side, side);
  const int bytes = colour ? 3 * side : side;
  for (int r = 0; r < side; ++r) {
    uint8_t* line = picture->ScanLine(r);
    for (int c = 0; c < bytes; ++c) line[c] = uint8_t(r * 7 + c * 3);
  }
}

void numpyPeer(benchmark::State& state, int side, int channels) {
  const std::string shape =
      std::to_string(side) + ", " + std::to_string(side) + ", " + std::to_string(channels);
  bench::peerCounters(
      state,
      "/usr/bin/python3 -c \"import numpy as np, time\n"
      "a = np.empty((" + shape + "), np.uint8)\n"
      "a[:] = (np.arange(" + std::to_string(side) + ") % 251).astype(np.uint8)[:, None, None]\n"
      "t = time.perf_counter(); b = a[::2, ::2].copy()\n"
      "print('numpy_halve', (time.perf_counter() - t) * 1000)\n"
      "t = time.perf_counter(); b = a[::-1, ::-1].copy()\n"
      "print('numpy_rotate', (time.perf_counter() - t) * 1000)\" 2>/dev/null");
}

// The picture shown: the band window's 8-bit one or the RGB window's.
TMainWindow& showPicture(int side, bool colour) {
  bench::startProgram("bench_zoom_rotate");
  TMainWindow& w = *MainWindow;
  w.colorImageShown = colour;
  w.zoomFactor = 0;
  fillPicture((colour ? RGBForm->Image1 : ImageForm->Image1)->Picture()->Bitmap(), side, colour);
  return w;
}

void BM_ColourZoomOut(benchmark::State& state) {
  const int side = 8000;
  TMainWindow& w = showPicture(side, true);
  for (auto _ : state) {
    w.ZoomOutClick(nullptr);
    state.PauseTiming();
    w.ZoomIn1Click(nullptr);
    state.ResumeTiming();
  }
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_kB"] = double(usage.ru_maxrss);
  state.counters["picture_kB"] = double(side) * side * 3 / 1024;
  numpyPeer(state, side, 3);
}
BENCHMARK(BM_ColourZoomOut)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ZoomOut(benchmark::State& state) {
  TMainWindow& w = showPicture(10000, false);
  for (auto _ : state) {
    w.ZoomOutClick(nullptr);
    state.PauseTiming();
    w.ZoomIn1Click(nullptr);
    state.ResumeTiming();
  }
  numpyPeer(state, 10000, 1);
}
BENCHMARK(BM_ZoomOut)->Unit(benchmark::kMillisecond)->Iterations(3);

// Back to full size from a Zoom Out.
void BM_ZoomIn(benchmark::State& state) {
  TMainWindow& w = showPicture(10000, false);
  for (auto _ : state) {
    state.PauseTiming();
    w.ZoomOutClick(nullptr);
    state.ResumeTiming();
    w.ZoomIn1Click(nullptr);
  }
  numpyPeer(state, 10000, 1);
}
BENCHMARK(BM_ZoomIn)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_Rotate180(benchmark::State& state) {
  TMainWindow& w = showPicture(10000, false);
  for (auto _ : state) w.RotateImage180Degrees1Click(nullptr);
  numpyPeer(state, 10000, 1);
}
BENCHMARK(BM_Rotate180)->Unit(benchmark::kMillisecond)->Iterations(4);

}  // namespace
