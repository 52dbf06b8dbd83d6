// Batches of six scenes run as a person runs them (the batch entry, Add File,
// Save Path, Run), each beside the one-scene menu command with its GeoTIFF
// save and beside GDAL on the same six scenes:
// - Batch Process RGB Composite on scenes of three 4000 x 4000 8-bit GeoTIFF
//   bands written as RGB GeoTIFFs, beside gdalbuildvrt -separate +
//   gdal_translate;
// - Batch Process Four Files Standard Method on 2000 x 2000 bands with a
//   4000 x 4000 pan, beside gdal_pansharpen.py (all cores, cubic).
// Each benchmark reports seconds per scene and the peak resident memory of
// its own run (the peak counted afresh, freed heap handed back first).
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "batch/BatchForm.h"
#include "pansharpen/PanSharpenForm.h"

namespace {

constexpr int kSide = 4000;
constexpr int kScenes = 6;

// Three bands a scene, red, green, blue.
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

// Blue, green, red (30 m, half the side) and pan (15 m) a scene, the scenes
// alike (the reverse transform's time depends on the hues it meets).
const std::vector<std::string>& panSharpenScenes() {
  static std::vector<std::string> paths;
  if (!paths.empty()) return paths;
  for (int s = 0; s < kScenes; ++s)
    for (int k = 0; k < 4; ++k) {
      const bool pan = k == 3;
      const int side = pan ? kSide : kSide / 2;
      paths.push_back(bench::folder() + "/h" + std::to_string(s) + "b" + std::to_string(k + 1) + ".tif");
      TIFF* tiff = openLibtiffFile(paths.back(), {.width = side, .height = side, .rowsPerStrip = 64},
                                   LibtiffGeoreference{500000, 4500000, pan ? 15.0 : 30.0, 32612});
      std::vector<uint8_t> line(static_cast<size_t>(side));
      for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) line[size_t(c)] = uint8_t((r / 3 + c / 5 + s + 50 * k) % 200 + 20);
        TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0);
      }
      TIFFClose(tiff);
    }
  return paths;
}

// Answers the open dialog with the files, the save dialog with the output
// name, the batch form by adding the files and running them, and the
// pan-sharpen form with the result kept for the writers and ELIN off (the
// menu command refuses it).
class BatchAnswering : public bench::OpenAnswering {
 public:
  std::string output;
  bool executeSaveDialog(TSaveDialog* dialog) override {
    dialog->FileName = output;
    return true;
  }
  TModalResult showModal(TForm* form) override {
    if (form == PanSharpenForm) {
      PanSharpenForm->panImageCheckBox->setChecked(false);
      PanSharpenForm->localOptimizationCheckBox->setChecked(false);
    }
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
void secondsPerScene(benchmark::State& state, std::chrono::steady_clock::duration total,
                     int scenesARun = kScenes) {
  state.counters["seconds_per_scene"] =
      std::chrono::duration<double>(total).count() / double(state.iterations() * scenesARun);
}

void peakMemory(benchmark::State& state) {
  state.counters["peak_rss_MB"] = bench::peakKilobytesSinceReset() / 1024.0;
}

// The menu command on the first scene and its result saved as a GeoTIFF.
void oneScene(benchmark::State& state, const std::vector<std::string>& files, int bands,
              const char* command) {
  BatchAnswering& a = answering();
  bench::resetPeak();
  std::chrono::steady_clock::duration total{};
  for (auto _ : state) {
    state.PauseTiming();
    a.files.assign(files.begin(), files.begin() + bands);
    a.output = bench::folder() + "/one.tif";
    click("Open1");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    click(command);
    click("GeoTiff2");
    total += std::chrono::steady_clock::now() - start;
    state.PauseTiming();
    click("Close1");
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
  secondsPerScene(state, total, 1);
  peakMemory(state);
}

// Every scene through the batch entry.
void batchOfSixScenes(benchmark::State& state, const std::vector<std::string>& files,
                      const char* entry, const std::string& name) {
  BatchAnswering& a = answering();
  a.files = files;
  a.output = bench::folder() + "/" + name + ".tif";
  bench::resetPeak();
  std::chrono::steady_clock::duration total{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    click(entry);
    total += std::chrono::steady_clock::now() - start;
    state.PauseTiming();
    if (!std::filesystem::exists(bench::folder() + "/" + name + "-6.tif"))
      state.SkipWithError("the sixth scene was not written");
    click("Close1");
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
  secondsPerScene(state, total);
  peakMemory(state);
}

// One command line a scene, each its own process, less the start of the
// processes (startCommand starts what a scene's line starts).
void peerOfSixScenes(benchmark::State& state, const std::vector<std::string>& commands,
                     const std::string& startCommand) {
  const double startSeconds = bench::processStartSeconds(startCommand);
  state.counters["process_start_s"] = startSeconds;
  std::chrono::steady_clock::duration total{};
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& command : commands) runCommand(command);
    total += std::chrono::steady_clock::now() - start;
    total -= std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(startSeconds * double(commands.size())));
  }
  secondsPerScene(state, total);
}

void OneSceneCompositeAndGeoTiffSave(benchmark::State& state) {
  oneScene(state, scenes(), 3, "LandsatBandCombination");
}

void BatchCompositeOfSixScenes(benchmark::State& state) {
  batchOfSixScenes(state, scenes(), "BatchProcessRGBTrueColorCompositeETM1", "batch");
}

void GdalBuildVrtAndTranslateOfSixScenes(benchmark::State& state) {
  const std::vector<std::string>& paths = scenes();
  std::vector<std::string> commands;
  for (int s = 0; s < kScenes; ++s) {
    const std::string vrt = bench::folder() + "/peer.vrt";
    std::string command = "gdalbuildvrt -q -separate '" + vrt + "'";
    for (int k = 0; k < 3; ++k) command += " '" + paths[size_t(3 * s + k)] + "'";
    commands.push_back(command + " && gdal_translate -q '" + vrt + "' '" + bench::folder() +
                       "/peer" + std::to_string(s) + ".tif'");
  }
  peerOfSixScenes(state, commands,
                  "gdalbuildvrt --version >/dev/null && gdal_translate --version >/dev/null");
}

void OneSceneFourFileHsiAndGeoTiffSave(benchmark::State& state) {
  oneScene(state, panSharpenScenes(), 4, "fourFiles");
}

void BatchFourFileHsiOfSixScenes(benchmark::State& state) {
  batchOfSixScenes(state, panSharpenScenes(), "BatchProcessPanSharpenFiles1", "hsi");
}

void GdalPansharpenOfSixScenes(benchmark::State& state) {
  const std::vector<std::string>& p = panSharpenScenes();
  std::vector<std::string> commands;
  for (int s = 0; s < kScenes; ++s) {
    const size_t at = size_t(4 * s);
    commands.push_back("gdal_pansharpen.py -q -threads ALL_CPUS -r cubic '" + p[at + 3] + "' '" +
                       p[at + 2] + "' '" + p[at + 1] + "' '" + p[at] + "' '" + bench::folder() +
                       "/peer-hsi" + std::to_string(s) + ".tif'");
  }
  peerOfSixScenes(state, commands, bench::gdalPythonStart);
}

}  // namespace

BENCHMARK(OneSceneCompositeAndGeoTiffSave)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BatchCompositeOfSixScenes)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(GdalBuildVrtAndTranslateOfSixScenes)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
BENCHMARK(OneSceneFourFileHsiAndGeoTiffSave)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BatchFourFileHsiOfSixScenes)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(GdalPansharpenOfSixScenes)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();
