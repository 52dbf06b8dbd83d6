// A picture on screen drawn again, or read, by the next command, while the
// command's run holds the picture it found for a give-back:
// - SecondComposite: Display Files | Landsat RGB composite of three
//   7000 x 7000 8-bit GeoTIFF bands with the composite of the same bands on
//   screen (the command's handler run again through the command runner, as
//   the menu runs it; the menu offers it once a File | Open).
// - BandAgain: Enhance | Linear Stretch | Grayscale Image on a 7000 x 7000
//   8-bit band with its stretched band on screen (the menu offers it again).
// - ClassifyComposite: Post Process | Classify on a 4000 x 4000 colour
//   GeoTIFF shown by Display One Color Composite Image (untimed, as File |
//   Open and Close around it); the command refuses pictures of more than
//   16,000,000 pixels.
// Counters: before_MB, the process's resident size as the command begins
// (the picture on screen in it); added_peak_MB, its peak during the command
// above that; picture_MB, the picture's own size; and numpy's seconds for a
// picture of the same size (redraw_numpy.py): numpy_draw_s, three planes
// interleaved into a new picture, and numpy_copy_s, one copy of it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "app/CommandRun.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"

namespace {

constexpr int kSide = 7000, kClassifySide = 4000;

auto click(const char* name) { return MainWindow->findMenuItem(name)->Click(); }

const TBitmap& picture(TImage* window) { return *window->Picture()->Bitmap(); }

// numpy's seconds for drawing and copying a colour picture of this size.
void numpyCounters(benchmark::State& state, int side) {
  const std::string script = (std::filesystem::path(__FILE__).parent_path() / "redraw_numpy.py").string();
  FILE* peer = popen(("/usr/bin/python3 '" + script + "' " + std::to_string(side) + " " + std::to_string(side)).c_str(), "r");
  double seconds[2] = {0, 0};
  if (peer) {
    if (std::fscanf(peer, "%lf %lf", &seconds[0], &seconds[1]) != 2) seconds[0] = seconds[1] = 0;
    pclose(peer);
  }
  state.counters["numpy_draw_s"] = seconds[0];
  state.counters["numpy_copy_s"] = seconds[1];
}

// Times the command; show, untimed, leaves the picture on screen first.
void timeRedraw(benchmark::State& state, TImage* window, const std::function<bool()>& show,
                const std::function<bool()>& command, int side) {
  double before = 0, added = 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (!show() || picture(window).Empty()) state.SkipWithError("nothing shown");
    MainWindow->Memo1->Clear();
    bench::resetPeak();
    before = bench::statusKilobytes("VmRSS:");
    const uint64_t changes = picture(window).changeCount();
    state.ResumeTiming();
    if (!command()) state.SkipWithError("the command was refused");
    state.PauseTiming();
    added = std::max(added, bench::peakKilobytesSinceReset() - before);
    if (picture(window).Empty() || picture(window).changeCount() == changes) state.SkipWithError("nothing drawn");
    state.ResumeTiming();
  }
  state.counters["before_MB"] = before / 1024;
  state.counters["added_peak_MB"] = added / 1024;
  state.counters["picture_MB"] = double(picture(window).bytesPerLine()) * picture(window).Height() / (1 << 20);
  numpyCounters(state, side);
}

// Three bands whose pixel (r, c) is r + c, each its own file.
std::vector<std::string> bands() {
  static const std::vector<std::string> paths = {bench::grayGeoTiff("blue.tif", kSide),
                                                 bench::grayGeoTiff("green.tif", kSide),
                                                 bench::grayGeoTiff("red.tif", kSide)};
  return paths;
}

void SecondComposite(benchmark::State& state) {
  bench::startAnswering("bench_redraw", bands());
  const auto composite = [] {
    runMenuCommand(*MainWindow, "LandsatBandCombination", [] { MainWindow->LandsatBandCombinationClick(nullptr); });
    return true;
  };
  click("Close1");
  if (!click("Open1") || !click("LandsatBandCombination")) state.SkipWithError("no first composite");
  timeRedraw(state, RGBForm->Image1, [] { return true; }, composite, kSide);
  click("Close1");
}

void BandAgain(benchmark::State& state) {
  bench::startAnswering("bench_redraw", {bands().front()});
  click("Close1");
  if (!click("Open1") || !click("LinearStretch1")) state.SkipWithError("no first stretch");
  timeRedraw(state, ImageForm->Image1, [] { return true; }, [] { return click("LinearStretch1"); }, kSide);
  click("Close1");
}

void ClassifyComposite(benchmark::State& state) {
  static const std::string rgb = [] {
    const std::string path = bench::folder() + "/rgb.tif";
    writeLibtiffFile(path, {.width = kClassifySide, .height = kClassifySide, .samples = 3, .rowsPerStrip = 64}, {},
                     [](int r, int c, int k) { return unsigned((r / 500 * 60 + c / 500 * 30 + k * 85) % 256); });
    return path;
  }();
  bench::startAnswering("bench_redraw", {rgb});
  const auto show = [] {
    click("Close1");
    return click("Open1") && click("DisplayOneColorCompositeImage1");
  };
  timeRedraw(state, RGBForm->Image1, show, [] { return click("Classify1"); }, kClassifySide);
  click("Close1");
}

BENCHMARK(SecondComposite)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BandAgain)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(ClassifyComposite)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
