#pragma once
// The clustering library's one random generator: the run-time library's
// additive generator (the one behind srand and rand, same seeds, same draws)
// kept in a state of the library's own, so that a draw takes no lock and a
// copy replays the draws that followed it.
#include <cstdint>
#include <cstdlib>
#include <utility>

class ClusterGenerator {
 public:
  ClusterGenerator();
  ClusterGenerator(const ClusterGenerator& other);
  ClusterGenerator& operator=(const ClusterGenerator& other);

  void seed(unsigned seed);
  // 0 .. 2^31 - 1, as rand.
  int draw() {
    int32_t value;
    random_r(&data_, &value);
    return value;
  }
  // A uniform int in low .. high; bad bounds end the process with status 1.
  int uniform(int low, int high);
  // Positions 1..n swapped with uniform(i, n) draws. A null array takes the
  // draws only, leaving the generator where the permutation would.
  void permute(int* array, int n) { permuteSteps(array, n, 1, n); }
  // Steps first .. last of that permutation alone.
  void permuteSteps(int* array, int n, int first, int last) {
    permuteSteps(n, first, last, [array](int a, int b) {
      if (array) std::swap(array[a], array[b]);
    });
  }
  // The same over any array: swap(a, b) exchanges 0-based positions a and b.
  template <class Swap>
  void permuteSteps(int n, int first, int last, Swap swap) {
    for (int i = first; i <= last; ++i) swap(i - 1, uniform(i, n) - 1);
  }

 private:
  int32_t table_[32];  // the run-time's own size: its type-3 state and its tag
  random_data data_;
};

// The generator the library's routines share.
ClusterGenerator& clusterGenerator();
