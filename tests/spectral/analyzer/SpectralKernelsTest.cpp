// The distance and angle kernels against a naive reference written here:
// D = sqrt(sum (x - r)^2), A = acos(r.x / |r||x|), reflectance
// rho = pi L d^2 / (ESUN cos(zenith)) in double precision.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/GapForm.h"
#include "imageops/GraphicsProcessor.h"
#include "imageops/SensorConstants.h"
#include "imageops/SpectralMeasures.h"
#include "session/AllocationManager.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/BandArray.h"
#include "support/Harness.h"

namespace {

using imageops::spectral::AngleRounding;
using Bytes = BandArray<unsigned char>;

// Owns the rows a kernel returns and frees them at the end of the scope, also when an assertion
// leaves the test early. The count must equal the row count passed to the kernel. Build it in
// place and don't copy it, since two copies would free the same rows twice.
struct Map {
  float** rows;
  int count;
  ~Map() { AllocationManager().freeFloatRows(rows, count); }
};

// Expects r to have at least as many entries as x, whose size sets the number of terms.
double referenceDistance(const std::vector<double>& x, const std::vector<double>& r) {
  double sum = 0;
  for (size_t k = 0; k < x.size(); ++k) sum += (x[k] - r[k]) * (x[k] - r[k]);
  return std::sqrt(sum);
}

double referenceAngle(const std::vector<double>& x, const std::vector<double>& r) {
  double dot = 0, xx = 0, rr = 0;
  for (size_t k = 0; k < x.size(); ++k) {
    dot += x[k] * r[k];
    xx += x[k] * x[k];
    rr += r[k] * r[k];
  }
  // A spectrum of length zero has no direction. Returning 0 avoids 0 / 0 and matches what the
  // kernels are expected to give.
  if (xx == 0 || rr == 0) return 0;
  // Rounding can carry the cosine of parallel spectra just past 1, where acos gives NaN.
  return std::acos(std::clamp(dot / std::sqrt(xx * rr), -1.0, 1.0));
}

// Takes the sun's elevation in degrees and turns it into the zenith angle: 45 gives cos 45° =
// 0.707, and 90 gives 1, which drops the sun's height from the result. An elevation near 0 makes
// the divisor vanish.
double reflectance(double radiance, double esun, int day, int elevation) {
  const double d = imageops::earthSunDistance(day);
  return M_PI * radiance * d * d / (esun * std::cos((90 - elevation) * M_PI / 180));
}

// Puts the sun's elevation and the day of the year where the kernels read them, on the form's two
// track bars. The limits are raised before the positions so that a day such as 200 is in range.
// ETM+ is selected because the Landsat references use that sensor's constants.
void setGeometry(int elevation, int day) {
  gapForm->gapSearchExtentsTrackBar->setMax(1000);
  gapForm->gapThresholdTrackBar->setMax(1000);
  gapForm->gapSearchExtentsTrackBar->setPosition(elevation);
  gapForm->gapThresholdTrackBar->setPosition(day);
  gapForm->LandsatETMRadioButton1->setChecked(true);
}

Bytes uniform(int rows, int columns, int level) {
  return Bytes(rows, columns, [level](int, int) { return (unsigned char)level; });
}

}  // namespace

TEST(SpectralMeasures, DistanceAndAngleFromTheirFormulas) {
  using namespace imageops::spectral;
  // A 3-4-5 triangle: sqrt(0.09 + 0.16) = 0.5.
  const float x2[2] = {0.3f, 0.4f}, zero2[2] = {0, 0};
  EXPECT_NEAR(euclideanDistance(x2, zero2, 2), 0.5, 1e-7);
  const float six[6] = {0.1f, 0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
  const float sixOff[6] = {0.11f, 0.21f, 0.31f, 0.41f, 0.51f, 0.61f};
  EXPECT_NEAR(euclideanDistance(six, sixOff, 6), 0.0245, 1e-4);
  EXPECT_EQ(euclideanDistance(six, six, 6), 0.0f);

  for (AngleRounding rounding : {AngleRounding::normProduct, AngleRounding::none, AngleRounding::everyPiece}) {
    SCOPED_TRACE(int(rounding));
    const float a[2] = {1, 0}, b[2] = {0, 1}, diagonal[2] = {1, 1};
    EXPECT_NEAR(spectralAngle(a, b, 2, rounding), M_PI / 2, 1e-6);
    EXPECT_NEAR(spectralAngle(a, diagonal, 2, rounding), M_PI / 4, 1e-6);
    EXPECT_EQ(spectralAngle(a, zero2, 2, rounding), 0.0f);
    EXPECT_EQ(spectralAngle(zero2, a, 2, rounding), 0.0f);
    // Equal and proportional spectra: a cosine rounded past 1 is never NaN.
    for (int step = 1; step < 2000; ++step) {
      // The + 1 keeps each entry above zero, so x runs from 0.0001 to 0.0997 and no spectrum has
      // zero length. At step 997 all remainders are 0 and the spectrum is flat.
      float x[6], scaled[6];
      for (int k = 0; k < 6; ++k) {
        x[k] = 0.0001f * float(step * (k + 3) % 997 + 1);
        scaled[k] = x[k] * 3;
      }
      ASSERT_EQ(spectralAngle(x, x, 6, rounding), 0.0f) << step;
      ASSERT_FALSE(std::isnan(spectralAngle(x, scaled, 6, rounding))) << step;
      // The bound is loose because acos is steep near 1: a cosine short by one float step, about
      // 6e-8, already gives an angle of 3.5e-4.
      ASSERT_LT(spectralAngle(x, scaled, 6, rounding), 1e-3f) << step;
    }
  }
}

TEST(SpectralKernels, LandsatDistanceAndAngleAgainstTheReference) {
  Harness h;
  setGeometry(45, 175);
  graphicsProcessor p;
  std::vector<Bytes> bands;
  for (int k = 0; k < 6; ++k)
    bands.emplace_back(2, 3, [k](int r, int c) { return (unsigned char)(r * 3 + c == 0 ? 0 : 20 + 30 * k + 7 * c + r); });
  const float target[6] = {0.1f, 0.12f, 0.1f, 0.3f, 0.2f, 0.15f};
  // The sixth array is Landsat band 7, so its constants are looked up under 7 and not 6.
  const int landsat[6] = {1, 2, 3, 4, 5, 7};
  // Mode 5 returns the distance and mode 500 the angle, over the same bands and targets.
  for (int mode : {5, 500}) {
    SCOPED_TRACE(mode);
    Map map{p.spectralDistance6Band8(bands[0].rowsPointer(), bands[1].rowsPointer(), bands[2].rowsPointer(),
                                     bands[3].rowsPointer(), bands[4].rowsPointer(), bands[5].rowsPointer(),
                                     target[0], target[1], target[2], target[3], target[4], target[5], 2, 3,
                                     mode),
            2};
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) {
        std::vector<double> x, t(target, target + 6);
        for (int k = 0; k < 6; ++k) {
          const auto constants = *imageops::landsatBand(imageops::LandsatSensor::etmPlus, landsat[k]);
          const int dn = bands[size_t(k)].at(r, c);
          const double l = dn * double(constants.gain) + constants.bias;
          // The two modes treat DN 0 differently. The distance still calibrates it, so the bias
          // gives a nonzero reflectance, while the angle takes it as 0. Pixel (0, 0) is 0 in all
          // six bands, so its expected angle is 0.
          x.push_back(mode == 500 && dn == 0 ? 0 : reflectance(l, *constants.esun, 175, 45));
        }
        const double expected = mode == 5 ? referenceDistance(x, t) : referenceAngle(x, t);
        EXPECT_NEAR(map.rows[r][c], expected, 2e-5) << r << "," << c;
      }
  }
  EXPECT_TRUE(h.logContains(" "));
  // Emptied so that the count below holds just the message for the unknown mode.
  h.messages.clear();
  Map unknown{p.spectralDistance6Band8(bands[0].rowsPointer(), bands[1].rowsPointer(), bands[2].rowsPointer(),
                                       bands[3].rowsPointer(), bands[4].rowsPointer(), bands[5].rowsPointer(), 0,
                                       0, 0, 0, 0, 0, 2, 3, 77),
              2};
  ASSERT_EQ(h.messages.size(), 1u);
  // An unknown mode still returns a map of full size, filled with zeros. The last pixel has data
  // in each band and targets of 0, so a computed distance would be above 0.
  EXPECT_EQ(unknown.rows[1][2], 0.0f);
}

TEST(SpectralKernels, SpotAsksEachGainAndNaipNormalises) {
  Harness h;
  setGeometry(90, 1);
  graphicsProcessor p;
  std::vector<int> askedBands;
  // The form is shown once per band with the band's number in comparisonRadiusTrackBar. Gain 2
  // turns DN 100 into a radiance of 100 / 2 = 50, the value the reference uses.
  h.onModal("gapForm", [&](TForm*) {
    askedBands.push_back(gapForm->comparisonRadiusTrackBar->Position());
    gapForm->absoluteGainTrackBar->setPosition(200);  // A = 2
    return TModalResult(mrOk);
  });
  Bytes dn = uniform(1, 2, 100);
  // Mode 9 works on four bands, so the last two may be null. Their targets of 9 would push the
  // distance past 12 if they were counted.
  Map spot{p.spectralDistance6Band8(dn.rowsPointer(), dn.rowsPointer(), dn.rowsPointer(), dn.rowsPointer(),
                                    nullptr, nullptr, 0, 0, 0, 0, 9, 9, 1, 2, 9),
           1};
  EXPECT_EQ(askedBands, (std::vector<int>{1, 2, 3, 4}));
  std::vector<double> x;
  for (double esun : {1843.0, 1568.0, 1052.0, 233.0}) x.push_back(reflectance(50, esun, 1, 90));
  EXPECT_NEAR(spot.rows[0][1], referenceDistance(x, {0, 0, 0, 0}), 1e-5);

  // DN 20..220 map to 0..1; a flat band gives 0, never a quotient of zeros.
  Bytes ramp(1, 3, [](int, int c) { return (unsigned char)(20 + 100 * c); });
  Bytes flat = uniform(1, 3, 50);
  Map naip{p.spectralDistance6Band8(ramp.rowsPointer(), flat.rowsPointer(), ramp.rowsPointer(), ramp.rowsPointer(),
                                    nullptr, nullptr, 0.5f, 0, 0, 0, 0, 0, 1, 3, 44),
           1};
  // The targets are 0.5, 0, 0, 0 and the ramp serves as bands 1, 3 and 4. Pixel 0 gives |0 - 0.5|
  // = 0.5, pixel 1 gives sqrt(0 + 0.25 + 0.25), and pixel 2 gives sqrt(0.25 + 1 + 1).
  EXPECT_NEAR(naip.rows[0][0], 0.5, 1e-6);
  EXPECT_NEAR(naip.rows[0][1], std::sqrt(0.5), 1e-6);
  EXPECT_NEAR(naip.rows[0][2], std::sqrt(0.25 + 2), 1e-6);
}

TEST(SpectralKernels, ThermalNineBandAndChange) {
  Harness h;
  setGeometry(60, 200);
  gapForm->setThermalHighGain(true);
  gapForm->highGainRadioButton->setChecked(true);
  graphicsProcessor p;
  Bytes dn = uniform(1, 2, 150), zero = uniform(1, 2, 0);
  for (TCheckBox* box : spectralCriteriaForm->includeCheckBoxes) box->setChecked(true);
  // Thermal alone: K2 / ln(0.95 K1 / L + 1) x 0.001.
  Map thermal{p.spectralDistance7Band8(zero.rowsPointer(), zero.rowsPointer(), zero.rowsPointer(), zero.rowsPointer(),
                                       zero.rowsPointer(), dn.rowsPointer(), zero.rowsPointer(), 0, 0, 0, 0, 0, 0, 0,
                                       1, 2, 14),
              1};
  // L = 8.78, which gives about 298.9 K and so 0.2989 in the map. The other six bands and all
  // targets are 0, which leaves the thermal term as the distance.
  const double l = 150 * 0.0372 + 3.2;  // ETM+ band 6 at high gain, as published
  const double kelvin = 1282.71 / std::log(666.09 * 0.95 / l + 1);
  EXPECT_NEAR(thermal.rows[0][0], kelvin * 0.001, 2e-4);
  EXPECT_GT(thermal.rows[0][0], 0.25f);
  // Every box clear: D = |r|.
  for (TCheckBox* box : spectralCriteriaForm->includeCheckBoxes) box->setChecked(false);
  // Clearing a box zeroes the band's value but keeps its target in the sum: sqrt(0.3^2 + 0.4^2) =
  // 0.5 although no band is included.
  Map none{p.spectralDistance7Band8(dn.rowsPointer(), dn.rowsPointer(), dn.rowsPointer(), dn.rowsPointer(),
                                    dn.rowsPointer(), dn.rowsPointer(), dn.rowsPointer(), 0.3f, 0.4f, 0, 0, 0, 0, 0,
                                    1, 2, 14),
           1};
  EXPECT_NEAR(none.rows[0][1], 0.5, 1e-6);
  // Nine ASTER bands, only band 1 included: its reflectance against 0.
  spectralCriteriaForm->includeCheckBoxes[0]->setChecked(true);
  unsigned char** b = dn.rowsPointer();
  // The target of 0.2 belongs to band 9, which is not included, yet it still adds its 0.2. Hence
  // the hypot of band 1's reflectance and 0.2 below.
  Map aster{p.spectralDistance9Band8(b, b, b, b, b, b, b, b, b, 0, 0, 0, 0, 0, 0, 0, 0, 0.2f, 1, 2), 1};
  const auto band1 = *imageops::asterBand(1, imageops::AsterGain::high);
  // ASTER radiance is (DN - 1) x ucc, so DN 150 enters as 149.
  EXPECT_NEAR(aster.rows[0][0],
              std::hypot(reflectance(149 * double(band1.ucc), band1.esun, 200, 60), 0.2), 2e-5);

  // Identical scenes: 0 at one geometry, more than 0 on days in different rows.
  Map same{p.spectralChangeDistance12Band8(b, b, b, b, b, b, b, b, b, b, b, b, 50, 50, 100, 100, 1, 2, 200), 1};
  EXPECT_EQ(same.rows[0][0], 0.0f);
  // The DNs and both elevations of 50 are the same, so only the earth-sun distance on days 10 and
  // 180 can separate the scenes.
  Map days{p.spectralChangeDistance12Band8(b, b, b, b, b, b, b, b, b, b, b, b, 50, 50, 10, 180, 1, 2, 200), 1};
  EXPECT_GT(days.rows[0][0], 0.0f);
}

TEST(SpectralKernels, RapidEyeModisAndWorldView2) {
  Harness h;
  setGeometry(90, 100);
  for (TCheckBox* box : spectralCriteriaForm->includeCheckBoxes) box->setChecked(true);
  graphicsProcessor p;
  BandArray<uint16_t> first(1, 2, [](int, int c) { return uint16_t(c == 0 ? 10000 : 0); });
  BandArray<uint16_t> zero(1, 2, [](int, int) { return uint16_t(0); });
  uint16_t** z = zero.rowsPointer();
  Map rapid{p.spectralDistance5Band16(first.rowsPointer(), z, z, z, z, 0, 0, 0, 0, 0, 1, 2, 227), 1};
  // With all targets 0 and four empty bands, the distance is simply the first band's reflectance.
  EXPECT_NEAR(rapid.rows[0][0], 0.15702, 1e-5);
  Map rapidAngle{p.spectralDistance5Band16(first.rowsPointer(), z, z, z, z, 0.2f, 0.1f, 0, 0, 0, 1, 2, 228), 1};
  // Only the first band has data, so the cosine is 0.2 / sqrt(0.2^2 + 0.1^2) = 2 / sqrt(5). The
  // calibration cancels out, because an angle does not depend on the spectrum's length.
  EXPECT_NEAR(rapidAngle.rows[0][0], std::acos(2 / std::sqrt(5.0)), 1e-6);
  EXPECT_EQ(rapidAngle.rows[0][1], 0.0f);  // every DN 0: |x| = 0

  BandArray<int16_t> negative(1, 2, [](int, int c) { return int16_t(c == 0 ? -100 : 2500); });
  Map modis{p.reflectance16ToFloat(negative.rowsPointer(), 1, 2), 1};
  // The sign must survive the scaling by 0.0001: read as unsigned, -100 would become 65436 and
  // give 6.54.
  EXPECT_FLOAT_EQ(modis.rows[0][0], -0.01f);
  EXPECT_FLOAT_EQ(modis.rows[0][1], 0.25f);
  BandArray<int16_t> other(1, 2, [](int, int c) { return int16_t(c == 0 ? 9000 : -28672); });
  int16_t** n = negative.rowsPointer();
  int16_t** o = other.rowsPointer();
  Map angleA{p.spectralDistance7Band16(n, n, n, n, n, n, n, 0.1f, 0.2f, 0.1f, 0.3f, 0.1f, 0.5f, 0.5f, 1, 2, 1003), 1};
  Map angleB{p.spectralDistance7Band16(n, n, n, n, n, o, o, 0.1f, 0.2f, 0.1f, 0.3f, 0.1f, 0.9f, 0.1f, 1, 2, 1003), 1};
  // The two calls differ only in the data and targets of bands 6 and 7, so equal angles show that
  // mode 1003 leaves both out.
  EXPECT_EQ(angleA.rows[0][1], angleB.rows[0][1]);
  // The reference therefore takes five bands: cosine 0.8 / (sqrt(5) x 0.4) = 0.894, an angle of
  // about 0.464.
  EXPECT_NEAR(angleA.rows[0][1], referenceAngle({0.25, 0.25, 0.25, 0.25, 0.25}, {0.1, 0.2, 0.1, 0.3, 0.1}), 1e-6);
  Map distance{p.spectralDistance7Band16(n, n, n, n, n, n, n, 0, 0, 0, 0, 0, 0, 0, 1, 2, 1001), 1};
  // The distance in mode 1001 counts all seven bands, each 0.01 away from a target of 0.
  EXPECT_NEAR(distance.rows[0][0], std::sqrt(7) * 0.01, 1e-7);

  BandArray<float> reflectanceBand(1, 1, [](int, int) { return 0.3f; });
  float** f = reflectanceBand.rowsPointer();
  // This kernel writes into rows the caller owns, so no Map is needed. The -1 fill shows that the
  // 0 expected below was really written.
  BandArray<float> out(1, 1, [](int, int) { return -1.0f; });
  p.spectralDistance8BandFloat(f, f, f, f, f, f, f, f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 0.3f, 1, 1,
                               out.rowsPointer());
  EXPECT_EQ(out.at(0, 0), 0.0f);
}
