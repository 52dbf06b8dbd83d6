// Expansion onto the pan grid and the fills between the grid samples, on
// planes whose true values are known: a linear plane a = 3r + 2c, constant
// fields, and the worked values; then the hand-over of the filled plane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <utility>

#include "pansharpen/EngineFixture.h"
#include "pansharpen/InterpolatorClass.h"
#include "support/CoresLimited.h"

namespace {
int plane(int r, int c) { return 3 * r + 2 * c; }

// An engine holding a pan-size hue plane with the plane's samples on the
// grid of factor f and 0 between them (or `between` when given).
struct GridEngine {
  PAN_SHARPEN engine;
  int R, C;
  GridEngine(int R_, int C_, int f, const std::function<int(int, int)>& level, int between = 0,
             int limit = 1 << 30)
      : R(R_), C(C_) {
    engine.setPanSize(R, C);
    engine.rows = R / f;
    engine.columns = C / f;
    engine.setInMemoryPixelLimit(limit);
    engine.expandedHueArray = engineBand(
        R, C, [&](int r, int c) { return r % f == 0 && c % f == 0 ? level(r, c) : between; });
    engine.expandedSaturationArray = engineBand(
        R, C, [&](int r, int c) { return r % f == 0 && c % f == 0 ? level(r, c) : between; });
  }
  Levels hue() const { return levelsOf(engine.expandedHueArray, R, C); }
};
}  // namespace

TEST(Expansion, WorkedValuesAndEdgeCopies) {
  program();
  {
    PAN_SHARPEN engine;
    engine.setPanSize(4, 4);
    engine.rows = engine.columns = 2;
    unsigned char** band = engineBand({{10, 20}, {30, 40}});
    unsigned char** expanded = engine.expandArray(band, 2);
    EXPECT_EQ(levelsOf(expanded, 4, 4),
              (Levels{{10, 0, 20, 0}, {0, 0, 0, 0}, {30, 0, 40, 0}, {0, 0, 0, 0}}));
    EXPECT_EQ(engine.expandedRows, 4);
    EXPECT_EQ(engine.rows, 2);
    freeBand(band, 2);
    freeBand(expanded, 4);
  }
  {
    // rows 5 is no multiple of 3: the last column and row copy the last grid ones.
    PAN_SHARPEN engine;
    engine.setPanSize(15, 15);
    engine.rows = engine.columns = 5;
    unsigned char** band = engineBand(5, 5, [](int r, int c) { return 1 + 10 * r + c; });
    unsigned char** expanded = engine.expandArray(band, 3);
    for (int r = 0; r < 15; ++r) EXPECT_EQ(expanded[r][14], expanded[r][12]) << r;
    for (int c = 0; c < 15; ++c) EXPECT_EQ(expanded[14][c], expanded[12][c]) << c;
    EXPECT_EQ(expanded[12][12], 45);
    EXPECT_EQ(expanded[14][14], 45);
    EXPECT_EQ(expanded[3][6], 13);
    freeBand(band, 5);
    freeBand(expanded, 15);
  }
  {
    // The hue expansion by 2 makes no edge copies; the offset shifts the source.
    PAN_SHARPEN engine;
    engine.setPanSize(6, 6);
    engine.rows = engine.columns = 3;
    engine.hueArray = engineBand(3, 3, [](int r, int c) { return 1 + 10 * r + c; });
    engine.expandHueArray(2, 1, 0);
    const Levels hue = levelsOf(engine.expandedHueArray, 6, 6);
    EXPECT_EQ(hue[0], (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(hue[2], (std::vector<int>{1, 0, 2, 0, 3, 0}));
    EXPECT_EQ(hue[4], (std::vector<int>{11, 0, 12, 0, 13, 0}));
    EXPECT_EQ(hue[5], (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(engine.hueArray, nullptr);  // freed
  }
  {
    // Wide rows go sixteen samples at a time: every offset, every cell.
    const int rows = 3, columns = 45;
    for (const auto& [rowOffset, columnOffset] : {std::pair{0, 0}, {1, 0}, {0, 1}, {0, 17}, {1, 3}}) {
      PAN_SHARPEN engine;
      engine.setPanSize(2 * rows, 2 * columns);
      engine.rows = rows;
      engine.columns = columns;
      const auto level = [](int r, int c) { return 1 + (37 * r + 11 * c) % 250; };
      engine.hueArray = engineBand(rows, columns, level);
      engine.expandHueArray(2, rowOffset, columnOffset);
      const Levels hue = levelsOf(engine.expandedHueArray, 2 * rows, 2 * columns);
      for (int r = 0; r < 2 * rows; ++r)
        for (int c = 0; c < 2 * columns; ++c) {
          const int i = r / 2 - rowOffset, j = c / 2 - columnOffset;
          const bool sample = r % 2 == 0 && c % 2 == 0 && i >= 0 && i < rows && j >= 0;
          EXPECT_EQ(hue[size_t(r)][size_t(c)], sample ? level(i, j) : 0)
              << "offset " << rowOffset << "," << columnOffset << " at " << r << "," << c;
        }
    }
  }
}

TEST(Fills, PixelDoubling) {
  program();
  GridEngine g(2, 5, 2, [](int, int c) { return 10 * (c / 2 + 1); });
  g.engine.replicateHueArray();
  EXPECT_EQ(g.hue(), (Levels{{10, 10, 20, 20, 30}, {10, 10, 20, 20, 30}}));
}

TEST(Fills, BilinearReproducesAPlane) {
  program();
  for (int f : {2, 3, 4, 6}) {
    const int size = 6 * f;
    GridEngine g(size, size, f, plane);
    g.engine.bilinearFillHueArray(f);
    const Levels hue = g.hue();
    // Every cell with grid samples on all four sides of its block.
    for (int r = 0; r <= size - f; ++r)
      for (int c = 0; c <= size - f; ++c) {
        const int got = hue[size_t(r)][size_t(c)];
        EXPECT_TRUE(got == plane(r, c) || got == plane(r, c) - 1)
            << "factor " << f << " at " << r << "," << c << ": " << got;
      }
    // Past the last grid column the last samples hold.
    EXPECT_EQ(hue[0][size_t(size - 1)], plane(0, size - f));
  }
}

TEST(Fills, BicubicCentresReproduceAPlaneAndCapBrightOnes) {
  program();
  {
    GridEngine g(16, 16, 2, plane);
    g.engine.bicubicFillHueArray();
    const Levels hue = g.hue();
    // Away from the last row and column, which hold the last samples.
    for (int r = 1; r < 14; ++r)
      for (int c = 1; c < 14; ++c)
        EXPECT_EQ(hue[size_t(r)][size_t(c)], plane(r, c)) << r << "," << c;
  }
  struct Case {
    const char* what;
    std::function<int(int, int)> grid;
    int centre;
  };
  const Case cases[] = {
      // Kernel 211.02: the diagonal neighbours' mean instead.
      {"above 200",
       [](int r, int c) {
         if (r == 2 && c == 2) return 200;
         if (r == 2 && c == 4) return 210;
         if (r == 4 && c == 2) return 220;
         return 230;
       },
       215},
      // Kernel -67.7: 0.
      {"below 0", [](int r, int c) { return (r == 2 || r == 4) && (c == 2 || c == 4) ? 0 : 255; },
       0},
      {"constant", [](int, int) { return 201; }, 201},
  };
  for (const Case& k : cases) {
    GridEngine g(8, 8, 2, k.grid);
    g.engine.bicubicFillHueArray();
    EXPECT_EQ(g.hue()[3][3], k.centre) << k.what;
  }
  // A constant band stays constant in every cell.
  GridEngine g(8, 10, 2, [](int, int) { return 77; });
  g.engine.bicubicFillHueArray();
  for (const auto& row : g.hue())
    for (int v : row) EXPECT_EQ(v, 77);
}

// The bicubic fill over noise, on planes wide enough for the runs of
// sixteen and eight columns, against its steps written out cell by cell
// from the kernel, on one core and on several.
TEST(Fills, BicubicFillEqualsItsStepsCellByCell) {
  program();
  const InterpolatorClass kernel;
  uint32_t seed = 99;
  const auto noise = [&](int, int) {
    seed = seed * 1664525u + 1013904223u;
    return int(seed >> 24) | (seed % 5 == 0 ? 0xc0 : 0);  // some bright, past 200
  };
  for (const auto& [R, C] : {std::pair{40, 37}, {64, 101}, {33, 250}, {10, 19}}) {
    unsigned char** grid = engineBand(R, C, [&](int r, int c) { return r % 2 || c % 2 ? 0 : noise(r, c); });
    Levels a = levelsOf(grid, R, C);
    freeBand(grid, R);
    const Levels start = a;
    auto mean = [](int sum, int n) { return sum / n; };
    if (R % 2 == 0) {
      for (int c = 1; c < C - 1; c += 2) {
        a[1][c] = mean(a[0][c - 1] + a[0][c + 1] + a[2][c - 1] + a[2][c + 1], 4);
        a[R - 1][c] = mean(a[R - 2][c - 1] + a[R - 2][c + 1], 2);
      }
      for (int r = 1; r < R - 1; r += 2) {
        a[r][1] = mean(a[r - 1][0] + a[r + 1][0] + a[r - 1][2] + a[r + 1][2], 4);
        a[r][C - 1] = mean(a[r - 1][C - 2] + a[r + 1][C - 2], 2);
      }
      a[R - 1][C - 1] = a[R - 2][C - 2];
    }
    for (int r = 3; r < R - 3; r += 2)
      for (int c = 3; c < C - 3; c += 2) {
        double block[16];
        for (int i = 0; i < 4; ++i)
          for (int m = 0; m < 4; ++m) block[4 * i + m] = a[r - 3 + 2 * m][c - 3 + 2 * i];
        double v = kernel.bicubicInterpolate(block, 0.5, 0.5);
        if (v > 200) v = 0.25 * (a[r - 1][c - 1] + a[r - 1][c + 1] + a[r + 1][c - 1] + a[r + 1][c + 1]);
        a[r][c] = int(v < 0 ? 0 : v);
      }
    for (int r = 3; r < R - 4; r += 2)
      a[r][C - 3] = mean(a[r - 1][C - 4] + a[r - 1][C - 2] + a[r + 1][C - 4] + a[r + 1][C - 2], 4);
    for (int c = 3; c < C - 2; c += 2)
      a[R - 3][c] = mean(a[R - 4][c - 1] + a[R - 4][c + 1] + a[R - 2][c - 1] + a[R - 2][c + 1], 4);
    for (int r = 1; r < R - 1; ++r)
      for (int c = 1; c < C - 1; ++c)
        if ((r + c) % 2) a[r][c] = mean(a[r - 1][c] + a[r + 1][c] + a[r][c - 1] + a[r][c + 1], 4);
    for (int r = 1; r < R - 1; r += 2) a[r][0] = mean(a[r][1] + a[r - 1][0] + a[r + 1][0], 3);
    for (int r = 2; r < R - 1; r += 2) a[r][C - 1] = mean(a[r - 1][C - 1] + a[r + 1][C - 1] + a[r][C - 2], 3);
    for (int c = 1; c < C - 1; c += 2) a[0][c] = mean(a[1][c] + a[0][c - 1] + a[0][c + 1], 3);
    for (int c = 2; c < C - 1; c += 2) a[R - 1][c] = mean(a[R - 1][c - 1] + a[R - 1][c + 1] + a[R - 2][c], 3);
    a[0][C - 1] = mean(a[0][C - 2] + a[1][C - 1], 2);
    a[R - 1][0] = mean(a[R - 2][0] + a[R - 1][1], 2);
    for (const int cores : {1, 3}) {
      const CoresLimited limited(cores);
      GridEngine g(R, C, 2, [&](int r, int c) { return start[size_t(r)][size_t(c)]; });
      g.engine.bicubicFillHueArray();
      EXPECT_EQ(g.hue(), a) << R << " x " << C << ", " << cores << " cores";
    }
  }
}

TEST(Fills, RelaxationPasses) {
  program();
  // Laplacian passes converge to the plane between its grid samples, here a
  // plane whose last row and column lie on the grid (past the last sample
  // the edge cells of grid rows are never reached). Truncated means stall
  // below the plane where fill cells lie far from samples (factor 3 stays up
  // to 5 levels low), so factor 2.
  {
    const int f = 2, size = 6 * f + 1;
    GridEngine g(size, size, f, plane);
    g.engine.laplacianFillHueArray(300, f, 0);
    const Levels hue = g.hue();
    for (int r = 0; r < size; ++r)
      for (int c = 0; c < size; ++c)
        EXPECT_NEAR(hue[size_t(r)][size_t(c)], plane(r, c), 2) << r << "," << c;
  }
  // Constant fields stay constant through every kind of pass.
  const std::function<void(PAN_SHARPEN&)> passes[] = {
      [](PAN_SHARPEN& e) { e.laplacianFillHueArray(0, 2, 3); },
      [](PAN_SHARPEN& e) { e.laplacianFillHueArray(4, 3, 0); },
      [](PAN_SHARPEN& e) { e.weightedFillHueArray(4, 2, 2); },
  };
  for (const auto& pass : passes) {
    GridEngine g(
        12, 12, 2, [](int, int) { return 100; }, 100);
    pass(g.engine);
    for (const auto& row : g.hue())
      for (int v : row) EXPECT_EQ(v, 100);
  }
  // No passes: the cells between the samples keep their zeros.
  GridEngine none(6, 6, 2, [](int, int) { return 9; });
  const Levels before = none.hue();
  none.engine.laplacianFillHueArray(0, 2, 0);
  EXPECT_EQ(none.hue(), before);
  // A thin-plate value above 255 is held at 255: s = 8 x 1020 gives 408.
  GridEngine thin(8, 8, 4, [](int, int) { return 0; });
  for (auto [r, c] : {std::pair{1, 2}, {3, 2}, {2, 1}, {2, 3}})
    thin.engine.expandedHueArray[r][c] = 255;
  thin.engine.laplacianFillHueArray(0, 4, 1);
  EXPECT_EQ(thin.hue()[2][2], 255);
}

// Laplacian passes over noise, on planes large enough to go to several
// cores, against the cell rule swept in reading order: each off-grid cell
// inside takes the truncated mean of its four neighbours as they stand, then
// the edge cells of off-grid rows and columns the mean of their three.
TEST(Fills, LaplacianPassesEqualTheCellRuleSweptInReadingOrder) {
  program();
  const int R = 241, C = 333, passes = 10;
  uint32_t seed = 12345;
  const auto noise = [&](int, int) {
    seed = seed * 1664525u + 1013904223u;
    return int(seed >> 24);
  };
  for (const int f : {2, 3, 4}) {
    unsigned char** noisy = engineBand(R, C, noise);
    const Levels start = levelsOf(noisy, R, C);
    freeBand(noisy, R);
    Levels expected = start;
    for (int pass = 0; pass < passes; ++pass) {
      auto& a = expected;
      for (int r = 1; r < R - 1; ++r)
        for (int c = 1; c < C - 1; ++c)
          if (r % f != 0 || c % f != 0) a[r][c] = (a[r - 1][c] + a[r + 1][c] + a[r][c - 1] + a[r][c + 1]) / 4;
      for (int r = 1; r < R - 1; ++r)
        if (r % f != 0) {
          a[r][0] = (a[r][1] + a[r - 1][0] + a[r + 1][0]) / 3;
          a[r][C - 1] = (a[r][C - 2] + a[r - 1][C - 1] + a[r + 1][C - 1]) / 3;
        }
      for (int c = 1; c < C - 1; ++c)
        if (c % f != 0) {
          a[0][c] = (a[1][c] + a[0][c - 1] + a[0][c + 1]) / 3;
          a[R - 1][c] = (a[R - 2][c] + a[R - 1][c - 1] + a[R - 1][c + 1]) / 3;
        }
    }
    for (const int cores : {1, 2, 4, 12}) {
      const CoresLimited limited(cores);
      PAN_SHARPEN engine;
      unsigned char** band = engineBand(start);
      band = engine.laplacianFillClientArray(band, R, C, passes, f);
      EXPECT_EQ(levelsOf(band, R, C), expected) << "factor " << f << ", " << cores << " cores";
      freeBand(band, R);
    }
  }
}

TEST(Fills, HandOverWritesAboveTheLimitAndKeepsBelow) {
  Harness& harness = program();
  struct Case {
    const char* what;
    std::function<void(PAN_SHARPEN&)> fill;
    bool hue;
    const char* writingLine;
  };
  const Case cases[] = {
      {"hue doubling", [](PAN_SHARPEN& e) { e.replicateHueArray(); }, true,
       "Writing hueArray to disk"},
      {"hue bicubic", [](PAN_SHARPEN& e) { e.bicubicFillHueArray(); }, true,
       "Writing hueArray to disk"},
      {"hue bilinear", [](PAN_SHARPEN& e) { e.bilinearFillHueArray(2); }, true,
       "Writing hueArray to disk"},
      {"hue Laplacian", [](PAN_SHARPEN& e) { e.laplacianFillHueArray(2, 2, 1); }, true,
       "Writing hueArray to disk"},
      {"hue weighted", [](PAN_SHARPEN& e) { e.weightedFillHueArray(2, 2, 1); }, true,
       "Writing hueArray to disk"},
      {"saturation doubling", [](PAN_SHARPEN& e) { e.replicateSaturationArray(); }, false,
       "Writing saturation Array to disk"},
      {"saturation bicubic", [](PAN_SHARPEN& e) { e.bicubicFillSaturationArray(); }, false,
       "Writing saturation Array to disk"},
      {"saturation bilinear", [](PAN_SHARPEN& e) { e.bilinearFillSaturationArray(2); }, false,
       "Writing saturationArray to disk"},
      {"saturation Laplacian", [](PAN_SHARPEN& e) { e.laplacianFillSaturationArray(2, 2, 1); },
       false, "Writing saturationArray to disk"},
      {"saturation weighted", [](PAN_SHARPEN& e) { e.weightedFillSaturationArray(2, 2, 1); }, false,
       "Writing saturationArray to disk"},
  };
  const int R = 10, C = 12;
  for (const Case& k : cases) {
    const std::string file = k.hue ? "hueArrayScratchFile.bin" : "satArrayScratchFile.bin";
    for (int limit : {1, R * C}) {
      clearScratch();
      const size_t linesBefore = harness.log().size();
      GridEngine g(R, C, 2, plane, 0, limit);
      k.fill(g.engine);
      unsigned char** held = k.hue ? g.engine.expandedHueArray : g.engine.expandedSaturationArray;
      const std::vector<std::string> log = harness.log();
      const bool logged =
          std::find(log.begin() + long(linesBefore), log.end(), k.writingLine) != log.end();
      if (limit == 1) {
        EXPECT_EQ(scratchBytes(file).size(), size_t(R * C)) << k.what;
        EXPECT_EQ(held, nullptr) << k.what;
        EXPECT_TRUE(logged) << k.what;
      } else {
        EXPECT_FALSE(scratchExists(file)) << k.what;
        EXPECT_NE(held, nullptr) << k.what;
        EXPECT_FALSE(logged) << k.what;
      }
    }
  }
  // The named-file fills always write, and leave the array to the caller.
  clearScratch();
  GridEngine g(R, C, 2, plane);
  std::fstream stream;
  g.engine.laplacianFillArrayToFile(g.engine.expandedHueArray, stream,
                                    scratchPath("phi1ArrayScratchFile.bin"), 3, 0, 2);
  g.engine.bicubicFillArrayToFile(g.engine.expandedSaturationArray, stream,
                                  scratchPath("phi2ArrayScratchFile.bin"));
  EXPECT_EQ(scratchLevels("phi1ArrayScratchFile.bin", R, C), g.hue());
  EXPECT_EQ(scratchLevels("phi2ArrayScratchFile.bin", R, C),
            levelsOf(g.engine.expandedSaturationArray, R, C));
  EXPECT_TRUE(harness.logContains("Writing array to disk"));
  clearScratch();
}

// Rows are written in the table's order whether or not they follow each
// other in memory (runs of neighbours go out together).
TEST(Fills, NamedFileTakesRowsInTableOrder) {
  program();
  const int R = 9, C = 6;
  std::vector<unsigned char> block(size_t(R) * C);
  std::vector<unsigned char*> table(static_cast<size_t>(R));
  // Rows 0-3 in memory order, then 4-8 backwards.
  for (int r = 0; r < R; ++r) table[size_t(r)] = block.data() + size_t(r < 4 ? r : 12 - r) * C;
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) table[size_t(r)][c] = static_cast<unsigned char>(10 * r + c);
  clearScratch();
  PAN_SHARPEN engine;
  engine.setPanSize(R, C);
  std::fstream stream;
  engine.laplacianFillArrayToFile(table.data(), stream, scratchPath("orderScratchFile.bin"), 0, 0,
                                  2);
  const Levels file = scratchLevels("orderScratchFile.bin", R, C);
  for (int r = 0; r < R; ++r)
    for (int c = 0; c < C; ++c) EXPECT_EQ(file[size_t(r)][size_t(c)], 10 * r + c) << r << "," << c;
  clearScratch();
}

// The relaxation passes run their rows as a wavefront on all cores: the same
// bytes on one core as on all of them, on a plane of many rows and spans.
TEST(Fills, RelaxationPassesGiveTheSameBytesOnAnyCoreCount) {
  program();
  const auto noise = [](int r, int c) { return (r * 131 + c * 71 + (r * c) % 97) % 256; };
  const std::function<void(PAN_SHARPEN&)> passes[] = {
      [](PAN_SHARPEN& e) { e.laplacianFillHueArray(3, 2, 2); },
      [](PAN_SHARPEN& e) { e.weightedFillHueArray(2, 3, 1); },
  };
  for (const auto& pass : passes) {
    GridEngine onOne(301, 1103, 2, noise, 50), onAll(301, 1103, 2, noise, 50);
    {
      const CoresLimited limit(1);
      pass(onOne.engine);
    }
    pass(onAll.engine);
    EXPECT_EQ(onOne.hue(), onAll.hue());
  }
}
