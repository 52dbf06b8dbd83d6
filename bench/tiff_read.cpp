// A 10000 x 10000 8-bit GeoTIFF read into a band array through the file
// controller, beside libtiff reading the same strips into one buffer.
// Argument: rows per strip (1 or 64). The files are written by libtiff into
// a temporary folder when first needed and removed at exit. LibTiffIntoNewImage
// also writes into a new image-sized block, the cost the band array carries.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "session/AllocationManager.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

constexpr int kSide = 10000;

// A gray GeoTIFF of kSide x kSide in strips of rowsPerStrip rows.
const std::string& geoTiff(int rowsPerStrip) {
  static std::map<int, std::string> files;
  auto found = files.find(rowsPerStrip);
  if (found != files.end()) return found->second;
  const std::string path = bench::folder() + "/strips" + std::to_string(rowsPerStrip) + ".tif";
  TIFF* tiff = bench::openGrayStrips(path, kSide, 8, rowsPerStrip, true);
  std::vector<uint8_t> strip(size_t(kSide) * rowsPerStrip);
  for (int first = 0, index = 0; first < kSide; first += rowsPerStrip, ++index) {
    const int rows = std::min(rowsPerStrip, kSide - first);
    for (size_t i = 0; i < size_t(rows) * kSide; ++i) strip[i] = uint8_t(first * 7 + i * 13);
    TIFFWriteEncodedStrip(tiff, uint32_t(index), strip.data(), tmsize_t(rows) * kSide);
  }
  TIFFClose(tiff);
  return files[rowsPerStrip] = path;
}

// The controller alone: no window, the silent feedback.
void ControllerIntoBandArray(benchmark::State& state) {
  const std::string& path = geoTiff(int(state.range(0)));
  for (auto _ : state) {
    GEOTIFF_FILE_CONTROLLER controller;
    controller.openTiffFile(path.c_str(), 1);
    if (controller.imageArray == nullptr) state.SkipWithError("nothing was read");
    benchmark::DoNotOptimize(controller.imageArray);
    allocationManager = new AllocationManager;
    allocationManager->freeByteRows(controller.imageArray, controller.rows);
    delete allocationManager;
    allocationManager = nullptr;
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void LibTiffEncodedStrips(benchmark::State& state) {
  const std::string& path = geoTiff(int(state.range(0)));
  TIFFSetWarningHandler(nullptr);  // the GeoTIFF tags are unknown to libtiff alone
  for (auto _ : state) bench::libTiffReadChunks<false>(path);
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

// The same strips into their places in a new image-sized block, which pays
// the first touch of the destination as the controller's band array does.
void LibTiffIntoNewImage(benchmark::State& state) {
  const std::string& path = geoTiff(int(state.range(0)));
  TIFFSetWarningHandler(nullptr);
  for (auto _ : state) bench::libTiffStripsIntoNewImage(path, size_t(kSide) * kSide);
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

}  // namespace

BENCHMARK(ControllerIntoBandArray)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(LibTiffEncodedStrips)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(LibTiffIntoNewImage)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
