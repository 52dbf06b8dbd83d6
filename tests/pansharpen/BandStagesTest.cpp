// The red, green and blue stages to the pan grid, the intensity
// interpolation, and the client-array operations.
#include <gtest/gtest.h>

#include "pansharpen/EngineFixture.h"

namespace {
// An engine holding three bands of rows x columns for a pan grid twice as big.
struct BandEngine {
  PAN_SHARPEN engine;
  int R, C;
  BandEngine(int rows, int columns, const std::function<int(int, int)>& level, int limit = 1)
      : R(2 * rows), C(2 * columns) {
    engine.setInputBands(engineBand(rows, columns, level), engineBand(rows, columns, level),
                         engineBand(rows, columns, level), nullptr, rows, columns, R, C);
    engine.setPixelLimit(limit);
  }
  // The stages free the bands they consume; the test frees the rest.
  ~BandEngine() {
    for (unsigned char** band : {engine.redArray, engine.greenArray, engine.blueArray})
      if (band != nullptr) freeBand(band, R / 2);
  }
};
}  // namespace

TEST(BandStages, LaplacianAndBicubicResampling) {
  Harness& harness = program();
  auto sample = [](int r, int c) { return 10 + 20 * r + 3 * c; };
  {
    // No sweeps: the samples on the grid, 0 elsewhere, exactly R x C bytes.
    clearScratch();
    BandEngine b(3, 4, sample);
    b.engine.expandRedArray();
    EXPECT_EQ(b.engine.redArray, nullptr);
    b.engine.resampleRedArrayLaplacian(0);
    EXPECT_EQ(b.engine.expandedRedArray, nullptr);
    const Levels file = scratchLevels("redArrayScratchFile.bin", 6, 8);
    EXPECT_EQ(scratchBytes("redArrayScratchFile.bin").size(), size_t(48));
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 8; ++c)
        EXPECT_EQ(file[size_t(r)][size_t(c)], r % 2 == 0 && c % 2 == 0 ? sample(r / 2, c / 2) : 0);
    EXPECT_EQ(harness.logFrom("Initializing red array").size() > 0, true);
    EXPECT_TRUE(harness.logContains("Writing redArray to disk"));
  }
  {
    // Even R and C: one sweep rewrites the grid cells of column 0 and row 0
    // (not the corners); the other grid cells and the three far corners stay.
    clearScratch();
    BandEngine b(4, 5, sample);
    b.engine.expandGreenArray();
    b.engine.resampleGreenArrayLaplacian(1);
    const Levels one = scratchLevels("greenArrayScratchFile.bin", 8, 10);
    EXPECT_NE(one[2][0], sample(1, 0));
    EXPECT_NE(one[0][4], sample(0, 2));
    EXPECT_EQ(one[0][0], sample(0, 0));
    EXPECT_EQ(one[4][6], sample(2, 3));
    EXPECT_EQ(one[6][8], sample(3, 4));
    for (int sweeps : {1, 25}) {
      clearScratch();
      BandEngine more(4, 5, sample);
      more.engine.expandBlueArray();
      more.engine.resampleBlueArrayLaplacian(sweeps);
      const Levels f = scratchLevels("blueArrayScratchFile.bin", 8, 10);
      EXPECT_EQ(f[0][9], 0);
      EXPECT_EQ(f[7][0], 0);
      EXPECT_EQ(f[7][9], 0);
    }
  }
  {
    // Bicubic on a constant band: every cell of the file.
    clearScratch();
    BandEngine b(5, 4, [](int, int) { return 123; });
    b.engine.expandRedArray();
    b.engine.resampleRedArray();
    for (const auto& row : scratchLevels("redArrayScratchFile.bin", 10, 8))
      for (int v : row) EXPECT_EQ(v, 123);
  }
  {
    // At or above the pixel count the work array stays, no file; the Brovey
    // stage then reads the kept arrays.
    clearScratch();
    BandEngine b(
        2, 3, [](int, int) { return 60; }, 1 << 30);
    b.engine.expandRedArray();
    b.engine.resampleRedArray();
    b.engine.expandGreenArray();
    b.engine.resampleGreenArray();
    b.engine.expandBlueArray();
    b.engine.resampleBlueArrayLaplacian(3);
    EXPECT_NE(b.engine.expandedRedArray, nullptr);
    EXPECT_FALSE(scratchExists("redArrayScratchFile.bin"));
    unsigned char** pan = constantBand(4, 6, 181);
    b.engine.panArray = pan;
    b.engine.computeBroveyTransform(1 << 30, pan);
    EXPECT_FALSE(b.engine.scratchFailed());
    EXPECT_EQ(b.engine.expandedRedArray, nullptr);
    const std::vector<unsigned char> red = scratchBytes("rArrayScratchFile.bin");
    ASSERT_EQ(red.size(), size_t(24));
    EXPECT_EQ(red[0], 60);  // 181 x 60 / 181
  }
}

TEST(BandStages, IntensityInterpolation) {
  program();
  const Levels start = {{1, 2, 3, 4}, {10, 20, 30, 40}, {50, 60, 70, 80}, {5, 6, 7, 8}};
  PAN_SHARPEN engine;
  engine.setPanSize(4, 4);
  engine.panArray = engineBand(start);
  engine.interpolateIntensityArray(0);
  EXPECT_EQ(levelsOf(engine.panArray, 4, 4), start);
  engine.interpolateIntensityArray(1);
  const Levels after = levelsOf(engine.panArray, 4, 4);
  EXPECT_EQ(after[1], (std::vector<int>{(20 + 1 + 50) / 3, 20, 20, (20 + 4 + 80) / 3}));
  EXPECT_EQ(after[2], (std::vector<int>{50, 20, 20, 80}));
  EXPECT_EQ(after[3][1], (20 + 5 + 7) / 3);  // 20 after the copies, then the bottom edge
  freeBand(engine.panArray, 4);
}

TEST(ClientArrays, ExpandReflectFillSubtract) {
  Harness& harness = program();
  PAN_SHARPEN engine;
  unsigned char** one = engine.expandClientArray(engineBand({{9}}), 1, 1, 2, 2);
  EXPECT_EQ(levelsOf(one, 2, 2), (Levels{{9, 0}, {0, 0}}));
  engine.reflectClientArray(one, 2, 2);
  EXPECT_EQ(levelsOf(one, 2, 2), (Levels{{9, 9}, {9, 9}}));
  freeBand(one, 2);

  uint16_t** wide = engine.expandClientArray16(
      engineBand<uint16_t>(1, 2, [](int, int c) { return 1000 + c; }), 1, 2, 2, 4);
  EXPECT_EQ(levelsOf(wide, 2, 4), (Levels{{1000, 0, 1001, 0}, {0, 0, 0, 0}}));
  AllocationManager().freeUInt16Rows(wide, 2);

  unsigned char** three =
      engine.expandClientArrayByFactor(engineBand({{1, 2}, {3, 4}}), 2, 2, 6, 6, 3);
  EXPECT_EQ(levelsOf(three, 6, 6), (Levels{{1, 0, 0, 2, 0, 2},
                                           {0, 0, 0, 0, 0, 0},
                                           {0, 0, 0, 0, 0, 0},
                                           {3, 0, 0, 4, 0, 4},
                                           {0, 0, 0, 0, 0, 0},
                                           {3, 0, 0, 4, 0, 4}}));
  freeBand(three, 6);
  EXPECT_TRUE(harness.logContains("Expanding client array"));

  // One fill cell of neighbours 10, 11, 11, 11; an edge cell of 2, 2, 1.
  unsigned char** fill = engineBand({{0, 10, 0}, {11, 0, 11}, {0, 11, 0}});
  engine.laplacianFillClientArray(fill, 3, 3, 0, 2);
  EXPECT_EQ(fill[1][1], 0);
  engine.laplacianFillClientArray(fill, 3, 3, 1, 2);
  EXPECT_EQ(fill[1][1], 10);
  freeBand(fill, 3);
  unsigned char** edge = engineBand({{2, 0}, {0, 1}, {2, 0}});
  engine.interpolateClientArray(edge, 3, 2, 1);
  EXPECT_EQ(edge[1][0], 1);
  freeBand(edge, 3);

  struct Case {
    const char* what;
    Levels minuend, subtrahend;
    float ratio;
    Levels result;
  };
  const Case cases[] = {
      {"no near infrared: the mean",
       {{0, 10}, {20, 30}},
       {{0, 0}, {0, 0}},
       0.0f,
       {{0, 15}, {15, 15}}},
      {"negative: the mean", {{40, 10}, {0, 30}}, {{5, 50}, {9, 1}}, 1.0f, {{35, 20}, {0, 29}}},
      {"above 255", {{200, 0}}, {{100, 100}}, -1.0f, {{255, 0}}},
      {"k from the bands", {{50, 100}}, {{100, 200}}, 0.0f, {{25, 50}}},
  };
  for (const Case& k : cases) {
    const int rows = int(k.minuend.size()), columns = int(k.minuend[0].size());
    unsigned char** out = engine.subtractClientArray(
        engineBand(k.minuend), engineBand(k.subtrahend), rows, columns, k.ratio);
    EXPECT_EQ(levelsOf(out, rows, columns), k.result) << k.what;
    freeBand(out, rows);
  }
  // The mean is summed exactly: a single-precision sum of 8 million 200s
  // would pass 200 by far.
  const int rows = 2048, columns = 4096;
  unsigned char** out = engine.subtractClientArray(
      constantBand(rows, columns, 200), constantBand(rows, columns, 255), rows, columns, 1.0f);
  EXPECT_EQ(out[0][0], 200);
  freeBand(out, rows);
}
