// Rescaling, truncation, tiles, shifts and the bands 3-4-5 colour change.
#include <gtest/gtest.h>

#include "app/MainWindow.h"
#include "imageops/BandFixture.h"
#include "imageops/GraphicsProcessor.h"
#include "support/Harness.h"

namespace {

// Level 10 r + c, so that each pixel names where it came from.
TestBand numbered(int rows, int columns) {
  // The levels stay distinct up to ten columns. Pixel (0, 0) has level 0, the same as the filling.
  return TestBand(rows, columns, [](int r, int c) { return 10 * r + c; });
}

}  // namespace

// The source index is new index x old size / new size, truncated: going from 4 columns to 3, new
// column 2 reads 2.67, hence column 2 and not 3. Truncating copies the upper left corner and fills
// with 0 what the source does not cover.
TEST(Resampling, NearestAndTruncatedBands) {
  struct Case {
    const char* name;
    int rows, columns, newRows, newColumns;
    bool scale;
    Levels expected;
  } cases[] = {
      {"4x4 to 2x2", 4, 4, 2, 2, true, {{0, 2}, {20, 22}}},
      {"2x2 to 4x4", 2, 2, 4, 4, true, {{0, 0, 1, 1}, {0, 0, 1, 1}, {10, 10, 11, 11}, {10, 10, 11, 11}}},
      {"width 3 from 4", 1, 4, 1, 3, true, {{0, 1, 2}}},
      {"truncate 5x5 to 3x2", 5, 5, 3, 2, false, {{0, 1}, {10, 11}, {20, 21}}},
      {"truncate beyond the band", 2, 2, 3, 3, false, {{0, 1, 0}, {10, 11, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    TestBand band = numbered(c.rows, c.columns);
    graphicsProcessor p;
    unsigned char** result = c.scale ? p.scaleNearest8(band.data, c.rows, c.columns, c.newRows, c.newColumns)
                                     : p.truncate8(band.data, c.rows, c.columns, c.newRows, c.newColumns);
    // The processor also keeps the pointer it returns, so resizedBand and the result are the same
    // rows and not two bands.
    EXPECT_EQ(p.resizedBand, result) << c.name;
    band.adopt(result);
    // Adopting the rows does not change the size the band knows, so it is set by hand before
    // levels() walks the new rows.
    band.rows = c.newRows;
    band.columns = c.newColumns;
    EXPECT_EQ(band.levels(), c.expected) << c.name;

    // The 16-bit twins pick the same pixels.
    uint16_t** words = AllocationManager().allocateUInt16Rows(nullptr, c.rows, c.columns);
    // The largest case is 5 x 5, so the values end at 1000 x 44 = 44000 and fit in 16 bits.
    for (int r = 0; r < c.rows; ++r)
      for (int col = 0; col < c.columns; ++col) words[r][col] = uint16_t(1000 * (10 * r + col));
    uint16_t** out = c.scale ? p.scaleNearest16(words, c.rows, c.columns, c.newRows, c.newColumns)
                             : p.truncate16(words, c.rows, c.columns, c.newRows, c.newColumns);
    for (int r = 0; r < c.newRows; ++r)
      for (int col = 0; col < c.newColumns; ++col)
        EXPECT_EQ(out[r][col], 1000 * c.expected[size_t(r)][size_t(col)]) << c.name;
    // Only the result is freed here; the input rows were left to the kernel.
    AllocationManager().freeUInt16Rows(out, c.newRows);
  }
}

TEST(Resampling, SizeNotAboveZeroIsReportedAndGivesAnEmptyBand) {
  Harness h;
  TestBand band = numbered(3, 3);
  graphicsProcessor p;
  // A size of 0 makes no sensible scale, so the kernel reports it, and it must still hand back
  // something the band can adopt and hide the progress bar on the way out.
  unsigned char** result = p.scaleNearest8(band.data, 3, 3, 0, 2);
  band.adopt(result);
  band.rows = 0;
  band.columns = 2;
  ASSERT_EQ(h.messages.size() - 1, 1u);  // after the start-up hint
  EXPECT_EQ(h.messages.back().text, "Images probably do not overlap.  Please check your images.");
  EXPECT_FALSE(MainWindow->ProgressBar1->Visible());
}

// Result pixel (r, c) is source pixel (r - rowShift, c - columnShift), so positive shifts go right
// and down: with -1 and -1, pixel (0, 0) takes source (1, 1), level 11. The huge shifts must end
// in the bounds test, never in a read.
TEST(ShiftPixels8, MovesAndFillsWithZero) {
  struct Case {
    int columnShift, rowShift;
    Levels expected;
  } cases[] = {
      {1, 0, {{0, 0, 1}, {0, 10, 11}, {0, 20, 21}}},
      {-1, -1, {{11, 12, 0}, {21, 22, 0}, {0, 0, 0}}},
      {-1, 1, {{0, 0, 0}, {1, 2, 0}, {11, 12, 0}}},
      {2, -2, {{0, 0, 20}, {0, 0, 0}, {0, 0, 0}}},
      {3, 0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
      {-2000000000, 2000000000, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
  };
  for (const Case& c : cases) {
    TestBand band = numbered(3, 3);
    // The processor is a temporary that is gone after this statement, so the returned band must
    // live without it.
    band.adopt(graphicsProcessor().shiftPixels8(band.data, c.columnShift, c.rowShift, 3, 3));
    EXPECT_EQ(band.levels(), c.expected) << c.columnShift << ", " << c.rowShift;
  }
}

TEST(ShiftPixels8, LogsAndHidesTheBar) {
  Harness h;
  TestBand band = numbered(2, 2);
  band.adopt(graphicsProcessor().shiftPixels8(band.data, 1, 1, 2, 2));
  EXPECT_TRUE(h.logContains("Shifting the input array"));
  EXPECT_FALSE(MainWindow->ProgressBar1->Visible());
}

TEST(CopyTileRows, CopiesTheTileAndZeroesWhatLiesOutside) {
  TestBand source = numbered(4, 5);
  // Starts at 99, so a pixel the copy skips is noticed.
  TestBand tile(2, 3, [](int, int) { return 99; });
  graphicsProcessor p;
  EXPECT_EQ(p.copyTileRows(source.data, tile.data, 4, 5, 2, 3, 1, 2), tile.data);
  EXPECT_EQ(tile.levels(), (Levels{{12, 13, 14}, {22, 23, 24}}));
  // From (3, 3) only columns 3 and 4 of row 3 exist. The rest of the tile still holds levels of
  // the first copy and must be cleared, not left.
  p.copyTileRows(source.data, tile.data, 4, 5, 2, 3, 3, 3);
  EXPECT_EQ(tile.levels(), (Levels{{33, 34, 0}, {0, 0, 0}}));
}

// Both changed pixels get the same fixed colour, 0, 80, 0, whatever they held. The middle pixel
// shows that p3 being larger is not enough: 64 over 40 stays and 70 over 40 changes.
TEST(AdjustLandsat8Bands345Color, RedDominantPixelsTurnDarkGreen) {
  TestBand p1({{40, 40, 0}}), p2({{40, 40, 0}}), p3({{70, 64, 1}});
  graphicsProcessor().adjustLandsat8Bands345Color(1, 3, p1.data, p2.data, p3.data);
  EXPECT_EQ(p1.levels(), (Levels{{0, 40, 0}}));
  EXPECT_EQ(p2.levels(), (Levels{{80, 40, 80}}));
  EXPECT_EQ(p3.levels(), (Levels{{0, 64, 0}}));
}
