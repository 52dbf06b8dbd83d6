// The HDF4 product readers, the DTED load and the SRTM index writer on
// realistic sizes, each beside gdal_translate reading the same data (to
// ENVI raw, or to XYZ text for the index file). The files are written into
// a temporary folder when first needed and removed at exit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>

#include "BenchTiffFiles.h"
#include "formats/dted/IODataManager.h"
#include "formats/dted/LoadGraphicImage.h"
#include "formats/hdf/HdfFileController.h"
#include "formats/hdf/HdfFixtures.h"
#include "session/AllocationManager.h"

namespace {

// An ASTER-like file: a 4200 x 4980 8-bit VNIR band (group 0) and a
// 700 x 830 16-bit TIR band (group 1, large only because of its companion).
const std::string& asterFile() {
  static std::string path;
  if (path.empty()) {
    path = bench::folder() + "/AST_L1B_bench.hdf";
    writeSdFile(path, {{SdDataSet::uint8, 4200, 4980, [](int r, int c) { return (r * 3 + c) % 256; }},
                       {SdDataSet::uint16, 700, 830, [](int r, int c) { return 100 + (r * c) % 4000; }},
                       {SdDataSet::uint8, 1000, 1001, [](int, int) { return 1; }}});
  }
  return path;
}

// A MOD09GA-like file: eleven small sets, then seven 2400 x 2400 bands.
const std::string& modisFile() {
  static std::string path;
  if (path.empty()) {
    path = bench::folder() + "/MOD09GA.bench.hdf";
    std::vector<SdDataSet> sets;
    for (int k = 0; k < 18; ++k)
      sets.push_back({SdDataSet::int16, k > 10 ? 2400 : 40, k > 10 ? 2400 : 40,
                      [k](int r, int c) { return (r * 7 + c * k) % 5000 - 100; }});
    writeSdFile(path, sets, 1);
  }
  return path;
}

// A real DTED cell, written by gdal_translate from an ASCII grid: level 1
// (1201 posts a side) or level 2 (3601).
const std::string& dtedFile(int n) {
  static std::string paths[2];
  std::string& path = paths[n == 3601];
  if (path.empty()) {
    const std::string grid = bench::folder() + "/grid" + std::to_string(n) + ".asc";
    {
      std::ofstream out(grid);
      out.precision(12);
      const double step = 1.0 / (n - 1);
      out << "ncols " << n << "\nnrows " << n << "\nxllcorner " << -120 - step / 2
          << "\nyllcorner " << 34 - step / 2 << "\ncellsize " << step << "\n";
      for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) out << (r * 5 + c * 3) % 3000 - 50 << ' ';
        out << '\n';
      }
    }
    path = bench::folder() + "/cell" + std::to_string(n) + (n == 1201 ? ".dt1" : ".dt2");
    const std::string command = "gdal_translate -q -of DTED -ot Int16 -a_srs EPSG:4326 '" + grid +
                                "' '" + path + "'";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("no DTED cell written");
  }
  return path;
}

void gdalTranslate(benchmark::State& state, const std::string& arguments) {
  const std::string out = bench::folder() + "/gdal.out";
  const std::string command = "gdal_translate -q " + arguments + " '" + out + "' > /dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("gdal_translate failed");
}

std::string hdfSet(const std::string& path, int index) {
  return "-of ENVI 'HDF4_SDS:UNKNOWN:\"" + path + "\":" + std::to_string(index) + "'";
}

void AsterBand(benchmark::State& state) {
  bench::startProgram("bench_sensor_products");
  const std::string& path = asterFile();
  for (auto _ : state) {
    HDF_FILE_CONTROLLER controller;
    controller.setGroupIndex(int(state.range(0)));
    int rows = 0, columns = 0;
    uint16_t** band = controller.readAsterL1bBand(path, &rows, &columns, false);
    if (!band) state.SkipWithError("no band");
    AllocationManager().freeUInt16Rows(band, rows);
    MainWindow->Memo1->Clear();
  }
}

void GdalAsterBand(benchmark::State& state) { gdalTranslate(state, hdfSet(asterFile(), int(state.range(0)))); }

void ModisBand7(benchmark::State& state) {
  bench::startProgram("bench_sensor_products");
  const std::string& path = modisFile();
  for (auto _ : state) {
    HDF_FILE_CONTROLLER controller;
    int rows = 0, columns = 0;
    int16_t** band = controller.readMod09gaBandNumber(path, &rows, &columns, 7);
    if (!band) state.SkipWithError("no band");
    AllocationManager().freeInt16Rows(band, rows);
    MainWindow->Memo1->Clear();
  }
}

void GdalModisBand7(benchmark::State& state) { gdalTranslate(state, hdfSet(modisFile(), 17)); }

void DtedLoad(benchmark::State& state) {
  bench::startProgram("bench_sensor_products");
  const std::string& path = dtedFile(3601);
  for (auto _ : state) {
    LOAD_GRAPHIC_IMAGE loader;
    int32_t** grid = loader.loadDtedImage(path, nullptr);
    if (!grid) state.SkipWithError("no grid");
    AllocationManager().freeInt32Rows(grid, loader.getRows());
    MainWindow->Memo1->Clear();
  }
}

void GdalDtedLoad(benchmark::State& state) { gdalTranslate(state, "-of ENVI '" + dtedFile(3601) + "'"); }

void SrtmIndexFile(benchmark::State& state) {
  bench::startProgram("bench_sensor_products");
  LOAD_GRAPHIC_IMAGE loader;
  int32_t** grid = loader.loadDtedImage(dtedFile(1201), nullptr);
  const std::string out = bench::folder() + "/index.dat";
  for (auto _ : state) {
    IODataManager manager;
    if (!manager.writeSrtmIndexFile(out, grid, 0, 1201, 0, 1201, 34, -120, 1, -1, 1201))
      state.SkipWithError("not written");
    MainWindow->Memo1->Clear();
  }
  AllocationManager().freeInt32Rows(grid, 1201);
}

void GdalXyz(benchmark::State& state) { gdalTranslate(state, "-of XYZ '" + dtedFile(1201) + "'"); }

}  // namespace

// Group 0 is the 8-bit VNIR band (data set 0), group 1 the 16-bit one (set 1).
BENCHMARK(AsterBand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(GdalAsterBand)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(ModisBand7)->Unit(benchmark::kMillisecond);
BENCHMARK(GdalModisBand7)->Unit(benchmark::kMillisecond);
BENCHMARK(DtedLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(GdalDtedLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(SrtmIndexFile)->Unit(benchmark::kMillisecond);
BENCHMARK(GdalXyz)->Unit(benchmark::kMillisecond);
