// Spectral Analysis | Landsat | Six/Seven 8-Bit DN Bands | Euclidean Distance
// on six 8000 x 8000 8-bit GeoTIFFs: the run's header probes, size check,
// band loading and first colour view (File | Open before, Close after),
// beside libtiff's plain read of the same six files into six buffers. The
// files are written by libtiff into a temporary folder removed at exit.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"

namespace {

constexpr int kSide = 8000;
constexpr int kBands = 6;

bench::OpenAnswering* unattended = nullptr;

void startProgram() {
  if (unattended) return;
  unattended = new bench::OpenAnswering;
  bench::startProgram("bench_spectral_analyzer", unattended);
  MainWindow->informationMessagesOn = false;
}

const std::vector<std::string>& bandFiles() {
  static std::vector<std::string> paths;
  if (!paths.empty()) return paths;
  std::vector<uint8_t> line(kSide);
  for (int band = 1; band <= kBands; ++band) {
    const std::string path = bench::folder() + "/band" + std::to_string(band) + ".tif";
    TIFF* tiff = bench::openGrayStrips(path, kSide, 8, 64, true);
    for (int r = 0; r < kSide; ++r) {
      for (int c = 0; c < kSide; ++c) line[size_t(c)] = uint8_t(r + c * band);
      TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0);
    }
    TIFFClose(tiff);
    paths.push_back(path);
  }
  return paths;
}

TMenuItem* item(const char* name) { return MainWindow->findMenuItem(name); }

void EuclideanDistanceRunLoading(benchmark::State& state) {
  startProgram();
  unattended->files = bandFiles();
  MainWindow->grayscaleCheck->setChecked(false);
  for (auto _ : state) {
    state.PauseTiming();
    item("Open1")->Click();
    item("LandsatDNEuclidianDistance")->setEnabled(true);
    state.ResumeTiming();
    if (!item("LandsatDNEuclidianDistance")->Click()) state.SkipWithError("the command was refused");
    state.PauseTiming();
    const TBitmap* picture = Form44->Image2->Picture()->Bitmap();
    if (picture->Height() != kSide || picture->pixel(1, 0) != RGBColor(3, 2, 1))
      state.SkipWithError("the colour view is not the files'");
    item("Close1")->Click();
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
  // What the run holds at its peak: six bands and the 24-bit picture.
  state.counters["bands_MB"] = double(kBands) * kSide * kSide / 1e6;
  state.counters["picture_MB"] = 3.0 * kSide * kSide / 1e6;
  state.SetBytesProcessed(state.iterations() * int64_t(kBands) * kSide * kSide);
}

void LibTiffReadSixBands(benchmark::State& state) {
  const std::vector<std::string>& files = bandFiles();
  for (auto _ : state) {
    std::vector<std::vector<uint8_t>> bands;
    for (const std::string& path : files) {
      TIFF* tiff = TIFFOpen(path.c_str(), "r");
      std::vector<uint8_t> band(size_t(kSide) * kSide);
      for (uint32_t r = 0; r < uint32_t(kSide); ++r) TIFFReadScanline(tiff, band.data() + size_t(r) * kSide, r, 0);
      TIFFClose(tiff);
      bands.push_back(std::move(band));
    }
    benchmark::DoNotOptimize(bands.data());
  }
  state.counters["bands_MB"] = double(kBands) * kSide * kSide / 1e6;
  state.SetBytesProcessed(state.iterations() * int64_t(kBands) * kSide * kSide);
}

}  // namespace

BENCHMARK(EuclideanDistanceRunLoading)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(LibTiffReadSixBands)->Unit(benchmark::kMillisecond)->Iterations(2);
