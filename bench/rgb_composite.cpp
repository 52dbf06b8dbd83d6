// Display Files | "Generate RGB Composite" on three 10000 x 10000 8-bit
// GeoTIFFs, run as a person runs it (File | Open, the command, then Close),
// beside libtiff reading the three files row by row. The files are written
// by libtiff into a temporary folder and removed at exit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "display/RGBForm.h"

namespace {

constexpr int kSide = 10000;

const std::vector<std::string>& bands() {
  static std::vector<std::string> paths;
  if (!paths.empty()) return paths;
  std::vector<uint8_t> line(kSide);
  for (int k = 0; k < 3; ++k) {
    paths.push_back(bench::folder() + "/band" + std::to_string(k + 1) + ".tif");
    TIFF* tiff = bench::openGrayStrips(paths.back(), kSide, 8, 64, true);
    for (int r = 0; r < kSide; ++r) {
      for (int c = 0; c < kSide; ++c) line[size_t(c)] = uint8_t(r + c + 40 * k);
      TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0);
    }
    TIFFClose(tiff);
  }
  return paths;
}

void GenerateRgbCompositeCommand(benchmark::State& state) {
  bench::startAnswering("bench_rgb_composite", bands());
  bench::timeCommand(state, "LandsatBandCombination", [] {
    const TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
    return picture->Height() == kSide &&
           picture->ScanLine(kSide - 1)[3 * (kSide - 1)] == uint8_t(2 * (kSide - 1));
  });
  state.SetBytesProcessed(state.iterations() * 3 * int64_t(kSide) * kSide);
}

void LibTiffScanlinesOfThreeFiles(benchmark::State& state) {
  const std::vector<std::string>& paths = bands();
  for (auto _ : state) {
    for (const std::string& path : paths) {
      TIFF* tiff = TIFFOpen(path.c_str(), "r");
      std::vector<uint8_t> band(size_t(kSide) * kSide);
      for (uint32_t r = 0; r < uint32_t(kSide); ++r)
        TIFFReadScanline(tiff, band.data() + size_t(r) * kSide, r, 0);
      benchmark::DoNotOptimize(band.data());
      TIFFClose(tiff);
    }
  }
  state.SetBytesProcessed(state.iterations() * 3 * int64_t(kSide) * kSide);
}

}  // namespace

BENCHMARK(GenerateRgbCompositeCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LibTiffScanlinesOfThreeFiles)->Unit(benchmark::kMillisecond);
