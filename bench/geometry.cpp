// Bundle splitting beside gdal_translate writing each band of the same
// bundle: a 4-band 8-bit planar 10000 x 10000 bundle copied band by band, and
// a 5-band 16-bit chunky 5000 x 5000 one scaled to 8 bits by each band's
// maximum. Counters: peak resident memory (kB) of our process and of the
// peer's processes.
#include <sys/resource.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

long peakKilobytes(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_maxrss;
}

// A bundle of side x side written strip by strip: planar 8-bit RGB of
// samples planes, or chunky 16-bit gray of samples samples.
std::string writeBundle(const std::string& name, int side, int samples, bool planar) {
  const std::string path = bench::folder() + "/" + name;
  const int bits = planar ? 8 : 16;
  LibtiffLayout layout{.width = side, .height = side, .samples = samples, .bits = bits, .rowsPerStrip = 16};
  TIFF* tiff = openLibtiffFile(path, layout, LibtiffGeoreference{500000, 4500000, 30, 32612});
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(planar ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK));
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(planar ? PLANARCONFIG_SEPARATE : PLANARCONFIG_CONTIG));
  std::vector<uint16_t> extras(size_t(samples - (planar ? 3 : 1)), EXTRASAMPLE_UNSPECIFIED);
  TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(extras.size()), extras.data());
  const int perLine = planar ? 1 : samples;
  std::vector<uint8_t> line(size_t(side) * perLine * (bits / 8));
  for (int plane = 0; plane < (planar ? samples : 1); ++plane)
    for (int r = 0; r < side; ++r) {
      for (size_t i = 0; i < line.size() / (bits / 8); ++i) {
        const unsigned v = unsigned(r * 7 + int(i) * 3 + plane * 40);
        if (bits == 8)
          line[i] = uint8_t(v);
        else
          reinterpret_cast<uint16_t*>(line.data())[i] = uint16_t(v % 4000);
      }
      TIFFWriteScanline(tiff, line.data(), uint32_t(r), uint16_t(plane));
    }
  TIFFClose(tiff);
  return path;
}

const std::string& planarBundle() {
  static const std::string path = writeBundle("planar4.tif", 10000, 4, true);
  return path;
}

const std::string& chunkyBundle() {
  static const std::string path = writeBundle("chunky5.tif", 5000, 5, false);
  return path;
}

void split(benchmark::State& state, const std::string& path, int displayBits) {
  bench::startProgram("bench_geometry");
  for (auto _ : state) {
    GEOTIFF_FILE_CONTROLLER controller;
    controller.setOutputBaseName(bench::folder() + "/ours.tif");
    controller.setDisplayBits(displayBits);
    controller.openTiffFile(path.c_str(), 0);
  }
  state.counters["peak_kB"] = double(peakKilobytes(RUSAGE_SELF));
}

void gdalBands(benchmark::State& state, const std::string& path, int bands, const char* options) {
  for (auto _ : state) {
    for (int k = 1; k <= bands; ++k) {
      const std::string command = "gdal_translate -q " + std::string(options) + " -b " +
                                  std::to_string(k) + " '" + path + "' '" + bench::folder() +
                                  "/gdal-" + std::to_string(k) + ".tif'";
      if (std::system(command.c_str()) != 0) state.SkipWithError("gdal_translate failed");
    }
  }
  state.counters["peak_kB"] = double(peakKilobytes(RUSAGE_CHILDREN));
}

void SplitPlanar4Band8(benchmark::State& state) { split(state, planarBundle(), 8); }
void GdalPlanar4Band8(benchmark::State& state) { gdalBands(state, planarBundle(), 4, ""); }
void SplitChunky5Band16To8(benchmark::State& state) { split(state, chunkyBundle(), 8); }
void GdalChunky5Band16To8(benchmark::State& state) {
  gdalBands(state, chunkyBundle(), 5, "-ot Byte -scale");
}

}  // namespace

BENCHMARK(SplitPlanar4Band8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GdalPlanar4Band8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(SplitChunky5Band16To8)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(GdalChunky5Band16To8)->Unit(benchmark::kMillisecond)->Iterations(1);
