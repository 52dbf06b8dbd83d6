#pragma once
// The clustering library's runs and restarts over any holder of the items.
// A pass works in two steps that give what visiting the items one by one in
// the random order gives: first every item's target, the cluster it would
// end in if it may move (the centroids stay put during a pass, so targets
// depend on nothing else), on all cores and in index order; then the moves.
// An item may not leave a cluster of one member, so the order matters only
// when some cluster would lose all its members: only then is the visiting
// order made (replayed from the draws) and the moves done one by one in it.
//
// An item holder provides, for Label the type of its cluster numbers:
//   int count() const; int features() const;
//   bool correlation() const;   // whether the distance is one of the correlations
//   void centroids(int K, const Label* assignment, double** centroids, ClusterMask** centroidMask);
//   void targets(int from, int to, int K, const Label* assignment, double** centroids,
//                ClusterMask** centroidMask, Label* target);     // item i's at target[i - from]
//   void distances(int from, int to, int K, const Label* assignment, double** centroids,
//                  ClusterMask** centroidMask, double* out);     // to own centroid, out[i - from]
// targets and distances run on several threads at once, on disjoint ranges.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <future>
#include <mutex>
#include <vector>

#include "classify/ClusterGenerator.h"
#include "classify/ClusterStores.h"
#include "classify/KMeansLibrary.h"
#include "platform/ParallelParts.h"
#include "session/Feedback.h"

namespace cluster_run {

// Items per parallel step: the bar is stepped and messages pumped between steps.
constexpr int chunkItems = 1 << 20;
// Items that make a thread worth starting.
constexpr int partItems = 1 << 13;
// Items whose targets a thread works out at a time.
constexpr int blockItems = 1 << 12;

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

// An assignment with the centroids worked out from it, kept to be put back.
template <class Label>
class KeptAssignment {
 public:
  KeptAssignment(int N, int K, int F) : assignment_(static_cast<size_t>(N)), centroids_(K, F), mask_(K, F) {}
  void keep(const Label* assignment, double** centroids, ClusterMask** mask) {
    std::copy(assignment, assignment + assignment_.size(), assignment_.begin());
    copyRows(centroids, centroids_.table());
    copyRows(mask, mask_.table());
  }
  void putBack(Label* assignment, double** centroids, ClusterMask** mask) {
    std::copy(assignment_.begin(), assignment_.end(), assignment);
    copyRows(centroids_.table(), centroids);
    copyRows(mask_.table(), mask);
  }

 private:
  template <class T>
  void copyRows(T** from, T** to) const {
    const size_t K = centroids_.rows.size(), F = K ? centroids_.block.size() / K : 0;
    for (size_t k = 0; k < K; ++k) std::copy(from[k], from[k] + F, to[k]);
  }
  std::vector<Label> assignment_;
  SmallTable<double> centroids_;
  SmallTable<ClusterMask> mask_;
};

// Whether distance d is closer than best: strictly, or for distances with
// their rounding, by more than both roundings.
inline bool closer(double d, double best) { return d < best; }
inline bool closer(const BoundedDistance& d, const BoundedDistance& best) {
  return d.value + d.rounding < best.value - best.rounding;
}

// Where an item of cluster k ends: it moves only to a closer centroid, the
// lowest number among equally close ones.
template <class Distance>
int targetOf(int K, int k, Distance distance) {
  auto best = distance(k);
  int at = k;
  for (int j = 0; j < K; ++j) {
    if (j == k) continue;
    const auto d = distance(j);
    if (closer(d, best)) {
      best = d;
      at = j;
    }
  }
  return at;
}

// Swaps positions of order as the generator's permutation steps ask.
inline void permuteSteps(ClusterGenerator& generator, VisitingOrder& order, int N, int first,
                         int last) {
  generator.permuteSteps(N, first, last, [&order](int a, int b) { order.swap(a, b); });
}

template <class Label>
void initialAssignment(int K, int N, Label* assignment, int clusterCount) {
  VisitingOrder permutation(N);
  ClusterGenerator& generator = clusterGenerator();
  permuteSteps(generator, permutation, N, 1, N);
  for (int i = 0; i < K; ++i) assignment[permutation[i]] = Label(i);
  seedClusterGenerator();
  int value = 0;
  for (int i = K; i < N; ++i) {
    assignment[permutation[i]] = Label(value);
    value = generator.draw() % clusterCount;
  }
}

// Waits for a result, pumping messages while it takes longer than a blink.
template <class T>
T awaitPumping(std::future<T>& result) {
  while (result.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
    processPendingMessages();
  return result.get();
}

// The visiting order of the pass-th pass of a run whose first pass drew
// from `start`: the identity permuted once per pass.
inline VisitingOrder replayOrder(const ClusterGenerator& start, int passes, int N) {
  VisitingOrder order(N);
  ClusterGenerator generator = start;
  for (int pass = 0; pass < passes; ++pass)
    for (int first = 1; first <= N; first += chunkItems) {
      permuteSteps(generator, order, N, first, std::min(N, first + chunkItems - 1));
      if (N > chunkItems) processPendingMessages();
    }
  return order;
}

// The sum of the items' distances to their centroids, in index order.
template <class Items, class Label>
double totalDistance(Items& items, int K, const Label* assignment, double** centroids, ClusterMask** centroidMask) {
  const int N = items.count();
  std::vector<double> distances(size_t(std::min(N, chunkItems)));
  double total = 0;
  for (int from = 0; from < N; from += chunkItems) {
    const int to = std::min(N, from + chunkItems);
    platform::forEachPartInParallel(from, to, partItems, [&](int64_t first, int64_t end) {
      items.distances(int(first), int(end), K, assignment, centroids, centroidMask, distances.data() + (first - from));
    });
    for (int i = 0; i < to - from; ++i) total += distances[size_t(i)];
    if (N > chunkItems) processPendingMessages();
  }
  return total;
}

template <class Items, class Label>
void iterate(Items& items, int K, int clusterCount, Label* assignment, double** centroids,
             ClusterMask** centroidMask) {
  const int N = items.count();
  std::vector<int> counts(size_t(K), 0);
  initialAssignment(K, N, assignment, clusterCount);
  for (int i = 0; i < N; ++i) ++counts[assignment[i]];
  PackedLabels saved(N, K), target(N, K);
  ClusterGenerator& generator = clusterGenerator();
  const ClusterGenerator firstPass = generator;
  VisitingOrder order;  // made only when a pass needs it
  std::mutex merging;

  int iteration = 0, period = 10;
  double lowestSum = 0;
  // Under a correlation: the assignment of the lowest sum, with its centroids.
  KeptAssignment<Label> nearest(items.correlation() ? N : 0, K, items.features());
  for (;;) {
    // Saves at iterations 0, 20, 40, 80 ...: a run that comes back to a
    // saved assignment cycles and ends.
    if (iteration % period == 0) {
      saved.copyFrom(assignment, N);
      period *= 2;
    }
    ++iteration;
    items.centroids(K, assignment, centroids, centroidMask);
    // Under a correlation the closest centroid need not lie nearer the mean
    // of the cluster joined, and items can go to and fro for ever (the
    // order of the moves out of a cluster that would empty differs from
    // pass to pass, so no saved assignment comes back): such a run ends
    // once a pass's moves leave the items no nearer their centroids than
    // they were before some earlier pass. The run then keeps the assignment
    // that had them nearest.
    if (items.correlation()) {
      const double sum = totalDistance(items, K, assignment, centroids, centroidMask);
      if (iteration > 1 && !(sum < lowestSum)) {
        nearest.putBack(assignment, centroids, centroidMask);
        break;
      }
      lowestSum = sum;
      nearest.keep(assignment, centroids, centroidMask);
    }
    // The pass's permutation draws alongside the targets.
    VisitingOrder* const visiting = order.empty() ? nullptr : &order;
    platform::AlongsideTask draws([&generator, visiting, N] {
      if (visiting) permuteSteps(generator, *visiting, N, 1, N);
      else generator.permute(nullptr, N);
    });

    std::vector<int64_t> leaving(size_t(K), 0);
    showClusterProgress(N / 1000);
    for (int from = 0; from < N; from += chunkItems) {
      const int to = std::min(N, from + chunkItems);
      // Parts start at even items: two targets may share a byte.
      const int pairs = (to - from + 1) / 2;
      platform::forEachPartInParallel(0, pairs, partItems / 2, [&](int64_t firstPair, int64_t endPair) {
        const int first = from + int(2 * firstPair), end = std::min(to, from + int(2 * endPair));
        std::vector<int64_t> leavers(size_t(K), 0);
        std::vector<Label> block(static_cast<size_t>(std::min(end - first, blockItems)));
        for (int b = first; b < end; b += blockItems) {
          const int e = std::min(end, b + blockItems);
          items.targets(b, e, K, assignment, centroids, centroidMask, block.data());
          for (int i = b; i < e; ++i) {
            const int t = int(block[size_t(i - b)]);
            target.set(i, t);
            if (t != int(assignment[i])) ++leavers[assignment[i]];
          }
        }
        const std::lock_guard lock(merging);
        for (int k = 0; k < K; ++k) leaving[k] += leavers[k];
      });
      for (int step = from / 1000 + 1; step * 1000 <= to; ++step) {
        feedback().stepProgress();
        processPendingMessages();
      }
    }
    awaitPumping(draws.done);

    bool changed = false;
    bool emptying = false;
    for (int k = 0; k < K; ++k) emptying = emptying || leaving[k] >= counts[k];
    if (!emptying) {
      // Every cluster keeps a member: every target is reached, in any order.
      for (int i = 0; i < N; ++i) {
        const int t = target.get(i);
        if (t != int(assignment[i])) {
          --counts[assignment[i]];
          ++counts[t];
          assignment[i] = Label(t);
          changed = true;
        }
        if ((i + 1) % chunkItems == 0) processPendingMessages();
      }
    } else {
      if (order.empty()) order = replayOrder(firstPass, iteration, N);
      for (int p = 0; p < N; ++p) {
        if ((p + 1) % chunkItems == 0) processPendingMessages();
        const int i = order[p];
        const int k = assignment[i];
        const int t = target.get(i);
        // An item alone in its cluster stays, so no cluster empties.
        if (counts[k] > 1 && t != k) {
          --counts[k];
          ++counts[t];
          assignment[i] = Label(t);
          changed = true;
        }
      }
    }
    hideClusterProgress();
    if (!changed || saved.equals(assignment, N)) break;
  }
}

template <class Items, class Label>
void cluster(Items& items, int K, int clusterCount, int passes, Label* assignment, double** centroids,
             double& total, int& timesFound) {
  const int N = items.count(), F = items.features();
  // No clusters, or more clusters than items: nothing to partition.
  if (K < 1 || N < K) {
    timesFound = 0;
    return;
  }
  seedClusterGenerator();
  clusterGenerator().draw();
  clusterGenerator().draw();

  timesFound = 1;
  {
    SmallTable<ClusterMask> centroidMask(K, F);
    iterate(items, K, clusterCount, assignment, centroids, centroidMask.table());
    total = totalDistance(items, K, assignment, centroids, centroidMask.table());
  }
  if (passes <= 1) return;

  std::vector<Label> candidate(static_cast<size_t>(N));
  SmallTable<double> candidateCentroids(K, F);
  SmallTable<ClusterMask> candidateMask(K, F);
  std::vector<int> mapping(static_cast<size_t>(K));
  for (int run = 2; run <= passes; ++run) {
    iterate(items, K, clusterCount, candidate.data(), candidateCentroids.table(), candidateMask.table());
    std::fill(mapping.begin(), mapping.end(), -1);
    bool same = true;
    for (int i = 0; i < N; ++i) {
      const int j = candidate[i];
      if (mapping[j] == -1) mapping[j] = assignment[i];
      else if (mapping[j] != assignment[i]) same = false;
    }
    const double runTotal = totalDistance(items, K, candidate.data(), candidateCentroids.table(), candidateMask.table());
    if (same) {
      ++timesFound;
    } else if (runTotal < total) {
      timesFound = 1;
      total = runTotal;
      std::copy(candidate.begin(), candidate.end(), assignment);
      for (int k = 0; k < K; ++k)
        std::copy(candidateCentroids.rows[k], candidateCentroids.rows[k] + F, centroids[k]);
    }
  }
}

}  // namespace cluster_run
