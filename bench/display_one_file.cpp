// Display Files | "Display Single Grayscal Band Image" on a 10000 x 10000
// 8-bit GeoTIFF, run as a person runs it (File | Open, the command, then
// Close), beside libtiff reading the same file row by row. The file is
// written by libtiff into a temporary folder and removed at exit.
#include <benchmark/benchmark.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "vcl/Vcl.h"

namespace {

constexpr int kSide = 10000;

// Answers the open dialog with the file and every box and form with OK.
class Unattended : public TUserInteraction {
 public:
  std::string file;
  int messageBox(const std::string&, const std::string&, int) override { return IDOK; }
  TModalResult showModal(TForm*) override { return mrOk; }
  bool executeOpenDialog(TOpenDialog* dialog) override {
    dialog->Files()->Clear();
    dialog->Files()->Add(file);
    dialog->FileName = file;
    return true;
  }
  bool executeSaveDialog(TSaveDialog*) override { return false; }
};

Unattended* unattended = nullptr;

void startProgram() {
  if (unattended) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "bench_display_one_file";
  static char* argv[] = {name, nullptr};
  new TApplication(argc, argv);
  unattended = new Unattended;
  Application->setInteraction(unattended);
  createApplicationForms();
  MainWindow->informationMessagesOn = false;
}

char pixelScaleName[] = "ModelPixelScaleTag";
char tiepointName[] = "ModelTiepointTag";
char keyDirectoryName[] = "GeoKeyDirectoryTag";
const TIFFFieldInfo geoFields[] = {
    {33550, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, pixelScaleName},
    {33922, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, tiepointName},
    {34735, -1, -1, TIFF_SHORT, FIELD_CUSTOM, 1, 1, keyDirectoryName},
};

const std::string& geoTiff() {
  static std::string path;
  if (!path.empty()) return path;
  std::string pattern = (std::filesystem::temp_directory_path() / "tessavir-bench-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  static std::string folder = pattern;
  std::atexit([] { std::filesystem::remove_all(folder); });
  path = folder + "/band.tif";
  TIFF* tiff = TIFFOpen(path.c_str(), "wl");
  if (!tiff) throw std::runtime_error("cannot write " + path);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(kSide));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(kSide));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(8));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(1));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(PHOTOMETRIC_MINISBLACK));
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(COMPRESSION_NONE));
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(64));
  TIFFMergeFieldInfo(tiff, geoFields, 3);
  const double scale[3] = {30, 30, 0};
  const double tiepoint[6] = {0, 0, 0, 500000, 4500000, 0};
  const uint16_t keys[16] = {1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, 32612};
  TIFFSetField(tiff, 33550, 3, scale);
  TIFFSetField(tiff, 33922, 6, tiepoint);
  TIFFSetField(tiff, 34735, 16, keys);
  std::vector<uint8_t> line(kSide);
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) line[size_t(c)] = uint8_t(r + c);
    TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0);
  }
  TIFFClose(tiff);
  return path;
}

TMenuItem* item(const char* name) { return MainWindow->findMenuItem(name); }

void DisplayOneFileCommand(benchmark::State& state) {
  startProgram();
  unattended->file = geoTiff();
  for (auto _ : state) {
    state.PauseTiming();
    item("Open1")->Click();
    state.ResumeTiming();
    if (!item("DisplayOneFile")->Click()) state.SkipWithError("the command was refused");
    state.PauseTiming();
    item("Close1")->Click();
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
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

}  // namespace

BENCHMARK(DisplayOneFileCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(LibTiffScanlines)->Unit(benchmark::kMillisecond);
