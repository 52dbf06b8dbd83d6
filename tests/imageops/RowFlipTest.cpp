/*
 * Turns tables of 0, 1, 4 and 5 rows upside down in place and back again. The table only points at
 * the rows, so the samples themselves must move: swapping the pointers would leave the compared
 * values as they were.
 */
#include <gtest/gtest.h>

#include "imageops/GraphicsProcessor.h"

TEST(FlipRows32, TurnsTheBandUpsideDownAndBackAgain) {
  for (int rows : {0, 1, 4, 5}) {
    std::vector<std::vector<int32_t>> values;
    for (int r = 0; r < rows; ++r) values.push_back({r * 10, -r, 1000000 + r});
    const auto start = values;
    std::vector<int32_t*> table;
    for (auto& row : values) table.push_back(row.data());
    graphicsProcessor processor;
    processor.flipRows32(table.data(), rows, 3);
    for (int r = 0; r < rows; ++r) EXPECT_EQ(values[r], start[rows - 1 - r]) << rows;
    processor.flipRows32(table.data(), rows, 3);
    EXPECT_EQ(values, start);
  }
}
