// The vegetation index and the X-Y scatter plot on large bands, each beside
// an independent peer on the same data in the same run.
//
// BM_NdviBesideBandMath: the three bands read with libtiff and NDVI added to
// the carrier (position 100, x = 25); counter bandmath_s is
// otbcli_BandMath's time for the same expression on the same files, written
// to a GeoTIFF (its run includes its reads and write).
// BM_ScatterBesideHistogram2d: drawScatterPlot of two bands (counts, legend
// and one cross per occupied cell on the form); counter numpy_s is numpy's
// histogram2d of the same non-zero pairs, read from raw copies.
//
// The side is 10000 unless TESSAVIR_BENCH_SIDE says otherwise.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "imageops/GraphicsProcessor.h"
#include "session/AllocationManager.h"

namespace {

int side() {
  const char* text = std::getenv("TESSAVIR_BENCH_SIDE");
  return text ? std::max(16, std::atoi(text)) : 10000;
}

unsigned char level(int band, int r, int c) {
  const unsigned v = unsigned(r * (7 + band) + c * (3 + 2 * band) + band * 31) % 251;
  return (unsigned char)((r + c + band) % 97 == 0 ? 0 : v);
}

std::string bandPath(int band, const char* ext) {
  return bench::folder() + "/band" + std::to_string(band) + ext;
}

// The three bands as GeoTIFFs and raw copies, written once.
void writeBands() {
  static bool written = false;
  if (written) return;
  written = true;
  const int n = side();
  std::vector<uint8_t> row(size_t(n), 0);
  for (int band = 0; band < 3; ++band) {
    TIFF* tiff = bench::openGrayStrips(bandPath(band, ".tif"), n, 8, 64, true);
    std::ofstream raw(bandPath(band, ".raw"), std::ios::binary);
    for (int r = 0; r < n; ++r) {
      for (int c = 0; c < n; ++c) row[size_t(c)] = level(band, r, c);
      TIFFWriteScanline(tiff, row.data(), uint32_t(r), 0);
      raw.write(reinterpret_cast<const char*>(row.data()), n);
    }
    TIFFClose(tiff);
  }
}

unsigned char** readBand(int band) {
  const int n = side();
  unsigned char** rows = AllocationManager().allocateByteRows(nullptr, n, n);
  TIFFSetWarningHandler(nullptr);  // the GeoTIFF tags are no news
  TIFF* tiff = TIFFOpen(bandPath(band, ".tif").c_str(), "r");
  for (int r = 0; r < n; ++r) TIFFReadScanline(tiff, rows[r], uint32_t(r), 0);
  TIFFClose(tiff);
  return rows;
}

double secondsOf(const std::string& command) {
  const auto start = std::chrono::steady_clock::now();
  const int status = std::system(command.c_str());
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return status == 0 ? seconds : -1;
}

// Runs a command and reads the one number it prints.
double printedSeconds(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return -1;
  double seconds = -1;
  if (std::fscanf(pipe, "%lf", &seconds) != 1) seconds = -1;
  pclose(pipe);
  return seconds;
}

void BM_NdviBesideBandMath(benchmark::State& state) {
  bench::startProgram("bench_enhance");
  writeBands();
  const int n = side();
  for (auto _ : state) {
    unsigned char** nir = readBand(0);
    unsigned char** carrier = readBand(1);
    unsigned char** red = readBand(2);
    graphicsProcessor processor;
    benchmark::DoNotOptimize(processor.enhanceWithNDVI(carrier, red, nir, n, n, 25.0f));
    AllocationManager manager;
    for (unsigned char** band : {nir, carrier, red}) manager.freeByteRows(band, n);
  }
  const std::string g = "((im1b1-im3b1)/(im1b1+im3b1)+1)*25";
  const std::string expression = "(im2b1 != 0 && im1b1+im3b1 != 0 && " + g +
                                 " > 0) ? min(255, im2b1 + " + g + ") : im2b1";
  state.counters["bandmath_s"] = secondsOf(
      "otbcli_BandMath -il " + bandPath(0, ".tif") + " " + bandPath(1, ".tif") + " " +
      bandPath(2, ".tif") + " -out " + bench::folder() + "/bandmath.tif uint8 -exp '" +
      expression + "' > /dev/null 2>&1");
}
BENCHMARK(BM_NdviBesideBandMath)->Unit(benchmark::kSecond)->Iterations(1);

void BM_ScatterBesideHistogram2d(benchmark::State& state) {
  bench::startProgram("bench_enhance");
  writeBands();
  const int n = side();
  unsigned char** y = readBand(1);
  unsigned char** x = readBand(0);
  for (auto _ : state) {
    graphicsProcessor processor;
    processor.setRegressionSamplingStep(1);
    benchmark::DoNotOptimize(processor.drawScatterPlot(y, x, n, n, n, n));
  }
  AllocationManager manager;
  manager.freeByteRows(y, n);
  manager.freeByteRows(x, n);
  state.counters["numpy_s"] = printedSeconds(
      "/usr/bin/python3 -c \"import numpy as np, time\n"
      "a = np.fromfile('" + bandPath(1, ".raw") + "', np.uint8)\n"
      "b = np.fromfile('" + bandPath(0, ".raw") + "', np.uint8)\n"
      "t = time.perf_counter()\n"
      "m = (a > 0) & (b > 0)\n"
      "np.histogram2d(b[m], a[m], bins=256, range=[[0, 256], [0, 256]])\n"
      "print(time.perf_counter() - t)\" 2>/dev/null");
}
BENCHMARK(BM_ScatterBesideHistogram2d)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
