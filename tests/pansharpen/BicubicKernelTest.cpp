// The Catmull-Rom kernel against worked values, and the integer centre path
// against the kernel itself.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "pansharpen/InterpolatorClass.h"

TEST(BicubicKernel, WorkedValues) {
  const InterpolatorClass k;
  struct Case {
    const char* what;
    double block[16];
    double x, y, expected;
  };
  const Case cases[] = {
      {"constant", {7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7, 7}, 0.3, 0.8, 7.0},
      {"inner square of 16", {0, 0, 0, 0, 0, 16, 16, 0, 0, 16, 16, 0, 0, 0, 0, 0}, 0.5, 0.5, 20.25},
      {"corner 255", {255, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 0.5, 0.5, 255.0 / 256.0},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(k.bicubicInterpolate(c.block, c.x, c.y), c.expected) << c.what;

  EXPECT_DOUBLE_EQ(k.cubicInterpolate(0, 0, 16, 0, 0.5), 9.0);
  EXPECT_DOUBLE_EQ(k.cubicInterpolate(3, 11, 29, 4, 0.0), 11.0);
  EXPECT_DOUBLE_EQ(k.cubicInterpolate(3, 11, 29, 4, 1.0), 29.0);
  // The first fraction runs across the rows, the second along each row.
  const double rows[16] = {0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30, 0, 10, 20, 30};
  EXPECT_DOUBLE_EQ(k.bicubicInterpolate(rows, 0.0, 1.0), 20.0);
  EXPECT_DOUBLE_EQ(k.bicubicInterpolate(rows, 1.0, 0.0), 10.0);
}

TEST(BicubicKernel, IntegerCentreRowEqualsTheKernel) {
  const InterpolatorClass k;
  std::mt19937 random(20);
  std::uniform_int_distribution<int> level(0, 255);
  const int C = 41;
  for (int n = 0; n < 100; ++n) {
    std::vector<unsigned char> rows[4];
    for (auto& row : rows)
      for (int c = 0; c < C; ++c) row.push_back(static_cast<unsigned char>(level(random)));
    const unsigned char* const grid[4] = {rows[0].data(), rows[1].data(), rows[2].data(),
                                          rows[3].data()};
    std::vector<long> out(C);
    std::vector<int> work(C);
    k.centreRow256(grid, C, out.data(), work.data());
    for (int c = 3; c < C - 3; c += 2) {
      // The block as the fills gather it: one run of four rows per column.
      double block[16];
      for (int i = 0; i < 4; ++i)
        for (int m = 0; m < 4; ++m) block[4 * i + m] = rows[m][size_t(c - 3 + 2 * i)];
      ASSERT_EQ(k.bicubicInterpolate(block, 0.5, 0.5) * 256.0, double(out[size_t(c)])) << c;
    }
  }
}
