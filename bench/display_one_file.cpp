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

// Answers the open dialog with the file and every box and form with OK.
class Unattended : public bench::Unattended {
 public:
  std::string file;
  bool executeOpenDialog(TOpenDialog* dialog) override {
    dialog->Files()->Clear();
    dialog->Files()->Add(file);
    dialog->FileName = file;
    return true;
  }
};

Unattended* unattended = nullptr;

void startProgram() {
  if (unattended) return;
  unattended = new Unattended;
  bench::startProgram("bench_display_one_file", unattended);
  MainWindow->informationMessagesOn = false;
}

const std::string& geoTiff() {
  static std::string path;
  if (!path.empty()) return path;
  path = bench::folder() + "/band.tif";
  TIFF* tiff = bench::openGrayStrips(path, kSide, 8, 64, true);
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
    const TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
    if (picture->Height() != kSide || picture->ScanLine(kSide - 1)[kSide - 1] != uint8_t(2 * (kSide - 1)))
      state.SkipWithError("the picture is not the file's");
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
