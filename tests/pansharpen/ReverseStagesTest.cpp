// The stages that write the RGB scratch planes: reverse HSI, the fast HSI
// methods (8 and 16 bits), the Brovey transform and the reverse
// hyperspherical transform, each from files or bands set up by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "pansharpen/EngineFixture.h"
#include "session/Session.h"

namespace {
// Drives the engine stages that end in red, green and blue scratch planes, reads those planes back
// and compares them with arithmetic worked out here. Input reaches a stage through scratch files,
// through band arrays handed to the engine, or both. Each test calls program() first, and scratch
// is cleared before each run so that a plane left by an earlier one cannot pass for a result. The
// HSI and Brovey stages must leave the engine's pan pointer null, while the hyperspherical test
// keeps its pan band and frees it itself.
struct Planes {
  std::vector<unsigned char> r, g, b;
  static Planes read() {
    return {scratchBytes("rArrayScratchFile.bin"), scratchBytes("gArrayScratchFile.bin"),
            scratchBytes("bArrayScratchFile.bin")};
  }
};

// One row of hue, saturation and pan bytes through the reverse HSI transform.
Planes reverseHsi(const std::vector<int>& hue, const std::vector<int>& saturation,
                  const std::vector<int>& pan, const ColourAdjustments& set = {}) {
  clearScratch();
  writeScratch("hueArrayScratchFile.bin", {hue});
  writeScratch("satArrayScratchFile.bin", {saturation});
  PAN_SHARPEN engine;
  const int n = int(pan.size());
  engine.setPanSize(1, n);
  engine.setAdjustments(set);
  engine.panArray = engineBand({pan});
  engine.reverseHsiTransform(1);
  EXPECT_FALSE(engine.scratchFailed());
  // The stage gives up the pan band, so there is nothing to free here.
  EXPECT_EQ(engine.panArray, nullptr);
  return Planes::read();
}
}  // namespace

TEST(ReverseHsi, PixelsOffsetsAndFiles) {
  program();
  // Grey at 128, white past 2 pi, saturation above 100 clamps the minimum.
  Planes p = reverseHsi({0, 252, 255, 0}, {0, 0, 50, 150}, {128, 10, 10, 100});
  // The hue is the byte over 40: 252 / 40 = 6.3 is just past 2 pi (6.283), so the second and third
  // pixels are white although their pan is only 10.
  EXPECT_EQ(p.r, (std::vector<unsigned char>{128, 255, 255, p.r[3]}));
  EXPECT_EQ(p.g[0], 128);
  EXPECT_EQ(p.b[0], 128);
  EXPECT_EQ(p.b[1], 255);
  // At hue 0 blue is the sector's minimum, and (1 - 1.5) x 100 / 255 is negative, so it clamps to
  // 0.
  EXPECT_EQ(p.b[3], 0);
  EXPECT_FALSE(scratchExists("hueArrayScratchFile.bin"));
  EXPECT_FALSE(scratchExists("satArrayScratchFile.bin"));

  // Bright pixels and channel levels both on: the offsets come twice.
  ColourAdjustments set;
  // Bright pixels have no offsets of their own: both switches add the same three channel values.
  set.brightOn = set.channelOn = true;
  set.brightCutoff = 100;
  set.channelRed = set.channelGreen = set.channelBlue = 20;
  p = reverseHsi({0, 0}, {0, 0}, {128, 60}, set);
  EXPECT_NEAR(p.r[0], 168, 1);  // 128 + 2 x 20
  EXPECT_NEAR(p.r[1], 80, 1);   // 60 + 20: blue below the cutoff
  // Dark pixels: blue below the cutoff gets the dark offsets.
  set = {};
  set.darkOn = true;
  set.darkCutoff = 50;
  set.darkRed = -30;
  p = reverseHsi({0, 0}, {0, 0}, {40, 60}, set);
  // Grey 40 has a blue of 40, below the cutoff of 50, so red becomes 40 - 30 = 10; 60 is not below
  // it and stays as it is.
  EXPECT_NEAR(p.r[0], 10, 1);
  EXPECT_EQ(p.r[1], 60);
}

// Every hue byte against the published HSI-to-RGB formula, on a plane large
// enough to be worked out in several blocks of rows on several threads.
TEST(ReverseHsi, EveryHueByteOnALargePlaneFollowsTheFormula) {
  program();
  clearScratch();
  const int rows = 700, columns = 2048;
  // 2048 columns hold the 256 hues eight times over, and the saturation moves on with each of
  // these runs and with each row, wrapping after 100.
  auto hueAt = [](int, int c) { return c % 256; };
  auto satAt = [](int r, int c) { return (r * 7 + c / 256) % 101; };
  auto panAt = [](int r, int c) { return (r * 3 + c) % 256; };
  Levels hue(rows, std::vector<int>(columns)), sat = hue;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      hue[r][c] = hueAt(r, c);
      sat[r][c] = satAt(r, c);
    }
  writeScratch("hueArrayScratchFile.bin", hue);
  writeScratch("satArrayScratchFile.bin", sat);
  PAN_SHARPEN engine;
  engine.setPanSize(rows, columns);
  engine.panArray = engineBand(rows, columns, panAt);
  engine.reverseHsiTransform(1);
  ASSERT_FALSE(engine.scratchFailed());
  const Planes p = Planes::read();
  ASSERT_EQ(p.r.size(), size_t(rows) * columns);
  const double pi = std::acos(-1.0);
  auto unit = [](double v) { return std::min(1.0, std::max(0.0, v)); };
  int worst = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const double h = hueAt(r, c) / 40.0, s = satAt(r, c) / 100.0, i = panAt(r, c) / 255.0;
      // White is the answer for hue bytes 252 to 255, which lie past the full circle and skip the
      // sectors.
      double rgb[3] = {1, 1, 1};
      if (h < 2 * pi) {
        // The sector's first colour from the angle, the one before it from
        // the saturation, the third the rest of the intensity; the first
        // and the third clamped once the third is worked out.
        const int sector = h < 2 * pi / 3 ? 0 : h < 4 * pi / 3 ? 1 : 2;
        const double phi = h - sector * 2 * pi / 3;
        const double low = unit(i * (1 - s));
        // Left unclamped until the third colour is known. For hue 0, full saturation and intensity
        // 1 this is 1 + 1 / 0.5 = 3, the third colour is 3 - (0 + 3) = 0 and the pixel is red;
        // clamping to 1 first would leave 2 for the third, and the pixel would turn yellow.
        const double high = i * (1 + s * std::cos(phi) / std::cos(pi / 3 - phi));
        // The indexes wrap round red, green, blue: in sector 0 the low value is blue, the angle's
        // value red and the rest green.
        rgb[(sector + 2) % 3] = low;
        rgb[sector] = unit(high);
        rgb[(sector + 1) % 3] = unit(3 * i - (low + high));
      }
      const unsigned char got[3] = {p.r[size_t(r) * columns + c], p.g[size_t(r) * columns + c],
                                    p.b[size_t(r) * columns + c]};
      for (int k = 0; k < 3; ++k)
        worst = std::max(worst, std::abs(int(got[k]) - int(255 * rgb[k])));
    }
  // Bytes are cut, not rounded, so a tiny difference in floating point can move a value just under
  // a whole number and shift it by one level.
  EXPECT_LE(worst, 1);
}

TEST(FastHsi, BandPlusPanLessIntensity) {
  program();
  clearScratch();
  const int rows = 4, columns = 5, R = 8, C = 10;
  // Both kinds of pixel have intensity 100: (200 + 50 + 50) / 3 and (10 + 145 + 145) / 3.
  auto red = [](int r, int c) { return (r + c) % 2 ? 200 : 10; };
  auto other = [](int r, int c) { return (r + c) % 2 ? 50 : 145; };  // intensity 100 on the grid
  PAN_SHARPEN engine;
  // The bands go in as blue, green, red, then pan, the reverse of the order in which the planes
  // are compared below.
  engine.setBands(
      engineBand(rows, columns, other), engineBand(rows, columns, other),
      engineBand(rows, columns, red),
      engineBand(R, C, [](int r, int c) { return r == 0 && c == 2 ? 0
                                                 : c % 4 == 0     ? 250
                                                                  : 20; }),
      rows, columns, R, C);
  engine.fastReverseHsiTransform();
  ASSERT_FALSE(engine.scratchFailed());
  const Planes p = Planes::read();
  ASSERT_EQ(p.r.size(), size_t(R * C));
  // The band files stay for the driver; every pixel follows from them.
  const std::vector<unsigned char> band[3] = {scratchBytes("redArrayScratchFile.bin"),
                                              scratchBytes("greenArrayScratchFile.bin"),
                                              scratchBytes("blueArrayScratchFile.bin")};
  // The expected values start from the band files and not from the small bands, because the pixels
  // between the grid points are filled in by the engine.
  for (int y = 0; y < R; ++y)
    for (int x = 0; x < C; ++x) {
      const size_t i = size_t(y * C + x);
      const int pan = y == 0 && x == 2 ? 0 : x % 4 == 0 ? 250 : 20;
      const int intensity = (band[0][i] + band[1][i] + band[2][i]) / 3;
      const std::vector<unsigned char>* out[3] = {&p.r, &p.g, &p.b};
      for (int k = 0; k < 3; ++k) {
        // The zero rule matters at row 0, column 2: red is 200 there and the intensity 100, so
        // without it red would come out as 200 + 0 - 100 = 100 and not black.
        const int t = pan == 0 ? 0 : std::clamp(band[k][i] + pan - intensity, 0, 255);
        EXPECT_EQ((*out[k])[i], t) << y << "," << x;
      }
    }
  // On the grid: band 200 + pan 250 - 100 is 255; band 10 + 20 - 100 is 0.
  EXPECT_EQ(p.r[size_t(2 * C + 4)], 255);
  EXPECT_EQ(p.r[size_t(2 * C + 2)], 0);
  EXPECT_EQ(p.g[2], 0);  // pan 0: black
  EXPECT_EQ(engine.redArray, nullptr);
  EXPECT_EQ(engine.panArray, nullptr);
}

// Three distinct bands of noise on a plane whose planes take two blocks of
// rows: each band file is that band spread and filled on its own, whatever
// band went before it, and every pixel follows from the files.
TEST(FastHsi, EachBandFileIsItsOwnBandFilledAndEveryPixelFollows) {
  program();
  clearScratch();
  const int rows = 600, columns = 601, R = 2 * rows, C = 2 * columns;
  uint32_t seed = 99;
  // The seed is captured by reference and runs on from band to band, so the three bands differ yet
  // are the same in each run. The top eight bits give a level from 0 to 255.
  const auto noise = [&](int, int) {
    seed = seed * 1664525u + 1013904223u;
    return int(seed >> 24);
  };
  const auto panLevel = [](int r, int c) { return (r * 7 + c * 13) % 97 == 0 ? 0 : (r * 3 + c) % 256; };
  unsigned char** bands[3] = {engineBand(rows, columns, noise), engineBand(rows, columns, noise),
                              engineBand(rows, columns, noise)};
  std::vector<unsigned char> expected[3];
  for (int b = 0; b < 3; ++b) {
    // A fresh engine for each band, so that nothing from the band before can reach the expected
    // bytes.
    PAN_SHARPEN alone;
    alone.setPanSize(R, C);
    // Set by hand because setBands, which takes these sizes for the full run, is not called on
    // this engine.
    alone.rows = rows;
    alone.columns = columns;
    // The factor 2 and the final 10 have to give the same fill as the full transform does by
    // itself, or the files differ. The small band must outlive this call, since it is handed to
    // the full run below; the filled one is freed here once copied.
    unsigned char** filled = alone.laplacianFillArray(alone.expandArrayByFactor(bands[b], 2), R, C, 10);
    for (int r = 0; r < R; ++r) expected[b].insert(expected[b].end(), filled[r], filled[r] + C);
    freeBand(filled, R);
  }
  PAN_SHARPEN engine;
  engine.setBands(bands[2], bands[1], bands[0], engineBand(R, C, panLevel), rows, columns, R, C);
  engine.fastReverseHsiTransform();
  ASSERT_FALSE(engine.scratchFailed());
  const char* names[3] = {"redArrayScratchFile.bin", "greenArrayScratchFile.bin",
                          "blueArrayScratchFile.bin"};
  for (int b = 0; b < 3; ++b) EXPECT_TRUE(scratchBytes(names[b]) == expected[b]) << names[b];
  const Planes p = Planes::read();
  const std::vector<unsigned char>* out[3] = {&p.r, &p.g, &p.b};
  long long wrong = 0;
  for (int y = 0; y < R; ++y)
    for (int x = 0; x < C; ++x) {
      const size_t i = size_t(y) * C + size_t(x);
      const int pan = panLevel(y, x);
      const int intensity = (expected[0][i] + expected[1][i] + expected[2][i]) / 3;
      for (int k = 0; k < 3; ++k)
        wrong += (*out[k])[i] != (pan == 0 ? 0 : std::clamp(expected[k][i] + pan - intensity, 0, 255));
    }
  EXPECT_EQ(wrong, 0);
}

TEST(FastHsi, SixteenBitPlanesAreMostSignificantByteFirst) {
  program();
  clearScratch();
  const int R = 4, C = 6;
  PAN_SHARPEN engine;
  // A flat band keeps its level when it is spread and filled, so the results can be worked out by
  // hand.
  auto band = [](int level) {
    return engineBand<uint16_t>(2, 3, [level](int, int) { return level; });
  };
  engine.setBands16(band(0x1000), band(0x1000), band(0x1234),
                    engineBand<uint16_t>(R, C, [](int, int c) { return c == 0 ? 0xFFFF : 0x1000; }),
                    2, 3, R, C);
  engine.fastReverseHsiTransform16();
  ASSERT_FALSE(engine.scratchFailed());
  const Planes p = Planes::read();
  ASSERT_EQ(p.r.size(), size_t(R * 2 * C));
  // Intensity 0x10BC; red 0x1234 + 0x1000 - 0x10BC = 0x1178; over a pan of 0xFFFF it passes 65535.
  EXPECT_EQ(p.r[2], 0x11);
  EXPECT_EQ(p.r[3], 0x78);
  EXPECT_EQ(p.r[0], 0xFF);
  EXPECT_EQ(p.r[1], 0xFF);
  // The band files hold their bytes in the opposite order to the output planes, so code that reads
  // both must swap one of them.
  const std::vector<unsigned char> redFile = scratchBytes("redArrayScratchFile.bin");
  ASSERT_EQ(redFile.size(), size_t(R * 2 * C));
  EXPECT_EQ(redFile[0], 0x34);  // least significant first
  EXPECT_EQ(redFile[1], 0x12);
}

TEST(Brovey, SharesOfThePanValueAndAdjustments) {
  Harness& harness = program();
  // (r, g, b, P) per column.
  const std::vector<std::vector<int>> px = {
      {0, 0, 0, 200},   {255, 0, 0, 255},     {33, 33, 33, 100},   {10, 10, 29, 90},
      {10, 10, 30, 90}, {201, 201, 200, 250}, {201, 201, 201, 250}};
  struct Case {
    const char* what;
    ColourAdjustments set;
    std::vector<std::vector<int>> rgb;
  };
  ColourAdjustments none, channel, dark, bright;
  channel.channelOn = true;
  channel.channelRed = 20;
  // Enough to take any blue down to 0, which tests the lower clamp.
  channel.channelBlue = -255;
  dark.darkOn = true;
  // The blues of 29 and 30 in the fourth and fifth columns sit on either side of this cutoff: 29
  // is shifted, 30 is not.
  dark.darkCutoff = 30;
  dark.darkRed = dark.darkGreen = dark.darkBlue = 5;
  bright.brightOn = true;
  // A value equal to the cutoff does not count as bright: the sixth column has a blue of 200 and
  // stays unshifted.
  bright.brightCutoff = 200;
  bright.channelRed = bright.channelGreen = bright.channelBlue = 3;
  auto share = [](int P, int v, int s) {
    // The share is taken before the pan value is applied, and in single precision. The order
    // matters near whole numbers, where floor could drop a level: 100 x (33 / 100) has to stay 33.
    return int(std::floor(float(P) * (float(v) / float(s))));
  };
  std::vector<std::vector<int>> plain;
  for (const auto& q : px) {
    // The added 1 keeps the divisor above zero for a black pixel, which then comes out black under
    // any pan value. It also costs pure red one level: 255 x 255 / 256 is 254.
    const int s = q[0] + q[1] + q[2] + 1;
    plain.push_back({share(q[3], q[0], s), share(q[3], q[1], s), share(q[3], q[2], s)});
  }
  EXPECT_EQ(plain[1], (std::vector<int>{254, 0, 0}));
  EXPECT_EQ(plain[2], (std::vector<int>{33, 33, 33}));
  auto shifted = [&](size_t i, int dr, int dg, int db) {
    return std::vector<int>{std::clamp(plain[i][0] + dr, 0, 255),
                            std::clamp(plain[i][1] + dg, 0, 255),
                            std::clamp(plain[i][2] + db, 0, 255)};
  };
  Case cases[] = {{"none", none, plain},
                  {"channel", channel, {}},
                  {"dark", dark, plain},
                  {"bright", bright, plain}};
  for (size_t i = 0; i < px.size(); ++i) cases[1].rgb.push_back(shifted(i, 20, 0, -255));
  // The cutoff looks at the blue going in, not at the result: in column 3 it is 29 on input but 90
  // x 29 / 50 = 52 on output, and the shift still applies.
  for (size_t i : {0, 1, 3}) cases[2].rgb[i] = shifted(i, 5, 5, 5);  // input blue below 30
  // Here too the input decides: 201 is above 200, though the result is only 250 x 201 / 604 = 83
  // before the 3 is added.
  cases[3].rgb[6] = shifted(6, 3, 3, 3);                             // all three above 200
  const int n = int(px.size());
  for (const Case& k : cases) {
    clearScratch();
    // Turns one position of the (r, g, b, P) columns into a band of a single row.
    auto row = [&](size_t k2) {
      std::vector<int> out;
      for (const auto& q : px) out.push_back(q[k2]);
      return Levels{out};
    };
    // Written again for each case, because the stage removes its input files.
    writeScratch("redArrayScratchFile.bin", row(0));
    writeScratch("greenArrayScratchFile.bin", row(1));
    writeScratch("blueArrayScratchFile.bin", row(2));
    PAN_SHARPEN engine;
    engine.setPanSize(1, n);
    engine.setAdjustments(k.set);
    engine.panArray = engineBand(row(3));
    engine.computeBroveyTransform(1, engine.panArray);
    ASSERT_FALSE(engine.scratchFailed()) << k.what;
    const Planes p = Planes::read();
    ASSERT_EQ(p.r.size(), size_t(n));
    for (size_t i = 0; i < px.size(); ++i)
      EXPECT_EQ((std::vector<int>{p.r[i], p.g[i], p.b[i]}), k.rgb[i]) << k.what << " " << i;
    EXPECT_FALSE(scratchExists("redArrayScratchFile.bin"));
    EXPECT_FALSE(scratchExists("blueArrayScratchFile.bin"));
    EXPECT_EQ(engine.panArray, nullptr);
  }
  EXPECT_FALSE(harness.logContains("could not open routput file"));
}

TEST(ReverseHyperspherical, RadiusModesAndBorders) {
  program();
  PAN_SHARPEN engine;
  unsigned char** pan = constantBand(5, 6, 80);
  engine.setPanSize(5, 6);
  // The pan level of 80 squares to 6400, the same as the third figure, and the radius is the
  // square root of the first, 10000.
  EXPECT_FLOAT_EQ(engine.simpleRadius(1, 1, pan, 10000, 50, 6400, 50), 100.0f);
  EXPECT_FLOAT_EQ(engine.simpleRadius(1, 1, pan, 10000, 50, 6400, 0.05f),
                  engine.simpleRadius(1, 1, pan, 10000, 50, 6400, 0.1f));
  // A uniform pan band: the neighbour term equals the pixel's own.
  EXPECT_FLOAT_EQ(engine.enhancedRadius(2, 2, pan, 10000, 50, 6400, 50), 80.0f);
  // Border pixels and a neighbour term of 0 take the simple radius.
  EXPECT_FLOAT_EQ(engine.enhancedRadius(0, 2, pan, 10000, 50, 6400, 50), 100.0f);
  EXPECT_FLOAT_EQ(engine.enhancedRadius(2, 2, pan, 0, 50, 6400, 50), 0.0f);
  // The radius functions only read the band, so it is freed here.
  freeBand(pan, 5);

  struct Case {
    const char* what;
    bool simple;
    int phi1, phi2, phi3;
    ColourAdjustments set;
    int interior[3], border[3];  // blue, green, red
  };
  ColourAdjustments offsets, dark;
  offsets.channelBlue = 7;  // added although the channel box is off
  dark.darkOn = true;
  dark.darkCutoff = 120;
  dark.darkBlue = 9;
  // The angles and offsets work together: with all angles 0 the pixel stays black despite the blue
  // offset of 7, while a blue of 100 becomes 107. Under the dark set 100 is below the cutoff of
  // 120 and becomes 109. The enhanced case has the same angles and the same dark set, yet its 80
  // and 100 stay without the 9.
  const Case cases[] = {
      {"black", true, 0, 0, 0, offsets, {0, 0, 0}, {0, 0, 0}},
      {"worked", true, 157, 0, 0, {}, {0, 99, 0}, {0, 99, 0}},
      {"offsets", true, 0, 157, 0, offsets, {107, 0, 0}, {107, 0, 0}},
      {"dark", true, 0, 157, 0, dark, {109, 0, 0}, {109, 0, 0}},
      {"enhanced", false, 0, 157, 0, dark, {80, 0, 0}, {100, 0, 0}},
  };
  const int R = 5, C = 6;
  for (const Case& k : cases) {
    clearScratch();
    // The mode is read from the shared session and not from the engine, so it must be set before
    // each run; a case would otherwise inherit the mode of the one before.
    session().ajisaneSimpleMode = k.simple;
    writeScratch("phi1ArrayScratchFile.bin", Levels(R, std::vector<int>(C, k.phi1)));
    writeScratch("phi2ArrayScratchFile.bin", Levels(R, std::vector<int>(C, k.phi2)));
    writeScratch("phi3ArrayScratchFile.bin", Levels(R, std::vector<int>(C, k.phi3)));
    PAN_SHARPEN e;
    unsigned char** band = constantBand(R, C, 80);
    // The stage gets its colours from the angle files, so the four colour bands can be null and
    // only the pan band is real.
    e.setBandsWithNir(nullptr, nullptr, nullptr, nullptr, band, 1, 1, R, C);
    e.setAdjustments(k.set);
    e.reverseHypersphericalTransform(10000, 50, 6400, 50);
    ASSERT_FALSE(e.scratchFailed());
    const Planes p = Planes::read();
    ASSERT_EQ(p.b.size(), size_t(R * C)) << k.what;
    // Blue, green, red, to match the order of the expected values in the cases.
    const std::vector<unsigned char>* out[3] = {&p.b, &p.g, &p.r};
    for (int y = 0; y < R; ++y)
      for (int x = 0; x < C; ++x) {
        // The outermost ring lacks a full set of neighbours and takes the simple radius, so only
        // the enhanced case tells it apart from the interior: 100 against 80.
        const bool border = y == 0 || x == 0 || y == R - 1 || x == C - 1;
        for (int c = 0; c < 3; ++c)
          EXPECT_EQ((*out[c])[size_t(y * C + x)], border ? k.border[c] : k.interior[c])
              << k.what << " " << y << "," << x;
      }
    EXPECT_FALSE(scratchExists("phi1ArrayScratchFile.bin"));
    // This stage does not take over the pan band, so the test must release it after each case.
    freeBand(band, R);
  }
}
