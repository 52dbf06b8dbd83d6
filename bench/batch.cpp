// Batch runs of six scenes through the batch form (entry, Add File, Save
// Path, Run), beside the one-scene menu command on one scene and beside GDAL
// doing the same six scenes in the same run:
// - four-file HSI: 2000 x 2000 bands with a 4000 x 4000 pan, beside
//   gdal_pansharpen.py (one thread, cubic);
// - RGB composites of three 4000 x 4000 bands, beside gdalbuildvrt -separate
//   and gdal_translate.
// Counters: seconds per scene and the peak resident memory (MB) of the run,
// the peak counted afresh for each benchmark. TESSAVIR_BENCH_SIDE sets the
// band side of the HSI scenes (the pan and the composite bands are twice it).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "pansharpen/Form11.h"
#include "pansharpen/PanSharpenForm.h"

namespace {

constexpr int kScenes = 6;

int bandSide() {
  const char* side = std::getenv("TESSAVIR_BENCH_SIDE");
  return side && std::atoi(side) > 0 ? std::atoi(side) : 2000;
}

// Open and save dialogs answered with the files set, the pan-sharpen form
// with its result kept for the writers and ELIN off (as the menu command
// refuses it), everything else with OK.
class BatchAnswering : public bench::Unattended {
 public:
  std::vector<std::string> files;
  std::string saveAs;
  bool executeOpenDialog(TOpenDialog* dialog) override {
    dialog->Files()->Clear();
    for (const std::string& file : files) dialog->Files()->Add(file);
    dialog->FileName = files.front();
    return true;
  }
  bool executeSaveDialog(TSaveDialog* dialog) override {
    dialog->FileName = saveAs;
    return true;
  }
  TModalResult showModal(TForm* form) override {
    if (form == PanSharpenForm) {
      PanSharpenForm->panImageCheckBox->setChecked(false);
      PanSharpenForm->localOptimizationCheckBox->setChecked(false);
    }
    return mrOk;
  }
};

BatchAnswering& program() {
  static BatchAnswering* answering = nullptr;
  if (!answering) {
    answering = new BatchAnswering;
    bench::startProgram("bench_batch", answering);
    MainWindow->informationMessagesOn = false;
  }
  return *answering;
}

TMenuItem* item(const char* name) { return MainWindow->findMenuItem(name); }

std::string writeBand(const std::string& name, int side, int shift, double pixelSize) {
  const std::string path = bench::folder() + "/" + name;
  const LibtiffLayout layout{.width = side, .height = side, .bits = 8, .rowsPerStrip = 64};
  TIFF* tiff = openLibtiffFile(path, layout, LibtiffGeoreference{500000, 4500000, pixelSize, 32612});
  std::vector<uint8_t> line(static_cast<size_t>(side));
  for (int r = 0; r < side; ++r) {
    for (int c = 0; c < side; ++c) line[size_t(c)] = uint8_t((r / 3 + c / 5 + shift) % 200 + 20);
    TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0);
  }
  TIFFClose(tiff);
  return path;
}

// Blue, green, red and pan of each scene, in list order.
const std::vector<std::string>& hsiFiles() {
  static std::vector<std::string> files;
  if (!files.empty()) return files;
  for (int s = 0; s < kScenes; ++s)
    for (const char* band : {"blue", "green", "red", "pan"}) {
      const bool pan = band[0] == 'p';
      files.push_back(writeBand("hsi" + std::to_string(s) + band + ".tif",
                                pan ? 2 * bandSide() : bandSide(), 31 * s + band[0],
                                pan ? 15.0 : 30.0));
    }
  return files;
}

// Red, green and blue of each scene.
const std::vector<std::string>& compositeFiles() {
  static std::vector<std::string> files;
  if (!files.empty()) return files;
  for (int s = 0; s < kScenes; ++s)
    for (const char* band : {"red", "green", "blue"})
      files.push_back(writeBand("rgb" + std::to_string(s) + band + ".tif", 2 * bandSide(),
                                29 * s + band[0], 30.0));
  return files;
}

std::vector<std::string> firstScene(const std::vector<std::string>& files, int groupSize) {
  return {files.begin(), files.begin() + groupSize};
}

// The process's peak resident size is counted afresh from here.
void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }
double peakMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    double kilobytes = 0;
    if (key == "VmHWM:" && status >> kilobytes) return kilobytes / 1024.0;
  }
  return 0;
}

// One batch of every scene through the batch form, as a person runs it.
void runBatch(benchmark::State& state, const char* entry, const std::vector<std::string>& files,
              const std::string& output) {
  BatchAnswering& answering = program();
  for (auto _ : state) {
    state.PauseTiming();
    resetPeak();
    state.ResumeTiming();
    item(entry)->setEnabled(true);
    item(entry)->Click();  // the form's modal showing is answered at once
    answering.files = files;
    Form11->AddFileButton->Click();
    answering.saveAs = bench::folder() + "/" + output;
    Form11->SavePathButton->Click();
    Form11->RunButton->Click();
    state.PauseTiming();
    state.counters["peak_MB"] = peakMegabytes();
    Form11->CancelButton->Click();
    item("Close1")->setEnabled(true);
    item("Close1")->Click();
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
  state.counters["s_per_scene"] = benchmark::Counter(
      double(kScenes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The menu command on the first scene, its result saved as a GeoTIFF.
void runMenuCommand(benchmark::State& state, const char* command,
                    const std::vector<std::string>& files) {
  BatchAnswering& answering = program();
  for (auto _ : state) {
    state.PauseTiming();
    resetPeak();
    answering.files = files;
    state.ResumeTiming();
    item("Open1")->Click();
    if (!item(command)->Click()) state.SkipWithError("the command was refused");
    answering.saveAs = bench::folder() + "/menu.tif";
    item("GeoTiff2")->Click();
    state.PauseTiming();
    state.counters["peak_MB"] = peakMegabytes();
    item("Close1")->setEnabled(true);
    item("Close1")->Click();
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
  state.counters["s_per_scene"] = benchmark::Counter(
      1, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A GDAL command line per scene, each its own process, timed around them all.
void runPeer(benchmark::State& state, const char* tool,
             const std::vector<std::string>& commands) {
  if (std::system(("command -v " + std::string(tool) + " >/dev/null").c_str()) != 0) {
    state.SkipWithError("the GDAL tools are not installed (gdal-bin)");
    return;
  }
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    for (const std::string& command : commands)
      if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
        state.SkipWithError(("failed: " + command).c_str());
    state.SetIterationTime(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["s_per_scene"] = benchmark::Counter(
      double(kScenes), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

void BatchFourFileHsi(benchmark::State& state) {
  runBatch(state, "BatchProcessPanSharpenFiles1", hsiFiles(), "hsi.tif");
}
void FourFileHsiMenuCommand(benchmark::State& state) {
  runMenuCommand(state, "fourFiles", firstScene(hsiFiles(), 4));
}
void GdalPansharpenSixScenes(benchmark::State& state) {
  const auto& f = hsiFiles();
  std::vector<std::string> commands;
  for (int s = 0; s < kScenes; ++s) {
    const size_t at = size_t(4 * s);
    commands.push_back("gdal_pansharpen.py -q -threads 1 -r cubic " + quoted(f[at + 3]) + " " +
                       quoted(f[at + 2]) + " " + quoted(f[at + 1]) + " " + quoted(f[at]) + " " +
                       quoted(bench::folder() + "/gdal-hsi" + std::to_string(s) + ".tif"));
  }
  runPeer(state, "gdal_pansharpen.py", commands);
}

void BatchRgbComposite(benchmark::State& state) {
  runBatch(state, "BatchProcessRGBTrueColorCompositeETM1", compositeFiles(), "rgb.tif");
}
void RgbCompositeMenuCommand(benchmark::State& state) {
  runMenuCommand(state, "LandsatBandCombination", firstScene(compositeFiles(), 3));
}
void GdalCompositeSixScenes(benchmark::State& state) {
  const auto& f = compositeFiles();
  std::vector<std::string> commands;
  for (int s = 0; s < kScenes; ++s) {
    const size_t at = size_t(3 * s);
    const std::string vrt = bench::folder() + "/gdal-rgb" + std::to_string(s) + ".vrt";
    commands.push_back("gdalbuildvrt -q -separate " + quoted(vrt) + " " + quoted(f[at]) + " " +
                       quoted(f[at + 1]) + " " + quoted(f[at + 2]) + " && gdal_translate -q " +
                       quoted(vrt) + " " + quoted(vrt + ".tif"));
  }
  runPeer(state, "gdalbuildvrt", commands);
}

}  // namespace

BENCHMARK(BatchFourFileHsi)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(FourFileHsiMenuCommand)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(GdalPansharpenSixScenes)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
BENCHMARK(BatchRgbComposite)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(RgbCompositeMenuCommand)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(GdalCompositeSixScenes)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
