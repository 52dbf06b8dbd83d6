// Pan Sharpening | "Standard Four File", "Brovey Transform" and "Fast HSI"
// run as a person runs them, from the menu click to the drawn RGB window,
// beside gdal_pansharpen.py (all cores, cubic, its process start measured and
// taken off) sharpening the same files in the same run. Argument 0 is a
// Landsat scene's size (three 1500 x 1400 bands, a 3000 x 2800 pan band),
// argument 1 three 4000 x 4000 bands and an 8000 x 8000 pan band. The
// commands and the peer are registered in TESSAVIR_BENCH_ROUNDS interleaved
// rounds (default 1), so that a load that comes and goes falls on both. The
// files are written by libtiff into a temporary folder and removed at exit.
// Counters: picture_digest, a hash of the drawn picture, which speed work
// leaves alone; cpu_s, the process's CPU time over the command.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "OutputHash.h"
#include "PanSharpenScene.h"
#include "display/RGBForm.h"

namespace {

struct Size {
  int bandColumns, bandRows;
  int panColumns() const { return 2 * bandColumns; }
  int panRows() const { return 2 * bandRows; }
};
constexpr Size kSizes[] = {{1500, 1400}, {4000, 4000}};

bench::OpenAnswering* unattended = nullptr;

void startProgram() {
  if (unattended) return;
  unattended = new bench::OpenAnswering;
  bench::startProgram("bench_pansharpen_commands", unattended);
  MainWindow->informationMessagesOn = false;
}

// Blue, green, red and pan of size s.
const std::vector<std::string>& bandFiles(int s) {
  static std::map<int, std::vector<std::string>> files;
  std::vector<std::string>& set = files[s];
  if (set.empty())
    set = bench::writePanSharpenScene(std::to_string(s), kSizes[s].bandColumns, kSizes[s].bandRows);
  return set;
}

TMenuItem* item(const char* name) { return MainWindow->findMenuItem(name); }

void runCommand(benchmark::State& state, const char* command) {
  const int s = int(state.range(0));
  const Size& z = kSizes[s];
  startProgram();
  unattended->files = bandFiles(s);
  for (auto _ : state) {
    state.PauseTiming();
    item("Open1")->Click();
    const double cpuBefore = bench::cpuSeconds();
    state.ResumeTiming();
    if (!item(command)->Click()) state.SkipWithError("the command was refused");
    state.PauseTiming();
    state.counters["cpu_s"] = bench::cpuSeconds() - cpuBefore;
    TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
    if (picture->Width() != z.panColumns() || picture->Height() != z.panRows())
      state.SkipWithError("no pan-size picture was drawn");
    bench::OutputHash hash;
    for (int r = 0; r < picture->Height(); ++r)
      hash.add(picture->ScanLine(r), size_t(3) * size_t(picture->Width()));
    state.counters["picture_digest"] = hash.counter();
    item("Close1")->Click();
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * int64_t(z.panColumns()) * z.panRows());
}

// The peer, its own process timed around it less the process start: equal
// weights, cubic resampling, all cores, a GeoTIFF written.
void GdalPansharpen(benchmark::State& state) {
  const int s = int(state.range(0));
  const Size& z = kSizes[s];
  const auto& files = bandFiles(s);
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
  state.SetItemsProcessed(state.iterations() * int64_t(z.panColumns()) * z.panRows());
}

const bool registered = [] {
  const char* given = std::getenv("TESSAVIR_BENCH_ROUNDS");
  const int rounds = std::max(1, given ? std::atoi(given) : 1);
  const std::pair<const char*, const char*> commands[] = {{"StandardFourFileCommand", "fourFiles"},
                                                          {"BroveyTransformCommand", "BroveyTransform"},
                                                          {"FastHsiCommand", "FastHSI1"}};
  for (int s : {0, 1})
    for (int round = 0; round < rounds; ++round) {
      for (const auto& [name, command] : commands)
        benchmark::RegisterBenchmark(name, [command = command](benchmark::State& state) {
          runCommand(state, command);
        })->Arg(s)->Unit(benchmark::kSecond)->Iterations(1);
      benchmark::RegisterBenchmark("GdalPansharpen", GdalPansharpen)
          ->Arg(s)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);
    }
  return true;
}();

}  // namespace
