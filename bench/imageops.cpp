// The loaders' processing chain operations on a 10000 x 10000 band, and the
// statistics, histogram match, rescale, band ratio and Tasseled Cap beside
// numpy doing the same work on the same bytes in the same run (numpy times
// itself; its milliseconds are counters of NumpyPeer).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "BenchTiffFiles.h"
#include "session/AllocationManager.h"
#include "imageops/GraphicsProcessor.h"

namespace {

// One byte a pixel makes 100,000,000 bytes a band. The side is also handed to the numpy script,
// whose reshape fails if the raw files hold any other number of bytes.
constexpr int kSide = 10000;

// Smooth gradients with fine texture, so every part of the level range occurs.
unsigned char** makeBand() {
  unsigned char** band = AllocationManager().allocateByteRows(nullptr, kSide, kSide);
  // The sum can pass 255 and wraps. At r = 400, c = 800 it is 10 + 20 + 13200 % 23 = 10 + 20 + 21
  // = 51.
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c)
      band[r][c] = static_cast<unsigned char>((r / 40 + c / 40 + (r * 7 + c * 13) % 23) % 256);
  return band;
}

// Times one chain operation. The table an operation returns becomes the input of the next
// iteration, so from the second iteration on it works on its own output, not on the gradients of
// makeBand(). Only the last table returned is freed here; an operation that hands back a new table
// has to dispose of the one it was given.
template <class Operation>
void onBand(benchmark::State& state, Operation operation) {
  unsigned char** band = makeBand();
  for (auto _ : state) {
    // A new processor for each iteration, inside the timing, so no state of the object carries
    // over from one pass to the next.
    graphicsProcessor processor;
    band = operation(processor, band);
    // Reading one pixel in the middle counts as a use of the result, so the compiler can't drop
    // the work as dead.
    benchmark::DoNotOptimize(band[kSide / 2][kSide / 2]);
  }
  // The 64-bit factor matters: 22 iterations of 100,000,000 pixels already pass the largest 32-bit
  // int.
  state.SetItemsProcessed(state.iterations() * int64_t(kSide) * kSide);
  AllocationManager().freeByteRows(band, kSide);
}

// The lambda holds the setting fixed, so each iteration sharpens by the same amount whatever the
// last one returned.
void sharpen8(benchmark::State& state) {
  onBand(state, [](graphicsProcessor& p, unsigned char** b) { return p.sharpen8(b, kSide, kSide, 2.33f); });
}
void adjustContrast8(benchmark::State& state) {
  onBand(state, [](graphicsProcessor& p, unsigned char** b) { return p.adjustContrast8(b, kSide, kSide, 2090.0f); });
}
void adjustSaturation8(benchmark::State& state) {
  onBand(state, [](graphicsProcessor& p, unsigned char** b) { return p.adjustSaturation8(b, kSide, kSide, 200, 30); });
}
void adjustBrightness8(benchmark::State& state) {
  onBand(state, [](graphicsProcessor& p, unsigned char** b) { return p.adjustBrightness8(b, kSide, kSide, 20.0f); });
}
void proportionalStretch8(benchmark::State& state) {
  onBand(state, [](graphicsProcessor& p, unsigned char** b) { return p.proportionalStretch8(b, kSide, kSide); });
}
void linearStretch8(benchmark::State& state) {
  onBand(state, [](graphicsProcessor& p, unsigned char** b) { return p.linearStretch8(b, kSide, kSide); });
}

// A second band unlike the first, without zeros (a ratio's divisor).
unsigned char** makeOtherBand(int side) {
  unsigned char** band = AllocationManager().allocateByteRows(nullptr, side, side);
  // The remainder is 0 to 254 and the 1 is added after it, giving 1 to 255; with % 256 a remainder
  // of 255 would become 256 and be stored as 0. At r = 100, c = 500: 12 + 10 + 3600 % 31 = 26,
  // stored as 27.
  for (int r = 0; r < side; ++r)
    for (int c = 0; c < side; ++c)
      band[r][c] = static_cast<unsigned char>(1 + (r / 25 * 3 + c / 50 + (r * 11 + c * 5) % 31) % 255);
  return band;
}

constexpr int kCapSide = 4000;

// Input shared by the benchmarks that call bands(), about 312 MB of pixels. A benchmark whose
// operation may change its input has to work on a copy, or the later ones and the files written
// for numpy would see other pixels. The member initialisers run before the constructor body, which
// then fills the six cap bands.
struct Bands {
  unsigned char** first = makeBand();
  unsigned char** second = makeOtherBand(kSide);
  unsigned char** cap[6];
  unsigned char** capOut = AllocationManager().allocateByteRows(nullptr, kCapSide, kCapSide);
  Bands() {
    for (int k = 0; k < 6; ++k) {
      cap[k] = AllocationManager().allocateByteRows(nullptr, kCapSide, kCapSide);
      // k * 37 shifts each band's levels so that the six differ. At r = 80, c = 90, k = 2: 10 + 10
      // + 74 + 7200 % 17 = 103.
      for (int r = 0; r < kCapSide; ++r)
        for (int c = 0; c < kCapSide; ++c)
          cap[k][r][c] = static_cast<unsigned char>((r / 8 + c / 9 + k * 37 + (r * c) % 17) % 256);
    }
  }
};

// Built on the first call, so a run filtered to the chain operations never makes these bands. The
// object is not deleted, so its tables stay valid until the process ends.
Bands& bands() {
  static Bands* held = new Bands;
  return *held;
}

void standardDeviation8(benchmark::State& state) {
  Bands& b = bands();
  for (auto _ : state) {
    graphicsProcessor p;
    // The mean is timed too, since the deviation needs it; numpy's std() also works out its own
    // mean.
    const float mean = p.mean8(b.first, kSide, kSide, 0);
    benchmark::DoNotOptimize(p.standardDeviation8(b.first, kSide, kSide, mean, 0));
  }
}
void correlation8(benchmark::State& state) {
  Bands& b = bands();
  for (auto _ : state) benchmark::DoNotOptimize(graphicsProcessor().correlation8(b.first, b.second, kSide, kSide));
}
void matchHistogram8(benchmark::State& state) {
  Bands& b = bands();
  unsigned char** band = makeBand();
  for (auto _ : state) {
    state.PauseTiming();
    // Puts the starting pixels back with the clock stopped. Otherwise a match that writes into its
    // band would leave an already matched one for the next iteration.
    for (int r = 0; r < kSide; ++r) std::copy(b.first[r], b.first[r] + kSide, band[r]);
    state.ResumeTiming();
    graphicsProcessor().matchHistogram8(band, b.second, kSide, kSide, kSide, kSide);
  }
  AllocationManager().freeByteRows(band, kSide);
}
void scaleNearest8(benchmark::State& state) {
  Bands& b = bands();
  for (auto _ : state) {
    state.PauseTiming();
    // The input is made anew for each call and neither used nor freed here afterwards, so its
    // disposal is left to scaleNearest8. For that reason the shared b.first must not be passed
    // directly.
    unsigned char** band = AllocationManager().allocateByteRows(nullptr, kSide, kSide);
    for (int r = 0; r < kSide; ++r) std::copy(b.first[r], b.first[r] + kSide, band[r]);
    state.ResumeTiming();
    unsigned char** half = graphicsProcessor().scaleNearest8(band, kSide, kSide, kSide / 2, kSide / 2);
    state.PauseTiming();
    // The result has 5000 rows, not 10000, and the count given for freeing has to match.
    AllocationManager().freeByteRows(half, kSide / 2);
    state.ResumeTiming();
  }
}
void bandRatio8(benchmark::State& state) {
  Bands& b = bands();
  for (auto _ : state) {
    float** ratio = graphicsProcessor().bandRatio8(b.first, b.second, kSide, kSide);
    state.PauseTiming();
    // A ratio table holds 400 MB of floats, so it is freed in each iteration, outside the clock,
    // before the next one is made.
    AllocationManager().freeFloatRows(ratio, kSide);
    state.ResumeTiming();
  }
}
// One iteration covers all three components, as tc() does in the script, so the time is for three
// and not for one. Each component goes to the same capOut.
void tasseledCap(benchmark::State& state) {
  Bands& b = bands();
  for (auto _ : state)
    for (int component = 1; component <= 3; ++component)
      graphicsProcessor().tasseledCap(b.cap[0], b.cap[1], b.cap[2], b.cap[3], b.cap[4], b.cap[5],
                                      b.capOut, kCapSide, kCapSide, component, "unused");
  state.counters["components"] = 3;
}

// The same work in numpy: the bands go to raw files, python3 times each
// operation (the median of three, as ours) and prints "name milliseconds".
const char* const numpyScript = R"(
import sys, time, numpy as np
folder, side, cap = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
a = np.fromfile(folder + '/first.raw', np.uint8).reshape(side, side)
b = np.fromfile(folder + '/second.raw', np.uint8).reshape(side, side)
caps = [np.fromfile(folder + '/cap%d.raw' % k, np.uint8).reshape(cap, cap) for k in range(6)]
def median(f):
    times = []
    for _ in range(3):
        t = time.perf_counter(); f(); times.append(time.perf_counter() - t)
    return sorted(times)[1] * 1000
def std(): return a.std(dtype=np.float64)
def corr():
    ma, mb = a.mean(dtype=np.float64), b.mean(dtype=np.float64)
    s = 0.0
    for r in range(0, side, 1000):
        s += np.dot((a[r:r+1000].ravel() - ma), (b[r:r+1000].ravel() - mb))
    return s / (a.std(dtype=np.float64) * b.std(dtype=np.float64) * a.size)
def match():
    h = np.bincount(a.ravel(), minlength=256); hr = np.bincount(b.ravel(), minlength=256)
    ch = np.cumsum(h / a.size); cr = np.cumsum(hr / b.size)
    lut = np.minimum(np.searchsorted(cr, ch), 255).astype(np.uint8); lut[255] = 255
    out = lut[a]
    return np.bincount(out.ravel(), minlength=256)
def scale():
    rows = (np.arange(side // 2) * (side / (side // 2))).astype(np.intp)
    return a[np.ix_(rows, rows)]
def ratio():
    with np.errstate(divide='ignore', invalid='ignore'):
        r = a.astype(np.float32) / b
    r = np.where(b == 0, np.where(a == 0, 0, 254), np.minimum(r, 254)).astype(np.float32)
    lo, hi = r[r > 0].min(), r[r != 0].max()
    return r, lo, hi
def tc():
    k = [(0.3561, 0.3972, 0.3904, 0.6966, 0.2286, 0.1596), (-0.3344, -0.3544, -0.4556, 0.6966, -0.0242, -0.2630),
         (0.2626, 0.2141, 0.0926, 0.0656, -0.7629, -0.5388)]
    data = np.zeros((cap, cap), bool)
    for band in caps: data |= band != 0
    for comp in k:
        c = np.zeros((cap, cap), np.float32)
        for w, band in zip(comp, caps): c += np.float32(w) * band
        lo, hi = c[data].min(), c[data].max()
        out = np.where(data, (c - lo) / (hi - lo) * 255, 0).astype(np.uint8)
    return out
for name, f in [('standardDeviation8', std), ('correlation8', corr), ('matchHistogram8', match),
                ('scaleNearest8', scale), ('bandRatio8', ratio), ('tasseledCap', tc)]:
    print(name, median(f))
)";

// Rows are reached through separate pointers, so they are written one by one, without header or
// padding. The stream closes on return, which puts the whole file in place before python3 opens
// it.
void writeRows(const std::string& path, unsigned char** band, int side) {
  std::ofstream out(path, std::ios::binary);
  for (int r = 0; r < side; ++r) out.write(reinterpret_cast<const char*>(band[r]), side);
}

// Writes about 296 MB of raw bands, runs the script on them and removes the folder. The
// benchmark's own time also includes starting python3 and loading the files, so the figures to
// compare are the counters. The process id in the folder name keeps runs at the same time apart.
void NumpyPeer(benchmark::State& state) {
  Bands& b = bands();
  const std::string folder = std::filesystem::temp_directory_path() / ("imageops-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  writeRows(folder + "/first.raw", b.first, kSide);
  writeRows(folder + "/second.raw", b.second, kSide);
  for (int k = 0; k < 6; ++k) writeRows(folder + "/cap" + std::to_string(k) + ".raw", b.cap[k], kCapSide);
  // The unnamed stream is destroyed at the end of this statement, so the script is flushed and
  // closed before the loop runs it.
  std::ofstream(folder + "/peer.py") << numpyScript;
  for (auto _ : state)
    bench::peerCounters(state, "/usr/bin/python3 '" + folder + "/peer.py' '" + folder + "' " +
                                   std::to_string(kSide) + " " + std::to_string(kCapSide));
  std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(standardDeviation8)->Unit(benchmark::kMillisecond);
BENCHMARK(correlation8)->Unit(benchmark::kMillisecond);
BENCHMARK(matchHistogram8)->Unit(benchmark::kMillisecond);
BENCHMARK(scaleNearest8)->Unit(benchmark::kMillisecond);
BENCHMARK(bandRatio8)->Unit(benchmark::kMillisecond);
BENCHMARK(tasseledCap)->Unit(benchmark::kMillisecond);
// One iteration is enough because the script repeats each operation three times itself.
BENCHMARK(NumpyPeer)->Unit(benchmark::kMillisecond)->Iterations(1);
// No iteration count is set for these, so the library chooses it, and with it how many times the
// band is processed over again.
BENCHMARK(sharpen8)->Unit(benchmark::kMillisecond);
BENCHMARK(adjustContrast8)->Unit(benchmark::kMillisecond);
BENCHMARK(adjustSaturation8)->Unit(benchmark::kMillisecond);
BENCHMARK(adjustBrightness8)->Unit(benchmark::kMillisecond);
BENCHMARK(proportionalStretch8)->Unit(benchmark::kMillisecond);
BENCHMARK(linearStretch8)->Unit(benchmark::kMillisecond);
