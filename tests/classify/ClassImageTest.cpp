// The k-means classification methods on the session's band arrays, without
// the program: what they release, the planes and the log.
#include <gtest/gtest.h>

#include "classify/ClassifyFixtures.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/SystemHooks.h"
#include "session/AllocationManager.h"
#include "session/Session.h"
#include "support/RecordingFeedback.h"

TEST(ClassImage, OneClassGivesTheImageMeansAndReleasesTheCopiedBands) {
  RecordingFeedback feedback;
  FixedClusterSeed seed;
  int beeps = 0;
  systemHooks().beep = [&beeps] { ++beeps; };
  Session& s = session();
  s.currentRows = 3;
  s.currentColumns = 4;
  unsigned char** Session::*const slots[6] = {&Session::bandSlot1Bytes, &Session::bandSlot2Bytes,
                                              &Session::bandSlot3Bytes, &Session::bandSlot5Bytes,
                                              &Session::bandSlot6Bytes, &Session::bandSlot7Bytes};
  AllocationManager allocator;
  for (int b = 0; b < 6; ++b) {
    s.*slots[b] = allocator.allocateByteRows(nullptr, 3, 4);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 4; ++c) (s.*slots[b])[r][c] = static_cast<unsigned char>(10 * b + r + c);
  }
  graphicsProcessor p;
  p.classifyKMeans6Band8(s.bandSlot1Bytes, s.bandSlot2Bytes, s.bandSlot3Bytes, s.bandSlot5Bytes,
                         s.bandSlot6Bytes, s.bandSlot7Bytes, 3, 4, 1, 'e', 'a', 0);
  systemHooks().beep = nullptr;
  // All six copied bands are released: none is left for a later load to drop.
  for (int b = 0; b < 6; ++b) EXPECT_EQ(s.*slots[b], nullptr) << b;
  ASSERT_NE(p.classRedPlane, nullptr);
  // Means of r + c over 3 x 4 pixels: 2.5, so 2, 12 and 22.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 4; ++c) {
      EXPECT_EQ(p.classBluePlane[r][c], 2);
      EXPECT_EQ(p.classGreenPlane[r][c], 12);
      EXPECT_EQ(p.classRedPlane[r][c], 22);
    }
  const std::vector<std::string> expected{
      "nrows is:  12", "ncols is:  6", " ", "Computing classification",
      "This will run until k-cluster converges...", "  ", "Solution found with 1 replicates"};
  ASSERT_GE(feedback.lines.size(), expected.size());
  EXPECT_EQ(std::vector<std::string>(feedback.lines.begin(), feedback.lines.begin() + 7), expected);
  EXPECT_EQ(feedback.lines.back(), "Fraction of total image area of cluster 0 is: 1");
  EXPECT_EQ(beeps, 1);
  for (unsigned char** plane : {p.classBluePlane, p.classGreenPlane, p.classRedPlane})
    allocator.freeByteRows(plane, 3);
}

namespace {

// FNV-1a over bytes, for digests of whole results.
struct Digest {
  uint64_t value = 1469598103934665603ull;
  void add(const void* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      value ^= static_cast<const unsigned char*>(data)[i];
      value *= 1099511628211ull;
    }
  }
};

struct SeededCase {
  int bands, bits, rows, columns, clusters;
  char distance, method;
  int passes;
  uint64_t digest;  // planes and log of the same run with the same seed, kept from before
};

// Blocks of a few spectra with noise, so that clusters are real but uneven.
unsigned seededSample(int b, int r, int c, int bits) {
  const unsigned block = unsigned((r / 7) * 5 + (c / 11) * 3) % 5;
  const unsigned noise = (unsigned(r) * 2654435761u ^ unsigned(c) * 40503u ^ unsigned(b) * 97u) >> 26;
  const unsigned base = (block * 47 + unsigned(b) * 23) % 200;
  return bits == 8 ? base + noise % 50 : base * 250 + noise * 37;
}

// Runs the classifier of the case on fresh session bands; the digest of
// its planes and log.
template <class T>
uint64_t classifySeeded(const SeededCase& t, T** Session::*const* slots) {
  RecordingFeedback feedback;
  FixedClusterSeed seed;
  systemHooks().beep = [] {};
  Session& s = session();
  s.currentRows = t.rows;
  s.currentColumns = t.columns;
  for (int b = 0; b < t.bands; ++b) {
    s.*slots[b] = static_cast<T**>(nullptr);
    AllocationManager allocator;
    if constexpr (sizeof(T) == 1) s.*slots[b] = allocator.allocateByteRows(nullptr, t.rows, t.columns);
    else s.*slots[b] = allocator.allocateUInt16Rows(nullptr, t.rows, t.columns);
    for (int r = 0; r < t.rows; ++r)
      for (int c = 0; c < t.columns; ++c) (s.*slots[b])[r][c] = T(seededSample(b, r, c, t.bits));
  }
  graphicsProcessor p;
  auto band = [&](int b) { return s.*slots[b]; };
  if constexpr (sizeof(T) == 1) {
    if (t.bands == 3)
      p.classifyKMeans3Band8(band(0), band(1), band(2), t.rows, t.columns, t.clusters, t.distance, t.method, t.passes);
    else
      p.classifyKMeans6Band8(band(0), band(1), band(2), band(3), band(4), band(5), t.rows, t.columns, t.clusters,
                             t.distance, t.method, t.passes);
  } else {
    if (t.bands == 3)
      p.classifyKMeans3Band16(band(0), band(1), band(2), t.rows, t.columns, t.clusters, t.distance, t.method,
                              t.passes);
    else
      p.classifyKMeans9Band16(band(0), band(1), band(2), band(3), band(4), band(5), band(6), band(7), band(8), t.rows,
                              t.columns, t.clusters, t.distance, t.method, t.passes);
  }
  systemHooks().beep = nullptr;
  Digest digest;
  for (unsigned char** plane : {p.classBluePlane, p.classGreenPlane, p.classRedPlane}) {
    EXPECT_NE(plane, nullptr);
    if (!plane) continue;
    for (int r = 0; r < t.rows; ++r) digest.add(plane[r], size_t(t.columns));
    releaseRows(plane, t.rows);
  }
  for (const std::string& line : feedback.lines) digest.add(line.c_str(), line.size() + 1);
  for (int b = 0; b < t.bands; ++b)
    if (s.*slots[b]) releaseRows(s.*slots[b], t.rows);
  return digest.value;
}

}  // namespace

// The clustering draws its random visiting order and starts from the
// seeded generator: with a fixed seed every classifier gives the classes,
// centroids, sums and fractions it gave before its loops were reworked.
TEST(ClassImage, AFixedSeedGivesTheSameClassesAsBefore) {
  unsigned char** Session::*const bytes[6] = {&Session::bandSlot1Bytes, &Session::bandSlot2Bytes,
                                              &Session::bandSlot3Bytes, &Session::bandSlot5Bytes,
                                              &Session::bandSlot6Bytes, &Session::bandSlot7Bytes};
  uint16_t** Session::*const words[9] = {&Session::bandSlot1Words, &Session::bandSlot2Words,
                                         &Session::bandSlot3Words, &Session::bandSlot5Words,
                                         &Session::bandSlot6Words, &Session::bandSlot7Words,
                                         &Session::bandSlot8Words, &Session::bandSlot9Words,
                                         &Session::bandSlot10Words};
  const SeededCase cases[] = {
      {6, 8, 120, 90, 6, 'e', 'a', 3, 0x11d833d183362dull},
      {6, 8, 64, 50, 8, 'b', 'm', 2, 0x47cd47d3f684aa4full},
      // Pearson since a pixel moves only for a centroid closer by more than rounding.
      {3, 8, 20, 15, 4, 'c', 'a', 2, 0x559c8011f7bbcadaull},
      {3, 8, 16, 12, 3, 'x', 'a', 2, 0x7e5a67f8eeac38c4ull},
      {3, 8, 16, 12, 3, 'a', 'm', 1, 0x98bc29ce2399c04ull},
      {3, 16, 20, 15, 5, 'u', 'a', 1, 0xc1141e6b469bf553ull},
      {9, 16, 50, 40, 6, 'e', 'm', 2, 0x3cac1897ff9d6263ull},
      {3, 16, 50, 40, 7, 'b', 'a', 1, 0x569df3f149d9a03cull},
      // Few pixels for many clusters: clusters shrink to one member.
      {3, 8, 6, 5, 24, 'e', 'a', 4, 0x47ec5bfdb6b5a7daull},
      {6, 8, 5, 5, 12, 'b', 'm', 3, 0xb88f51d663aa4504ull},
  };
  for (const SeededCase& t : cases) {
    const uint64_t digest = t.bits == 8 ? classifySeeded(t, bytes) : classifySeeded(t, words);
    EXPECT_EQ(digest, t.digest) << t.bands << " bands of " << t.bits << " bits, " << t.rows << " x " << t.columns
                                << ", K " << t.clusters << " " << t.distance << t.method << " passes " << t.passes
                                << ": 0x" << std::hex << digest;
  }
}
