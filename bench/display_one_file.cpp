// Display Files | "Display Single Grayscal Band Image" on a 10000 x 10000
// 8-bit GeoTIFF, run as a person runs it (File | Open, the command, then
// Close), beside libtiff reading the same file row by row. The file is
// written by libtiff into a temporary folder and removed at exit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "display/ImageForm.h"

namespace {

constexpr int kSide = 10000;

const std::string& geoTiff() {
  static const std::string path = bench::grayGeoTiff("band.tif", kSide);
  return path;
}

void DisplayOneFileCommand(benchmark::State& state) {
  bench::startAnswering("bench_display_one_file", {geoTiff()});
  bench::timeCommand(state, "DisplayOneFile", [] {
    const TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
    return picture->Height() == kSide &&
           picture->ScanLine(kSide - 1)[kSide - 1] == uint8_t(2 * (kSide - 1));
  });
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void LibTiffScanlines(benchmark::State& state) {
  const std::string& path = geoTiff();
  for (auto _ : state) {
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    std::vector<uint8_t> picture(size_t(kSide) * kSide);
    for (uint32_t r = 0; r < uint32_t(kSide); ++r)
      TIFFReadScanline(tiff, picture.data() + size_t(r) * kSide, r, 0);
    benchmark::DoNotOptimize(picture.data());
    TIFFClose(tiff);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

// The floor without a picture to fill: every strip decoded into one reused buffer.
void LibTiffStrips(benchmark::State& state) {
  const std::string& path = geoTiff();
  for (auto _ : state) bench::libTiffReadChunks<false>(path);
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

}  // namespace

BENCHMARK(DisplayOneFileCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LibTiffScanlines)->Unit(benchmark::kMillisecond);
BENCHMARK(LibTiffStrips)->Unit(benchmark::kMillisecond);
