// GeoTiffWriter on realistic sizes beside gdal_translate writing the same
// pixels to a GeoTIFF: an 8-bit 10000 x 10000 band from a row table, and an
// 8000 x 8000 RGB image from the three RGB scratch planes. gdal_translate
// reads the same data from an ENVI file made once in set-up (the band, or the
// three planes one after another as band-sequential).
//
// And the save step of a 5000 x 5000 band (25 MB) as a new file and over a
// file that is there (one name, or two: written into), beside libtiff writing the same strips (a new file,
// and over the old one in place) and beside a plain write of the same bytes
// that waits for the disk before it is renamed over the old file, as careful
// desktop libraries replace a file.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "GeoTiffBenchWrite.h"
#include "platform/ScratchFolder.h"
#include "writers/GeoTiffWriter.h"
#include "writers/RgbScratchPlanes.h"

namespace {

constexpr int kGraySide = 10000;
constexpr int kRgbSide = 8000;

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
    if (!bench::writeGeoTiff(out, kGraySide, 1, [&](GeoTiffWriter& writer) {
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
    if (!bench::writeGeoTiff(out, kRgbSide, 2, [](GeoTiffWriter& writer) {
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

constexpr int kSaveSide = 5000;
// GeoTiffWriter's strips.
constexpr int kSaveRowsPerStrip = 10;

// The band of the save step, apart from the large workspace.
struct SaveStep {
  std::vector<uint8_t> band;
  std::vector<uint8_t*> rows;
  std::string ours, peer;
  std::vector<uint8_t> ourBytes;  // the file GeoTiffWriter makes of it

  SaveStep() : band(size_t(kSaveSide) * kSaveSide) {
    for (int y = 0; y < kSaveSide; ++y) {
      for (int x = 0; x < kSaveSide; ++x) band[size_t(y) * kSaveSide + size_t(x)] = pixel(y, x, 0);
      rows.push_back(band.data() + size_t(y) * kSaveSide);
    }
    ours = bench::folder() + "/save-ours.tif";
    peer = bench::folder() + "/save-peer.tif";
    write(ours);
    std::ifstream in(ours, std::ios::binary);
    ourBytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool write(const std::string& path) {
    return bench::writeGeoTiff(path, kSaveSide, 1, [&](GeoTiffWriter& writer) { return writer.writeRows8(rows.data(), path); });
  }
  bool writeWithLibTiff(const std::string& path) {
    TIFF* tiff = bench::openGrayStrips(path, kSaveSide, 8, kSaveRowsPerStrip, true);
    if (!tiff) return false;
    const tmsize_t stripBytes = tmsize_t(kSaveRowsPerStrip) * kSaveSide;
    bool written = true;
    for (int strip = 0; strip * kSaveRowsPerStrip < kSaveSide; ++strip)
      written = written && TIFFWriteEncodedStrip(tiff, uint32_t(strip), rows[size_t(strip) * kSaveRowsPerStrip],
                                                 stripBytes) == stripBytes;
    TIFFClose(tiff);
    return written;
  }
  // The same bytes as ours, on the disk before they are renamed over `path`.
  bool writeCarefully(const std::string& path) {
    const std::string temporary = path + ".new";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const bool written = ::write(fd, ourBytes.data(), ourBytes.size()) == ssize_t(ourBytes.size()) && fsync(fd) == 0;
    return close(fd) == 0 && written && rename(temporary.c_str(), path.c_str()) == 0;
  }
};

SaveStep& saveStep() {
  static SaveStep instance;
  return instance;
}

// One save a repetition, timed alone: `replacing` leaves the last file there
// before it, else none is there.
void timeSaves(benchmark::State& state, const std::string& path, bool replacing,
               const std::function<bool()>& saveOnce) {
  for (auto _ : state) {
    state.PauseTiming();
    if (!replacing) std::remove(path.c_str());
    state.ResumeTiming();
    if (!saveOnce()) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * int64_t(kSaveSide) * kSaveSide);
}

void SaveStepOurs(benchmark::State& state) {
  SaveStep& s = saveStep();
  // A second name makes the save write into the file itself.
  const std::string secondName = s.ours + ".b";
  if (state.range(0) == 2) link(s.ours.c_str(), secondName.c_str());
  timeSaves(state, s.ours, state.range(0) != 0, [&] { return s.write(s.ours); });
  unlink(secondName.c_str());
}

void SaveStepLibTiff(benchmark::State& state) {
  SaveStep& s = saveStep();
  timeSaves(state, s.peer, state.range(0) != 0, [&] { return s.writeWithLibTiff(s.peer); });
}

void SaveStepCarefulReplace(benchmark::State& state) {
  SaveStep& s = saveStep();
  timeSaves(state, s.peer, true, [&] { return s.writeCarefully(s.peer); });
}

}  // namespace

BENCHMARK(GeoTiffWriterGray8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(GdalTranslateGray8)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(GeoTiffWriterRgbFromPlanes)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(GdalTranslateRgb)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Argument 0: a new file; 1: over the file the last save left; 2: the same
// file with a second name, written into.
BENCHMARK(SaveStepOurs)->ArgName("replacing")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1)->Repetitions(7)->DisplayAggregatesOnly(true);
BENCHMARK(SaveStepLibTiff)->ArgName("replacing")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime()
    ->Iterations(1)->Repetitions(7)->DisplayAggregatesOnly(true);
BENCHMARK(SaveStepCarefulReplace)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7)
    ->DisplayAggregatesOnly(true);
