// Random numbers of the clustering library: the run-time generator, seeded
// from the calendar time (or a test's source), bounded draws and permutations.
#include <cstdlib>
#include <ctime>
#include <iostream>
#include <utility>

#include "classify/KMeansLibrary.h"
#include "platform/SystemHooks.h"

namespace {

constexpr int drawLimit = 2147483561;
ClusterSeedSource seedSource = nullptr;

}  // namespace

void setClusterSeedSource(ClusterSeedSource source) { seedSource = source; }

// The seed of every (re)seeding: srand with the calendar time in seconds.
void seedClusterGenerator() {
  srand(seedSource ? seedSource() : unsigned(time(nullptr)));
}

int ignuin(int low, int high) {
  if (low > high) {
    std::cerr << " low > high in ignuin - ABORT" << std::endl;
    exitProcess(1);
  }
  if (static_cast<long long>(high) - low > drawLimit) {
    std::cerr << " high - low too large in ignuin - ABORT" << std::endl;
    exitProcess(1);
  }
  if (low == high) return low;
  const long long width = static_cast<long long>(high) - low + 1;
  const long long limit = (drawLimit / width) * width;
  // rand covers 0 .. 2^31 - 1: draws above 2147483561 are not in the range.
  long long d;
  do {
    d = rand();
  } while (d > drawLimit || d > limit);
  return int(low + d % width);
}

void randomPermutation(int* array, int n) {
  for (int i = 1; i <= n; ++i) {
    const int j = ignuin(i, n);
    std::swap(array[i - 1], array[j - 1]);
  }
}
