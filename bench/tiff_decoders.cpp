// The 16-bit and colour decoders at scale: a 10000 x 10000 16-bit gray
// file without MaxSampleValue (maximum pass plus scaling) and a big-endian
// tiled RGB file of 256 x 256 tiles, each read into band arrays through the
// file controller beside libtiff reading the same strips or tiles (the tiles
// also into a new image-sized block). Files are written by libtiff into a
// temporary folder when first needed and removed at exit.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "session/AllocationManager.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

constexpr int kSide = 10000;
constexpr int kTiledSide = 4096;

// 16-bit gray, strips of 64 rows, no MaxSampleValue.
const std::string& gray16File() {
  static std::string path;
  if (!path.empty()) return path;
  path = bench::folder() + "/gray16.tif";
  constexpr int rowsPerStrip = 64;
  TIFF* tiff = bench::openGrayStrips(path, kSide, 16, rowsPerStrip);
  std::vector<uint16_t> strip(size_t(kSide) * rowsPerStrip);
  for (int first = 0, index = 0; first < kSide; first += rowsPerStrip, ++index) {
    const int rows = std::min(rowsPerStrip, kSide - first);
    for (size_t i = 0; i < size_t(rows) * kSide; ++i) strip[i] = uint16_t((first * 7 + i * 13) % 4000);
    TIFFWriteEncodedStrip(tiff, uint32_t(index), strip.data(), tmsize_t(rows) * kSide * 2);
  }
  TIFFClose(tiff);
  return path;
}

// 8-bit chunky RGB in 256 x 256 tiles, big-endian.
const std::string& tiledRgbFile() {
  static std::string path;
  if (!path.empty()) return path;
  path = bench::folder() + "/tiledrgb.tif";
  TIFF* tiff = TIFFOpen(path.c_str(), "wb");
  if (!tiff) throw std::runtime_error("cannot write " + path);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(kTiledSide));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(kTiledSide));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(3));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_RGB));
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
  TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(256));
  TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(256));
  std::vector<uint8_t> tile(size_t(256) * 256 * 3);
  for (uint32_t y = 0; y < uint32_t(kTiledSide); y += 256)
    for (uint32_t x = 0; x < uint32_t(kTiledSide); x += 256) {
      for (size_t i = 0; i < tile.size(); ++i) tile[i] = uint8_t(x + y + i * 5);
      TIFFWriteTile(tiff, tile.data(), x, y, 0, 0);
    }
  TIFFClose(tiff);
  return path;
}

void freeBytes(unsigned char** band, int rows) {
  if (band == nullptr) return;
  allocationManager = new AllocationManager;
  allocationManager->freeByteRows(band, rows);
  delete allocationManager;
  allocationManager = nullptr;
}

void ControllerGray16MaxPassAndScale(benchmark::State& state) {
  bench::startProgram("bench_tiff_decoders");
  const std::string& path = gray16File();
  for (auto _ : state) {
    GEOTIFF_FILE_CONTROLLER controller;
    controller.openTiffFile(path.c_str(), 1);
    if (controller.imageArray == nullptr) state.SkipWithError("nothing was read");
    benchmark::DoNotOptimize(controller.imageArray);
    freeBytes(controller.imageArray, controller.rows);
    MainWindow->Memo1->Clear();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide * 2);
}

void LibTiffGray16Strips(benchmark::State& state) {
  const std::string& path = gray16File();
  for (auto _ : state) bench::libTiffReadChunks<false>(path);
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide * 2);
}

// The tiled RGB file into the three band arrays through the controller.
void ControllerTiledRgbIntoBands(benchmark::State& state) {
  bench::startProgram("bench_tiff_decoders");
  const std::string& path = tiledRgbFile();
  for (auto _ : state) {
    GEOTIFF_FILE_CONTROLLER controller;
    controller.openTiffFile(path.c_str(), 1);
    if (controller.band3Array == nullptr) state.SkipWithError("nothing was read");
    benchmark::DoNotOptimize(controller.band3Array);
    for (unsigned char** band : {controller.band1Array, controller.band2Array, controller.band3Array})
      freeBytes(band, controller.tiledRows);
    MainWindow->Memo1->Clear();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kTiledSide) * kTiledSide * 3);
}

void LibTiffTiledRgb(benchmark::State& state) {
  const std::string& path = tiledRgbFile();
  for (auto _ : state) bench::libTiffReadChunks<true>(path);
  state.SetBytesProcessed(state.iterations() * int64_t(kTiledSide) * kTiledSide * 3);
}

// libtiff decoding every tile and copying its rows into their places in a
// new image-sized block: the first touch a program pays to hold the picture.
void LibTiffTiledRgbIntoNewImage(benchmark::State& state) {
  const std::string& path = tiledRgbFile();
  constexpr size_t kLine = size_t(kTiledSide) * 3;
  for (auto _ : state) {
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    std::unique_ptr<uint8_t[]> image(new uint8_t[kLine * kTiledSide]);
    std::vector<uint8_t> tile(size_t(TIFFTileSize(tiff)));
    for (uint32_t y = 0; y < uint32_t(kTiledSide); y += 256)
      for (uint32_t x = 0; x < uint32_t(kTiledSide); x += 256) {
        TIFFReadEncodedTile(tiff, TIFFComputeTile(tiff, x, y, 0, 0), tile.data(), tmsize_t(-1));
        for (uint32_t r = 0; r < 256; ++r)
          std::memcpy(image.get() + (y + r) * kLine + x * 3, tile.data() + size_t(r) * 768, 768);
      }
    benchmark::DoNotOptimize(image.get());
    TIFFClose(tiff);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kTiledSide) * kTiledSide * 3);
}

}  // namespace

BENCHMARK(ControllerGray16MaxPassAndScale)->Unit(benchmark::kMillisecond);
BENCHMARK(LibTiffGray16Strips)->Unit(benchmark::kMillisecond);
BENCHMARK(ControllerTiledRgbIntoBands)->Unit(benchmark::kMillisecond);
BENCHMARK(LibTiffTiledRgb)->Unit(benchmark::kMillisecond);
BENCHMARK(LibTiffTiledRgbIntoNewImage)->Unit(benchmark::kMillisecond);
