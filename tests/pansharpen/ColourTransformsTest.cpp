// The forward transforms against their published formulas, and two round
// trips through the reverse transforms: HSI colours and hyperspherical
// vectors come back within what the stored bytes resolve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>

#include "pansharpen/EngineFixture.h"
#include "session/Session.h"

namespace {
constexpr double pi = 3.14159265358979323846;

struct Colour {
  int r, g, b;
};

// Published HSI hue in radians and saturation (plain form).
double publishedHue(const Colour& c) {
  // For pure green, num = -127.5 and den = 255, so theta = acos(-0.5) = 2.094, and 40 steps per
  // radian give the byte 83.
  const double num = 0.5 * ((c.r - c.g) + (c.r - c.b));
  const double den = std::sqrt(double(c.r - c.g) * (c.r - c.g) + double(c.r - c.b) * (c.g - c.b));
  // den is 0 exactly when the three channels are equal. The right angle replaces 0 / 0 and gives
  // greys the byte 62 (1.5708 x 40 = 62.8).
  const double theta = den == 0 ? pi / 2 : std::acos(num / den);
  // acos covers only half a turn, so colours with more blue than green are mirrored into the other
  // half. Pure blue has theta 2.094, becomes 4.189 and is stored as 167.
  return c.b > c.g ? 2 * pi - theta : theta;
}
// The colour must not be black, as the sum is the divisor. The caller skips that case.
double publishedSaturation(const Colour& c) {
  return 1.0 - 3.0 * std::min({c.r, c.g, c.b}) / double(c.r + c.g + c.b);
}

// Hue and saturation of one row of colours through the engine.
void hueAndSaturation(const std::vector<Colour>& colours, int factor, const std::vector<int>& pan,
                      std::vector<int>& hue, std::vector<int>& saturation) {
  const int n = int(colours.size());
  PAN_SHARPEN engine;
  // Factor 2 reads the pan at twice the band's row and column, so pan[i] is placed in row 0,
  // column 2i, and the other cells stay 0. An empty list leaves the whole pan at 0, which suits
  // factor 3, whose saturation does not depend on it.
  unsigned char** panBand = engineBand(2, 2 * n, [&](int r, int c) {
    return r == 0 && c % 2 == 0 && !pan.empty() ? pan[size_t(c / 2)] : 0;
  });
  engine.setBands(engineBand(1, n, [&](int, int c) { return colours[size_t(c)].b; }),
                  engineBand(1, n, [&](int, int c) { return colours[size_t(c)].g; }),
                  engineBand(1, n, [&](int, int c) { return colours[size_t(c)].r; }), panBand, 1, n,
                  2, 2 * n);
  engine.computeHueArray();
  engine.computeSaturationArray(factor);
  hue = levelsOf(engine.hueArray, 1, n)[0];
  saturation = levelsOf(engine.saturationArray, 1, n)[0];
  freeBand(panBand, 2);
}

std::vector<Colour> randomColours(int count) {
  // The fixed seed makes a failure repeatable with the same standard library.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> level(0, 255);
  std::vector<Colour> out;
  for (int i = 0; i < count; ++i) out.push_back({level(random), level(random), level(random)});
  return out;
}
}  // namespace

TEST(ColourTransforms, HueAndSaturationWorkedValues) {
  program();
  const std::vector<Colour> colours = {
      {255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {100, 100, 100}, {0, 0, 0}};
  std::vector<int> hue, saturation;
  hueAndSaturation(colours, 3, {}, hue, saturation);
  // A full turn is 2 pi x 40 = 251.3, so each hue fits a byte. Black is a case of its own and gets
  // 0, not the 62 of a grey.
  EXPECT_EQ(hue, (std::vector<int>{0, 83, 167, 62, 0}));
  EXPECT_EQ(saturation, (std::vector<int>{100, 100, 100, 0, 0}));

  // Factor 2 divides by the pan pixel: 30 over 100, none over 0, and 300
  // over 10 held at 255.
  hueAndSaturation({{90, 60, 30}, {90, 60, 30}, {90, 60, 30}}, 2, {100, 0, 10}, hue, saturation);
  // The colour has mean 60 and minimum 30, and their difference of 30 is 30 percent of pan 100 and
  // 300 percent of pan 10.
  EXPECT_EQ(saturation, (std::vector<int>{30, 0, 255}));
}

TEST(ColourTransforms, HueAndSaturationFollowThePublishedFormulas) {
  program();
  const std::vector<Colour> colours = randomColours(300);
  std::vector<int> hue, saturation;
  hueAndSaturation(colours, 3, {}, hue, saturation);
  for (size_t i = 0; i < colours.size(); ++i) {
    const Colour& c = colours[i];
    // Black has no sum to divide by, and its stored hue of 0 differs from the right angle that
    // publishedHue gives.
    if (c.r + c.g + c.b == 0) continue;
    // Single-precision steps may fall either side of a whole byte.
    EXPECT_NEAR(hue[i], std::floor(publishedHue(c) * 40.0), 1) << c.r << "," << c.g << "," << c.b;
    EXPECT_NEAR(saturation[i], std::floor(publishedSaturation(c) * 100.0), 1);
  }
}

TEST(ColourTransforms, AnglesIntensityAndMinimum) {
  program();
  PAN_SHARPEN engine;
  // blue, green, red, nir per column.
  const Levels b = {{0, 0, 10, 40}}, g = {{0, 5, 0, 80}}, r = {{0, 0, 0, 100}},
               n = {{0, 50, 200, 120}};
  // The pointers are kept because the phi stages change their input bands in place, which is
  // checked below.
  unsigned char** blue = engineBand(b);
  unsigned char** green = engineBand(g);
  unsigned char** red = engineBand(r);
  unsigned char** nir = engineBand(n);
  engine.setBandsWithNir(blue, green, red, nir, nullptr, 1, 4, 2, 8);
  // The order matters: phi2 and phi3 write 1 over zeros in green and red. Had phi2 run first,
  // column 0 would give phi1 a green of 1, and so atan(1) = 0.785, stored as 78 and not 0.
  unsigned char** phi1 = engine.computePhi1Array(nullptr);
  unsigned char** phi2 = engine.computePhi2Array(nullptr);
  unsigned char** phi3 = engine.computePhi3Array(nullptr);
  // Angles are stored at 100 steps per radian, truncated after a single-precision product. A right
  // angle is 157, so the byte cannot overflow.
  auto angle = [](double t) { return int(std::floor(float(std::atan(t)) * 100.0f)); };
  EXPECT_EQ(phi1[0][0], 0);  // all zero: the divisor is 1
  // phi1 uses 1 as its divisor without writing it back, so blue keeps its 0.
  EXPECT_EQ(blue[0][0], 0);
  // sqrt(30800) / 40 = 4.387, whose arc tangent 1.3467 is stored as 134. The next angle drops
  // green from the root and divides by it: 156.2 / 80 gives 109.
  EXPECT_EQ(phi1[0][3], angle(std::sqrt(120.0 * 120 + 100 * 100 + 80 * 80) / 40));
  EXPECT_EQ(phi2[0][3], angle(std::sqrt(120.0 * 120 + 100 * 100) / 80));
  EXPECT_EQ(phi3[0][1], 155);  // red 0 becomes 1: atan(50)
  EXPECT_EQ(phi3[0][2], 156);  // atan(200)
  EXPECT_EQ(red[0][1], 1);
  EXPECT_EQ(green[0][0], 1);  // set to 1 by phi2, after phi1 read it as 0

  std::vector<unsigned char**> inputs = {engineBand({{1}}), engineBand({{2}}), engineBand({{3}}),
                                          engineBand({{4}})};
  unsigned char** four = engine.computeIntensityArray4(inputs[0], inputs[1], inputs[2], inputs[3], 1, 1);
  // The mean is truncated: 10 / 4 = 2.5 becomes 2.
  EXPECT_EQ(four[0][0], 2);
  // The intensity stages leave their inputs to the caller, and these must be freed before the
  // vector is given new pointers.
  for (unsigned char** a : inputs) freeBand(a, 1);
  inputs = {engineBand({{1, 2, 255}}), engineBand({{1, 2, 255}}), engineBand({{2, 2, 255}})};
  unsigned char** three = engine.computeIntensityArray(inputs[0], inputs[1], inputs[2], 1, 3);
  // 4 / 3 is truncated to 1, and three samples of 255 sum to 765, which must not wrap at a byte.
  EXPECT_EQ(levelsOf(three, 1, 3), (Levels{{1, 2, 255}}));
  for (unsigned char** a : inputs) freeBand(a, 1);
  freeBand(four, 1);
  freeBand(three, 1);

  // Each tie puts the equal values in different positions. The engine also keeps the latest result
  // in minimumValue, so the check of that member must follow the last call.
  EXPECT_EQ(engine.minimumOfThree(5, 5, 5), 5);
  EXPECT_EQ(engine.minimumOfThree(7, 3, 3), 3);
  EXPECT_EQ(engine.minimumOfThree(2, 9, 2), 2);
  EXPECT_EQ(engine.minimumValue, 2);
  for (unsigned char** a : {blue, green, red, nir, phi1, phi2, phi3}) freeBand(a, 1);
}

TEST(ColourTransforms, PanAdjustAndMerge) {
  program();
  struct Case {
    bool on;
    int offset;
    Levels in, out;
  };
  // The offset is added to nonzero samples only and the result is held to 0..255: 240 + 20 stops
  // at 255, 10 - 20 stops at 0, and a 0 stays 0 even with +20. With the switch off or a zero
  // offset nothing changes.
  const Case cases[] = {{true, 0, {{0, 1, 10, 240}}, {{0, 1, 10, 240}}},
                        {false, 20, {{0, 1, 10, 240}}, {{0, 1, 10, 240}}},
                        {true, 20, {{0, 1, 10, 240}}, {{0, 21, 30, 255}}},
                        {true, -20, {{0, 1, 10, 240}}, {{0, 0, 0, 220}}}};
  for (const Case& k : cases) {
    PAN_SHARPEN engine;
    unsigned char** pan = engineBand(k.in);
    engine.setPanSize(1, 4);
    engine.panArray = pan;
    ColourAdjustments set;
    set.panChannelOn = k.on;
    set.panChannel = k.offset;
    // The adjustments must be set before adjustPanArray, which changes the band in place, so the
    // result is read through the pointer the test holds.
    engine.setAdjustments(set);
    engine.adjustPanArray();
    EXPECT_EQ(levelsOf(pan, 1, 4), k.out) << k.offset;
    freeBand(pan, 1);
  }

  // The mean lands on the multispectral grid of the pan band: k = 3 here.
  PAN_SHARPEN engine;
  unsigned char** pan = constantBand(6, 6, 7);
  unsigned char** red = engineBand({{10, 255}, {0, 0}});
  unsigned char** green = engineBand({{20, 255}, {0, 0}});
  unsigned char** blue = engineBand({{31, 255}, {0, 0}});
  engine.setBands(blue, green, red, pan, 2, 2, 6, 6);
  engine.mergeIntensityIntoPan();
  // Cells off the grid keep their 7. On it, (10 + 20 + 31) / 3 = 20.33 is truncated to 20, and a
  // mean of 0 is written like any other, replacing the 7.
  Levels expected(6, std::vector<int>(6, 7));
  expected[0][0] = 20;
  expected[0][3] = 255;
  expected[3][0] = expected[3][3] = 0;
  EXPECT_EQ(levelsOf(pan, 6, 6), expected);
  for (unsigned char** a : {red, green, blue}) freeBand(a, 2);
  freeBand(pan, 6);
}

TEST(ColourTransforms, HsiRoundTripGivesTheColourBack) {
  program();
  clearScratch();
  // Colours in every hue sector, and greys.
  const std::vector<Colour> colours = {
      {200, 80, 40},  {180, 170, 30},  {60, 190, 90}, {40, 120, 200}, {70, 50, 210},
      {200, 40, 150}, {120, 120, 120}, {250, 10, 10}, {30, 200, 200}, {90, 90, 40}};
  std::vector<int> hue, saturation;
  // Factor 3 gives the saturation relative to the colour's own mean, which matches the pan built
  // below.
  hueAndSaturation(colours, 3, {}, hue, saturation);
  const int n = int(colours.size());
  // One row per file at the size of the pan grid stands for the resampled planes, so the round
  // trip involves no interpolation.
  writeScratch("hueArrayScratchFile.bin", {hue});
  writeScratch("satArrayScratchFile.bin", {saturation});
  // This engine gets no bands, so hue and saturation can reach it only through the two files.
  PAN_SHARPEN engine;
  engine.setPanSize(1, n);
  engine.panArray = engineBand(1, n, [&](int, int c) {
    const Colour& k = colours[size_t(c)];
    return (k.r + k.g + k.b) / 3;
  });
  engine.reverseHsiTransform(1);
  ASSERT_FALSE(engine.scratchFailed());
  const std::vector<unsigned char> r = scratchBytes("rArrayScratchFile.bin"),
                                   g = scratchBytes("gArrayScratchFile.bin"),
                                   b = scratchBytes("bArrayScratchFile.bin");
  // The size is asserted because the loop indexes the plane without a bounds check.
  ASSERT_EQ(r.size(), size_t(n));
  for (int i = 0; i < n; ++i) {
    const Colour& k = colours[size_t(i)];
    // The tolerance covers truncated bytes. For (200, 80, 40) the mean 106.7 is kept as 106 and
    // the saturation 62.5 as 62, and blue returns as 106 x 0.38 = 40.3. Hue adds an error of up to
    // 1/40 radian.
    EXPECT_NEAR(r[size_t(i)], k.r, 4) << i;
    EXPECT_NEAR(g[size_t(i)], k.g, 4) << i;
    EXPECT_NEAR(b[size_t(i)], k.b, 4) << i;
  }
  EXPECT_FALSE(scratchExists("hueArrayScratchFile.bin"));
  EXPECT_FALSE(scratchExists("satArrayScratchFile.bin"));
}

TEST(ColourTransforms, HypersphericalRoundTripGivesTheBandsBack) {
  program();
  clearScratch();
  session().ajisaneSimpleMode = true;
  // (blue, green, red, nir) of whole lengths.
  const std::vector<std::vector<int>> vectors = {{100, 100, 100, 100},
                                                 {40, 80, 100, 120},
                                                 {15, 30, 60, 150},
                                                 {50, 50, 100, 125},
                                                 {45, 60, 180, 0}};
  // The lengths are 200, 180, 165, 175 and 195, so each fits a pan byte exactly and the angles
  // bring in the rounding.
  const int n = int(vectors.size());
  PAN_SHARPEN engine;
  auto band = [&](int k) {
    return engineBand(1, n, [&, k](int, int c) { return vectors[size_t(c)][size_t(k)]; });
  };
  unsigned char** blue = band(0);
  unsigned char** green = band(1);
  unsigned char** red = band(2);
  unsigned char** nir = band(3);
  unsigned char** pan = engineBand(1, n, [&](int, int c) {
    double sum = 0;
    for (int v : vectors[size_t(c)]) sum += double(v) * v;
    return int(std::lround(std::sqrt(sum)));
  });
  // The pan grid equals the band grid here, so the phi bands can go to their files without being
  // expanded.
  engine.setBandsWithNir(blue, green, red, nir, pan, 1, n, 1, n);
  // Blue, green and red hold no zeros, so the phi stages leave these inputs as they are. The zero
  // near infrared of the last vector is a numerator and gives phi3 = 0.
  unsigned char** phi[3] = {engine.computePhi1Array(nullptr), engine.computePhi2Array(nullptr),
                            engine.computePhi3Array(nullptr)};
  for (int k = 0; k < 3; ++k)
    writeScratch("phi" + std::to_string(k + 1) + "ArrayScratchFile.bin", levelsOf(phi[k], 1, n));
  // a = c and b = d: the matched radius is the pan value itself.
  engine.reverseHypersphericalTransform(10000.0f, 50.0f, 10000.0f, 50.0f);
  ASSERT_FALSE(engine.scratchFailed());
  // The planes are listed blue, green, red to match components 0 to 2 of a vector. The fourth,
  // near infrared, has no plane to compare.
  const std::vector<unsigned char> planes[3] = {scratchBytes("bArrayScratchFile.bin"),
                                                scratchBytes("gArrayScratchFile.bin"),
                                                scratchBytes("rArrayScratchFile.bin")};
  // An angle step of 0.01 radian shifts a component by about 0.01 x the radius, and truncation to
  // a byte adds up to 1, so radius 200 allows 3 levels. A short plane makes at() throw.
  for (int c = 0; c < n; ++c)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(planes[k].at(size_t(c)), vectors[size_t(c)][size_t(k)], 0.01 * pan[0][c] + 1)
          << c << "," << k;
  EXPECT_FALSE(scratchExists("phi1ArrayScratchFile.bin"));
  // The pan is read for the tolerance above, so it can be freed only now.
  for (unsigned char** a : {blue, green, red, nir, pan, phi[0], phi[1], phi[2]}) freeBand(a, 1);
}
