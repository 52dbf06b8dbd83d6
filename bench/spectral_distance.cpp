// The spectral distance kernels and strip readers on 8000 x 8000 bands:
// - spectralDistance6Band8, Landsat distance (5) and angle (500), on six
//   8-bit band arrays in memory;
// - computeDistanceArray6, distance (7) and angle (700), on six 16-bit
//   GeoTIFFs in strips of 64 rows, with the peak resident memory, which
//   should stay near the float output (256 MB) plus six strips;
// beside numpy computing the same measures in its own process (Debian's
// python3 with python3-numpy and python3-gdal; the 16-bit files read with
// GDAL), timed by Python itself.
#include <sys/resource.h>

#include <array>
#include <cstdio>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "imageops/GraphicsProcessor.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

// One band holds 64,000,000 samples. The six-element arrays and the Python script's range(1, 7)
// repeat the band count, so changing kBands alone is not enough.
constexpr int kSide = 8000;
constexpr int kBands = 6;
// The numpy script repeats these six values as literals; both lists must change together or the
// two sides measure against different targets.
const std::array<float, 6> kTargets = {0.1f, 0.12f, 0.1f, 0.3f, 0.2f, 0.15f};

// Gives values from 100 to 9099, for example 112 for band 1, row 2, column 3: (6 + 6) % 9000 +
// 100. They fit a signed 16-bit integer, and times 0.0001 they stay between 0 and 1.
unsigned sampleOf(int band, int r, int c) { return unsigned((r * 3 + c * (band + 1)) % 9000 + 100); }

long peakKilobytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // A high-water mark, in kilobytes on Linux, that does not fall when memory is freed.
  return usage.ru_maxrss;
}

void startProgram() { bench::startProgram("bench_spectral_distance"); }

// Writes the six files on the first call and returns the same list afterwards, in band order.
const std::vector<std::string>& bandFiles16() {
  static std::vector<std::string> paths;
  if (!paths.empty()) return paths;
  std::vector<uint16_t> line(kSide);
  for (int band = 1; band <= kBands; ++band) {
    const std::string path = bench::folder() + "/reflectance" + std::to_string(band) + ".tif";
    TIFF* tiff = bench::openGrayStrips(path, kSide, 16, 64, true);
    for (int r = 0; r < kSide; ++r) {
      for (int c = 0; c < kSide; ++c) line[size_t(c)] = uint16_t(sampleOf(band, r, c));
      TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0);
    }
    // Closing writes out what libtiff still buffers, so the file is complete before its path is
    // handed out.
    TIFFClose(tiff);
    paths.push_back(path);
  }
  return paths;
}

void kernel6Band8(benchmark::State& state) {
  startProgram();
  AllocationManager manager;
  std::vector<unsigned char**> bands;
  // Narrowing to a byte keeps the sample modulo 256: 400 becomes 144. The numpy script applies the
  // same modulo to its own arrays.
  for (int band = 1; band <= kBands; ++band) {
    bands.push_back(manager.allocateByteRows(nullptr, kSide, kSide));
    for (int r = 0; r < kSide; ++r)
      for (int c = 0; c < kSide; ++c) bands.back()[r][c] = uint8_t(sampleOf(band, r, c));
  }
  for (auto _ : state) {
    graphicsProcessor p;
    float** map = p.spectralDistance6Band8(bands[0], bands[1], bands[2], bands[3], bands[4], bands[5], kTargets[0],
                                           kTargets[1], kTargets[2], kTargets[3], kTargets[4], kTargets[5], kSide,
                                           kSide, int(state.range(0)));
    benchmark::DoNotOptimize(map[kSide - 1][kSide - 1]);
    // The returned map belongs to the caller; freeing it here puts the release inside the timed
    // loop.
    manager.freeFloatRows(map, kSide);
  }
  for (unsigned char** band : bands) manager.freeByteRows(band, kSide);
}

void stripReader6(benchmark::State& state) {
  startProgram();
  const std::vector<std::string>& files = bandFiles16();
  std::array<const char*, 6> paths{};
  // The pointers borrow from the static list in bandFiles16, which stays unchanged once filled.
  for (int k = 0; k < kBands; ++k) paths[size_t(k)] = files[size_t(k)].c_str();
  AllocationManager manager;
  float** output = manager.allocateFloatRowsWithProgress(nullptr, kSide, kSide);
  // Since the peak never drops, the growth counter shows only memory beyond the highest point
  // reached earlier in the process.
  const long before = peakKilobytes();
  for (auto _ : state) {
    GEOTIFF_FILE_CONTROLLER controller;
    benchmark::DoNotOptimize(controller.computeDistanceArray6(paths, kTargets, output, 0.0001f, 0, int(state.range(0))));
  }
  state.counters["peak_rss_kB"] = double(peakKilobytes());
  state.counters["peak_rss_growth_kB"] = double(peakKilobytes() - before);
  manager.freeFloatRows(output, kSide);
}

// The same measure in numpy, over arrays it makes (8-bit: DN to reflectance
// with Landsat-like gains) or reads with GDAL (16-bit x 0.0001).
double numpySeconds(bool files, bool angle) {
  // Builds a script, runs it and returns the seconds it prints, or 0 when no number comes back.
  std::string script = "import time, numpy as np\n";
  if (files) {
    // The clock starts after the imports but before the files are opened, so reading and scaling
    // count.
    script += "from osgeo import gdal\nt0 = time.perf_counter()\n";
    script += "x = [np.clip(gdal.Open(p).ReadAsArray().astype(np.int16) * 1e-4, 0, 1).astype(np.float32) for p in [";
    for (const std::string& p : bandFiles16()) script += "'" + p + "',";
    script += "]]\n";
  } else {
    script += "r, c = np.meshgrid(np.arange(" + std::to_string(kSide) + "), np.arange(" + std::to_string(kSide) +
              "), indexing='ij')\n";
    script += "dn = [(((r * 3 + c * (b + 1)) % 9000 + 100) % 256).astype(np.uint8) for b in range(1, 7)]\n";
    script += "gain = [0.775686, 0.795686, 0.619216, 0.965490, 0.125882, 0.043726]\n";
    script += "esun = [1997, 1812, 1533, 1039, 230.8, 84.9]\n";
    // Here the clock starts once the byte arrays exist, so only the reflectance conversion and the
    // measure count.
    script += "t0 = time.perf_counter()\n";
    script += "x = [(np.float32(np.pi) * (d * g - 6.2) / (e * 0.7071)).astype(np.float32) for d, g, e in zip(dn, gain, esun)]\n";
  }
  script += "t = np.array([0.1, 0.12, 0.1, 0.3, 0.2, 0.15], dtype=np.float32)\n";
  // The angle is the arccosine of the dot product over both norms. Clipping to -1..1 guards
  // against rounding, and a pixel with zero norm is divided by 1 and set to 0.
  if (angle)
    script += "dot = sum(xi * ti for xi, ti in zip(x, t)); nx = np.sqrt(sum(xi * xi for xi in x))\n"
              "m = (nx * np.sqrt((t * t).sum())).astype(np.float32)\n"
              "a = np.where(m > 0, np.arccos(np.clip(dot / np.where(m > 0, m, 1), -1, 1)), 0).astype(np.float32)\n";
  else
    script += "a = np.sqrt(sum((xi - ti) ** 2 for xi, ti in zip(x, t))).astype(np.float32)\n";
  // This must stay the first thing printed, because fscanf below reads a single number from the
  // output.
  script += "print(time.perf_counter() - t0)\n";
  const std::string scriptPath = bench::folder() + "/measure.py";
  if (FILE* out = std::fopen(scriptPath.c_str(), "w")) {
    std::fputs(script.c_str(), out);
    std::fclose(out);
  }
  FILE* python = popen(("/usr/bin/python3 " + scriptPath).c_str(), "r");
  double seconds = 0;
  if (!python || std::fscanf(python, "%lf", &seconds) != 1) seconds = 0;
  if (python) pclose(python);
  return seconds;
}

void numpyMeasure(benchmark::State& state) {
  // Writes the files before the loop; the later call while building the script then only returns
  // their paths.
  if (state.range(0)) bandFiles16();
  for (auto _ : state) {
    const double seconds = numpySeconds(state.range(0) != 0, state.range(1) != 0);
    if (seconds <= 0) state.SkipWithError("python3 with numpy and GDAL did not answer");
    // Reports Python's own figure, leaving out interpreter start and imports; it takes effect
    // through UseManualTime in the registration.
    state.SetIterationTime(seconds);
  }
}

}  // namespace

BENCHMARK(kernel6Band8)->Arg(5)->Arg(500)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(stripReader6)->Arg(7)->Arg(700)->Unit(benchmark::kMillisecond)->Iterations(1);
// Arguments: files (0 arrays made in Python, 1 the 16-bit GeoTIFFs), angle.
BENCHMARK(numpyMeasure)->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
