// Centroids of the clustering library: means or medians of each cluster's
// present values, and the median and rank helpers.
#include <algorithm>
#include <numeric>
#include <utility>
#include <vector>

#include "classify/KMeansLibrary.h"

void computeClusterMeans(int K, int N, int F, double** data, ClusterMask** mask,
                         const int* assignment, double** centroids, ClusterMask** centroidMask) {
  std::vector<int> counts(size_t(K) * F, 0);
  for (int k = 0; k < K; ++k)
    for (int f = 0; f < F; ++f) centroids[k][f] = 0;
  for (int i = 0; i < N; ++i) {
    const int k = assignment[i];
    for (int f = 0; f < F; ++f)
      if (mask[i][f]) {
        centroids[k][f] += data[i][f];
        ++counts[size_t(k) * F + f];
      }
  }
  for (int k = 0; k < K; ++k)
    for (int f = 0; f < F; ++f) {
      const int count = counts[size_t(k) * F + f];
      if (count > 0) centroids[k][f] /= count;
      centroidMask[k][f] = count > 0;
    }
}

void computeClusterMedians(int K, int N, int F, double** data, ClusterMask** mask,
                           const int* assignment, double** centroids, ClusterMask** centroidMask) {
  std::vector<double> values(static_cast<size_t>(N));
  for (int k = 0; k < K; ++k)
    for (int f = 0; f < F; ++f) {
      int n = 0;
      for (int i = 0; i < N; ++i)
        if (assignment[i] == k && mask[i][f]) values[n++] = data[i][f];
      centroids[k][f] = n > 0 ? computeMedian(n, values.data()) : 0;
      centroidMask[k][f] = n > 0;
    }
}

namespace {

// Hoare selection: leaves the k-th smallest value at position k, smaller
// ones before it and larger ones after it.
void selectInPlace(double* values, int n, int k) {
  int low = 0, high = n - 1;
  while (low < high) {
    const int middle = low + (high - low) / 2;
    // Median of the first, middle and last element as the pivot.
    if (values[middle] < values[low]) std::swap(values[middle], values[low]);
    if (values[high] < values[low]) std::swap(values[high], values[low]);
    if (values[high] < values[middle]) std::swap(values[high], values[middle]);
    const double pivot = values[middle];
    int i = low, j = high;
    while (i <= j) {
      while (values[i] < pivot) ++i;
      while (pivot < values[j]) --j;
      if (i <= j) std::swap(values[i++], values[j--]);
    }
    if (k <= j) high = j;
    else if (k >= i) low = i;
    else return;
  }
}

}  // namespace

double computeMedian(int n, double* values) {
  if (n < 1) return 0;
  if (n == 1) return values[0];
  if (n == 2) return (values[0] + values[1]) / 2;
  const int upper = n / 2;
  selectInPlace(values, n, upper);
  if (n % 2 == 1) return values[upper];
  // The lower middle value is the largest of those before the upper one.
  return (*std::max_element(values, values + upper) + values[upper]) / 2;
}

void computeRanks(int n, const double* values, double* ranks) {
  std::vector<int> order(size_t(std::max(n, 0)));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [values](int a, int b) { return values[a] < values[b]; });
  for (int i = 0; i < n;) {
    int j = i + 1;
    while (j < n && values[order[j]] == values[order[i]]) ++j;
    const double rank = i + (j - i - 1) * 0.5;
    for (int t = i; t < j; ++t) ranks[order[t]] = rank;
    i = j;
  }
}
