#pragma once
// The pixels of N co-registered bands as the clustering's items, read where
// the bands hold them: item p is pixel (p div columns, p mod columns), its
// features the N samples, every one present and weighted 1. Distances and
// centroids come out exactly as the library's routines give them on the
// pixels packed into rows of doubles: the same sums in the same order, and
// means and medians of integer samples, which integer counting gives exactly.
#include <algorithm>
#include <cmath>
#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

#include "classify/ClusterRun.h"
#include "classify/KMeansLibrary.h"
#include "platform/ParallelParts.h"

template <class Sample, size_t N>
struct PixelItems {
  static constexpr int F = int(N);
  std::array<Sample**, N> bands;
  int rows, columns;
  char distanceLetter;
  bool medians;

  int count() const { return rows * columns; }
  int features() const { return F; }
  bool correlation() const {
    DistanceRoutine routine;
    selectDistanceMetric(distanceLetter, routine);
    return boundedDistanceOf(routine) != nullptr;
  }

  // Calls visit(p, x) for the pixels from .. to - 1, x their samples as doubles.
  template <class Visit>
  void forPixels(int from, int to, Visit visit) const {
    int r = from / columns, c = from % columns;
    double x[N];
    for (int p = from; p < to; ++p) {
      for (int f = 0; f < F; ++f) x[f] = double(bands[f][r][c]);
      visit(p, x);
      if (++c == columns) {
        c = 0;
        ++r;
      }
    }
  }

  // Calls work(distance) with distance(x, k) for every pixel x and cluster k.
  // Euclidean and city block with every centroid component defined run
  // inline; the rest through the library's routine on a one-row table, the
  // correlations with their rounding.
  template <class Work>
  void withDistance(int K, double** centroids, ClusterMask** centroidMask, Work work) const {
    bool complete = true;
    for (int k = 0; k < K; ++k)
      for (int f = 0; f < F; ++f) complete = complete && centroidMask[k][f] != 0;
    std::vector<double> table(size_t(K) * F);
    for (int k = 0; k < K; ++k) std::copy(centroids[k], centroids[k] + F, table.begin() + ptrdiff_t(k) * F);
    DistanceRoutine routine;
    selectDistanceMetric(distanceLetter, routine);
    // F x sum(w g(x - y)) / W with every w 1 and W = F, summed in feature order.
    const auto scaled = [&](auto term) {
      return [&table, term](const double* x, int k) {
        const double* y = table.data() + ptrdiff_t(k) * F;
        double sum = 0;
        for (int f = 0; f < F; ++f) sum += 1.0 * term(x[f] - y[f]);
        return F * sum / double(F);
      };
    };
    if (complete && routine == euclideanDistance) {
      work(scaled([](double d) { return d * d; }));
    } else if (complete && routine == cityBlockDistance) {
      work(scaled([](double d) { return std::fabs(d); }));
    } else {
      const std::vector<double> weights(N, 1.0);
      ClusterMask present[N];
      std::fill_n(present, F, 1);
      const auto onRow = [&](auto routine) {
        return [&, routine](const double* x, int k) {
          double* row = const_cast<double*>(x);
          ClusterMask* mask = present;
          return routine(F, &row, centroids, &mask, centroidMask, weights.data(), 0, k);
        };
      };
      if (const BoundedDistanceRoutine bounded = boundedDistanceOf(routine)) work(onRow(bounded));
      else work(onRow(routine));
    }
  }

  static double valueOf(double distance) { return distance; }
  static double valueOf(const BoundedDistance& distance) { return distance.value; }

  template <class Label>
  void targets(int from, int to, int K, const Label* assignment, double** centroids, ClusterMask** centroidMask,
               Label* target) const {
    withDistance(K, centroids, centroidMask, [&](auto distance) {
      forPixels(from, to, [&](int p, const double* x) {
        target[p - from] = Label(cluster_run::targetOf(K, assignment[p], [&](int k) { return distance(x, k); }));
      });
    });
  }

  template <class Label>
  void distances(int from, int to, int K, const Label* assignment, double** centroids, ClusterMask** centroidMask,
                 double* out) const {
    withDistance(K, centroids, centroidMask, [&](auto distance) {
      forPixels(from, to, [&](int p, const double* x) { out[p - from] = valueOf(distance(x, assignment[p])); });
    });
  }

  template <class Label>
  void centroids(int K, const Label* assignment, double** centroids, ClusterMask** centroidMask) const {
    if (medians) medianCentroids(K, assignment, centroids, centroidMask);
    else means(K, assignment, centroids, centroidMask);
  }

  // Integer sums: exact in any order, so the quotients are those of the
  // sums of doubles taken in index order.
  template <class Label>
  void means(int K, const Label* assignment, double** centroids, ClusterMask** centroidMask) const {
    std::vector<uint64_t> sums(size_t(K) * F, 0), counts(size_t(K), 0);
    std::mutex merging;
    platform::forEachPartInParallel(0, count(), cluster_run::partItems, [&](int64_t first, int64_t end) {
      std::vector<uint64_t> partSums(size_t(K) * F, 0), partCounts(size_t(K), 0);
      int r = int(first / columns), c = int(first % columns);
      for (int64_t p = first; p < end; ++p) {
        const int k = assignment[p];
        ++partCounts[k];
        for (int f = 0; f < F; ++f) partSums[size_t(k) * F + f] += bands[f][r][c];
        if (++c == columns) {
          c = 0;
          ++r;
        }
      }
      const std::lock_guard lock(merging);
      for (size_t i = 0; i < sums.size(); ++i) sums[i] += partSums[i];
      for (int k = 0; k < K; ++k) counts[k] += partCounts[k];
    });
    for (int k = 0; k < K; ++k)
      for (int f = 0; f < F; ++f) {
        centroids[k][f] = counts[k] > 0 ? double(sums[size_t(k) * F + f]) / double(counts[k]) : 0;
        centroidMask[k][f] = counts[k] > 0;
      }
  }

  // Medians by counting each cluster's samples of a band, bands on several
  // threads (fewer for 16-bit bands, whose counts take K x 256 kB): the
  // middle values are those an in-place selection finds.
  template <class Label>
  void medianCentroids(int K, const Label* assignment, double** centroids, ClusterMask** centroidMask) const {
    constexpr size_t values = size_t(1) << (8 * sizeof(Sample));
    platform::forEachPartInParallel(0, F, sizeof(Sample) == 1 ? 1 : 3, [&](int64_t firstBand, int64_t endBand) {
      std::vector<uint32_t> histogram(size_t(K) * values);
      for (int64_t f = firstBand; f < endBand; ++f) {
        std::fill(histogram.begin(), histogram.end(), 0);
        for (int r = 0, p = 0; r < rows; ++r)
          for (int c = 0; c < columns; ++c, ++p) ++histogram[size_t(assignment[p]) * values + bands[f][r][c]];
        for (int k = 0; k < K; ++k) {
          const uint32_t* h = histogram.data() + size_t(k) * values;
          int64_t n = 0;
          for (size_t v = 0; v < values; ++v) n += h[v];
          // The value at 0-based rank `rank` of the sorted samples.
          const auto ranked = [h](int64_t rank) {
            size_t v = 0;
            for (int64_t below = h[0]; below <= rank; below += h[++v]) {}
            return double(v);
          };
          double median = 0;
          if (n == 1 || (n > 2 && n % 2 == 1)) median = ranked(n / 2);
          else if (n >= 2) median = (ranked(n / 2 - 1) + ranked(n / 2)) / 2;
          centroids[k][f] = median;
          centroidMask[k][f] = n > 0;
        }
      }
    });
  }
};
