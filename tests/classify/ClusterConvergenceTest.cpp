// Runs that end: the correlation measures on pixels of one shape, whose
// distances to centroids of one shape are equal and told apart by rounding
// alone, end within a few passes whatever the seed; the library's other
// measures cluster exactly as they did before (digests of their results on
// a fixed seed, taken before the correlations were given their rounding;
// the classifiers' are held in ClassImageTest).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "app/MainWindow.h"
#include "classify/ClassifyFixtures.h"
#include "display/RGBForm.h"
#include "support/RecordingFeedback.h"

namespace {

// FNV-1a of 64 bits, written in hex.
class Digest {
 public:
  void add(uint64_t value, int bytes = 8) {
    for (int b = 0; b < bytes; ++b) value_ = (value_ ^ ((value >> (8 * b)) & 0xff)) * 1099511628211ull;
  }
  std::string hex() const {
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value_));
    return text;
  }

 private:
  uint64_t value_ = 1469598103934665603ull;
};

// A small hash of (i, j), 0 .. 2^16 - 1.
unsigned scramble(unsigned i, unsigned j) {
  unsigned v = i * 2654435761u ^ (j + 0x9e3779b9u) * 40503u;
  v ^= v >> 15;
  v *= 2246822519u;
  return (v ^ v >> 13) & 0xffff;
}

// The library's feedback, the passes of its runs counted; a run that goes
// past `limit` passes fails there rather than never ending.
class PassLimit : public RecordingFeedback {
 public:
  explicit PassLimit(int limit) : limit_(limit) {}
  int passes = 0;
  void setProgressRange(int maximum) override {
    RecordingFeedback::setProgressRange(maximum);
    if (++passes > limit_) throw std::runtime_error("no end in sight");
  }

 private:
  int limit_;
};

// One clustering of the items, K clusters, one run.
struct Clustering {
  std::vector<int> assignment;
  Rows<double> centroids;
  double total = 0;
  int found = 0;
};

Clustering clusterOnce(Rows<double>& items, int K, int passes, char method, char distance) {
  const int N = int(items.data.size()), F = int(items.data[0].size());
  Rows<ClusterMask> present(N, F, 1);
  const std::vector<double> weights(size_t(F), 1.0);
  Clustering c{std::vector<int>(size_t(N), -1), Rows<double>(K, F, 0)};
  setRandomAssignmentClusterCount(K);
  kMeansCluster(K, N, F, items.table(), present.table(), weights.data(), passes, method, distance,
                c.assignment.data(), c.centroids.table(), c.total, c.found);
  return c;
}

}  // namespace

// Whole clusterings of the library on a fixed seed: the assignment, the
// centroids, the total and the times found, for every measure but the
// correlations, by means and by medians.
TEST(ClusterConvergence, OtherMeasuresClusterAsBefore) {
  RecordingFeedback feedback;
  FixedClusterSeed seed;
  // Four overlapping groups of small integers: many equal distances.
  const int N = 600, F = 4, K = 5;
  const int centres[4][F] = {{10, 12, 30, 8}, {14, 9, 25, 20}, {30, 31, 29, 30}, {5, 40, 5, 40}};
  Rows<double> items(N, F, 0);
  for (int i = 0; i < N; ++i)
    for (int f = 0; f < F; ++f) items.data[i][f] = centres[i % 4][f] + int(scramble(i, f) % 13) - 6;
  const struct {
    char distance, method;
    const char* digest;
  } cases[] = {
      {'e', 'a', "63a36bb9e304c96d"}, {'e', 'm', "4bae7f5e7f412e72"}, {'b', 'a', "2d95e8192fe8c30d"},
      {'b', 'm', "a26ea2e100cd6eea"}, {'s', 'a', "4fa64d201518c381"}, {'k', 'm', "95d4614051cec27a"},
      {'z', 'a', "63a36bb9e304c96d"},
  };
  for (const auto& c : cases) {
    const Clustering result = clusterOnce(items, K, 3, c.method, c.distance);
    Digest digest;
    for (int a : result.assignment) digest.add(uint64_t(a), 1);
    for (const auto& centroid : result.centroids.data)
      for (double v : centroid) digest.add(std::bit_cast<uint64_t>(v));
    digest.add(std::bit_cast<uint64_t>(result.total));
    digest.add(uint64_t(result.found), 4);
    EXPECT_EQ(digest.hex(), c.digest) << c.distance << " " << c.method;
  }
}

// Items of one shape under each correlation: every distance between them
// and centroids made of them is the same (0), so no item moves from where
// the random start put it, and the run ends after its first pass.
TEST(ClusterConvergence, ItemsOfOneShapeStayWhereTheyStart) {
  PassLimit feedback(50);
  FixedClusterSeed seed;
  const int N = 2000, F = 4, K = 6;
  Rows<double> items(N, F, 0);
  for (int i = 0; i < N; ++i) {
    const double v = 1 + (i * 37) % 8191;
    items.data[i] = {v, 2 * v, 3 * v, 4 * v};
  }
  Rows<ClusterMask> present(N, F, 1);
  const std::vector<double> weights(F, 1.0);
  setRandomAssignmentClusterCount(K);
  std::vector<int> start(N);
  seedClusterGenerator();
  randomInitialAssignment(K, N, start.data());
  for (char letter : {'c', 'a', 'u', 'x'}) {
    DistanceRoutine routine;
    selectDistanceMetric(letter, routine);
    std::vector<int> assignment(N, -1);
    Rows<double> centroids(K, F, 0);
    Rows<ClusterMask> centroidMask(K, F, 0);
    feedback.passes = 0;
    seedClusterGenerator();
    kMeansIterate(K, N, F, items.table(), present.table(), weights.data(), computeClusterMeans, routine,
                  assignment.data(), centroids.table(), centroidMask.table());
    EXPECT_EQ(assignment, start) << letter;
    EXPECT_EQ(feedback.passes, 1) << letter;
  }
}

namespace {

// Shapes of four phases in blocks, a little noise on each: under the absolute
// Pearson correlation some seeds start runs that go to and fro.
Rows<double> toAndFroItems(int N, int F) {
  Rows<double> items(N, F, 0);
  for (int i = 0; i < N; ++i)
    for (int f = 0; f < F; ++f)
      items.data[i][f] = 3000 + 900 * ((i / 1024 + i % 64 / 21 + f) % 4) + scramble(i, f) % 25;
  return items;
}

}  // namespace

// Under the absolute Pearson correlation a cluster's mean can be far from
// both the shapes it holds and their mirror images, so that a pass empties
// it into another cluster but one item, and the next pass the other way
// (which item stays differs, so no assignment comes back): such runs end
// all the same, within a hundred passes.
TEST(ClusterConvergence, ItemsGoingToAndFroEndTheRun) {
  const int N = 4096, F = 8, K = 6;
  Rows<double> items = toAndFroItems(N, F);
  // Seeds 10 and 14 start runs that go to and fro.
  for (unsigned chosen = 8; chosen <= 15; ++chosen) {
    ChosenClusterSeed seed(chosen);
    PassLimit feedback(100);
    const Clustering result = clusterOnce(items, K, 1, 'a', 'a');
    EXPECT_EQ(result.found, 1) << chosen;
  }
}

namespace {

// The absolute Pearson distance of the test's own: 1 - |r| of the item and
// its cluster's mean, equal weights; its total over the items.
double totalAbsolutePearson(const Rows<double>& items, const std::vector<int>& assignment, int K) {
  const size_t N = items.data.size(), F = items.data[0].size();
  std::vector<std::vector<double>> means(size_t(K), std::vector<double>(F, 0));
  std::vector<int> members(size_t(K), 0);
  for (size_t i = 0; i < N; ++i) {
    ++members[size_t(assignment[i])];
    for (size_t f = 0; f < F; ++f) means[size_t(assignment[i])][f] += items.data[i][f];
  }
  for (int k = 0; k < K; ++k)
    for (double& v : means[size_t(k)]) v /= members[size_t(k)];
  double total = 0;
  for (size_t i = 0; i < N; ++i) {
    const std::vector<double>& x = items.data[i];
    const std::vector<double>& y = means[size_t(assignment[i])];
    double mx = 0, my = 0;
    for (size_t f = 0; f < F; ++f) mx += x[f] / F, my += y[f] / F;
    double sxy = 0, sxx = 0, syy = 0;
    for (size_t f = 0; f < F; ++f) {
      sxy += (x[f] - mx) * (y[f] - my);
      sxx += (x[f] - mx) * (x[f] - mx);
      syy += (y[f] - my) * (y[f] - my);
    }
    total += sxx > 0 && syy > 0 ? 1 - std::fabs(sxy) / std::sqrt(sxx * syy) : 1;
  }
  return total;
}

// The assignment each pass of a run starts from, taken as the pass shows its bar.
class PassStarts : public PassLimit {
 public:
  PassStarts(const std::vector<int>& assignment) : PassLimit(100), assignment_(assignment) {}
  std::vector<std::vector<int>> starts;
  void setProgressRange(int maximum) override {
    PassLimit::setProgressRange(maximum);
    starts.push_back(assignment_);
  }

 private:
  const std::vector<int>& assignment_;
};

}  // namespace

// A run that ends because a pass left the items farther from their
// centroids keeps the assignment before that pass, the nearest it had, with
// that assignment's centroids.
TEST(ClusterConvergence, ARunEndedByAWorsePassKeepsTheNearestAssignment) {
  const int N = 4096, F = 8, K = 6;
  Rows<double> items = toAndFroItems(N, F);
  Rows<ClusterMask> present(N, F, 1);
  const std::vector<double> weights(F, 1.0);
  DistanceRoutine routine;
  selectDistanceMetric('a', routine);
  // Seeds 10 and 14 go to and fro and end on a pass that made things worse.
  for (unsigned chosen = 8; chosen <= 15; ++chosen) {
    ChosenClusterSeed seed(chosen);
    std::vector<int> assignment(N, -1);
    Rows<double> centroids(K, F, 0);
    Rows<ClusterMask> centroidMask(K, F, 0);
    PassStarts feedback(assignment);
    setRandomAssignmentClusterCount(K);
    seedClusterGenerator();
    kMeansIterate(K, N, F, items.table(), present.table(), weights.data(), computeClusterMeans, routine,
                  assignment.data(), centroids.table(), centroidMask.table());
    double lowest = INFINITY;
    for (const std::vector<int>& start : feedback.starts) lowest = std::min(lowest, totalAbsolutePearson(items, start, K));
    const double kept = totalAbsolutePearson(items, assignment, K);
    EXPECT_LE(kept, lowest * (1 + 1e-12)) << "seed " << chosen;
    if (std::find(feedback.starts.begin(), feedback.starts.end(), assignment) == feedback.starts.end())
      ADD_FAILURE() << "seed " << chosen << ": the kept assignment is none a pass started from";
    // The centroids are the kept assignment's means.
    Rows<double> means(K, F, 0);
    Rows<ClusterMask> meansMask(K, F, 0);
    computeClusterMeans(K, N, F, items.table(), present.table(), assignment.data(), means.table(), meansMask.table());
    EXPECT_EQ(centroids.data, means.data) << "seed " << chosen;
  }
}

namespace {

// One RGB picture whose pixels are ramps one step apart channel to channel:
// (v, v + 1, v + 2) in red, green, blue left of the middle, (v + 2, v + 1,
// v) from it on, v varying over the picture. Under Pearson's correlation the
// two halves lie 0 from centroids of their own slope and 2 from the other.
std::string writeRampPicture(Harness& h, int rows, int columns) {
  const std::string path = h.tempPath("ramps.tif");
  LibtiffLayout layout;
  layout.width = columns;
  layout.height = rows;
  layout.samples = 3;
  writeLibtiffFile(path, layout, std::nullopt, [=](int r, int c, int channel) {
    const unsigned v = unsigned(r * 7 + c * 3) % 250;
    return v + unsigned(c < columns / 2 ? channel : 2 - channel);
  });
  return path;
}

}  // namespace

// A clustering under a correlation, on pixels many of which lie exactly as
// far from two centroids, ends within a few passes whatever the seed, with
// the bar stepped to its end in every pass; Pearson keeps the two slopes
// apart.
TEST(ClusterConvergence, CorrelationMeasuresEndOnPixelsOfOneShape) {
  Harness h;
  TMainWindow* w = h.main();
  w->informationMessagesOn = false;
  const int rows = 48, columns = 64, bands = 8;
  // Eight 16-bit bands of pixels proportional to (1, 2, .. 8) or to (8, 7, .. 1).
  const auto proportional = writeBandFiles(h, bands, rows, columns, 16, [=](int b, int r, int c) {
    const unsigned v = 1 + unsigned(r * 131 + c * 17) % 8000;
    return v * unsigned(c < columns / 2 ? b + 1 : bands - b);
  });
  const std::string picture = writeRampPicture(h, rows, columns);
  const struct {
    const char* distance;
    bool picture;
  } cases[] = {
      {"Pearson Correlation Coefficient", true},
      {"Absolute Value Pearson Corellation Coefficient", true},
      {"Absolute Uncentered Pearson Corellation", false},
      {"Uncentered Pearson Corellation", false},
  };
  const size_t passLimit = 10;
  for (const auto& c : cases) {
    for (unsigned chosen = 1; chosen <= 6; ++chosen) {
      SCOPED_TRACE(std::string(c.distance) + ", seed " + std::to_string(chosen));
      if (h.menuItem("Close1")->Enabled()) {
        ASSERT_TRUE(h.click("Close1"));
      }
      ChosenClusterSeed seed(chosen * 7919u);
      PassWatch watch(passLimit);
      answerClassification(h, "Cluster Mean", c.distance, "6", "1");
      ASSERT_TRUE(h.open(c.picture ? std::vector<std::string>{picture} : proportional));
      if (c.picture) {
        ASSERT_TRUE(h.click("DisplayOneColorCompositeImage1"));
      }
      const size_t mark = h.log().size();
      ASSERT_TRUE(h.click(c.picture ? "Classify1" : "EightBandLandsat8DN1"));
      const std::vector<std::string>& log = h.log();
      EXPECT_NE(std::find(log.begin() + long(mark), log.end(), "Solution found with 1 replicates"), log.end());
      ASSERT_FALSE(watch.passes.empty());
      EXPECT_LE(watch.passes.size(), passLimit);
      for (const PassWatch::Pass& pass : watch.passes) {
        EXPECT_EQ(pass.range, rows * columns / 1000);
        EXPECT_EQ(pass.steps, pass.range);
      }
      if (c.distance == cases[0].distance) {
        // No class holds pixels of both slopes.
        const TBitmap* classes = RGBForm->Image1->Picture()->Bitmap();
        std::set<std::tuple<int, int, int>> halves[2];
        for (int r = 0; r < rows; ++r)
          for (int col = 0; col < columns; ++col) {
            const Bgr px = pixelOf(classes, r, col);
            halves[col < columns / 2].insert({px.blue, px.green, px.red});
          }
        for (const auto& colour : halves[0]) EXPECT_FALSE(halves[1].contains(colour));
      }
    }
  }
}
