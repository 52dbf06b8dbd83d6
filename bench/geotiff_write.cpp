// GeoTiffWriter on realistic sizes beside gdal_translate writing the same
// pixels to a GeoTIFF: an 8-bit 10000 x 10000 band from a row table, and an
// 8000 x 8000 RGB image from the three RGB scratch planes. gdal_translate
// reads the same data from an ENVI file made once in set-up (the band, or the
// three planes one after another as band-sequential).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "platform/ScratchFolder.h"
#include "writers/GeoTiffWriter.h"
#include "writers/RgbScratchPlanes.h"

namespace {

constexpr int kGraySide = 10000;
constexpr int kRgbSide = 8000;

// The 32 GeoKey bytes of WGS 84 / UTM zone 17N.
const uint16_t kGeoKeys[16] = {1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, 32617};

uint8_t pixel(int y, int x, int channel) { return uint8_t(y * 7 + x * 3 + channel * 85); }

// The sources in the private folder, which is removed at exit.
struct Workspace {
  std::string folder;
  std::vector<uint8_t> gray;
  std::vector<uint8_t*> grayRows;

  Workspace() {
    folder = bench::folder();
    setScratchFolder(folder + "/Scratchfile");
    createScratchFolder();

    gray.resize(size_t(kGraySide) * kGraySide);
    for (int y = 0; y < kGraySide; ++y) {
      for (int x = 0; x < kGraySide; ++x) gray[size_t(y) * kGraySide + size_t(x)] = pixel(y, x, 0);
      grayRows.push_back(gray.data() + size_t(y) * kGraySide);
    }
    writeRaw(folder + "/gray.raw", gray);
    writeEnviHeader(folder + "/gray.hdr", kGraySide, 1);

    // The planes in the scratch folder, and the same bytes band after band for GDAL.
    std::ofstream bsq(folder + "/rgb.raw", std::ios::binary);
    const char* const planes[3] = {RgbScratchPlanes::redFileName, RgbScratchPlanes::greenFileName,
                                   RgbScratchPlanes::blueFileName};
    std::vector<uint8_t> plane(size_t(kRgbSide) * kRgbSide);
    for (int c = 0; c < 3; ++c) {
      for (int y = 0; y < kRgbSide; ++y)
        for (int x = 0; x < kRgbSide; ++x) plane[size_t(y) * kRgbSide + size_t(x)] = pixel(y, x, c);
      writeRaw(scratchPath(planes[c]), plane);
      bsq.write(reinterpret_cast<const char*>(plane.data()), std::streamsize(plane.size()));
    }
    writeEnviHeader(folder + "/rgb.hdr", kRgbSide, 3);
  }
  ~Workspace() { setScratchFolder(""); }

  static void writeRaw(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  static void writeEnviHeader(const std::string& path, int side, int bands) {
    std::ofstream(path) << "ENVI\nsamples = " << side << "\nlines = " << side << "\nbands = " << bands
                        << "\nheader offset = 0\nfile type = ENVI Standard\ndata type = 1\n"
                           "interleave = bsq\nbyte order = 0\nmap info = {UTM, 1, 1, 500000, "
                           "4000000, 30, 30, 17, North, WGS-84}\n";
  }
};

Workspace& workspace() {
  static Workspace instance;
  return instance;
}

// The writer's calling order with the georeference the saves give it.
bool writeGeoTiff(const std::string& path, int side, int photometric,
                  const std::function<bool(GeoTiffWriter&)>& pixels) {
  GeoTiffWriter writer;
  writer.setRows(side);
  writer.setColumns(side);
  writer.setPixelScaleX(30);
  writer.setPixelScaleY(30);
  writer.setTiepointX(500000);
  writer.setTiepointY(4000000);
  writer.setGeoKeyBuffer(reinterpret_cast<const unsigned char*>(kGeoKeys));
  writer.setGeoKeyByteCount(sizeof kGeoKeys);
  return writer.openOutputFile(path) && writer.computeLayout(photometric) &&
         writer.buildDirectory(path, photometric) && writer.writeDirectory(path) &&
         writer.writeTagData() && pixels(writer);
}

void runGdalTranslate(benchmark::State& state, const std::string& source, const std::string& out) {
  const std::string command = "gdal_translate -q -of GTiff '" + source + "' '" + out + "'";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) state.SkipWithError("gdal_translate failed");
    std::remove(out.c_str());
  }
}

void GeoTiffWriterGray8(benchmark::State& state) {
  Workspace& w = workspace();
  const std::string out = w.folder + "/ours-gray.tif";
  for (auto _ : state) {
    if (!writeGeoTiff(out, kGraySide, 1, [&](GeoTiffWriter& writer) {
          return writer.writeRows8(w.grayRows.data(), out);
        }))
      state.SkipWithError("write failed");
    std::remove(out.c_str());
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kGraySide) * kGraySide);
}

void GdalTranslateGray8(benchmark::State& state) {
  Workspace& w = workspace();
  runGdalTranslate(state, w.folder + "/gray.raw", w.folder + "/gdal-gray.tif");
  state.SetBytesProcessed(state.iterations() * int64_t(kGraySide) * kGraySide);
}

void GeoTiffWriterRgbFromPlanes(benchmark::State& state) {
  Workspace& w = workspace();
  const std::string out = w.folder + "/ours-rgb.tif";
  for (auto _ : state) {
    if (!writeGeoTiff(out, kRgbSide, 2, [](GeoTiffWriter& writer) {
          return writer.writeScratchPlanesRgb();
        }))
      state.SkipWithError("write failed");
    std::remove(out.c_str());
  }
  state.SetBytesProcessed(state.iterations() * 3 * int64_t(kRgbSide) * kRgbSide);
}

void GdalTranslateRgb(benchmark::State& state) {
  Workspace& w = workspace();
  runGdalTranslate(state, w.folder + "/rgb.raw", w.folder + "/gdal-rgb.tif");
  state.SetBytesProcessed(state.iterations() * 3 * int64_t(kRgbSide) * kRgbSide);
}

}  // namespace

BENCHMARK(GeoTiffWriterGray8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(GdalTranslateGray8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(GeoTiffWriterRgbFromPlanes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(GdalTranslateRgb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
