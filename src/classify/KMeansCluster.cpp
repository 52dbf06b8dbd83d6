// k-means and k-medians of the clustering library: runs from random
// assignments to convergence, restarts, and the run kept.
#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <vector>

#include "classify/KMeansLibrary.h"
#include "session/Feedback.h"

namespace {

int clusterCountSetting = 0;

// K x F values in one block behind a row table.
template <class T>
struct SmallTable {
  std::vector<T> block;
  std::vector<T*> rows;
  SmallTable(int K, int F) : block(size_t(K) * F), rows(static_cast<size_t>(K)) {
    for (int k = 0; k < K; ++k) rows[k] = block.data() + size_t(k) * F;
  }
  T** table() { return rows.data(); }
};

double totalDistanceOf(int N, int F, double** data, ClusterMask** mask, const double* weights,
                       DistanceRoutine distance, const int* assignment, double** centroids,
                       ClusterMask** centroidMask) {
  double total = 0;
  for (int i = 0; i < N; ++i)
    total += distance(F, data, centroids, mask, centroidMask, weights, i, assignment[i]);
  return total;
}

}  // namespace

void setRandomAssignmentClusterCount(int count) { clusterCountSetting = count; }

void showClusterProgress(int maximum) {
  feedback().setProgressShown(true);
  feedback().setProgressRange(maximum);
  feedback().setProgressPosition(0);
}

void hideClusterProgress() { feedback().endProgress(); }

void randomInitialAssignment(int K, int N, int* assignment) {
  std::vector<int> permutation(static_cast<size_t>(N));
  std::iota(permutation.begin(), permutation.end(), 0);
  randomPermutation(permutation.data(), N);
  for (int i = 0; i < K; ++i) assignment[permutation[i]] = i;
  seedClusterGenerator();
  int value = 0;
  for (int i = K; i < N; ++i) {
    assignment[permutation[i]] = value;
    value = rand() % clusterCountSetting;
  }
}

void kMeansIterate(int K, int N, int F, double** data, ClusterMask** mask, const double* weights,
                   CentroidRoutine centroidRoutine, DistanceRoutine distance, int* assignment,
                   double** centroids, ClusterMask** centroidMask) {
  std::vector<int> counts(size_t(K), 0);
  std::vector<int> saved(static_cast<size_t>(N));
  std::vector<int> order(static_cast<size_t>(N));
  std::iota(order.begin(), order.end(), 0);

  randomInitialAssignment(K, N, assignment);
  for (int i = 0; i < N; ++i) ++counts[assignment[i]];

  int iteration = 0, period = 10;
  for (;;) {
    // Saves at iterations 0, 20, 40, 80 ...: a run that comes back to a
    // saved assignment cycles and ends.
    if (iteration % period == 0) {
      std::copy(assignment, assignment + N, saved.begin());
      period *= 2;
    }
    ++iteration;
    centroidRoutine(K, N, F, data, mask, assignment, centroids, centroidMask);
    randomPermutation(order.data(), N);

    bool changed = false;
    showClusterProgress(N / 1000);
    for (int p = 0, counter = 0; p < N; ++p) {
      const int i = order[p];
      const int k = assignment[i];
      // An item alone in its cluster stays, so no cluster empties.
      if (counts[k] > 1) {
        double best = distance(F, data, centroids, mask, centroidMask, weights, i, k);
        for (int j = 0; j < K; ++j) {
          if (j == k) continue;
          const double d = distance(F, data, centroids, mask, centroidMask, weights, i, j);
          if (d < best) {
            best = d;
            --counts[assignment[i]];
            assignment[i] = j;
            ++counts[j];
            changed = true;
          }
        }
      }
      if (++counter % 1000 == 0) {
        feedback().stepProgress();
        processPendingMessages();
      }
    }
    hideClusterProgress();
    if (!changed || std::equal(assignment, assignment + N, saved.begin())) break;
  }
}

void kMeansCluster(int K, int N, int F, double** data, ClusterMask** mask, const double* weights,
                   int passes, char method, char distanceLetter, int* assignment,
                   double** centroids, double& totalDistance, int& timesFound) {
  // No clusters, or more clusters than items: nothing to partition.
  if (K < 1 || N < K) {
    timesFound = 0;
    return;
  }
  seedClusterGenerator();
  rand();
  rand();
  const CentroidRoutine centroidRoutine =
      method == 'm' ? computeClusterMedians : computeClusterMeans;
  DistanceRoutine distance;
  selectDistanceMetric(distanceLetter, distance);

  timesFound = 1;
  {
    SmallTable<ClusterMask> centroidMask(K, F);
    kMeansIterate(K, N, F, data, mask, weights, centroidRoutine, distance, assignment, centroids,
                  centroidMask.table());
    totalDistance = totalDistanceOf(N, F, data, mask, weights, distance, assignment, centroids,
                                    centroidMask.table());
  }
  if (passes <= 1) return;

  std::vector<int> candidate(static_cast<size_t>(N));
  SmallTable<double> candidateCentroids(K, F);
  SmallTable<ClusterMask> candidateMask(K, F);
  std::vector<int> mapping(static_cast<size_t>(K));
  for (int run = 2; run <= passes; ++run) {
    kMeansIterate(K, N, F, data, mask, weights, centroidRoutine, distance, candidate.data(),
                  candidateCentroids.table(), candidateMask.table());
    std::fill(mapping.begin(), mapping.end(), -1);
    bool same = true;
    double total = 0;
    for (int i = 0; i < N; ++i) {
      const int j = candidate[i];
      if (mapping[j] == -1) mapping[j] = assignment[i];
      else if (mapping[j] != assignment[i]) same = false;
      total += distance(F, data, candidateCentroids.table(), mask, candidateMask.table(), weights,
                        i, j);
    }
    if (same) {
      ++timesFound;
    } else if (total < totalDistance) {
      timesFound = 1;
      totalDistance = total;
      std::copy(candidate.begin(), candidate.end(), assignment);
      for (int k = 0; k < K; ++k)
        std::copy(candidateCentroids.rows[k], candidateCentroids.rows[k] + F, centroids[k]);
    }
  }
}
