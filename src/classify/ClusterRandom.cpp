// Random numbers of the clustering library: the run-time generator, seeded
// from the calendar time (or a test's source), bounded draws and permutations.
#include <cstring>
#include <ctime>
#include <iostream>

#include "classify/ClusterGenerator.h"
#include "classify/KMeansLibrary.h"
#include "platform/SystemHooks.h"

namespace {

constexpr int drawLimit = 2147483561;
ClusterSeedSource seedSource = nullptr;

}  // namespace

ClusterGenerator::ClusterGenerator() {
  std::memset(&data_, 0, sizeof data_);
  initstate_r(1, reinterpret_cast<char*>(table_), sizeof table_, &data_);
}

ClusterGenerator::ClusterGenerator(const ClusterGenerator& other) : ClusterGenerator() { *this = other; }

// The state's pointers point into the table: the copy's into its own.
ClusterGenerator& ClusterGenerator::operator=(const ClusterGenerator& other) {
  if (this == &other) return *this;
  std::memcpy(table_, other.table_, sizeof table_);
  data_ = other.data_;
  const auto rebase = [&](int32_t* p) { return table_ + (p - other.table_); };
  data_.fptr = rebase(other.data_.fptr);
  data_.rptr = rebase(other.data_.rptr);
  data_.state = rebase(other.data_.state);
  data_.end_ptr = rebase(other.data_.end_ptr);
  return *this;
}

void ClusterGenerator::seed(unsigned seed) { srandom_r(seed, &data_); }

int ClusterGenerator::uniform(int low, int high) {
  if (low > high) {
    std::cerr << " low > high in ignuin - ABORT" << std::endl;
    exitProcess(1);
  }
  if (static_cast<long long>(high) - low > drawLimit) {
    std::cerr << " high - low too large in ignuin - ABORT" << std::endl;
    exitProcess(1);
  }
  if (low == high) return low;
  // Everything below 2^31: unsigned 32-bit division, the same quotients.
  const uint32_t width = uint32_t(int64_t(high) - low + 1);
  // Draws above the largest multiple of the width within range are redrawn
  // (the generator's own range reaches past drawLimit); that multiple lies
  // above drawLimit - width, so only draws beyond that need it worked out.
  uint32_t d = uint32_t(draw());
  while (d > uint32_t(drawLimit) - width && d > (uint32_t(drawLimit) / width) * width) d = uint32_t(draw());
  return int(int64_t(low) + d % width);
}

ClusterGenerator& clusterGenerator() {
  static ClusterGenerator generator;
  return generator;
}

void setClusterSeedSource(ClusterSeedSource source) { seedSource = source; }

// The seed of every (re)seeding: the calendar time in seconds.
void seedClusterGenerator() { clusterGenerator().seed(seedSource ? seedSource() : unsigned(time(nullptr))); }

int ignuin(int low, int high) { return clusterGenerator().uniform(low, high); }

void randomPermutation(int* array, int n) { clusterGenerator().permute(array, n); }
