#pragma once
// The clustering library's one random generator: the run-time library's
// additive generator (the one behind srand and rand, same seeds, same draws)
// kept in a state of the library's own, so that a draw takes no lock and a
// copy replays the draws that followed it.
#include <cstdint>
#include <cstdlib>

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
  void permuteSteps(int* array, int n, int first, int last);

 private:
  int32_t table_[32];  // the run-time's own size: its type-3 state and its tag
  random_data data_;
};

// The generator the library's routines share.
ClusterGenerator& clusterGenerator();
