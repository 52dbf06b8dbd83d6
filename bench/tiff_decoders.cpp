// The 16-bit and colour decoders at scale: a 10000 x 10000 16-bit gray
// file without MaxSampleValue (maximum pass plus scaling) and a tiled RGB
// file of 256 x 256 tiles, each read through the file controller beside
// libtiff reading the same file. Files are written by libtiff into a
// temporary folder when first needed and removed at exit.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AllocationManager.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"
#include "vcl/Vcl.h"

namespace {

constexpr int kSide = 10000;
constexpr int kTiledSide = 4096;

class Unattended : public TUserInteraction {
 public:
  int messageBox(const std::string&, const std::string&, int) override { return IDOK; }
  TModalResult showModal(TForm*) override { return mrOk; }
  bool executeOpenDialog(TOpenDialog*) override { return false; }
  bool executeSaveDialog(TSaveDialog*) override { return false; }
};

void startProgram() {
  static bool started = false;
  if (started) return;
  started = true;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_tiff_decoders";
  static char* argv[] = {name, nullptr};
  new TApplication(argc, argv);
  Application->setInteraction(new Unattended);
  createApplicationForms();
}

std::string folder() {
  static std::string path;
  if (path.empty()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tessavir-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
    path = pattern;
    std::atexit([] { std::filesystem::remove_all(path); });
  }
  return path;
}

// 16-bit gray, strips of 64 rows, no MaxSampleValue.
const std::string& gray16File() {
  static std::string path;
  if (!path.empty()) return path;
  path = folder() + "/gray16.tif";
  TIFF* tiff = TIFFOpen(path.c_str(), "wl");
  if (!tiff) throw std::runtime_error("cannot write " + path);
  constexpr int rowsPerStrip = 64;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(kSide));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(kSide));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(16));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip));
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
  path = folder() + "/tiledrgb.tif";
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
  startProgram();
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
  for (auto _ : state) {
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    std::vector<uint8_t> buffer(size_t(TIFFStripSize(tiff)));
    const uint32_t strips = TIFFNumberOfStrips(tiff);
    for (uint32_t s = 0; s < strips; ++s) TIFFReadEncodedStrip(tiff, s, buffer.data(), tmsize_t(-1));
    benchmark::DoNotOptimize(buffer.data());
    TIFFClose(tiff);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide * 2);
}

// The three bands of the tiled RGB file through the tile reader, tile by tile.
void TiledRgbBandsThroughTileReader(benchmark::State& state) {
  startProgram();
  const std::string& path = tiledRgbFile();
  for (auto _ : state) {
    TIFF_HEADER header;
    header.readHeader(path.c_str());
    header.readIdfEntriesMM(path.c_str(), header.readIdfOffsetMM(path.c_str()));
    header.interpretTagsMM(path.c_str());
    GET_GEOTIF_I8_DATA reader;
    reader.readTileOffsetsMM(header.tileOffsetsCount, header.tileOffsetsValue, header.tileOffsetsType,
                             header.tileOffsets, path.c_str());
    reader.readTileByteCountsMM(header.tileByteCountsType, header.tileByteCountsValue,
                                header.tileByteCountsCount, header.tileByteCounts, path.c_str());
    allocationManager = new AllocationManager;
    unsigned char** band = allocationManager->allocateByteRows(nullptr, kTiledSide, kTiledSide);
    delete allocationManager;
    allocationManager = nullptr;
    const int across = kTiledSide / 256;
    for (int b = 1; b <= 3; ++b)
      for (int index = 0; index < across * across; ++index)
        reader.readTiledChunky3Band8(index, index / across, index % across, band, header.tileOffsets,
                                     header.tileByteCounts, kTiledSide, kTiledSide, 256, 256,
                                     path.c_str(), b);
    benchmark::DoNotOptimize(band);
    freeBytes(band, kTiledSide);
    MainWindow->Memo1->Clear();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kTiledSide) * kTiledSide * 3);
}

void LibTiffTiledRgb(benchmark::State& state) {
  const std::string& path = tiledRgbFile();
  for (auto _ : state) {
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    std::vector<uint8_t> buffer(size_t(TIFFTileSize(tiff)));
    const uint32_t tiles = TIFFNumberOfTiles(tiff);
    for (uint32_t t = 0; t < tiles; ++t) TIFFReadEncodedTile(tiff, t, buffer.data(), tmsize_t(-1));
    benchmark::DoNotOptimize(buffer.data());
    TIFFClose(tiff);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kTiledSide) * kTiledSide * 3);
}

}  // namespace

BENCHMARK(ControllerGray16MaxPassAndScale)->Unit(benchmark::kMillisecond);
BENCHMARK(LibTiffGray16Strips)->Unit(benchmark::kMillisecond);
BENCHMARK(TiledRgbBandsThroughTileReader)->Unit(benchmark::kMillisecond);
BENCHMARK(LibTiffTiledRgb)->Unit(benchmark::kMillisecond);
