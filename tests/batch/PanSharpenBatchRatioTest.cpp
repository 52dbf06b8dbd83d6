// The pan-to-multispectral ratio each batch pan-sharpening runner takes
// from a group's sizes (rows x columns), and which groups it refuses.
#include <gtest/gtest.h>

#include "batch/PanSharpenBatchCommand.h"

namespace {

// Colour bands (and near infrared) of one size, and a pan band.
BatchBandSizes scene(int rows, int columns, int panRows, int panColumns, int nirRows = 0,
                     int nirColumns = 0) {
  BatchBandSizes s;
  for (int k : {1, 2, 3}) {
    s.rows[k] = rows;
    s.columns[k] = columns;
  }
  s.rows[4] = panRows;
  s.columns[4] = panColumns;
  s.rows[5] = nirRows ? nirRows : rows;
  s.columns[5] = nirColumns ? nirColumns : columns;
  return s;
}

// The ratio a runner takes, or 0 where it refuses the group, at the ratio
// test or at the band check after the colour bands are read.
int accepted(const PanSharpenRunner& runner, const BatchBandSizes& s) {
  const int ratio = batchRatio(runner, s);
  return ratio && batchBandsFit(runner, s, ratio) ? ratio : 0;
}

}  // namespace

TEST(PanSharpenBatchRatio, EachRunnerOverTheSameScenes) {
  struct Case {
    int panRows, panColumns;
    int fourFile, xiong, ajisane;
  };
  // Bands 400 x 300.
  const Case cases[] = {
      {800, 599, 2, 2, 2},    // columns one short of twice
      {800, 590, 2, 2, 0},    // rows twice, columns narrower: AJISANE asks both
      {800, 600, 2, 2, 2},    //
      {1600, 1199, 4, 4, 0},  // AJISANE takes the wider ratios exactly
      {1600, 1200, 4, 4, 4},  //
      {1200, 899, 0, 0, 0},   //
      {1200, 900, 0, 0, 3},   //
      {2400, 1800, 0, 0, 6},  //
      {800, 700, 0, 0, 0},    // rows twice, the pan too wide for the bands
      {801, 599, 0, 0, 0},    // columns fit, the pan too tall
      {0, 0, 0, 0, 0},        //
  };
  for (const Case& c : cases) {
    const BatchBandSizes s = scene(400, 300, c.panRows, c.panColumns);
    SCOPED_TRACE(std::to_string(c.panRows) + " x " + std::to_string(c.panColumns));
    EXPECT_EQ(accepted(fourFileHsiRunner, s), c.fourFile);
    EXPECT_EQ(accepted(xiongFiveFileRunner, s), c.xiong);
    EXPECT_EQ(accepted(ajisaneFiveFileRunner, s), c.ajisane);
  }
}

TEST(PanSharpenBatchRatio, ColourBandsAgainstTheNearInfraredAndThePan) {
  // Near infrared 400 x 301: ratio 2 by its rows; the colour bands still fit
  // the pan band by theirs.
  EXPECT_EQ(accepted(xiongFiveFileRunner, scene(400, 300, 800, 599, 400, 301)), 2);
  // The hyperspherical transform reads the near infrared at the colour size.
  EXPECT_EQ(batchRatio(ajisaneFiveFileRunner, scene(400, 300, 800, 602, 400, 301)), 2);
  EXPECT_FALSE(batchBandsFit(ajisaneFiveFileRunner, scene(400, 300, 800, 602, 400, 301), 2));
  // Ratio 3 with a red band one column short.
  BatchBandSizes s = scene(400, 300, 1200, 900);
  s.columns[3] = 299;
  EXPECT_EQ(batchRatio(ajisaneFiveFileRunner, s), 3);
  EXPECT_FALSE(batchBandsFit(ajisaneFiveFileRunner, s, 3));
  // Colour bands of another shape whose rows still give twice the pan rows.
  s = scene(400, 300, 800, 599, 400, 300);
  s.columns[2] = 250;
  EXPECT_EQ(accepted(fourFileHsiRunner, s), 0);
  EXPECT_EQ(accepted(xiongFiveFileRunner, s), 0);
}
