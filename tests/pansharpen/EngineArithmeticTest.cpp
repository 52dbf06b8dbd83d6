#include "pansharpen/EngineArithmetic.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <vector>

// The mean of three is the truncated product by the third rounded up, the
// rule the saved results were made with: every sum of three 16-bit samples,
// negative sums, and a sampling of the whole int range.
TEST(EngineArithmetic, MeanOfThreeIsTheTruncatedProductByTheThird) {
  const long double third = pansharpen::thirdRoundedUp();
  int differing = 0;
  auto check = [&](int64_t sum) {
    const int s = int(sum);
    differing += pansharpen::meanOfThree(s) != static_cast<int>(s * third);
  };
  for (int64_t sum = -3 * 65535; sum <= 3 * 65535; ++sum) check(sum);
  for (int64_t sum = INT_MIN; sum <= INT_MAX; sum += 65521) check(sum);
  check(INT_MAX);
  EXPECT_EQ(differing, 0);
}

// Off-grid cells visited a row at a time: the columns the predicate picks, in
// order, for every spacing, row and span start.
TEST(EngineArithmetic, OffGridRowsVisitTheCellsThePredicatePicks) {
  for (int f : {1, 2, 3, 4, 7})
    for (int r = 0; r < 2 * f + 1; ++r)
      for (int from = 0; from < 2 * f + 1; ++from) {
        const pansharpen::OffGrid offGrid{f};
        std::vector<int> expected, got;
        for (int c = from; c < from + 5 * f + 3; ++c)
          if (offGrid(r, c)) expected.push_back(c);
        pansharpen::forEachSelected(offGrid, r, from, from + 5 * f + 3,
                                    [&](int c) { got.push_back(c); });
        EXPECT_EQ(got, expected) << "f " << f << " r " << r << " from " << from;
      }
}
