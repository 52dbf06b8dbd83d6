// Brovey pan sharpening of an 8000 x 8000 pan band with three 4000 x 4000
// bands: (a) the engine's Brovey order from band arrays to the RGB planes;
// (b) the same from the four GeoTIFF files, read through the slot readers
// of the GeoTIFF controller, to an RGB GeoTIFF through the GeoTIFF writer.
// Beside them, on the same files: gdal_pansharpen (nearest, all cores,
// weights 1, which makes its Brovey ours but for the +1) and, when
// installed, the Orfeo toolbox (superimpose by nearest neighbour, then its
// RCS pan sharpening, all cores). Each peer's process start, measured in the
// same run, is reported (counter process_start_s) to be taken off its time,
// since ours runs in a started program. Counters: the peak resident memory of (a)
// in a child process beside the arrays the stages hold, and the mean
// absolute difference of our result from GDAL's (a sanity check only).
#include "pansharpen/PanSharpen.h"

#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "platform/ScratchFolder.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "writers/GeoTiffWriter.h"

namespace {

constexpr int kBand = 4000, kPan = 2 * kBand;

int bandLevel(int y, int x, int channel) { return 30 + ((y / 3 + x / 5 + 40 * channel) % 180); }
int panLevel(int y, int x) {
  return (bandLevel(y / 2, x / 2, 0) + bandLevel(y / 2, x / 2, 1) + bandLevel(y / 2, x / 2, 2)) /
             3 +
         ((x + y) % 7);
}

// The four GeoTIFF files (pan at 15 m, bands at 30 m over the same ground)
// and the scratch folder, in the private folder removed at exit.
struct Workspace {
  std::string folder, pan, band[3];  // blue, green, red
  Workspace() {
    folder = bench::folder();
    setScratchFolder(folder + "/Scratchfile");
    pan = folder + "/pan.tif";
    const char* names[3] = {"/blue.tif", "/green.tif", "/red.tif"};
    write(pan, kPan, 15, [](int y, int x) { return panLevel(y, x); });
    for (int c = 0; c < 3; ++c) {
      band[c] = folder + names[c];
      write(band[c], kBand, 30, [c](int y, int x) { return bandLevel(y, x, 2 - c); });
    }
  }
  template <class Level>
  static void write(const std::string& path, int side, double pixel, Level level) {
    const LibtiffLayout layout{.width = side, .height = side, .bits = 8, .rowsPerStrip = 64};
    TIFF* tiff = openLibtiffFile(path, layout, LibtiffGeoreference{500000, 4500000, pixel, 32612});
    std::vector<uint8_t> line(static_cast<size_t>(side));
    for (int y = 0; y < side; ++y) {
      for (int x = 0; x < side; ++x) line[size_t(x)] = uint8_t(level(y, x));
      TIFFWriteScanline(tiff, line.data(), uint32_t(y), 0);
    }
    TIFFClose(tiff);
  }
};

Workspace& workspace() {
  static Workspace w;
  return w;
}

unsigned char** bandArray(int side, const std::function<int(int, int)>& level) {
  unsigned char** a = AllocationManager().allocateByteRows(nullptr, side, side);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) a[y][x] = uint8_t(level(y, x));
  return a;
}

// The Brovey driver's order over the engine, bicubic resampling.
bool runBrovey(unsigned char** blue, unsigned char** green, unsigned char** red,
               unsigned char** pan) {
  PAN_SHARPEN engine;
  engine.setPanSize(kPan, kPan);
  engine.setInputBands(blue, green, red, pan, kBand, kBand, kPan, kPan);
  engine.setPixelLimit(1);
  engine.adjustPanArray();
  engine.expandRedArray();
  engine.resampleRedArray();
  engine.expandGreenArray();
  engine.resampleGreenArray();
  engine.expandBlueArray();
  engine.resampleBlueArray();
  engine.computeBroveyTransform(1, engine.panArray);
  return !engine.scratchFailed();
}

long statusKilobytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
  return -1;
}

// Run first, before the program starts: a child makes the arrays, runs (a)
// once and reports its resident memory before and at the peak.
void BroveyPeakMemory(benchmark::State& state) {
  workspace();
  for (auto _ : state) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) state.SkipWithError("no pipe");
    const pid_t child = fork();
    if (child == 0) {
      unsigned char** blue = bandArray(kBand, [](int y, int x) { return bandLevel(y, x, 2); });
      unsigned char** green = bandArray(kBand, [](int y, int x) { return bandLevel(y, x, 1); });
      unsigned char** red = bandArray(kBand, [](int y, int x) { return bandLevel(y, x, 0); });
      unsigned char** pan = bandArray(kPan, panLevel);
      long kb[2] = {statusKilobytes("VmRSS:"), 0};
      const bool ok = runBrovey(blue, green, red, pan);
      kb[1] = ok ? statusKilobytes("VmHWM:") : -1;
      if (write(pipeEnds[1], kb, sizeof kb) != sizeof kb) _exit(1);
      _exit(0);
    }
    long kb[2] = {0, 0};
    close(pipeEnds[1]);
    const bool got = read(pipeEnds[0], kb, sizeof kb) == sizeof kb;
    close(pipeEnds[0]);
    waitpid(child, nullptr, 0);
    if (!got || kb[1] < 0) state.SkipWithError("the child did not finish");
    const double mb = 1.0 / 1024.0;
    state.counters["start_MB"] = double(kb[0]) * mb;
    state.counters["peak_MB"] = double(kb[1]) * mb;
    // Held by the stages at their worst: the start (pan band and three bands)
    // plus one pan-size work array.
    state.counters["allowed_MB"] = double(kb[0]) * mb + double(kPan) * kPan / 1048576.0;
  }
}

void BroveyEngineFromArrays(benchmark::State& state) {
  workspace();
  bench::startProgram("bench_pansharpen");
  for (auto _ : state) {
    state.PauseTiming();
    unsigned char** blue = bandArray(kBand, [](int y, int x) { return bandLevel(y, x, 2); });
    unsigned char** green = bandArray(kBand, [](int y, int x) { return bandLevel(y, x, 1); });
    unsigned char** red = bandArray(kBand, [](int y, int x) { return bandLevel(y, x, 0); });
    unsigned char** pan = bandArray(kPan, panLevel);
    state.ResumeTiming();
    if (!runBrovey(blue, green, red, pan)) state.SkipWithError("a scratch file failed");
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kPan) * kPan);
}

// Reads the 3-band result of a peer and our planes; the mean absolute difference.
double meanDifferenceFrom(const std::string& peerFile) {
  TIFF* tiff = TIFFOpen(peerFile.c_str(), "r");
  if (!tiff) return -1;
  uint16_t planar = 1;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  std::FILE* planes[3] = {std::fopen(scratchPath("bArrayScratchFile.bin").c_str(), "rb"),
                          std::fopen(scratchPath("gArrayScratchFile.bin").c_str(), "rb"),
                          std::fopen(scratchPath("rArrayScratchFile.bin").c_str(), "rb")};
  std::vector<uint8_t> line(size_t(TIFFScanlineSize(tiff))), ours(kPan);
  double sum = 0;
  for (int c = 0; c < 3; ++c) {
    for (int y = 0; y < kPan; ++y) {
      if (!planes[c] || std::fread(ours.data(), 1, kPan, planes[c]) != size_t(kPan)) return -1;
      TIFFReadScanline(tiff, line.data(), uint32_t(y),
                       uint16_t(planar == PLANARCONFIG_SEPARATE ? c : 0));
      for (int x = 0; x < kPan; ++x) {
        const int theirs =
            planar == PLANARCONFIG_SEPARATE ? line[size_t(x)] : line[size_t(3 * x + c)];
        sum += std::abs(theirs - int(ours[size_t(x)]));
      }
    }
    std::fclose(planes[c]);
  }
  TIFFClose(tiff);
  return sum / (3.0 * kPan * kPan);
}

void BroveyFromGeoTiffFiles(benchmark::State& state) {
  Workspace& w = workspace();
  bench::startProgram("bench_pansharpen");
  const std::string out = w.folder + "/ours.tif";
  for (auto _ : state) {
    GEOTIFF_FILE_CONTROLLER controller;
    const bool read = controller.loadBandSlot1(w.band[0].c_str()) &&
                      controller.loadBandSlot2(w.band[1].c_str()) &&
                      controller.loadBandSlot3(w.band[2].c_str()) &&
                      controller.loadBandSlot4As8Bit(w.pan.c_str());
    if (!read || !controller.band4Array) {
      state.SkipWithError("the files were not read");
      break;
    }
    if (!runBrovey(controller.band1Array, controller.band2Array, controller.band3Array,
                   controller.band4Array)) {
      state.SkipWithError("a scratch file failed");
      break;
    }
    GeoTiffWriter writer;
    writer.setRows(kPan);
    writer.setColumns(kPan);
    writer.setPixelScaleX(15);
    writer.setPixelScaleY(15);
    writer.setTiepointX(500000);
    writer.setTiepointY(4500000);
    if (!(writer.openOutputFile(out) && writer.computeLayout(2) && writer.buildDirectory(out, 2) &&
          writer.writeDirectory(out) && writer.writeTagData() && writer.writeScratchPlanesRgb()))
      state.SkipWithError("the GeoTIFF was not written");
  }
  state.SetItemsProcessed(state.iterations() * int64_t(kPan) * kPan);
}

void GdalPansharpen(benchmark::State& state) {
  Workspace& w = workspace();
  const std::string out = w.folder + "/gdal.tif";
  const std::string command =
      "gdal_pansharpen.py -q -r nearest -threads ALL_CPUS -w 1 -w 1 -w 1 '" +
                              w.pan + "' '" + w.band[0] + "' '" + w.band[1] + "' '" + w.band[2] +
                              "' '" + out + "' 2>/dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("gdal_pansharpen failed");
  state.counters["process_start_s"] = bench::processStartSeconds(bench::gdalPythonStart);
  state.SetItemsProcessed(state.iterations() * int64_t(kPan) * kPan);
  // Our planes of the last run beside GDAL's result.
  unsigned char** bands[4] = {bandArray(kBand, [](int y, int x) { return bandLevel(y, x, 2); }),
                              bandArray(kBand, [](int y, int x) { return bandLevel(y, x, 1); }),
                              bandArray(kBand, [](int y, int x) { return bandLevel(y, x, 0); }),
                              bandArray(kPan, panLevel)};
  if (runBrovey(bands[0], bands[1], bands[2], bands[3]))
    state.counters["mean_abs_diff"] = meanDifferenceFrom(out);
}

void OrfeoSuperimposeAndRcs(benchmark::State& state) {
  if (std::system("command -v otbcli_Pansharpening >/dev/null 2>&1") != 0) {
    state.SkipWithError("otb-bin is not installed");
    return;
  }
  Workspace& w = workspace();
  const std::string stack = w.folder + "/stack.tif", super = w.folder + "/super.tif",
                    out = w.folder + "/otb.tif";
  const std::string make = "gdalbuildvrt -q -separate '" + w.folder + "/stack.vrt' '" + w.band[2] +
                           "' '" + w.band[1] + "' '" + w.band[0] + "' && gdal_translate -q '" +
                           w.folder + "/stack.vrt' '" + stack + "'";
  if (std::system(make.c_str()) != 0) {
    state.SkipWithError("the stack was not made");
    return;
  }
  const std::string run = "otbcli_Superimpose -inr '" + w.pan + "' -inm '" + stack +
                          "' -interpolator nn -out '" + super +
                          "' >/dev/null 2>&1 && otbcli_Pansharpening -inp '" +
                          w.pan + "' -inxs '" + super + "' -method rcs -out '" + out +
                          "' >/dev/null 2>&1";
  for (auto _ : state)
    if (std::system(run.c_str()) != 0) state.SkipWithError("the Orfeo toolbox failed");
  // Two processes: each application's start with its help page.
  state.counters["process_start_s"] =
      2 * bench::processStartSeconds("otbcli_Pansharpening -help >/dev/null 2>&1; true");
  state.SetItemsProcessed(state.iterations() * int64_t(kPan) * kPan);
}

}  // namespace

BENCHMARK(BroveyPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(BroveyEngineFromArrays)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BroveyFromGeoTiffFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(GdalPansharpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(OrfeoSuperimposeAndRcs)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
