// Batch Process RGB Composite on six scenes of three 4000 x 4000 8-bit
// GeoTIFF bands written as RGB GeoTIFFs, run as a person runs it (the batch
// entry, Add File, Save Path, Run), beside the one-scene command (File |
// Open, Generate RGB Composite, Save RGB Image | GeoTiff) and beside
// gdalbuildvrt -separate + gdal_translate on the same six scenes. Each
// benchmark reports the process's peak resident memory after it ran; the
// one-scene benchmark runs first.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "pansharpen/Form11.h"

namespace {

constexpr int kSide = 4000;
constexpr int kScenes = 6;

const std::vector<std::string>& scenes() {
  static std::vector<std::string> paths;
  if (!paths.empty()) return paths;
  std::vector<uint8_t> line(kSide);
  for (int s = 0; s < kScenes; ++s)
    for (int k = 0; k < 3; ++k) {
      paths.push_back(bench::folder() + "/s" + std::to_string(s) + "b" + std::to_string(k + 1) + ".tif");
      TIFF* tiff = bench::openGrayStrips(paths.back(), kSide, 8, 64, true);
      for (int r = 0; r < kSide; ++r) {
        for (int c = 0; c < kSide; ++c) line[size_t(c)] = uint8_t(r + c + 40 * k + s);
        TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0);
      }
      TIFFClose(tiff);
    }
  return paths;
}

// Answers the open dialog with the files, the save dialog with the output
// name, and the batch form by adding the files and running them.
class BatchAnswering : public bench::OpenAnswering {
 public:
  std::string output;
  bool executeSaveDialog(TSaveDialog* dialog) override {
    dialog->FileName = output;
    return true;
  }
  TModalResult showModal(TForm* form) override {
    if (form != Form11) return mrOk;
    Form11->AddFileButton->Click();
    Form11->SavePathButton->Click();
    Form11->RunButton->Click();
    Form11->CancelButton->Click();
    return mrOk;
  }
};

BatchAnswering& answering() {
  static BatchAnswering* a = nullptr;
  if (!a) {
    a = new BatchAnswering;
    bench::startProgram("bench_batch", a);
    MainWindow->informationMessagesOn = false;
  }
  return *a;
}

void click(const char* item) {
  MainWindow->findMenuItem(item)->setEnabled(true);
  MainWindow->findMenuItem(item)->Click();
}

// Wall-clock seconds per scene over the iterations (the peer's work is in child processes).
void secondsPerScene(benchmark::State& state, std::chrono::steady_clock::duration total) {
  state.counters["seconds_per_scene"] =
      std::chrono::duration<double>(total).count() / double(state.iterations() * kScenes);
}

void peakMemory(benchmark::State& state) {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void OneSceneCompositeAndGeoTiffSave(benchmark::State& state) {
  BatchAnswering& a = answering();
  const std::vector<std::string>& paths = scenes();
  for (auto _ : state) {
    state.PauseTiming();
    a.files.assign(paths.begin(), paths.begin() + 3);
    a.output = bench::folder() + "/one.tif";
    click("Open1");
    state.ResumeTiming();
    click("LandsatBandCombination");
    click("GeoTiff2");
    state.PauseTiming();
    click("Close1");
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
  peakMemory(state);
}

void BatchCompositeOfSixScenes(benchmark::State& state) {
  BatchAnswering& a = answering();
  a.files = scenes();
  a.output = bench::folder() + "/batch.tif";
  std::chrono::steady_clock::duration total{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    click("BatchProcessRGBTrueColorCompositeETM1");
    total += std::chrono::steady_clock::now() - start;
    state.PauseTiming();
    if (!std::filesystem::exists(bench::folder() + "/batch-6.tif"))
      state.SkipWithError("the sixth scene was not written");
    click("Close1");
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
  secondsPerScene(state, total);
  peakMemory(state);
}

void GdalBuildVrtAndTranslateOfSixScenes(benchmark::State& state) {
  const std::vector<std::string>& paths = scenes();
  std::chrono::steady_clock::duration total{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (int s = 0; s < kScenes; ++s) {
      const std::string vrt = bench::folder() + "/peer.vrt";
      std::string command = "gdalbuildvrt -q -separate '" + vrt + "'";
      for (int k = 0; k < 3; ++k) command += " '" + paths[size_t(3 * s + k)] + "'";
      runCommand(command + " && gdal_translate -q '" + vrt + "' '" + bench::folder() + "/peer" +
                 std::to_string(s) + ".tif'");
    }
    total += std::chrono::steady_clock::now() - start;
  }
  secondsPerScene(state, total);
}

}  // namespace

BENCHMARK(OneSceneCompositeAndGeoTiffSave)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BatchCompositeOfSixScenes)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(GdalBuildVrtAndTranslateOfSixScenes)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
