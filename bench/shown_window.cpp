// Commands as a person meets them: the main window shown and painting, each
// timed from File | Open to the saved GeoTIFF. Pan Sharpening "Standard Four
// File", "Brovey Transform" and "Fast HSI" on a Landsat scene's size (three
// 1500 x 1400 bands, a 3000 x 2800 pan band), then File | Save RGB Image |
// GeoTiff; Radiometric "Landsat 7 TOA Reflectance" of band 4 (1500 x 1400)
// with its 16-bit band file. Beside each, the peer's whole process, start
// included, since its user waits for that too: gdal_pansharpen.py (all cores,
// cubic) and gdal_calc.py with the same reflectance formula.
//
// Run it in a real X server (Xvfb, QT_QPA_PLATFORM=xcb) for the figures a
// person meets; with QT_QPA_PLATFORM=offscreen (the default) nothing reaches
// a screen. TESSAVIR_BENCH_ROUNDS=n registers n interleaved rounds.
// Counters: saved_digest, a hash of the saved file's bytes, which speed work
// leaves alone; bar_paints and bar_values, the paint events and the values
// of the main window's progress bar during the run; cpu_s, our CPU time.
#include <benchmark/benchmark.h>

#include <QEvent>
#include <QObject>
#include <QProgressBar>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "OutputHash.h"
#include "PanSharpenScene.h"
#include "app/GapForm.h"
#include "imageops/SensorConstants.h"

namespace {

constexpr int kColumns = 1500, kRows = 1400;
constexpr int kSunElevation = 45, kDay = 175, kToaBand = 4;

// Open answered with the files, Save with the output, the radiometric
// dialog set for band 4 with its GeoTIFF, every other form and box OK.
class Answering : public bench::OpenAnswering {
 public:
  std::string output;
  bool executeSaveDialog(TSaveDialog* dialog) override {
    dialog->FileName = output;
    dialog->Files()->Clear();
    dialog->Files()->Add(output);
    return true;
  }
  TModalResult showModal(TForm* form) override {
    if (form != gapForm) return mrOk;
    gapForm->LandsatETMRadioButton1->setChecked(true);
    gapForm->comparisonRadiusTrackBar->setPosition(kToaBand);
    gapForm->gapSearchExtentsTrackBar->setPosition(kSunElevation);
    gapForm->gapThresholdTrackBar->setPosition(kDay);
    gapForm->writeBand3CheckBox->setChecked(true);
    gapForm->Button1->Click();
    return form->ModalResult();
  }
};

// Paint events and values of one widget.
class PaintCounter : public QObject {
 public:
  int paints = 0;
  int values = 0;
  bool eventFilter(QObject*, QEvent* event) override {
    paints += event->type() == QEvent::Paint;
    return false;
  }
};

Answering* answering = nullptr;
PaintCounter* barCounter = nullptr;

void startProgram() {
  if (answering) return;
  answering = new Answering;
  bench::startProgram("bench_shown_window", answering);
  MainWindow->informationMessagesOn = false;
  MainWindow->Show();
  auto* bar = static_cast<QProgressBar*>(MainWindow->ProgressBar1->widget());
  barCounter = new PaintCounter;
  bar->installEventFilter(barCounter);
  QObject::connect(bar, &QProgressBar::valueChanged, [](int) { ++barCounter->values; });
  // Let the window map and paint before anything is timed.
  for (int k = 0; k < 20; ++k) {
    Application->ProcessMessages();
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The files bench_pansharpen_commands sharpens at a scene's size.
const std::vector<std::string>& sceneFiles() {
  static const std::vector<std::string> files = bench::writePanSharpenScene("", kColumns, kRows);
  return files;
}

double fileDigest(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  bench::OutputHash hash;
  hash.add(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  return hash.counter();
}

bool click(const char* name) { return MainWindow->findMenuItem(name)->Click(); }

// File | Open, the command, the save (none where the command writes its own
// file), and the pending repaint, all timed.
void runShown(benchmark::State& state, std::vector<std::string> files, const char* command,
              const char* save) {
  startProgram();
  answering->files = std::move(files);
  answering->output = bench::folder() + "/" + command + ".tif";
  for (auto _ : state) {
    std::remove(answering->output.c_str());
    barCounter->paints = barCounter->values = 0;
    const double cpuBefore = bench::cpuSeconds();
    const auto start = std::chrono::steady_clock::now();
    bool ran = click("Open1") && click(command) && (!save || click(save));
    Application->ProcessMessages();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
    state.counters["cpu_s"] = bench::cpuSeconds() - cpuBefore;
    state.counters["bar_paints"] = barCounter->paints;
    state.counters["bar_values"] = barCounter->values;
    if (!ran || !std::filesystem::exists(answering->output))
      state.SkipWithError("the command or its save did not run");
    else
      state.counters["saved_digest"] = fileDigest(answering->output);
    click("Close1");
    MainWindow->Memo1->Clear();
  }
}

// The peer's whole process, timed from its start to its exit.
void runPeer(benchmark::State& state, const std::string& command) {
  const std::string tool = command.substr(0, command.find(' '));
  if (std::system(("command -v " + tool + " >/dev/null").c_str()) != 0) {
    state.SkipWithError("the peer is not installed (gdal-bin, python3-gdal, python3-numpy)");
    return;
  }
  state.counters["process_start_s"] = bench::processStartSeconds(bench::gdalPythonStart);
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    if (std::system((command + " >/dev/null 2>&1").c_str()) != 0)
      state.SkipWithError("the peer failed");
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    state.SetIterationTime(took.count());
  }
}

std::string quoted(const std::string& path) { return "'" + path + "'"; }

void GdalPansharpen(benchmark::State& state) {
  const auto& f = sceneFiles();
  runPeer(state, "gdal_pansharpen.py -q -threads ALL_CPUS -r cubic " + quoted(f[3]) + " " +
                     quoted(f[2]) + " " + quoted(f[1]) + " " + quoted(f[0]) + " " +
                     quoted(bench::folder() + "/gdal_pansharpen.tif"));
}

// rho = pi (gain DN + bias) d^2 / (ESUN cos zenith), stored x 10000 as
// UInt16, negatives 0, over all pixels.
void GdalCalcToaReflectance(benchmark::State& state) {
  const float gain = 0.6372549f, bias = -5.100006f, esun = 1039;
  const double d = imageops::earthSunDistance(kDay);
  const double factor = M_PI * d * d / (esun * std::cos((90 - kSunElevation) * M_PI / 180)) * 10000;
  const std::string calc = "numpy.clip((" + std::to_string(gain) + "*A.astype(numpy.float32)+(" +
                           std::to_string(bias) + "))*" + std::to_string(factor) + ",0,65535)";
  runPeer(state, "gdal_calc.py --quiet --overwrite --type=UInt16 -A " + quoted(sceneFiles()[2]) +
                     " --outfile=" + quoted(bench::folder() + "/gdal_calc.tif") + " --calc=\"" +
                     calc + "\"");
}

const bool registered = [] {
  const char* given = std::getenv("TESSAVIR_BENCH_ROUNDS");
  const int rounds = std::max(1, given ? std::atoi(given) : 1);
  const std::pair<const char*, const char*> sharpening[] = {
      {"StandardFourFileShown", "fourFiles"},
      {"BroveyTransformShown", "BroveyTransform"},
      {"FastHsiShown", "FastHSI1"}};
  auto timed = [](benchmark::internal::Benchmark* b) {
    b->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
  };
  for (int round = 0; round < rounds; ++round) {
    for (const auto& [name, command] : sharpening)
      timed(benchmark::RegisterBenchmark(name, [command = command](benchmark::State& state) {
        runShown(state, sceneFiles(), command, "GeoTiff2");
      }));
    timed(benchmark::RegisterBenchmark("GdalPansharpen", GdalPansharpen));
    timed(benchmark::RegisterBenchmark("LandsatToaReflectanceShown", [](benchmark::State& state) {
      runShown(state, {sceneFiles()[2]}, "ComputeLandsatTOAReflectance", nullptr);
    }));
    timed(benchmark::RegisterBenchmark("GdalCalcToaReflectance", GdalCalcToaReflectance));
  }
  return true;
}();

}  // namespace
