// The clustering library without the program: distances against their
// formulas, medians and ranks, centroids, and whole clusterings against a
// plain Lloyd k-means written here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <map>
#include <numeric>
#include <vector>

#include "classify/ClassifyFixtures.h"
#include "classify/ClusterGenerator.h"
#include "classify/ClusterStores.h"
#include "classify/KMeansLibrary.h"
#include "platform/SystemHooks.h"
#include "support/RecordingFeedback.h"

namespace {

using Vector = std::vector<double>;

// The formulas, written plainly over the features present in both rows.
double formula(char letter, const Vector& x, const Vector& y, const Vector& w,
               const std::vector<int>& present) {
  // F counts every feature, also the missing ones, while m below counts only those present in both
  // rows. The e, b and h formulas scale by F / W, so a row with gaps is measured as if its average
  // feature difference held over the whole width.
  const int F = int(x.size());
  Vector xs, ys, ws;
  for (int f = 0; f < F; ++f)
    if (present[f]) {
      xs.push_back(x[f]);
      ys.push_back(y[f]);
      ws.push_back(w[f]);
    }
  const int m = int(xs.size());
  // W sums the weights of the present features only. It can be 0 although features are present, so
  // the weighted cases test it before they divide.
  double W = 0;
  for (double v : ws) W += v;
  auto sum = [&](const std::function<double(int)>& term) {
    double s = 0;
    for (int f = 0; f < m; ++f) s += term(f);
    return s;
  };
  switch (letter) {
    case 'b':
      // In the first test feature 3 is missing, which leaves W = 6.5 and a weighted sum of 1 + 14
      // + 1.5 + 21 = 37.5. The distance is 5 * 37.5 / 6.5, about 28.85, with 5 and not 4 as the
      // factor.
      return W == 0 ? 0 : F * sum([&](int f) { return ws[f] * std::fabs(xs[f] - ys[f]); }) / W;
    case 'h':
      // One equal feature would make its term infinite and the reciprocal 0. Returning 0 here
      // gives that limit without dividing by zero.
      for (int f = 0; f < m; ++f)
        if (xs[f] == ys[f]) return 0;
      return W == 0 ? 0
                    : 1 / (F * sum([&](int f) { return ws[f] / std::pow(xs[f] - ys[f], 2); }) / W);
    case 'c':
    case 'a': {
      if (W == 0) return 0;
      const double mx = sum([&](int f) { return ws[f] * xs[f]; }) / W;
      const double my = sum([&](int f) { return ws[f] * ys[f]; }) / W;
      // The covariance and the variances are left undivided by W, because that factor cancels in
      // cov / sqrt(vx * vy).
      const double cov = sum([&](int f) { return ws[f] * (xs[f] - mx) * (ys[f] - my); });
      const double vx = sum([&](int f) { return ws[f] * (xs[f] - mx) * (xs[f] - mx); });
      const double vy = sum([&](int f) { return ws[f] * (ys[f] - my) * (ys[f] - my); });
      // The bound is a small number and not 0, since the mean of a constant row can be off by a
      // rounding error and leave a tiny variance. Such a row has no direction, so the distance is
      // 1, as for no correlation.
      if (vx <= 1e-12 || vy <= 1e-12) return 1;
      // Letter c runs from 0 to 2. Letter a takes the absolute covariance and stays within 0 to 1,
      // so rows that mirror each other count as equal.
      return 1 - (letter == 'a' ? std::fabs(cov) : cov) / std::sqrt(vx * vy);
    }
    case 'u':
    case 'x': {
      // This tests m where the Pearson cases test W. With features present but all weights 0, the
      // sums below are 0 and the result is 1.
      if (m == 0) return 0;
      const double xy = sum([&](int f) { return ws[f] * xs[f] * ys[f]; });
      const double xx = sum([&](int f) { return ws[f] * xs[f] * xs[f]; });
      const double yy = sum([&](int f) { return ws[f] * ys[f] * ys[f]; });
      if (xx == 0 || yy == 0) return 1;
      return 1 - (letter == 'x' ? std::fabs(xy) : xy) / std::sqrt(xx * yy);
    }
    case 'k': {
      int c = 0, d = 0, tx = 0, ty = 0, pairs = 0;
      for (int f = 0; f < m; ++f)
        for (int g = 0; g < f; ++g) {
          ++pairs;
          // The sign of the product tells whether both rows order the pair (f, g) alike. For the
          // rows of the first test the six pairs give c = 2 and d = 4 with no ties, so the
          // distance is 1 + 2 / 6, about 1.33. The weights play no part in this measure.
          const double a = (xs[f] - xs[g]) * (ys[f] - ys[g]);
          if (a > 0) ++c;
          if (a < 0) ++d;
          // A pair tied in one row only goes to tx or ty; a pair tied in both rows is counted in
          // neither and drops out of both factors under the root.
          if (xs[f] == xs[g] && ys[f] != ys[g]) ++tx;
          if (xs[f] != xs[g] && ys[f] == ys[g]) ++ty;
        }
      if (pairs == 0) return 0;
      // c + d + tx is the number of pairs that differ in y, and c + d + ty of those that differ in
      // x. If either is 0, that row is constant and the root below would be 0.
      if (c + d + tx == 0 || c + d + ty == 0) return 1;
      return 1 - (c - d) / std::sqrt(double(c + d + tx) * (c + d + ty));
    }
    case 's': {
      // Spearman as Pearson of the ranks (no ties in the cases used).
      auto ranks = [&](const Vector& v) {
        Vector r(m);
        // A rank is the number of smaller values, so it starts at 0: {3, 8, -1, 2} becomes {2, 3,
        // 0, 1}. Without ties the ranks are 0 to m - 1, hence the fixed mean (m - 1) / 2. The
        // weights are not used.
        for (int f = 0; f < m; ++f)
          r[f] = double(std::count_if(v.begin(), v.end(), [&](double o) { return o < v[f]; }));
        return r;
      };
      const Vector rx = ranks(xs), ry = ranks(ys);
      const double mean = (m - 1) / 2.0;
      double cov = 0, vx = 0, vy = 0;
      for (int f = 0; f < m; ++f) {
        cov += (rx[f] - mean) * (ry[f] - mean);
        vx += (rx[f] - mean) * (rx[f] - mean);
        vy += (ry[f] - mean) * (ry[f] - mean);
      }
      // Needs at least two present features, since with one both variances are 0. In the first
      // test cov is -2 and each variance 5, which gives 1.4.
      return 1 - cov / std::sqrt(vx * vy);
    }
    // Letter e has no case of its own and lands here with every letter not named above: the
    // weighted squared difference, without a root.
    default:
      return W == 0 ? 0 : F * sum([&](int f) { return ws[f] * std::pow(xs[f] - ys[f], 2); }) / W;
  }
}

// Wraps each vector as a table with a single row, because the library's routines take whole tables
// and two row indices; both indices are therefore 0. The masks go in separately, so combining them
// is left to the routine under test.
double libraryDistance(char letter, const Vector& x, const Vector& y, const Vector& w,
                       const std::vector<int>& maskX, const std::vector<int>& maskY) {
  Rows<double> a({x}), b({y});
  Rows<ClusterMask> ma({std::vector<ClusterMask>(maskX.begin(), maskX.end())});
  Rows<ClusterMask> mb({std::vector<ClusterMask>(maskY.begin(), maskY.end())});
  DistanceRoutine routine = nullptr;
  selectDistanceMetric(letter, routine);
  return routine(int(x.size()), a.table(), b.table(), ma.table(), mb.table(), w.data(), 0, 0);
}

}  // namespace

TEST(ClusterDistances, EachLetterFollowsItsFormula) {
  const Vector x{3, 8, -1, 5, 2}, y{4, 1, 2, 7, 9}, w{1, 2, 0.5, 1, 3};
  const std::vector<int> maskX{1, 1, 1, 0, 1}, maskY{1, 1, 1, 1, 1};
  std::vector<int> present(5);
  // A feature counts only if neither row misses it, which is how the reference formula expects its
  // mask. Here feature 3 drops out.
  for (int f = 0; f < 5; ++f) present[f] = maskX[f] && maskY[f];
  // Letter z stands for a letter without a measure: the library has to answer it with the same
  // squared difference as e.
  for (char letter : {'e', 'h', 'b', 'c', 'a', 'u', 'x', 's', 'k', 'z'}) {
    EXPECT_NEAR(libraryDistance(letter, x, y, w, maskX, maskY), formula(letter, x, y, w, present),
                1e-12)
        << letter;
  }
  // Anticorrelated rows: Pearson 2, its absolute value 0.
  const Vector up{1, 2, 3, 4}, down{8, 6, 4, 2}, ones{1, 1, 1, 1};
  // down is 10 - 2 * up, a perfect negative correlation of -1, so Pearson gives 1 - (-1) = 2.
  const std::vector<int> all{1, 1, 1, 1};
  EXPECT_NEAR(libraryDistance('c', up, down, ones, all, all), 2, 1e-12);
  EXPECT_NEAR(libraryDistance('a', up, down, ones, all, all), 0, 1e-12);
}

TEST(ClusterDistances, DegenerateCasesGiveTheirFixedValues) {
  const std::vector<int> all{1, 1, 1};
  struct Case {
    char letter;
    Vector x, y, w;
    std::vector<int> maskX;
    double expected;
  } cases[] = {
      {'e', {1, 2, 3}, {4, 5, 9}, {0, 0, 0}, all, 0},         // all weights 0
      {'b', {1, 2, 3}, {4, 5, 9}, {0, 0, 0}, all, 0},
      {'c', {5, 5, 5}, {1, 7, 2}, {1, 1, 1}, all, 1},         // constant row under Pearson
      {'a', {1, 7, 2}, {5, 5, 5}, {1, 1, 1}, all, 1},
      {'u', {0, 0, 0}, {1, 7, 2}, {1, 1, 1}, all, 1},         // all-zero row, uncentered
      {'x', {1, 7, 2}, {0, 0, 0}, {1, 1, 1}, all, 1},
      {'u', {1, 2, 3}, {1, 7, 2}, {1, 1, 1}, {0, 0, 0}, 0},   // no usable feature
      {'k', {1, 2, 3}, {3, 1, 2}, {1, 1, 1}, {0, 1, 0}, 0},   // Kendall with one feature
      {'h', {1, 2, 3}, {4, 2, 9}, {1, 1, 1}, all, 0},         // harmonic, one equal feature
      {'e', {1, 2, 3}, {1, 2, 3}, {1, 1, 1}, all, 0},
      // A row constant but for the rounding of its sums counts as constant.
      {'a', {1, 7, 2}, {1e8 + 0.1, 1e8 + 0.1, 1e8 + 0.1}, {1, 1, 1}, all, 1},
      // Rows of one shape whose correlation rounding takes past 1: 0, not below.
      {'c', {1, 2, 3}, {200.3, 201.3, 202.3}, {1, 1, 1}, all, 0},
      {'x', {86, 172, 258}, {1.1, 2.2, 3.3}, {1, 1, 1}, all, 0},
  };
  // The comparison is exact, without a tolerance, because these results are meant to be fixed
  // constants and not values that come out near them.
  for (const Case& c : cases)
    EXPECT_EQ(libraryDistance(c.letter, c.x, c.y, c.w, c.maskX, all), c.expected) << c.letter;
}

TEST(ClusterCentroids, MedianRanksAndMeansWithMissingFeature) {
  Vector four{4, 1, 3, 2}, five{5}, many{9, 2, 7, 7, 1, 8, 3};
  // An even count gives the mean of the two middle values: {1, 2, 3, 4} gives (2 + 3) / 2. An
  // empty list gives 0, and its null pointer must not be read.
  EXPECT_EQ(computeMedian(4, four.data()), 2.5);
  EXPECT_EQ(computeMedian(1, five.data()), 5);
  EXPECT_EQ(computeMedian(0, nullptr), 0);
  // Sorted from a copy made before the call, so the expected value does not depend on what
  // computeMedian does to the order of its input.
  Vector sorted = many;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(computeMedian(7, many.data()), sorted[3]);
  Vector even{6, 2, 9, 4, 4, 1};
  // The middle values of {1, 2, 4, 4, 6, 9} are both 4, so duplicates must be counted singly and
  // not merged.
  EXPECT_EQ(computeMedian(6, even.data()), 4);

  const Vector values{10, 20, 20, 30};
  Vector ranks(4);
  computeRanks(4, values.data(), ranks.data());
  // Ranks start at 0 and tied values share the mean of their places: the two 20s hold places 1 and
  // 2, so each gets 1.5.
  EXPECT_EQ(ranks, (Vector{0, 1.5, 1.5, 3}));

  // Cluster 1's members all miss feature 1.
  Rows<double> data({{1, 10}, {3, 20}, {7, 5}, {9, 6}});
  Rows<ClusterMask> mask({{1, 1}, {1, 1}, {1, 0}, {1, 0}});
  const int assignment[] = {0, 0, 1, 1};
  // Both result tables start at -1, a value no result below has, so a cell that is left unwritten
  // shows up.
  Rows<double> centroids(2, 2, -1);
  Rows<ClusterMask> centroidMask(2, 2, -1);
  computeClusterMeans(2, 4, 2, data.table(), mask.table(), assignment, centroids.table(),
                      centroidMask.table());
  // Cluster 1 averages 7 and 9 to 8 in feature 0. Its feature 1 holds 5 and 6 in the data, but the
  // mask hides both, so the centroid gets 0 there and its own mask gets 0 as well.
  EXPECT_EQ(centroids.data, (std::vector<Vector>{{2, 15}, {8, 0}}));
  EXPECT_EQ(centroidMask.data, (std::vector<std::vector<ClusterMask>>{{1, 1}, {1, 0}}));
  computeClusterMedians(2, 4, 2, data.table(), mask.table(), assignment, centroids.table(),
                        centroidMask.table());
  // With two members per cluster the median is the mean of both, hence the same numbers as above.
  EXPECT_EQ(centroids.data, (std::vector<Vector>{{2, 15}, {8, 0}}));
  EXPECT_EQ(centroidMask.data[1][1], 0);
}

namespace {

// Three blobs of 4 features, pairwise orthogonal in shape (so the
// correlation measures tell them apart too), each item with a little noise.
Rows<double> threeBlobs(int perBlob) {
  // Each shape also sums to 0, so the centred and the uncentred correlation see the blobs almost
  // alike.
  const Vector shapes[3] = {{-30, -10, 10, 30}, {10, -10, -10, 10}, {-10, 30, -30, 10}};
  std::vector<Vector> rows;
  unsigned state = 7;
  for (int b = 0; b < 3; ++b)
    for (int i = 0; i < perBlob; ++i) {
      Vector row = shapes[b];
      for (double& v : row) {
        // A small generator of its own keeps the data the same on every platform; the unsigned
        // product wraps by definition. The noise is taken from the upper bits and runs from -2 to
        // 2. The first draw gives 52332 after the shift, 52332 % 5 = 2, so the first value stays
        // -30.
        state = state * 1103515245u + 12345u;
        v += double((state >> 16) % 5) - 2;
      }
      rows.push_back(row);
    }
  return Rows<double>(rows);
}

// Lloyd's k-means: start from the given items, assign each item to the
// nearest mean, recompute the means, until nothing moves.
std::vector<int> lloyd(char letter, const std::vector<Vector>& items, std::vector<int> seeds) {
  const int F = int(items[0].size());
  const Vector w(F, 1.0);
  const std::vector<int> all(F, 1);
  std::vector<Vector> means;
  for (int s : seeds) means.push_back(items[s]);
  // No mean has the number -1, so the first pass counts every item as moved and the loop cannot
  // end before a real assignment.
  std::vector<int> labels(items.size(), -1);
  for (bool moved = true; moved;) {
    moved = false;
    for (size_t i = 0; i < items.size(); ++i) {
      // Only a strictly smaller distance replaces the best one, so on a tie the lowest cluster
      // number wins.
      int best = 0;
      for (int k = 1; k < int(means.size()); ++k)
        if (formula(letter, items[i], means[k], w, all) <
            formula(letter, items[i], means[best], w, all))
          best = k;
      // Must come before the label is overwritten, as it compares the old label with the new one.
      moved |= labels[i] != best;
      labels[i] = best;
    }
    for (size_t k = 0; k < means.size(); ++k) {
      Vector sum(F, 0);
      int n = 0;
      for (size_t i = 0; i < items.size(); ++i)
        if (labels[i] == int(k)) {
          for (int f = 0; f < F; ++f) sum[f] += items[i][f];
          ++n;
        }
      // Every cluster must still hold an item here, or n is 0. The caller starts with one item
      // from each blob for that reason.
      for (int f = 0; f < F; ++f) means[k][f] = sum[f] / n;
    }
  }
  return labels;
}

// Whether two labellings are the same partition up to renumbering.
bool samePartition(const std::vector<int>& a, const std::vector<int>& b) {
  // Both directions are needed. For a = {0, 1} and b = {0, 0} the forward map alone finds no
  // conflict, while the backward map sees 0 stand for both 0 and 1.
  std::map<int, int> forward, backward;
  for (size_t i = 0; i < a.size(); ++i) {
    // emplace leaves an existing entry alone and returns it, so one call either records the pair
    // or fetches the earlier partner to compare with.
    if (forward.emplace(a[i], b[i]).first->second != b[i]) return false;
    if (backward.emplace(b[i], a[i]).first->second != a[i]) return false;
  }
  return true;
}

}  // namespace

TEST(KMeansCluster, ThreeBlobsAsLloydFindsThemForEachOfferedMeasure) {
  RecordingFeedback feedback;
  FixedClusterSeed seed;
  const int perBlob = 40, N = 3 * perBlob, F = 4;
  Rows<double> data = threeBlobs(perBlob);
  Rows<ClusterMask> mask(N, F, 1);
  const Vector weights(F, 1.0);
  for (char letter : {'e', 'b', 'c', 'a', 'x', 'u'}) {
    std::vector<int> assignment(N, -1);
    Rows<double> centroids(3, F, 0);
    double total = -1;
    int found = -1;
    // The cluster count also reaches the library by this separate call. Each test here makes it
    // with the same K just before it clusters.
    setRandomAssignmentClusterCount(3);
    kMeansCluster(3, N, F, data.table(), mask.table(), weights.data(), 4, 'a', letter,
                  assignment.data(), centroids.table(), total, found);
    // threeBlobs writes its blobs one after another, so these three indices pick the first item of
    // each blob. The reference thus starts with one mean in every blob.
    const std::vector<int> expected = lloyd(letter, data.data, {0, perBlob, 2 * perBlob});
    // Only the grouping is compared, because the library starts from its own random assignment and
    // may number the clusters differently.
    EXPECT_TRUE(samePartition(assignment, expected)) << letter;
    EXPECT_GE(found, 1) << letter;
    // The total is the sum of the items' distances to their centroids.
    double sum = 0;
    for (int i = 0; i < N; ++i)
      sum += formula(letter, data.data[i], centroids.data[assignment[i]], weights,
                     std::vector<int>(F, 1));
    // The tolerance is relative for totals above 1 and absolute below, since the scale of the
    // total differs greatly between squared distances and correlations.
    EXPECT_NEAR(total, sum, 1e-6 * std::max(1.0, sum)) << letter;
  }
}

TEST(KMeansCluster, TooFewItemsOrNoClustersWriteNothing) {
  RecordingFeedback feedback;
  Rows<double> data({{1}, {2}});
  Rows<ClusterMask> mask(2, 1, 1);
  const double weight = 1;
  // Three clusters for two items, then none, then a negative count. All must be refused in the
  // same way.
  for (int K : {3, 0, -1}) {
    // Each output starts with a different odd value, so the checks below can tell an untouched one
    // from one set to 0. Only found is written, and it must be 0.
    int assignment[2] = {-7, -7};
    Rows<double> centroids(3, 1, -5);
    double total = -3;
    int found = -9;
    setRandomAssignmentClusterCount(K);
    kMeansCluster(K, 2, 1, data.table(), mask.table(), &weight, 2, 'a', 'e', assignment,
                  centroids.table(), total, found);
    EXPECT_EQ(found, 0) << K;
    EXPECT_EQ(assignment[0], -7);
    EXPECT_EQ(total, -3);
    EXPECT_EQ(centroids.data[0][0], -5);
  }
}

TEST(KMeansCluster, OneClusterIsFoundByEveryPass) {
  RecordingFeedback feedback;
  Rows<double> data({{1, 2}, {3, 4}, {5, 9}, {0, 1}});
  Rows<ClusterMask> mask(4, 2, 1);
  const Vector weights{1, 1};
  // found counts the passes that reached the best clustering. With a single cluster each pass
  // does, so 3 passes give 3, while a request for 0 passes still runs one.
  for (auto [passes, expected] : {std::pair{3, 3}, {0, 1}, {1, 1}}) {
    std::vector<int> assignment(4, -1);
    Rows<double> centroids(1, 2, 0);
    double total = 0;
    int found = 0;
    setRandomAssignmentClusterCount(1);
    kMeansCluster(1, 4, 2, data.table(), mask.table(), weights.data(), passes, 'm', 'e',
                  assignment.data(), centroids.table(), total, found);
    EXPECT_EQ(found, expected) << passes;
    EXPECT_EQ(assignment, std::vector<int>(4, 0));
    // Medians of {0, 1, 3, 5} and {1, 2, 4, 9}.
    EXPECT_EQ(centroids.data[0], (Vector{2, 3}));
  }
}

TEST(KMeansIterate, StepsTheBarOncePerThousandItemsOfAPass) {
  RecordingFeedback feedback;
  FixedClusterSeed seed;
  // 2500 items hold two full thousands, hence a range of 2 and two steps a pass; the last 500
  // items bring no step.
  const int N = 2500;
  std::vector<Vector> values;
  // Even items lie at 0 to 4 and odd ones at 100 to 106, so the right clustering is known from the
  // parity of the index.
  for (int i = 0; i < N; ++i) values.push_back({double(i % 2 ? 100 + i % 7 : i % 5)});
  Rows<double> data(values);
  Rows<ClusterMask> mask(N, 1, 1);
  const double weight = 1;
  std::vector<int> assignment(N);
  Rows<double> centroids(2, 1, 0);
  Rows<ClusterMask> centroidMask(2, 1, 0);
  setRandomAssignmentClusterCount(2);
  kMeansIterate(2, N, 1, data.table(), mask.table(), &weight, computeClusterMeans,
                euclideanDistance, assignment.data(), centroids.table(), centroidMask.table());
  // Each pass: shown at 0 of 2, two steps each with a pump, hidden. A step
  // that takes long on a busy machine pumps more than once while it waits.
  int passes = 0;
  for (size_t e = 0; e < feedback.events.size(); ++e) {
    if (feedback.events[e] != "range 2") continue;
    ++passes;
    std::vector<std::string> pass;
    // Starts two events on, past the range and the event that follows it, and ends at the next
    // "hidden". Repeated pumps collapse into one, so the comparison does not depend on how fast
    // the machine is.
    for (size_t f = e + 2; f < feedback.events.size() && feedback.events[f] != "hidden"; ++f)
      if (feedback.events[f] != "pump" || pass.empty() || pass.back() != "pump")
        pass.push_back(feedback.events[f]);
    EXPECT_EQ(pass, (std::vector<std::string>{"step", "pump", "step", "pump", "position 0"}));
  }
  EXPECT_GE(passes, 2);
  // Compares with the recorder's own step count, so a step made outside the passes would be
  // noticed too.
  EXPECT_EQ(feedback.steps, 2 * passes);
  // Items 0 and 1 stand for their parity; which of the two clusters gets which number is left
  // open.
  for (int i = 0; i < N; ++i) EXPECT_EQ(assignment[i], assignment[i % 2]) << i;
  EXPECT_NE(assignment[0], assignment[1]);
}

TEST(Ignuin, BadBoundsEndTheProcessAndGoodOnesStayInRange) {
  FixedClusterSeed seed;
  seedClusterGenerator();
  EXPECT_EQ(ignuin(5, 5), 5);
  // Both bounds belong to the range.
  for (int i = 0; i < 200; ++i) {
    const int v = ignuin(-3, 4);
    EXPECT_TRUE(v >= -3 && v <= 4) << v;
  }
  std::vector<int> exits;
  // The hook throws in place of ending the process, so control leaves ignuin as it would at a real
  // exit and the test can go on. It holds a reference to exits and is therefore taken out again
  // below, before that vector goes out of scope.
  systemHooks().exitProcess = [&exits](int code) {
    exits.push_back(code);
    throw ProcessExitRequested{code};
  };
  testing::internal::CaptureStderr();
  EXPECT_THROW(ignuin(4, 3), ProcessExitRequested);
  // The difference is 2147483602, which still fits an int, so it is the generator's own limit that
  // refuses it and not an overflow.
  EXPECT_THROW(ignuin(-2, 2147483600), ProcessExitRequested);
  const std::string errors = testing::internal::GetCapturedStderr();
  systemHooks().exitProcess = nullptr;
  EXPECT_EQ(exits, (std::vector<int>{1, 1}));
  EXPECT_NE(errors.find(" low > high in ignuin - ABORT"), std::string::npos);
  EXPECT_NE(errors.find(" high - low too large in ignuin - ABORT"), std::string::npos);

  std::vector<int> permuted{0, 1, 2, 3, 4, 5, 6, 7};
  // Sorting the result must give 0 to 7 again: no item lost and none doubled, whatever the order
  // drawn.
  randomPermutation(permuted.data(), 8);
  std::sort(permuted.begin(), permuted.end());
  EXPECT_EQ(permuted, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
}

// The library's lock-free generator against the run-time library's own
// srand and rand: the same draws for the same seeds, and a copy replays
// what followed it, which is how a run's visiting order is made again.
TEST(ClusterGenerator, DrawsAsTheRunTimeGeneratorAndCopiesReplay) {
  for (unsigned seed : {0u, 1u, 20261214u, 4294967295u}) {
    srand(seed);
    ClusterGenerator generator;
    generator.seed(seed);
    // Both generators advance by one draw per turn. ASSERT stops at the first difference, since
    // after it the sequences no longer run in step.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(generator.draw(), rand()) << seed << " draw " << i;
    ClusterGenerator copy = generator;
    std::vector<int> a(300), b(300);
    std::iota(a.begin(), a.end(), 0);
    std::iota(b.begin(), b.end(), 0);
    generator.permute(a.data(), 300);
    // Steps are numbered from 1 and both ends are included, so 1 to 120 and 121 to 300 together
    // are one whole permutation. Doing it in parts must give the same order as doing it at once.
    copy.permuteSteps(b.data(), 300, 1, 120);
    copy.permuteSteps(b.data(), 300, 121, 300);
    EXPECT_EQ(a, b) << seed;
    // Draws alone leave the generator where the permutation does.
    ClusterGenerator drawsOnly = copy;
    copy.permute(a.data(), 300);
    // A null array makes the same draws without moving anything. If the next draw agrees on both
    // sides, both calls used up equally many.
    drawsOnly.permute(nullptr, 300);
    EXPECT_EQ(copy.draw(), drawsOnly.draw()) << seed;
  }
}

// The compact stores give back what was put in: cluster numbers of every
// width beside their neighbours, and a permutation of more than 2^16 items
// as the generator's steps make it on plain ints.
TEST(ClusterStores, LabelsAndVisitingOrderHoldWhatWasPut) {
  // The counts sit at the edges of widths: numbers below 16 fit in four bits and numbers below 256
  // in a byte, while 17 and 300 need more.
  for (int clusters : {3, 16, 17, 256, 300}) {
    const int count = 101;
    std::vector<int> labels(count);
    // Steps of 7 keep neighbouring labels different for each of these counts; for 17 clusters they
    // begin 3, 10, 0. A label read from the place beside it would therefore not match.
    for (int i = 0; i < count; ++i) labels[size_t(i)] = (i * 7 + 3) % clusters;
    cluster_run::PackedLabels packed(count, clusters);
    packed.copyFrom(labels.data(), count);
    EXPECT_TRUE(packed.equals(labels.data(), count)) << clusters;
    // Adding 1 modulo the count always gives another valid label. For 17 clusters item 50 changes
    // from 13 to 14, and the items on both sides must keep theirs.
    packed.set(50, (labels[50] + 1) % clusters);
    EXPECT_FALSE(packed.equals(labels.data(), count)) << clusters;
    EXPECT_EQ(packed.get(49), labels[49]) << clusters;
    EXPECT_EQ(packed.get(51), labels[51]) << clusters;
  }
  const int count = 70001;
  ClusterGenerator generator;
  generator.seed(20261215u);
  // Copied before the permutation, so both orders are built from the same draws.
  ClusterGenerator copy = generator;
  std::vector<int> plain(count);
  std::iota(plain.begin(), plain.end(), 0);
  generator.permute(plain.data(), count);
  cluster_run::VisitingOrder order(count);
  // Here the generator only names the two positions of each swap and the store carries it out, so
  // the order needs no plain int array.
  copy.permuteSteps(count, 1, count, [&order](int a, int b) { order.swap(a, b); });
  for (int p = 0; p < count; ++p) ASSERT_EQ(order[p], plain[size_t(p)]) << p;
}
