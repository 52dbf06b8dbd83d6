// The engine driven in the drivers' calling orders (standard HSI, AJISANE,
// Brovey) from band arrays to the RGB planes, on uniform scenes whose
// result is known: the scene's colour comes back at every pixel.
#include <gtest/gtest.h>

#include <cmath>

#include "pansharpen/EngineFixture.h"
#include "session/Session.h"

namespace {
// Doubling both sides makes the pan grid 16 x 20, so each plane file has to hold 320 bytes.
constexpr int rows = 8, columns = 10, R = 2 * rows, C = 2 * columns;

// Planes are read and compared in the order red, green, blue. An ASSERT here leaves only this
// helper, at the first bad byte, and the calling test runs on.
void expectEveryPixel(int red, int green, int blue, int tolerance) {
  const std::vector<unsigned char> planes[3] = {scratchBytes("rArrayScratchFile.bin"),
                                                scratchBytes("gArrayScratchFile.bin"),
                                                scratchBytes("bArrayScratchFile.bin")};
  const int expected[3] = {red, green, blue};
  for (int k = 0; k < 3; ++k) {
    // Without the size check an empty plane would pass, because the loop below would compare
    // nothing.
    ASSERT_EQ(planes[k].size(), size_t(R * C));
    for (size_t i = 0; i < planes[k].size(); ++i)
      ASSERT_NEAR(planes[k][i], expected[k], tolerance) << "plane " << k << " byte " << i;
  }
}
}  // namespace

TEST(CallingOrders, StandardHsi) {
  Harness& harness = program();
  clearScratch();
  PAN_SHARPEN e;
  e.setPanSize(R, C);
  // The bands go in as blue, green, red, so this is red 200, green 100, blue 50. The pan is their
  // truncated mean, 350 / 3 = 116.
  e.setBands(constantBand(rows, columns, 50), constantBand(rows, columns, 100),
             constantBand(rows, columns, 200), constantBand(R, C, (200 + 100 + 50) / 3), rows,
             columns, R, C);
  // A limit of 1 is below the 320 pixels of the grid, so the resampled planes go through scratch
  // files, which the log checks below rely on.
  e.setInMemoryPixelLimit(1);
  // This comes before the saturation stage because factor 2 divides by the pan pixel.
  e.adjustPanArray();
  e.computeHueArray();
  e.computeSaturationArray(2);
  e.expandHueArray(2, 0, 0);
  e.bicubicResampleHue();
  e.expandSaturationArray(2, 0, 0);
  e.bicubicResampleSaturation();
  e.reverseHsiTransform(1);
  ASSERT_FALSE(e.scratchFailed());
  expectEveryPixel(200, 100, 50, 4);
  // The log shows that the hue file was written, so its absence here means that it was removed
  // again by the end of the reverse transform.
  EXPECT_FALSE(scratchExists("hueArrayScratchFile.bin"));
  EXPECT_TRUE(harness.logContains("Writing hueArray to disk"));
  EXPECT_TRUE(harness.logContains("Writing saturation Array to disk"));
}

TEST(CallingOrders, Ajisane) {
  program();
  clearScratch();
  session().ajisaneSimpleMode = true;
  PAN_SHARPEN e;
  // 1600 + 6400 + 10000 + 14400 = 32400 = 180 x 180, so the radius fits a byte without rounding.
  unsigned char** pan = constantBand(R, C, 180);  // the length of (40, 80, 100, 120)
  unsigned char** bands[4] = {constantBand(rows, columns, 40), constantBand(rows, columns, 80),
                              constantBand(rows, columns, 100), constantBand(rows, columns, 120)};
  e.setPanSize(R, C);
  e.setBandsWithNir(bands[0], bands[1], bands[2], bands[3], pan, rows, columns, R, C);
  e.panArray = pan;
  e.setInMemoryPixelLimit(1);
  // The intensity takes no further part here and is freed at once. The four bands must outlive it,
  // as the phi stages read them next.
  freeBand(e.computeIntensityArray4(bands[0], bands[1], bands[2], bands[3], rows, columns), rows);
  unsigned char** phi[3] = {e.computePhi1Array(nullptr), e.computePhi2Array(nullptr),
                            e.computePhi3Array(nullptr)};
  std::fstream stream;
  for (int k = 0; k < 3; ++k) {
    // The expanded array is separate from phi[k], so both are freed. The file has to be written
    // before that, under the name the reverse transform reads.
    unsigned char** expanded = e.expandArray(phi[k], 2);
    e.bicubicFillArrayToFile(expanded, stream,
                             scratchPath("phi" + std::to_string(k + 1) + "ArrayScratchFile.bin"));
    freeBand(expanded, R);
    freeBand(phi[k], rows);
  }
  // a = c and b = d: the radius is the pan value.
  e.reverseHypersphericalTransform(30000, 40, 30000, 40);
  ASSERT_FALSE(e.scratchFailed());
  // Angles are stored in steps of 0.01 radian, and one step at radius 180 moves a band by up to
  // 1.8 levels, hence the tolerance of 3. Near infrared has no output plane.
  expectEveryPixel(100, 80, 40, 3);
  for (unsigned char** b : bands) freeBand(b, rows);
  freeBand(pan, R);
}

TEST(CallingOrders, Brovey) {
  Harness& harness = program();
  clearScratch();
  PAN_SHARPEN e;
  e.setPanSize(R, C);
  // The bands sum to 180 and the pan is 181, equal to the divisor, so each quotient is exactly the
  // band and no tolerance is needed.
  e.setBands(constantBand(rows, columns, 30), constantBand(rows, columns, 90),
             constantBand(rows, columns, 60), constantBand(R, C, 181), rows, columns, R, C);
  e.setInMemoryPixelLimit(1);
  e.adjustPanArray();
  broveyBandStages(e);
  e.computeBroveyTransform(1, e.panArray);
  ASSERT_FALSE(e.scratchFailed());
  expectEveryPixel(60, 90, 30, 0);  // 181 x band / 181
  EXPECT_TRUE(harness.logContains("Writing blueArray to disk"));
  EXPECT_FALSE(scratchExists("greenArrayScratchFile.bin"));
}
