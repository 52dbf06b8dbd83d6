// TOA reflectance of an 8000 x 8000 8-bit band and brightness temperature of
// an 8000 x 8000 16-bit band, with and without the float band file, beside
// numpy computing the same formulas on the same samples (NumpyPeer: its
// milliseconds are counters). The program is started offscreen, since the
// kernels read the parameter dialog.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchTiffFiles.h"
#include "app/GapForm.h"
#include "imageops/GraphicsProcessor.h"
#include "session/AllocationManager.h"

namespace {

// Both bands, both kernels and the numpy script (as its second argument) use this one side, so the
// two programs always work on equal sample counts. One float result takes 8000 * 8000 * 4 bytes,
// 256 MB.
constexpr int kSide = 8000;

struct Bands {
  unsigned char** dn8;
  uint16_t** dn16;
};

// Built on the first call and kept until exit. Each benchmark calls it before its loop, so filling
// 64 million samples per band stays out of the timings.
Bands& bands() {
  static Bands b = [] {
    AllocationManager m;
    Bands made{m.allocateByteRows(nullptr, kSide, kSide), m.allocateUInt16Rows(nullptr, kSide, kSide)};
    for (int r = 0; r < kSide; ++r)
      for (int c = 0; c < kSide; ++c) {
        made.dn8[r][c] = static_cast<unsigned char>((r * 7 + c * 13) % 256);
        // Values run from 15000 to 24999, so no sample is 0. With the gain 0.0005 and offset 0.5
        // used below, radiance stays between 8 and about 13, and the script's mask for zero or
        // negative radiance never applies.
        made.dn16[r][c] = static_cast<uint16_t>(15000 + (r * 31 + c * 17) % 10000);
      }
    return made;
  }();
  return b;
}

// Must run before a kernel, as the form's settings are its inputs. The ranges are widened first so
// that 175 here, and 500 in the temperature benchmark, lie within them. 45 is the sun elevation,
// matching cos(pi / 4) in the script.
void setDialog(bool floatFile) {
  bench::startProgram("bench_radiometry");
  gapForm->gapSearchExtentsTrackBar->setRange(0, 1000);
  gapForm->gapThresholdTrackBar->setRange(0, 1000);
  gapForm->gapSearchExtentsTrackBar->setPosition(45);
  gapForm->gapThresholdTrackBar->setPosition(175);
  gapForm->comparisonRadiusTrackBar->setPosition(1);
  gapForm->LandsatETMRadioButton1->setChecked(true);
  gapForm->OutputFloatToFileCheckBox->setChecked(floatFile);
}

const std::string& floatFile() {
  static const std::string path = bench::folder() + "/result.bin";
  return path;
}

void toaReflectance8(benchmark::State& state) {
  Bands& b = bands();
  setDialog(state.range(0) != 0);
  for (auto _ : state) {
    // The path is passed for both arguments; the check box set from the argument tells the two
    // cases apart.
    float** result = graphicsProcessor().toaReflectance8(b.dn8, kSide, kSide, floatFile(), 1);
    // Freed inside the timed loop, so its cost counts, but only one result is held at a time.
    AllocationManager().freeFloatRows(result, kSide);
  }
}

void surfaceTemperatureLandsat8Aster(benchmark::State& state) {
  Bands& b = bands();
  setDialog(state.range(0) != 0);
  // These follow setDialog, which would put 45 and 175 back.
  gapForm->gapSearchExtentsTrackBar->setPosition(500);  // RADIANCE_MULT 0.0005
  gapForm->gapThresholdTrackBar->setPosition(500);      // RADIANCE_ADD 0.5
  gapForm->Landsat8RadioButton10->setChecked(true);
  for (auto _ : state) {
    // The divisors turn the positions into the script's constants: 500 / 1000000 = 0.0005 and 500
    // / 1000 = 0.5.
    float** result = graphicsProcessor().surfaceTemperatureLandsat8Aster(
        b.dn16, kSide, kSide, floatFile(), 1000000, 1000, 33, 0);
    AllocationManager().freeFloatRows(result, kSide);
  }
}

// Loading is outside the timer; each formula runs three times and the median is printed in
// milliseconds. For DN 15000, radiance is 8 and the temperature about 288 K.
const char* const numpyScript = R"(
import sys, time, numpy as np
folder, side = sys.argv[1], int(sys.argv[2])
dn8 = np.fromfile(folder + '/dn8.raw', np.uint8).reshape(side, side)
dn16 = np.fromfile(folder + '/dn16.raw', np.uint16).reshape(side, side)
def median(f):
    times = []
    for _ in range(3):
        t = time.perf_counter(); f(); times.append(time.perf_counter() - t)
    return sorted(times)[1] * 1000
def toa():
    d, c = np.float32(1.01577), np.float32(np.cos(np.pi / 4))
    radiance = dn8 * np.float32(0.775683) + np.float32(-6.199997)
    return (d * d * np.float32(3.14159) * radiance / (np.float32(1997) * c)).astype(np.float32)
def temperature():
    radiance = dn16 * np.float32(0.0005) + np.float32(0.5)
    with np.errstate(divide='ignore'):
        t = np.float32(1321.08) / np.log(np.float32(774.89) / radiance + 1)
    return np.where((dn16 == 0) | (radiance <= 0), 0, t).astype(np.float32)
for name, f in [('toaReflectance8', toa), ('surfaceTemperatureLandsat8Aster', temperature)]:
    print(name, median(f))
)";

void NumpyPeer(benchmark::State& state) {
  Bands& b = bands();
  const std::string folder = bench::folder();
  {
    // The inner block closes both streams, flushing them before Python reads the files.
    std::ofstream dn8(folder + "/dn8.raw", std::ios::binary), dn16(folder + "/dn16.raw", std::ios::binary);
    for (int r = 0; r < kSide; ++r) {
      dn8.write(reinterpret_cast<const char*>(b.dn8[r]), kSide);
      dn16.write(reinterpret_cast<const char*>(b.dn16[r]), 2 * kSide);
    }
  }
  std::ofstream(folder + "/peer.py") << numpyScript;
  for (auto _ : state)
    bench::peerCounters(state, "/usr/bin/python3 '" + folder + "/peer.py' '" + folder + "' " +
                                   std::to_string(kSide));
}

}  // namespace

BENCHMARK(toaReflectance8)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(surfaceTemperatureLandsat8Aster)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(NumpyPeer)->Unit(benchmark::kMillisecond)->Iterations(1);
