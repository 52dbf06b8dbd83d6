// Pan Sharpening | "Standard Four File" and "Brovey Transform" run as a
// person runs them, from the menu click to the drawn RGB window, on three
// 4000 x 4000 bands and an 8000 x 8000 pan band, beside gdal_pansharpen.py
// (all cores, its process start taken off) sharpening the same files in the
// same run. The files are
// written by libtiff into a temporary folder and removed at exit. Counter
// picture_digest: a hash of the drawn picture, which speed work leaves alone.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "OutputHash.h"
#include "display/RGBForm.h"

namespace {

constexpr int kBand = 4000, kPan = 8000;

bench::OpenAnswering* unattended = nullptr;

void startProgram() {
  if (unattended) return;
  unattended = new bench::OpenAnswering;
  bench::startProgram("bench_pansharpen_commands", unattended);
  MainWindow->informationMessagesOn = false;
}

// A band of side x side with a level pattern of its own.
std::string writeBand(const std::string& name, int side, int shift, int pixelSize) {
  const std::string path = bench::folder() + "/" + name;
  const LibtiffLayout layout{.width = side, .height = side, .bits = 8, .rowsPerStrip = 64};
  TIFF* tiff = openLibtiffFile(path, layout, LibtiffGeoreference{500000, 4500000,
                                                                 double(pixelSize), 32612});
  std::vector<uint8_t> line(static_cast<size_t>(side));
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) line[size_t(c)] = uint8_t((r / 3 + c / 5 + shift) % 200 + 20);
    TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0);
  }
  TIFFClose(tiff);
  return path;
}

const std::vector<std::string>& bandFiles() {
  static std::vector<std::string> files;
  if (files.empty())
    files = {writeBand("blue.tif", kBand, 0, 30), writeBand("green.tif", kBand, 40, 30),
             writeBand("red.tif", kBand, 80, 30), writeBand("pan.tif", kPan, 10, 15)};
  return files;
}

TMenuItem* item(const char* name) { return MainWindow->findMenuItem(name); }

void runCommand(benchmark::State& state, const char* command) {
  startProgram();
  unattended->files = bandFiles();
  for (auto _ : state) {
    state.PauseTiming();
    item("Open1")->Click();
    state.ResumeTiming();
    if (!item(command)->Click()) state.SkipWithError("the command was refused");
    state.PauseTiming();
    TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
    if (picture->Width() != kPan) state.SkipWithError("no pan-size picture was drawn");
    bench::OutputHash hash;
    for (int r = 0; r < picture->Height(); ++r) hash.add(picture->ScanLine(r), size_t(3) * kPan);
    state.counters["picture_digest"] = hash.counter();
    item("Close1")->Click();
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kPan) * kPan);
}

void StandardFourFileCommand(benchmark::State& state) { runCommand(state, "fourFiles"); }
void BroveyTransformCommand(benchmark::State& state) { runCommand(state, "BroveyTransform"); }

// The peer, its own process timed around it less the process start: equal
// weights, cubic resampling, all cores, a GeoTIFF written.
void GdalPansharpen(benchmark::State& state) {
  const auto& files = bandFiles();
  const std::string out = bench::folder() + "/gdal.tif";
  const std::string command = "gdal_pansharpen.py -q -threads ALL_CPUS -r cubic '" + files[3] + "' '" +
                              files[2] + "' '" + files[1] + "' '" + files[0] + "' '" + out +
                              "' >/dev/null 2>&1";
  if (std::system("command -v gdal_pansharpen.py >/dev/null") != 0) {
    state.SkipWithError("gdal_pansharpen.py is not installed (gdal-bin)");
    return;
  }
  const double startSeconds = bench::processStartSeconds(bench::gdalPythonStart);
  state.counters["process_start_s"] = startSeconds;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system(command.c_str()) != 0) state.SkipWithError("gdal_pansharpen.py failed");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(std::max(took.count() - startSeconds, 0.0));
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kPan) * kPan);
}

}  // namespace

BENCHMARK(StandardFourFileCommand)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BroveyTransformCommand)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(GdalPansharpen)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
