// Display Files | "Display Single Grayscal Band Image" on a 10000 x 10000
// L1G band with its metadata file, run as a person runs it (File | Open,
// the command, then Close), beside a plain read of the file into rows and
// gdal_translate of a raw VRT over it. The files are written into a
// temporary folder and removed at exit.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "display/ImageForm.h"

namespace {

constexpr int kSide = 10000;

std::string keyLine(const std::string& key, const std::string& value) {
  return "    " + key + " = " + value + "\n";
}

const std::string& band() {
  static std::string path;
  if (!path.empty()) return path;
  path = bench::folder() + "/L72012031_03120000814_B10.L1G";
  std::ofstream out(path, std::ios::binary);
  std::vector<char> line(kSide);
  for (int r = 0; r < kSide; ++r) {
    for (int c = 0; c < kSide; ++c) line[size_t(c)] = char(r + c);
    out.write(line.data(), kSide);
  }
  std::ofstream meta(bench::folder() + "/L71012031_03120000814_MTL_L1G.mht");
  for (const char* key : {"PRODUCT_LINES_PAN", "PRODUCT_SAMPLES_PAN", "PRODUCT_LINES_REF",
                          "PRODUCT_SAMPLES_REF", "PRODUCT_LINES_THM", "PRODUCT_SAMPLES_THM"})
    meta << keyLine(key, "10000");
  // Each value at its fixed place at the end of its line.
  meta << keyLine("PRODUCT_UL_CORNER_MAPX", "441000.000;;")
       << keyLine("PRODUCT_LR_CORNER_MAPX", "741000.000;;")
       << keyLine("PRODUCT_UL_CORNER_MAPY", "4200000.000;;")
       << keyLine("PRODUCT_LR_CORNER_MAPY", "3900000.000;;") << keyLine("ZONE_NUMBER", " 13")
       << keyLine("REFERENCE_DATUM", "WGS84;;") << keyLine("GRID_CELL_SIZE_PAN", "15.000;;;;")
       << keyLine("GRID_CELL_SIZE_REF", "30.000;;;;") << keyLine("MAP_PROJECTION", "UTM;");
  return path;
}

void L1gDisplayCommand(benchmark::State& state) {
  bench::startAnswering("bench_l1g_display", {band()});
  bench::timeCommand(state, "DisplayOneFile", [] {
    const TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
    return picture->Height() == kSide &&
           picture->ScanLine(kSide - 1)[kSide - 1] == uint8_t(2 * (kSide - 1));
  });
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

void PlainReadIntoRows(benchmark::State& state) {
  const std::string& path = band();
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    std::vector<std::vector<uint8_t>> rows(kSide, std::vector<uint8_t>(kSide));
    for (auto& row : rows) benchmark::DoNotOptimize(std::fread(row.data(), 1, kSide, file));
    std::fclose(file);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

// GDAL's reading of the same raw band through a VRT, to a GeoTIFF.
void GdalTranslateOfRawVrt(benchmark::State& state) {
  const std::string& path = band();
  const std::string vrt = bench::folder() + "/band.vrt";
  std::ofstream(vrt) << "<VRTDataset rasterXSize=\"" << kSide << "\" rasterYSize=\"" << kSide
                     << "\"><VRTRasterBand dataType=\"Byte\" band=\"1\" subClass=\"VRTRawRasterBand\">"
                     << "<SourceFilename relativetoVRT=\"0\">" << path << "</SourceFilename>"
                     << "<ImageOffset>0</ImageOffset><PixelOffset>1</PixelOffset><LineOffset>"
                     << kSide << "</LineOffset></VRTRasterBand></VRTDataset>\n";
  const std::string command =
      "gdal_translate -q '" + vrt + "' '" + bench::folder() + "/translated.tif' 2>/dev/null";
  for (auto _ : state)
    if (std::system(command.c_str()) != 0) state.SkipWithError("gdal_translate failed");
  state.SetBytesProcessed(state.iterations() * int64_t(kSide) * kSide);
}

}  // namespace

BENCHMARK(L1gDisplayCommand)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PlainReadIntoRows)->Unit(benchmark::kMillisecond);
BENCHMARK(GdalTranslateOfRawVrt)->Unit(benchmark::kMillisecond)->Iterations(3);
