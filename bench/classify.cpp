// K-means classification of six 8-bit bands of 2000 x 4000 pixels
// (8,000,000, the six-band limit): a few clusters plus noise, 8 clusters,
// 1 pass, Euclidean. Through the method on band arrays, once through the
// Spectral Analysis command on band files, and beside GRASS's i.cluster on
// the same pixels (when it is installed), given as many iterations as our
// run took, and beside scipy's kmeans2 on one thread.
// Counters: passes of our run, time per pass, peak resident memory (kB),
// the peak the method adds to the bands it is given (MB) beside the bands
// and the three class planes, and a digest of the class planes: the
// generator is seeded alike in every run, so the digest stays put while the
// clustering's results do.
#include <sys/resource.h>

#include <chrono>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "classify/ClassificationInputForm.h"
#include "classify/KMeansLibrary.h"
#include "imageops/GraphicsProcessor.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "session/Session.h"

namespace {

constexpr int kRows = 2000, kColumns = 4000, kBands = 6, kClusters = 8;

// Band b's sample at pixel (r, c): one of five cluster centres, by blocks,
// plus a little noise.
unsigned char sample(int b, int r, int c) {
  static const int centres[5][kBands] = {{20, 30, 25, 60, 40, 30},   {80, 70, 60, 40, 90, 100},
                                         {150, 140, 130, 200, 180, 160}, {40, 120, 40, 120, 40, 120},
                                         {220, 210, 230, 30, 20, 10}};
  const int cluster = ((r / 200) * 7 + (c / 400) * 3) % 5;
  const unsigned noise = (unsigned(r) * 2654435761u ^ unsigned(c) * 40503u ^ unsigned(b) * 97u) >> 28;
  return static_cast<unsigned char>(centres[cluster][b] + int(noise % 9) - 4);
}

// Counts the clustering's passes: each shows the bar once.
class PassCounter : public SilentFeedback {
 public:
  int passes = 0;
  void setProgressRange(int) override { ++passes; }
};

long peakKilobytes(int who) {
  rusage usage{};
  getrusage(who, &usage);
  return usage.ru_maxrss;
}

int lastPasses = 1;

// FNV-1a of the three planes, cut to what a double counter holds exactly.
double planeDigest(unsigned char** const (&planes)[3]) {
  uint64_t value = 1469598103934665603ull;
  for (unsigned char** plane : planes)
    for (int r = 0; plane && r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) value = (value ^ plane[r][c]) * 1099511628211ull;
  return double(value >> 12);
}

void ClassifyKMeans6Band8Method(benchmark::State& state) {
  Session& s = session();
  s.currentRows = kRows;
  s.currentColumns = kColumns;
  unsigned char** Session::*const slots[kBands] = {
      &Session::bandSlot1Bytes, &Session::bandSlot2Bytes, &Session::bandSlot3Bytes,
      &Session::bandSlot5Bytes, &Session::bandSlot6Bytes, &Session::bandSlot7Bytes};
  PassCounter counter;
  setFeedback(&counter);
  setClusterSeedSource([] { return 20261215u; });
  double seconds = 0, digest = 0, addedKilobytes = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AllocationManager allocator;
    for (int b = 0; b < kBands; ++b) {
      s.*slots[b] = allocator.allocateByteRows(nullptr, kRows, kColumns);
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) (s.*slots[b])[r][c] = sample(b, r, c);
    }
    counter.passes = 0;
    bench::resetPeak();
    const double startKilobytes = bench::statusKilobytes("VmRSS:");
    state.ResumeTiming();
    const auto start = std::chrono::steady_clock::now();
    graphicsProcessor p;
    p.classifyKMeans6Band8(s.bandSlot1Bytes, s.bandSlot2Bytes, s.bandSlot3Bytes,
                           s.bandSlot5Bytes, s.bandSlot6Bytes, s.bandSlot7Bytes, kRows, kColumns,
                           kClusters, 'e', 'a', 1);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    state.PauseTiming();
    addedKilobytes = bench::peakKilobytesSinceReset() - startKilobytes;
    if (!p.classBluePlane) state.SkipWithError("no class image");
    digest = planeDigest({p.classBluePlane, p.classGreenPlane, p.classRedPlane});
    for (unsigned char** plane : {p.classBluePlane, p.classGreenPlane, p.classRedPlane})
      if (plane) allocator.freeByteRows(plane, kRows);
    // The four-band release leaves bands 5 and 6.
    for (unsigned char** Session::*slot : slots)
      if (s.*slot) releaseRows(s.*slot, kRows);
    lastPasses = counter.passes;
    state.ResumeTiming();
  }
  setFeedback(nullptr);
  setClusterSeedSource(nullptr);
  state.counters["classes_digest"] = digest;
  state.counters["passes"] = lastPasses;
  state.counters["seconds_per_pass"] =
      seconds / double(state.iterations()) / double(std::max(lastPasses, 1));
  state.counters["peak_rss_kB"] = double(peakKilobytes(RUSAGE_SELF));
  // What the run adds to the bands, beside the bands and the class planes.
  state.counters["added_peak_MB"] = addedKilobytes / 1024;
  state.counters["bands_MB"] = double(kBands) * kRows * kColumns / (1 << 20);
  state.counters["class_planes_MB"] = 3.0 * kRows * kColumns / (1 << 20);
}

const std::vector<std::string>& bandFiles() {
  static std::vector<std::string> paths;
  if (!paths.empty()) return paths;
  std::vector<uint8_t> line(kColumns);
  for (int b = 0; b < kBands; ++b) {
    const std::string path = bench::folder() + "/band" + std::to_string(b + 1) + ".tif";
    TIFF* tiff = openLibtiffFile(path, {.width = kColumns, .height = kRows, .rowsPerStrip = 64},
                                 LibtiffGeoreference{500000, 4500000, 30, 32612});
    for (int r = 0; r < kRows; ++r) {
      for (int c = 0; c < kColumns; ++c) line[size_t(c)] = sample(b, r, c);
      TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0);
    }
    TIFFClose(tiff);
    paths.push_back(path);
  }
  return paths;
}

// Answers the open dialog with the six band files and every form with OK.
class Unattended : public bench::Unattended {
 public:
  bool executeOpenDialog(TOpenDialog* dialog) override {
    dialog->Files()->Clear();
    for (const std::string& path : bandFiles()) dialog->Files()->Add(path);
    dialog->FileName = bandFiles().front();
    return true;
  }
};

void SixBandDnCommand(benchmark::State& state) {
  bench::startProgram("bench_classify", new Unattended);
  MainWindow->informationMessagesOn = false;
  Form26->numberClusters = kClusters;
  Form26->numberPasses = 1;
  Form26->distanceAlgorithm = 'e';
  Form26->computationMethod = 'a';
  bandFiles();
  for (auto _ : state) {
    state.PauseTiming();
    MainWindow->findMenuItem("Open1")->Click();
    state.ResumeTiming();
    if (!MainWindow->findMenuItem("SixBandDN1")->Click())
      state.SkipWithError("the command was refused");
    state.PauseTiming();
    if (!MainWindow->bandSlot1Bytes) state.SkipWithError("no class image");
    MainWindow->findMenuItem("Close1")->Click();
    MainWindow->Memo1->Clear();
    state.ResumeTiming();
  }
  state.counters["peak_rss_kB"] = double(peakKilobytes(RUSAGE_SELF));
}

// GRASS's i.cluster on the same six bands (imported first, untimed), every
// pixel sampled, as many iterations as our run took. The time and peak
// memory are i.cluster's own, as /usr/bin/time reports them.
void GrassICluster(benchmark::State& state) {
  if (std::system("command -v grass > /dev/null 2>&1 && test -x /usr/bin/time") != 0) {
    state.SkipWithError("GRASS (Debian package grass-core) or /usr/bin/time is not installed");
    return;
  }
  const std::string script = bench::folder() + "/icluster.sh";
  const std::string timing = bench::folder() + "/icluster.time";
  {
    std::ofstream out(script);
    out << "set -e\n";
    std::string inputs;
    for (size_t b = 0; b < bandFiles().size(); ++b) {
      out << "r.in.gdal input=" << bandFiles()[b] << " output=b" << b + 1 << " -o --quiet\n";
      inputs += (b ? ",b" : "b") + std::to_string(b + 1);
    }
    out << "g.region raster=b1\n"
        << "i.group group=g subgroup=g input=" << inputs << " --quiet\n"
        << "/usr/bin/time -f '%M %e' -o " << timing
        << " i.cluster group=g subgroup=g signaturefile=sig classes=" << kClusters
        << " iterations=" << lastPasses << " sample=1,1 --quiet\n";
  }
  const std::string command =
      "grass --tmp-location EPSG:32612 --exec bash " + script + " > /dev/null 2>&1";
  double peak = 0;
  for (auto _ : state) {
    double kilobytes = 0, seconds = 0;
    std::ifstream in;
    if (std::system(command.c_str()) == 0) in.open(timing);
    if (!(in >> kilobytes >> seconds)) {
      state.SkipWithError("i.cluster failed");
      break;
    }
    state.SetIterationTime(seconds);
    peak = std::max(peak, kilobytes);
  }
  state.counters["iterations"] = lastPasses;
  state.counters["peak_rss_kB"] = peak;
}

// scipy's kmeans2 on the same pixels as doubles, one thread, as many
// iterations as our run took passes: the seconds of one iteration beside
// ours of one pass (needs python3-scipy).
void ScipyKMeans2(benchmark::State& state) {
  const std::string folder = bench::folder();
  {
    std::ofstream out(folder + "/bands.bin", std::ios::binary);
    std::vector<char> band(size_t(kRows) * kColumns);
    for (int b = 0; b < kBands; ++b) {
      for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < kColumns; ++c) band[size_t(r) * kColumns + c] = char(sample(b, r, c));
      out.write(band.data(), std::streamsize(band.size()));
    }
  }
  const std::string script = (std::filesystem::path(__FILE__).parent_path() / "classify_scipy.py").string();
  const std::string command = "/usr/bin/python3 '" + script + "' '" + folder + "' " + std::to_string(kBands) + " " +
                              std::to_string(kRows * kColumns) + " " + std::to_string(kClusters) + " " +
                              std::to_string(std::max(lastPasses, 1));
  double seconds = -1;
  for (auto _ : state) {
    if (FILE* peer = popen(command.c_str(), "r")) {
      if (std::fscanf(peer, "%lf", &seconds) != 1) seconds = -1;
      pclose(peer);
    }
    if (seconds < 0) {
      state.SkipWithError("scipy's kmeans2 did not run (python3-scipy)");
      break;
    }
    state.SetIterationTime(seconds);
  }
  state.counters["seconds_per_iteration"] = seconds;
}

}  // namespace

BENCHMARK(ClassifyKMeans6Band8Method)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(SixBandDnCommand)->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(GrassICluster)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
BENCHMARK(ScipyKMeans2)->Unit(benchmark::kSecond)->Iterations(1)->UseManualTime();
