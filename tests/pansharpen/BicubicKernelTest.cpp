// The Catmull-Rom kernel against worked values, and the integer centre path
// against the kernel itself.
#include <gtest/gtest.h>

#include <algorithm>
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

// Each centre 256 x the kernel, and each byte of a centre row the kernel's
// value by the fill's rule, at widths either side of a run of eight centres.
TEST(BicubicKernel, IntegerCentresAndTheirBytesEqualTheKernel) {
  const InterpolatorClass k;
  std::mt19937 random(20);
  std::uniform_int_distribution<int> level(0, 255);
  for (int C : {7, 8, 19, 20, 21, 34, 35, 36, 41, 100, 101}) {
    for (int n = 0; n < 40; ++n) {
      std::vector<unsigned char> rows[4];
      // Bright rows now and then, so that centres pass 200.
      const int floor = n % 4 == 0 ? 190 : 0;
      for (auto& row : rows)
        for (int c = 0; c < C; ++c) row.push_back(static_cast<unsigned char>(std::max(floor, level(random))));
      const unsigned char* const grid[4] = {rows[0].data(), rows[1].data(), rows[2].data(),
                                            rows[3].data()};
      std::vector<unsigned char> row(static_cast<size_t>(C));
      for (int c = 0; c < C; ++c) row[size_t(c)] = static_cast<unsigned char>(level(random));
      const std::vector<unsigned char> before = row;
      k.centreRowBytes(grid, C, row.data());
      for (int c = 0; c < C; ++c) {
        if (c % 2 == 0 || c < 3 || c >= C - 3) {
          ASSERT_EQ(row[size_t(c)], before[size_t(c)]) << "width " << C << ", untouched " << c;
          continue;
        }
        // The block as the fills gather it: one run of four rows per column.
        double block[16];
        for (int i = 0; i < 4; ++i)
          for (int m = 0; m < 4; ++m) block[4 * i + m] = rows[m][size_t(c - 3 + 2 * i)];
        double v = k.bicubicInterpolate(block, 0.5, 0.5);
        ASSERT_EQ(v * 256.0, double(k.centre256(grid, c))) << "width " << C << ", " << c;
        if (v > 200)
          v = 0.25 * (rows[1][size_t(c - 1)] + rows[1][size_t(c + 1)] + rows[2][size_t(c - 1)] +
                      rows[2][size_t(c + 1)]);
        if (v < 0) v = 0;
        ASSERT_EQ(row[size_t(c)], int(v)) << "width " << C << ", centre " << c;
      }
    }
  }
}
