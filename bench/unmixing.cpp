// PAN_SHARPEN::unmixEndmembers on 2000 x 2000 six-band Landsat DN with three
// and five end members, beside numpy.linalg.lstsq of the same reflectances
// (one 6 x n matrix, every pixel a right-hand side, then clipping); on bands
// of 200 distinct six-band values, and on bands where nearly every pixel's
// values are its own.
//
// Counters: numpy_s (the peer's solve), max_dx (the largest abundance
// difference), target_MB (what the run may hold: the six bands, and for five
// members one float band and five row buffers as the command reads back,
// for three the three abundance bands), and solution_digest: a digest of
// every abundance written, which stays put while the solutions do.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

#include "BenchTiffFiles.h"
#include "app/GapForm.h"
#include "pansharpen/PanSharpen.h"
#include "session/AllocationManager.h"
#include "spectral/points/SpectralUnmixingForm.h"

namespace {

constexpr int kSide = 2000;
const double endMembers[6][5] = {{0.08, 0.05, 0.12, 0.03, 0.20}, {0.07, 0.08, 0.14, 0.04, 0.22},
                                 {0.05, 0.06, 0.17, 0.03, 0.25}, {0.30, 0.20, 0.22, 0.02, 0.28},
                                 {0.15, 0.25, 0.30, 0.01, 0.32}, {0.07, 0.18, 0.26, 0.01, 0.30}};
constexpr unsigned int bandNumbers[6] = {1, 2, 3, 4, 5, 7};

void prepareForms() {
  bench::startProgram("bench_unmixing");
  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < 5; ++j) Form41->endMemberBox[k][j]->setText(std::to_string(endMembers[k][j]));
  gapForm->gapSearchExtentsTrackBar->setMax(90);
  gapForm->gapSearchExtentsTrackBar->setPosition(45);
  gapForm->gapThresholdTrackBar->setMax(365);
  gapForm->gapThresholdTrackBar->setPosition(175);
}

// Six bands sharing one pattern (200 distinct six-band values), or, when
// distinct, each band its own noise, so that nearly every pixel differs.
std::vector<unsigned char**> sixBands(bool distinct) {
  std::vector<unsigned char**> bands;
  AllocationManager memory;
  for (int k = 0; k < 6; ++k) {
    unsigned char** band = memory.allocateByteRows(nullptr, kSide, kSide);
    for (int r = 0; r < kSide; ++r)
      for (int c = 0; c < kSide; ++c) {
        const unsigned noise = (unsigned(r) * 2654435761u ^ unsigned(c) * 40503u ^ unsigned(k + 1) * 2246822519u) *
                               2654435761u >> 24;
        band[r][c] = distinct ? (unsigned char)(30 + noise % 200)
                              : (unsigned char)(30 + (17 * k + 7 * r + 3 * c + (r * c) % 29) % 200);
      }
    bands.push_back(band);
  }
  return bands;
}

// numpy on the same reflectances; returns its seconds and leaves X.bin.
double runPeer(PAN_SHARPEN& engine, const std::vector<unsigned char**>& bands, int n) {
  const std::string folder = bench::folder();
  std::vector<float> a(size_t(6) * n);
  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < n; ++j) a[size_t(k) * n + j] = float(endMembers[k][j]);
  std::ofstream(folder + "/A.bin", std::ios::binary)
      .write(reinterpret_cast<const char*>(a.data()), std::streamsize(a.size() * 4));
  std::ofstream b(folder + "/B.bin", std::ios::binary);
  std::vector<float> row(size_t(kSide) * kSide);
  for (int k = 0; k < 6; ++k) {
    float table[256];
    for (int dn = 0; dn < 256; ++dn) table[dn] = engine.computeToaReflectance((unsigned char)dn, bandNumbers[k]);
    for (int r = 0; r < kSide; ++r)
      for (int c = 0; c < kSide; ++c) row[size_t(r) * kSide + c] = table[bands[k][r][c]];
    b.write(reinterpret_cast<const char*>(row.data()), std::streamsize(row.size() * 4));
  }
  b.close();
  const std::string script = (std::filesystem::path(__FILE__).parent_path() / "unmixing_numpy.py").string();
  char command[2048];
  std::snprintf(command, sizeof command, "/usr/bin/python3 '%s' '%s' %d %d", script.c_str(), folder.c_str(), n,
                kSide * kSide);
  double seconds = -1;
  if (FILE* peer = popen(command, "r")) {
    if (std::fscanf(peer, "%lf", &seconds) != 1) seconds = -1;
    pclose(peer);
  }
  return seconds;
}

// Largest difference between member j's abundances and numpy's row j.
double largestDifference(int j, const std::function<float(int, int)>& ours) {
  std::ifstream x(bench::folder() + "/X.bin", std::ios::binary);
  std::vector<float> peer(size_t(kSide) * kSide);
  x.seekg(std::streamoff(j) * std::streamoff(peer.size()) * 4);
  if (!x.read(reinterpret_cast<char*>(peer.data()), std::streamsize(peer.size() * 4))) return -1;
  double largest = 0;
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c)
      largest = std::max(largest, double(std::fabs(ours(r, c) - peer[size_t(r) * kSide + c])));
  return largest;
}

void Unmix(benchmark::State& state) {
  const int n = int(state.range(0));
  prepareForms();
  const std::vector<unsigned char**> bands = sixBands(state.range(1) != 0);
  AllocationManager memory;
  std::vector<float**> abundances(4, nullptr);
  if (n < 5)
    for (int j = 0; j < n; ++j) abundances[size_t(j)] = memory.allocateFloatRowsWithProgress(nullptr, kSide, kSide);
  std::vector<std::string> paths;
  for (int j = 1; j <= 5; ++j) paths.push_back(bench::folder() + "/member" + std::to_string(j) + ".bin");
  PAN_SHARPEN engine;
  for (auto _ : state)
    engine.unmixEndmembers(kSide, kSide, 6, n, bands[0], bands[1], bands[2], bands[3], bands[4], bands[5],
                           abundances[0], abundances[1], abundances[2], abundances[3], 100, n, paths[0].c_str(),
                           paths[1].c_str(), paths[2].c_str(), paths[3].c_str(), paths[4].c_str());
  state.counters["numpy_s"] = runPeer(engine, bands, n);
  std::vector<float> fileValues;
  if (n == 5) {
    fileValues.resize(size_t(kSide) * kSide);
    std::ifstream(paths[0], std::ios::binary)
        .read(reinterpret_cast<char*>(fileValues.data()), std::streamsize(fileValues.size() * 4));
  }
  uint64_t digest = 1469598103934665603ull;
  const auto addToDigest = [&digest](const void* bytes, size_t size) {
    for (size_t i = 0; i < size; ++i) digest = (digest ^ static_cast<const unsigned char*>(bytes)[i]) * 1099511628211ull;
  };
  if (n == 5) {
    std::vector<char> bytes(size_t(kSide) * kSide * 4);
    for (const std::string& path : paths) {
      std::ifstream(path, std::ios::binary).read(bytes.data(), std::streamsize(bytes.size()));
      addToDigest(bytes.data(), bytes.size());
    }
  } else {
    for (int j = 0; j < n; ++j)
      for (int r = 0; r < kSide; ++r) addToDigest(abundances[size_t(j)][r], size_t(kSide) * 4);
  }
  state.counters["solution_digest"] = double(digest >> 12);
  state.counters["max_dx"] = largestDifference(0, [&](int r, int c) {
    return n == 5 ? fileValues[size_t(r) * kSide + c] : abundances[0][r][c];
  });
  const double side2 = double(kSide) * kSide;
  state.counters["target_MB"] =
      (6 * side2 + (n == 5 ? 4 * side2 + 5 * 4.0 * kSide : 4 * n * side2)) / (1024.0 * 1024.0);
  for (float** band : abundances)
    if (band) memory.freeFloatRows(band, kSide);
  for (unsigned char** band : bands) memory.freeByteRows(band, kSide);
}

}  // namespace

BENCHMARK(Unmix)->ArgsProduct({{3, 5}, {0, 1}})->ArgNames({"members", "distinct"})->Unit(benchmark::kSecond)->Iterations(1);
