#include "platform/Wavefront.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <thread>
#include <vector>

#include "support/CoresLimited.h"

namespace {

using Band = std::vector<std::vector<float>>;

Band noise(int rows, int columns) {
  std::mt19937 generator(7);
  std::uniform_int_distribution<int> level(0, 255);
  Band band(size_t(rows), std::vector<float>(size_t(columns), 0.0f));
  for (auto& row : band)
    for (auto& v : row) v = float(level(generator));
  return band;
}

// Gauss-Seidel in reading order: each cell from its four neighbours (reach
// 1), or from the eight at distance one and the four at distance two along the
// axes (reach 2), cells updated earlier in the sweep feeding later ones.
float fourNeighbours(const Band& b, int r, int c) {
  return float((double(b[r - 1][c]) + b[r + 1][c] + b[r][c - 1] + b[r][c + 1]) * 0.25);
}
float reachTwo(const Band& b, int r, int c) {
  const double near = double(b[r - 1][c]) + b[r + 1][c] + b[r][c - 1] + b[r][c + 1];
  const double diagonal = double(b[r - 1][c - 1]) + b[r - 1][c + 1] + b[r + 1][c - 1] + b[r + 1][c + 1];
  const double far = double(b[r - 2][c]) + b[r + 2][c] + b[r][c - 2] + b[r][c + 2];
  return float((8 * near - 2 * diagonal - far) / 20);
}

template <class Cell>
void sequentialSweep(Band& b, int reach, Cell cell) {
  const int R = int(b.size()), C = int(b[0].size());
  for (int r = reach; r < R - reach; ++r)
    for (int c = reach; c < C - reach; ++c)
      if ((r * 7 + c * 3) % 5 != 0) b[r][c] = cell(b, r, c);
}

// Counts the calls of the caller's hook, and those that came on another
// thread (where pumping messages would be unsafe).
struct CallerHook {
  std::thread::id caller = std::this_thread::get_id();
  int calls = 0, elsewhere = 0;
};

template <class Cell>
void wavefront(Band& b, int reach, Cell cell, CallerHook& hook) {
  const int R = int(b.size()), C = int(b[0].size());
  platform::wavefrontSweep(reach, R - reach, reach, C - reach, reach, [&](int r, int from, int to) {
    for (int c = from; c < to; ++c)
      if ((r * 7 + c * 3) % 5 != 0) b[r][c] = cell(b, r, c);
  }, [&] {
    ++hook.calls;
    hook.elsewhere += std::this_thread::get_id() != hook.caller;
  });
}

}  // namespace

// Several passes of both stencils over a band of many rows and spans: every
// cell equal to the sequential sweep's, on one core, two and all of them.
// The caller's hook runs only on the calling thread (on one core once a row;
// with more, as often as the caller gets a band, which a loaded machine may
// leave to the other threads).
TEST(Wavefront, EqualsTheSequentialSweepOnAnyCoreCount) {
  for (int cores : {1, 2, 64})
    for (int reach : {1, 2}) {
      const CoresLimited limit(cores);
      Band expected = noise(301, 1103), got = expected;
      CallerHook hook;
      for (int pass = 0; pass < 3; ++pass) {
        if (reach == 1) {
          sequentialSweep(expected, 1, fourNeighbours);
          wavefront(got, 1, fourNeighbours, hook);
        } else {
          sequentialSweep(expected, 2, reachTwo);
          wavefront(got, 2, reachTwo, hook);
        }
      }
      EXPECT_EQ(hook.elsewhere, 0);
      if (cores == 1) EXPECT_EQ(hook.calls, 3 * (301 - 2 * reach));
      int differing = 0;
      for (size_t r = 0; r < got.size(); ++r)
        for (size_t c = 0; c < got[r].size(); ++c) differing += got[r][c] != expected[r][c];
      EXPECT_EQ(differing, 0) << cores << " cores, reach " << reach;
    }
}
