// The save step over a file of two names, which a save writes into rather
// than renames over, as the one before it left the file (cp's, as the copy
// before it left it): an 8-bit GeoTIFF of
// 25 MB (side 5000) and of 200 MB (side 14142), warm (the file's pages in
// the page cache) and cold (every cache dropped before each save; needs
// root). Beside it, in the same run, `cp` of the same bytes over a file of
// two names and `sync` of that file, each its own process, their start
// (measured in the same run, counter process_start_s) taken off; cp's
// source is read once into the cache before, as ours is in memory.
// Arguments: the side, 0 warm or 1 cold, and 1 where the file was written
// since the last save (a byte written again, as anyone's write), so that its
// pages are not known and the save reads them.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "GeoTiffBenchWrite.h"
#include "platform/BackgroundClose.h"
#include "platform/ScratchFolder.h"

namespace {

bool dropCaches() {
  sync();
  std::ofstream drop("/proc/sys/vm/drop_caches");
  drop << "3";
  drop.close();
  return bool(drop);
}

// The program's cache in the bench's folder, claimed as a start claims it.
void claimCache() {
  static const bool claimed = [] {
    setenv("XDG_CACHE_HOME", (bench::folder() + "/cache").c_str(), 1);
    return claimScratchFolder({});
  }();
  (void)claimed;
}

struct Band {
  int side;
  std::vector<uint8_t> pixels;
  std::vector<uint8_t*> rows;
  explicit Band(int side) : side(side), pixels(size_t(side) * size_t(side)) {
    for (int y = 0; y < side; ++y) {
      uint8_t* row = pixels.data() + size_t(y) * size_t(side);
      for (int x = 0; x < side; ++x) row[x] = uint8_t(y * 7 + x * 3);
      rows.push_back(row);
    }
  }
  bool save(const std::string& path) {
    return bench::writeGeoTiff(path, side, 1, [&](GeoTiffWriter& writer) { return writer.writeRows8(rows.data(), path); });
  }
};

// A file of two names holding the band as our save writes it.
std::string linkedFile(Band& band, const std::string& name) {
  const std::string path = bench::folder() + "/" + name;
  std::remove(path.c_str());
  std::remove((path + ".b").c_str());
  band.save(path);
  link(path.c_str(), (path + ".b").c_str());
  return path;
}

// Its first byte written again as it is: the file is changed since by its
// inode change time.
bool writtenSince(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR);
  char first = 0;
  const bool written = fd >= 0 && pread(fd, &first, 1, 0) == 1 && pwrite(fd, &first, 1, 0) == 1;
  if (fd >= 0) close(fd);
  return written;
}

void timeLinkedSaves(benchmark::State& state, const std::string& path, const std::function<bool()>& saveOnce) {
  const bool cold = state.range(1) != 0, written = state.range(2) != 0;
  for (auto _ : state) {
    state.PauseTiming();
    if (written && !writtenSince(path)) state.SkipWithError("could not write the file");
    if (cold && !dropCaches()) state.SkipWithError("could not drop the caches (root only)");
    state.ResumeTiming();
    if (!saveOnce()) state.SkipWithError("the save failed");
    // The replaced bytes' room is freed after the save, while the person looks at it.
    state.PauseTiming();
    waitForBackgroundCloses();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(state.range(0)) * state.range(0));
}

void LinkedSaveOurs(benchmark::State& state) {
  claimCache();
  Band band(int(state.range(0)));
  const std::string path = linkedFile(band, "ours.tif");
  band.save(path);  // the save before, which left the file as it is
  timeLinkedSaves(state, path, [&] { return band.save(path); });
}

void LinkedSaveCpSync(benchmark::State& state) {
  Band band(int(state.range(0)));
  const std::string source = bench::folder() + "/source.tif";
  band.save(source);
  const std::string path = linkedFile(band, "peer.tif");
  const std::string copy = "cp '" + source + "' '" + path + "' && sync '" + path + "'";
  const std::string warmSource = "cat '" + source + "' > /dev/null";
  const double start = bench::processStartSeconds("/bin/true && /bin/true");
  // The copy before, as ours has its save before: the file cp truncates is
  // on the disk, not a new file still waiting in the cache (freeing blocks on
  // the disk is what the truncation costs, on a disk that discards them).
  if (std::system(copy.c_str()) != 0) state.SkipWithError("the copy before failed");
  timeLinkedSaves(state, path, [&] {
    state.PauseTiming();
    const bool read = std::system(warmSource.c_str()) == 0;
    state.ResumeTiming();
    return read && std::system(copy.c_str()) == 0;
  });
  state.counters["process_start_s"] = start;
}

}  // namespace

BENCHMARK(LinkedSaveOurs)->ArgNames({"side", "cold", "written"})->ArgsProduct({{5000, 14142}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7)->DisplayAggregatesOnly(true);
BENCHMARK(LinkedSaveCpSync)->ArgNames({"side", "cold", "written"})->ArgsProduct({{5000, 14142}, {0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(7)->DisplayAggregatesOnly(true);
