// A 10000 x 10000 8-bit GeoTIFF read into a band array through the file
// controller, beside libtiff reading the same strips into one buffer.
// Argument: rows per strip (1 or 64). The files are written by libtiff into
// a temporary folder when first needed and removed at exit. LibTiffIntoNewImage
// also writes into a new image-sized block, the cost the band array carries.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/AllocationManager.h"
#include "app/MainWindow.h"
#include "app/Startup.h"
#include "raster/tiff/GeotiffFileController.h"
#include "vcl/Vcl.h"

namespace {

constexpr int kSide = 10000;

// The program answers its own message boxes and dialogs here.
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
  static char name[] = "bench_tiff_read";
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

char pixelScaleName[] = "ModelPixelScaleTag";
char tiepointName[] = "ModelTiepointTag";
char keyDirectoryName[] = "GeoKeyDirectoryTag";
const TIFFFieldInfo geoFields[] = {
    {33550, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, pixelScaleName},
    {33922, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, tiepointName},
    {34735, -1, -1, TIFF_SHORT, FIELD_CUSTOM, 1, 1, keyDirectoryName},
};

// A gray GeoTIFF of kSide x kSide in strips of rowsPerStrip rows.
const std::string& geoTiff(int rowsPerStrip) {
  static std::map<int, std::string> files;
  auto found = files.find(rowsPerStrip);
  if (found != files.end()) return found->second;
  const std::string path = folder() + "/strips" + std::to_string(rowsPerStrip) + ".tif";
  TIFF* tiff = TIFFOpen(path.c_str(), "wl");
  if (!tiff) throw std::runtime_error("cannot write " + path);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(kSide));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(kSide));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(rowsPerStrip));
  TIFFMergeFieldInfo(tiff, geoFields, 3);
  const double scale[3] = {30, 30, 0};
  const double tiepoint[6] = {0, 0, 0, 500000, 4500000, 0};
  const uint16_t keys[16] = {1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, 32612};
  TIFFSetField(tiff, 33550, 3, scale);
  TIFFSetField(tiff, 33922, 6, tiepoint);
  TIFFSetField(tiff, 34735, 16, keys);
  std::vector<uint8_t> strip(size_t(kSide) * rowsPerStrip);
  for (int first = 0, index = 0; first < kSide; first += rowsPerStrip, ++index) {
    const int rows = std::min(rowsPerStrip, kSide - first);
    for (size_t i = 0; i < size_t(rows) * kSide; ++i) strip[i] = uint8_t(first * 7 + i * 13);
    TIFFWriteEncodedStrip(tiff, uint32_t(index), strip.data(), tmsize_t(rows) * kSide);
  }
  TIFFClose(tiff);
  return files[rowsPerStrip] = path;
}

void ControllerIntoBandArray(benchmark::State& state) {
  startProgram();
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
    MainWindow->Memo1->Clear();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void LibTiffEncodedStrips(benchmark::State& state) {
  const std::string& path = geoTiff(int(state.range(0)));
  TIFFSetWarningHandler(nullptr);  // the GeoTIFF tags are unknown to libtiff alone
  for (auto _ : state) {
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    std::vector<uint8_t> buffer(size_t(TIFFStripSize(tiff)));
    const uint32_t strips = TIFFNumberOfStrips(tiff);
    for (uint32_t s = 0; s < strips; ++s) TIFFReadEncodedStrip(tiff, s, buffer.data(), tmsize_t(-1));
    benchmark::DoNotOptimize(buffer.data());
    TIFFClose(tiff);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

// The same strips into their places in a new image-sized block, which pays
// the first touch of the destination as the controller's band array does.
void LibTiffIntoNewImage(benchmark::State& state) {
  const std::string& path = geoTiff(int(state.range(0)));
  TIFFSetWarningHandler(nullptr);
  for (auto _ : state) {
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    std::unique_ptr<uint8_t[]> image(new uint8_t[size_t(kSide) * kSide]);
    const tmsize_t stripBytes = TIFFStripSize(tiff);
    const uint32_t strips = TIFFNumberOfStrips(tiff);
    for (uint32_t s = 0; s < strips; ++s) {
      const tmsize_t offset = tmsize_t(s) * stripBytes;
      TIFFReadEncodedStrip(tiff, s, image.get() + offset, std::min(stripBytes, tmsize_t(kSide) * kSide - offset));
    }
    benchmark::DoNotOptimize(image.get());
    TIFFClose(tiff);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

}  // namespace

BENCHMARK(ControllerIntoBandArray)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(LibTiffEncodedStrips)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(LibTiffIntoNewImage)->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
