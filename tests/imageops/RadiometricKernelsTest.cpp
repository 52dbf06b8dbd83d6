// Radiance, reflectance and brightness temperature against the published
// formulas computed here in double precision: L = DN x gain + bias,
// rho = pi L d^2 / (ESUN cos(zenith)), T = K2 / ln(K1 / L + 1).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "app/GapForm.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/SensorConstants.h"
#include "session/AllocationManager.h"
#include "support/BandArray.h"
#include "support/Harness.h"

namespace {

// Owns the rows a kernel returns and frees them when the test leaves the scope, also after a
// failed ASSERT. The count must be the row count the kernel was called with, and a copy would free
// the same rows twice.
struct FloatBand {
  float** rows;
  int count;
  ~FloatBand() { AllocationManager().freeFloatRows(rows, count); }
};

// The elevation is in degrees above the horizon, so the zenith is 90 minus it; at 90 the cosine is
// 1 and the divisor is the ESUN alone.
double publishedReflectance(double radiance, double esun, double distance, double elevation) {
  const double zenith = (90 - elevation) * M_PI / 180;
  return M_PI * radiance * distance * distance / (esun * std::cos(zenith));
}

// The maxima go up to 1000 before the positions are set, so that values such as 500 lie inside the
// range. The sliders are shared between commands: further down the same three carry the Landsat 8
// numerators and the cloud mask's two thresholds and buffer. ETM+ is always left chosen, so a test
// that wants TM must switch after this call.
void setDialog(int elevation, int day, int band, bool floatFile = false) {
  gapForm->gapSearchExtentsTrackBar->setMax(1000);
  gapForm->gapThresholdTrackBar->setMax(1000);
  gapForm->gapSearchExtentsTrackBar->setPosition(elevation);
  gapForm->gapThresholdTrackBar->setPosition(day);
  gapForm->comparisonRadiusTrackBar->setPosition(band);
  gapForm->OutputFloatToFileCheckBox->setChecked(floatFile);
  gapForm->LandsatETMRadioButton1->setChecked(true);
}

}  // namespace

// The distance goes by steps: days 0 and 15 share one value, day 16 starts the next, and 366 stays
// on the last one rather than running past the end. The literals are floats, so equality is exact.
TEST(SolarGeometry, EarthSunDistanceByDayAndZenith) {
  EXPECT_EQ(imageops::earthSunDistance(0), 0.98331f);
  EXPECT_EQ(imageops::earthSunDistance(15), 0.98331f);
  EXPECT_EQ(imageops::earthSunDistance(16), 0.98365f);
  EXPECT_EQ(imageops::earthSunDistance(365), 0.98426f);
  EXPECT_EQ(imageops::earthSunDistance(366), 0.98426f);
  // The argument is the sun's elevation, not the zenith: 90 is a sun overhead, with cosine 1.
  EXPECT_EQ(imageops::cosSolarZenith(90), 1.0f);
  EXPECT_NEAR(imageops::cosSolarZenith(45), std::cos(M_PI / 4), 1e-6);
}

// The last argument of the 8-bit kernel picks the result: 2 gives radiance, 1 reflectance and 44
// the band stretched between its own minimum and maximum.
TEST(ToaKernels, RadianceAndReflectanceAgainstThePublishedFormula) {
  Harness h;
  graphicsProcessor processor;
  BandArray<unsigned char> dn(1, 2, [](int, int c) { return c == 0 ? 10 : 100; });

  setDialog(45, 175, 1);
  // Emptied here so that the check after both calls speaks for the kernels alone.
  h.messages.clear();
  FloatBand radiance{processor.toaReflectance8(dn.rowsPointer(), 1, 2, "", 2), 1};
  EXPECT_EQ(radiance.rows[0][0], 1.5568329f);  // 10 x 0.775683 - 6.199997 in single precision
  EXPECT_NEAR(radiance.rows[0][1], 71.3683, 1e-4);

  FloatBand reflectance{processor.toaReflectance8(dn.rowsPointer(), 1, 2, "", 1), 1};
  EXPECT_NEAR(reflectance.rows[0][1], 0.163826, 1e-6);
  // Day 175 stands for the distance 1.01577 and elevation 45 for a cosine of 0.7071: pi x 71.3683
  // x 1.0318 / (1997 x 0.7071) = 0.1638. The literal above pins the number, this line the formula.
  EXPECT_NEAR(reflectance.rows[0][1], publishedReflectance(71.3683, 1997, 1.01577, 45), 2e-6);
  EXPECT_TRUE(h.logContains("Computing TOA Reflectance for band number 1"));
  EXPECT_TRUE(h.messages.empty());

  setDialog(90, 100, 1);
  BandArray<uint16_t> rapidEye(1, 1, [](int, int) { return 10000; });
  // DN 10000 counts as radiance 100, a gain of 0.01; with the sun at 90 degrees the cosine drops
  // out and pi x 100 x 0.99926 squared / 1997.8 = 0.15702 remains.
  FloatBand rapid{processor.toaReflectanceRapidEye16(rapidEye.rowsPointer(), 1, 1, "", 224, 1), 1};
  EXPECT_NEAR(rapid.rows[0][0], 0.15702, 1e-5);
  EXPECT_NEAR(rapid.rows[0][0], publishedReflectance(100, 1997.8, 0.99926, 90), 1e-6);

  BandArray<uint16_t> ali(1, 2, [](int, int c) { return c == 0 ? 1000 : 0; });
  FloatBand aliRadiance{processor.toaReflectanceAli16(ali.rowsPointer(), 1, 2, 10, 2), 1};
  // With the bias of -0.21, DN 1000 gives 0.91 - 0.21 = 0.7.
  EXPECT_FLOAT_EQ(aliRadiance.rows[0][0], 0.7f);
  EXPECT_EQ(aliRadiance.rows[0][1], 0.0f);  // -0.21 clipped
  // No rows and a null band: nothing is compared, the call and the freeing of its result merely
  // have to get through.
  FloatBand aliFloat{processor.toaReflectanceAliFloat(nullptr, 0, 0, 10, 2), 0};

  BandArray<float> landsat8(1, 2, [](int, int c) { return c == 0 ? 5000.0f : 5001.0f; });
  // Works in place on the float band. Level 5000 is where the scale crosses zero, so one level
  // more must already come out positive.
  processor.rescaleLandsat8Reflectance(landsat8.rowsPointer(), 1, 2, 0, 0);
  EXPECT_EQ(landsat8.at(0, 0), 0.0f);
  EXPECT_GT(landsat8.at(0, 1), 0.0f);

  // Mode 44: (DN - min) / (max - min).
  BandArray<unsigned char> spread(1, 3, [](int, int c) { return 20 + 100 * c; });
  // The levels are 20, 120 and 220, so the middle one gives (120 - 20) / (220 - 20) = 0.5.
  FloatBand normalised{processor.toaReflectance8(spread.rowsPointer(), 1, 3, "", 44), 1};
  EXPECT_EQ(normalised.rows[0][1], 0.5f);
  EXPECT_EQ(normalised.rows[0][2], 1.0f);
}

// Each case asks for a combination without constants. The kernel must still return a full band of
// zeros, which the caller can read and free, and report once for the band rather than once for
// each of its four pixels.
TEST(ToaKernels, MissingConstantsAreToldOnceAndGiveZeros) {
  Harness h;
  graphicsProcessor processor;
  BandArray<unsigned char> dn(2, 2, [](int, int) { return 100; });
  struct Case {
    int band, mode;
    bool etm;
  };
  // ETM+ band 6 has no ESUN, TM has no band 8, SPOT no band 5, and no mode 3.
  for (const Case& c : {Case{6, 1, true}, Case{8, 2, false}, Case{5, 4, true}, Case{1, 3, true},
                        Case{12, 2, true}}) {
    SCOPED_TRACE(std::to_string(c.band) + " mode " + std::to_string(c.mode));
    setDialog(45, 175, c.band);
    // Has to follow setDialog, which checks the ETM+ button each time.
    gapForm->LandsatTMRadioButton1->setChecked(!c.etm);
    gapForm->LandsatETMRadioButton1->setChecked(c.etm);
    h.messages.clear();
    FloatBand result{processor.toaReflectance8(dn.rowsPointer(), 2, 2, "", c.mode), 2};
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text, "Unexpected band number error");
    for (int r = 0; r < 2; ++r)
      for (int col = 0; col < 2; ++col) EXPECT_EQ(result.rows[r][col], 0.0f);
  }
}

// The file is two 32-bit integers, rows then columns, followed by the samples row by row: 8 + 2 x
// 3 x 4 = 32 bytes.
TEST(ToaKernels, FloatFileHoldsTheSizeAndTheRows) {
  Harness h;
  setDialog(45, 175, 1, true);
  BandArray<unsigned char> dn(2, 3, [](int r, int c) { return 10 * (r * 3 + c); });
  const std::string path = h.tempPath("toa.bin");
  graphicsProcessor processor;
  FloatBand result{processor.toaReflectance8(dn.rowsPointer(), 2, 3, path, 2), 2};
  std::ifstream file(path, std::ios::binary);
  const std::vector<unsigned char> bytes{std::istreambuf_iterator<char>(file), {}};
  ASSERT_EQ(bytes.size(), 32u);
  // Least significant byte first: 2 rows, then 3 columns.
  EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.begin() + 8),
            (std::vector<unsigned char>{2, 0, 0, 0, 3, 0, 0, 0}));
  float last;
  // The last of the six samples starts at 8 + 5 x 4 = 28. Copying the bytes avoids reading a float
  // through an unaligned pointer.
  std::memcpy(&last, bytes.data() + 28, 4);
  EXPECT_EQ(last, result.rows[1][2]);

  // An unwritable file: told, still computed.
  h.messages.clear();
  // The folder "no" does not exist, so opening the file fails while the returned band must stay
  // the same as before.
  FloatBand again{processor.toaReflectance8(dn.rowsPointer(), 2, 3, h.tempPath("no/such.bin"), 2), 2};
  EXPECT_EQ(again.rows[1][2], result.rows[1][2]);
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_TRUE(h.logContains("could not open output file"));
}

// Checks each temperature twice: against a literal, or a zero where the pixel holds no data, and
// against the formula worked out in double precision from the radiance.
TEST(TemperatureKernels, LandsatAndAsterAgainstPlanck) {
  Harness h;
  graphicsProcessor processor;
  auto planck = [](double k1, double k2, double radiance) {
    return k2 / std::log(k1 / radiance + 1);
  };

  // Landsat 7 band 6 at high gain: L = DN x 0.0372 + 3.2; the emissivity 0.95 scales K1.
  setDialog(45, 175, 1);
  gapForm->setThermalHighGain(true);
  BandArray<unsigned char> band6(1, 2, [](int, int c) { return c == 0 ? 100 : 0; });
  FloatBand etm{processor.surfaceTemperatureLandsat7(band6.rowsPointer(), 1, 2, ""), 1};
  // DN 100 gives 100 x 0.0372 + 3.2 = 6.92.
  EXPECT_NEAR(etm.rows[0][0], 283.37, 0.01);
  EXPECT_NEAR(etm.rows[0][0], planck(666.09 * 0.95, 1282.71, 6.92), 1e-3);
  // DN 0 is no data. Put through the formula it would have the radiance 3.2 and a plausible
  // temperature, so the zero shows that it was left out.
  EXPECT_EQ(etm.rows[0][1], 0.0f);

  // Landsat 8 band 10, RADIANCE_MULT 500 / 1e6 and RADIANCE_ADD 500 / 1000: L = 10.5,
  // the same temperature with and without the float file.
  BandArray<uint16_t> band10(1, 1, [](int, int) { return 20000; });
  for (bool file : {false, true}) {
    // The two sliders hold the numerators and the call passes the divisors 1000000 and 1000: 20000
    // x 0.0005 + 0.5 = 10.5.
    setDialog(500, 500, 1, file);
    gapForm->Landsat8RadioButton10->setChecked(true);
    FloatBand l8{processor.surfaceTemperatureLandsat8Aster(band10.rowsPointer(), 1, 1,
                                                           h.tempPath("t.bin"), 1000000, 1000,
                                                           33, 0),
                 1};
    EXPECT_NEAR(l8.rows[0][0], 306.17, 0.01);
    EXPECT_NEAR(l8.rows[0][0], planck(774.89, 1321.08, 10.5), 1e-3);
  }

  // ASTER: DN 1 has no radiance; an unknown band is logged and gives zeros.
  setDialog(45, 175, 1);
  BandArray<uint16_t> aster(1, 2, [](int, int c) { return c == 0 ? 1 : 1000; });
  FloatBand tir{processor.surfaceTemperatureLandsat8Aster(aster.rowsPointer(), 1, 2, "", 1, 1000,
                                                          77, 13),
                1};
  EXPECT_EQ(tir.rows[0][0], 0.0f);
  // The radiance counts from DN 1, hence 999 steps of 0.005693 for DN 1000, about 5.687.
  EXPECT_NEAR(tir.rows[0][1], planck(866.46857, 1350.0691, 999 * 0.005693), 1e-3);
  // Differs from the call before only in the last argument, 9 for 13, so the band number alone
  // causes the refusal.
  FloatBand unknown{processor.surfaceTemperatureLandsat8Aster(aster.rowsPointer(), 1, 2, "", 1,
                                                              1000, 77, 9),
                    1};
  EXPECT_EQ(unknown.rows[0][1], 0.0f);
  EXPECT_TRUE(h.logContains("Unrecognized band number."));
}

TEST(BandCalibration, WorldView2AndAliLevels) {
  struct Case {
    bool worldView2;
    float a, b, c;
    int dn, expected;
  };
  // The WorldView-2 cases follow DN x a / b x c: 100 x 0.01 / 0.05 x 4 = 80. The second gives
  // 255.9 and is cut to 255, the third 300 and is clipped. In the last two ALI cases a pulls level
  // 1 below zero, to -0.7 and to -3, and both must end at 0 instead of wrapping round to a high
  // byte.
  const Case cases[] = {
      {true, 0.01f, 0.05f, 4, 100, 80},  {true, 1, 1, 255.9f / 200, 200, 255},
      {true, 1, 1, 1.5f, 200, 255},      {true, 1, 0, 4, 100, 0},  // no bandwidth: 0
      {false, 0, 1, 1, 77, 77},          {false, 0, 1, 1, 0, 0},   // no data stays 0
      {false, -0.7f - 1, 1, 1, 1, 0},    {false, -4, 1, 1, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dn) + " -> " + std::to_string(c.expected));
    // The rows come from the program's allocator because the kernel takes them over: the test
    // frees only what the kernel returns, never the band it passed in.
    unsigned char** band = AllocationManager().allocateByteRows(nullptr, 1, 1);
    band[0][0] = static_cast<unsigned char>(c.dn);
    graphicsProcessor processor;
    unsigned char** result = c.worldView2
                                 ? processor.calibrateWorldView2Band8(band, 1, 1, c.a, c.b, c.c)
                                 : processor.calibrateAliBand8(band, 1, 1, c.a, c.b, c.c);
    EXPECT_EQ(result[0][0], c.expected);
    AllocationManager().freeByteRows(result, 1);
  }
}

namespace {

// An 8-bit band of the program's kind, filled by value, freed with the test.
struct ByteBand {
  // Freed in the destructor, so a ByteBand must not be copied. The rows are passed to kernels that
  // change them in place and leave them with the test.
  unsigned char** rows;
  int count, columns;
  ByteBand(int r, int c, int value) : rows(AllocationManager().allocateByteRows(nullptr, r, c)), count(r), columns(c) {
    for (int y = 0; y < r; ++y)
      for (int x = 0; x < c; ++x) rows[y][x] = static_cast<unsigned char>(value);
  }
  ~ByteBand() { AllocationManager().freeByteRows(rows, count); }
  // Widened to int so that a failed comparison prints levels, not characters.
  std::vector<int> row(int y) const { return std::vector<int>(rows[y], rows[y] + columns); }
};

}  // namespace

TEST(CloudMasks, ThreeBandBufferAndThresholds) {
  Harness h;
  struct Case {
    int blue, thermal, buffer;
    std::vector<std::vector<int>> expected;  // the masked band afterwards
  };
  // Cloud at (2, 2) when blue > 50 and thermal < 100.
  const std::vector<std::vector<int>> untouched(4, std::vector<int>(4, 9));
  // The hole runs from 2 - buffer up to, but not including, 2 + buffer, and row 0 and column 0
  // stay: buffer 1 clears rows and columns 1 and 2, buffer 2 clears 1 to 3, and buffer 0 only the
  // pixel itself. The last two cases sit exactly on a threshold, where the pixel is not yet cloud.
  const Case cases[] = {
      {51, 99, 0, {{9, 9, 9, 9}, {9, 9, 9, 9}, {9, 9, 0, 9}, {9, 9, 9, 9}}},
      {51, 99, 1, {{9, 9, 9, 9}, {9, 0, 0, 9}, {9, 0, 0, 9}, {9, 9, 9, 9}}},
      {51, 99, 2, {{9, 9, 9, 9}, {9, 0, 0, 0}, {9, 0, 0, 0}, {9, 0, 0, 0}}},
      {50, 99, 1, untouched},
      {51, 100, 1, untouched},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buffer);
    setDialog(50, 100, c.buffer);
    // The background, blue 0 and thermal 255, can never pass as cloud, so the pixel set below is
    // the only source of a hole.
    ByteBand band(4, 4, 9), blue(4, 4, 0), thermal(4, 4, 255);
    blue.rows[2][2] = static_cast<unsigned char>(c.blue);
    thermal.rows[2][2] = static_cast<unsigned char>(c.thermal);
    graphicsProcessor().cloudMaskThreeBand(band.rows, blue.rows, thermal.rows, 4, 4);
    for (int r = 0; r < 4; ++r) EXPECT_EQ(band.row(r), c.expected[r]) << r;
  }
  // Row 0 and column 0 are never tested.
  setDialog(50, 100, 0);
  // Here all nine pixels pass both thresholds, so whatever keeps its 9 was not tested.
  ByteBand band(3, 3, 9), blue(3, 3, 255), thermal(3, 3, 0);
  graphicsProcessor().cloudMaskThreeBand(band.rows, blue.rows, thermal.rows, 3, 3);
  EXPECT_EQ(band.row(0), (std::vector<int>{9, 9, 9}));
  EXPECT_EQ(band.row(1), (std::vector<int>{9, 0, 0}));
}

// Only the extremes are pinned: 20 in all four input bands is clear, 255 in all four is cloud. The
// bright pixel lies in row 0, which this mask does test, unlike the three-band one.
TEST(CloudMasks, FiveBandRuleBrightIsCloudDarkIsClear) {
  Harness h;
  setDialog(45, 175, 0);
  ByteBand band(2, 2, 9), blue(2, 2, 20), red(2, 2, 20), nir(2, 2, 20), mir(2, 2, 20);
  blue.rows[0][1] = red.rows[0][1] = nir.rows[0][1] = mir.rows[0][1] = 255;
  graphicsProcessor().cloudMaskFiveBand(band.rows, blue.rows, red.rows, nir.rows, mir.rows, 2, 2);
  EXPECT_EQ(band.row(0), (std::vector<int>{9, 0}));
  EXPECT_EQ(band.row(1), (std::vector<int>{9, 9}));
}

TEST(ThermalExpansion, SamplesOnEvenPlacesThenAveragedGaps) {
  Harness h;
  graphicsProcessor processor;
  // Handed over to the expansion; the test frees only the full-size band it gets back.
  unsigned char** half = AllocationManager().allocateByteRows(nullptr, 2, 2);
  half[0][0] = 10, half[0][1] = 20, half[1][0] = 30, half[1][1] = 40;
  // Sample (r, c) moves to (2r, 2c), and the places between stay 0 until the interpolation fills
  // them. The sizes passed are those of the result.
  unsigned char** full = processor.expandThermalBand(half, 4, 4);
  const std::vector<std::vector<int>> expanded = {
      {10, 0, 20, 0}, {0, 0, 0, 0}, {30, 0, 40, 0}, {0, 0, 0, 0}};
  for (int r = 0; r < 4; ++r)
    EXPECT_EQ(std::vector<int>(full[r], full[r] + 4), expanded[r]) << r;
  AllocationManager().freeByteRows(full, 4);

  // 2 x 5: only columns 1 and 3 of the edge rows are recomputed, from their
  // neighbours: trunc((below + left + right) / 3).
  ByteBand strip(2, 5, 0);
  const int values[2][5] = {{30, 0, 60, 0, 90}, {3, 7, 6, 7, 9}};
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 5; ++c) strip.rows[r][c] = static_cast<unsigned char>(values[r][c]);
  processor.interpolateThermalBand(strip.rows, 2, 5);
  EXPECT_EQ(strip.row(0)[0], 30);
  EXPECT_EQ(strip.row(0)[2], 60);
  EXPECT_EQ(strip.row(1)[0], 3);
  // Ten passes of in-place averaging, computed here the same way on plain ints.
  int top[5] = {30, 0, 60, 0, 90}, bottom[5] = {3, 7, 6, 7, 9};
  for (int pass = 0; pass < 10; ++pass)
    for (int l = 1; l < 4; l += 2) {
      // The order counts, since each value reads ones already renewed: in the first pass top[1] =
      // (7 + 30 + 60) / 3 = 32, and bottom[1] then uses that 32: (32 + 3 + 6) / 3 = 13. The
      // integer division truncates as the byte band does.
      top[l] = (bottom[l] + top[l - 1] + top[l + 1]) / 3;
      bottom[l] = (top[l] + bottom[l - 1] + bottom[l + 1]) / 3;
    }
  EXPECT_EQ(strip.row(0), std::vector<int>(top, top + 5));
  EXPECT_EQ(strip.row(1), std::vector<int>(bottom, bottom + 5));

  // With two columns no pixel has a neighbour on both sides, so nothing may change.
  ByteBand tiny(2, 2, 0);
  tiny.rows[0][1] = 50;
  processor.interpolateThermalBand(tiny.rows, 2, 2);
  EXPECT_EQ(tiny.row(0), (std::vector<int>{0, 50}));
}
