// The 2-D transforms of the FFT processor against the Fourier sums computed
// here, on sizes never padded (factors 2, 3, 5, 7, odd and prime sizes).
#include <gtest/gtest.h>

#include <sched.h>

#include <cmath>
#include <cstring>
#include <random>

#include "fourier/DirectDft.h"
#include "fourier/EngineBands.h"
#include "fourier/FFTProcessor.h"
#include "support/RecordingFeedback.h"

namespace {

struct Size {
  int rows, columns;
};

// The last two sizes have a side of length 1, where one of the two passes has nothing to combine.
const Size sizes[] = {{6, 10}, {14, 8}, {30, 4}, {7, 11}, {13, 5}, {5, 37}, {1, 17}, {9, 1}};

// The same seed and size give the same band. The caller owns the rows and frees them with
// releaseRows.
unsigned char** randomBand(int rows, int columns, unsigned seed) {
  std::mt19937 random(seed);
  return newBand<unsigned char>(rows, columns,
                                [&](int, int) { return static_cast<unsigned char>(random() % 256); });
}

Spectrum spectrumOf(unsigned char** band, int rows, int columns) {
  return directDft(realSpectrumInput(rows, columns, [&](int i, int j) { return band[i][j]; }));
}

// One coefficient X[u][v] of a band by its sum, in double.
std::complex<double> coefficientOf(unsigned char** band, int rows, int columns, int u, int v) {
  const double pi = std::acos(-1.0);
  std::complex<double> sum = 0;
  // The sum is split by rows: each row is summed over its columns first, then turned by the factor
  // for its row index.
  for (int i = 0; i < rows; ++i) {
    std::complex<double> row = 0;
    // The product v * j is reduced modulo columns before the division, which keeps the angle
    // within one turn and so accurate. With 1009 columns, v = j = 1008 gives 1016064, which
    // reduces to 1. The 64-bit product keeps large sizes from overflowing.
    for (int j = 0; j < columns; ++j)
      row += double(band[i][j]) * std::polar(1.0, -2 * pi * double((int64_t(v) * j) % columns) / columns);
    sum += row * std::polar(1.0, -2 * pi * double((int64_t(u) * i) % rows) / rows);
  }
  return sum;
}

// Compares bits, not values, so even 0.0 and -0.0 count as different. Rows are compared one at a
// time because each has its own pointer.
bool samePlanes(float** a, float** b, int rows, int columns) {
  for (int r = 0; r < rows; ++r)
    if (std::memcmp(a[r], b[r], sizeof(float) * size_t(columns)) != 0) return false;
  return true;
}

}  // namespace

TEST(FourierTransform, ForwardMatchesDirectSumAndKeepsEnergy) {
  RecordingFeedback fb;
  for (const Size& size : sizes) {
    SCOPED_TRACE(std::to_string(size.rows) + " x " + std::to_string(size.columns));
    const int n = size.rows * size.columns;
    unsigned char** band = randomBand(size.rows, size.columns, unsigned(n));
    const Spectrum expected = spectrumOf(band, size.rows, size.columns);
    FFTProcessor processor;
    processor.forwardTransform8(band, size.rows, size.columns);
    // A coefficient can reach 255 * n, so the tolerance scales with the band: 6 x 10 allows about
    // 0.046.
    const double tolerance = 3e-6 * 255.0 * n;
    double energyBand = 0, energySpectrum = 0;
    for (int u = 0; u < size.rows; ++u)
      for (int v = 0; v < size.columns; ++v) {
        EXPECT_NEAR(processor.realPlane[u][v], expected[u][v].real(), tolerance) << u << "," << v;
        EXPECT_NEAR(processor.imaginaryPlane[u][v], expected[u][v].imag(), tolerance);
        energyBand += double(band[u][v]) * band[u][v];
        energySpectrum += std::norm(std::complex<double>(processor.realPlane[u][v],
                                                         processor.imaginaryPlane[u][v]));
      }
    // By Parseval's theorem the squared coefficients of an unscaled forward transform add up to n
    // times the squared samples.
    EXPECT_NEAR(energySpectrum / n, energyBand, energyBand * 1e-5);

    // The inverse works in place and overwrites both planes, so every check of the spectrum has to
    // come before it. It also divides by n, since the samples come back at their own size.
    processor.inverseTransform(size.rows, size.columns);
    for (int i = 0; i < size.rows; ++i)
      for (int j = 0; j < size.columns; ++j) {
        EXPECT_NEAR(processor.realPlane[i][j], band[i][j], 1e-3);
        EXPECT_NEAR(processor.imaginaryPlane[i][j], 0.0, 1e-3);
      }
    processor.releaseAll();
    releaseRows(band, size.rows);
  }
}

// Bands large enough to be spread over the cores, with a large prime factor
// along one side: coefficients against their sums, the same planes bit for
// bit on one core, the way back, and one progress step and pump per row and
// column as on one thread.
TEST(FourierTransform, LargeBandsOnAllCoresMatchTheSumsAndOneCore) {
  const Size large[] = {{300, 1009}, {1031, 96}};
  cpu_set_t all;
  // The allowed cores are saved so they can be restored later. The single core is picked from this
  // mask because core 0 may not be open to the process.
  ASSERT_EQ(sched_getaffinity(0, sizeof all, &all), 0);
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  for (const Size& size : large) {
    const int rows = size.rows, columns = size.columns;
    SCOPED_TRACE(std::to_string(rows) + " x " + std::to_string(columns));
    RecordingFeedback fb;
    unsigned char** band = randomBand(rows, columns, 8);
    FFTProcessor processor;
    processor.forwardTransform8(band, rows, columns);
    // Read before any other transform adds to the counters: 300 x 1009 gives 600 + 300 + 1009 =
    // 1909 steps.
    EXPECT_EQ(fb.steps, 2 * rows + rows + columns);
    EXPECT_EQ(fb.pumps, fb.steps);
    const double tolerance = 3e-6 * 255.0 * rows * columns;
    // Only 25 coefficients are checked, because each one sums the whole band, 302700 samples for
    // the first size.
    for (int u : {0, 1, 17, rows / 2, rows - 1})
      for (int v : {0, 1, 33, columns / 2, columns - 1}) {
        const std::complex<double> expected = coefficientOf(band, rows, columns, u, v);
        EXPECT_NEAR(processor.realPlane[u][v], expected.real(), tolerance) << u << "," << v;
        EXPECT_NEAR(processor.imaginaryPlane[u][v], expected.imag(), tolerance) << u << "," << v;
      }

    // The mask applies to the calling thread and is inherited by threads it creates afterwards. It
    // is widened again right after the transform, so the next size is spread over all cores.
    ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
    FFTProcessor oneCore;
    oneCore.forwardTransform8(band, rows, columns);
    ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
    // The first processor must still hold its forward result here; the inverse below overwrites
    // it.
    EXPECT_TRUE(samePlanes(processor.realPlane, oneCore.realPlane, rows, columns));
    EXPECT_TRUE(samePlanes(processor.imaginaryPlane, oneCore.imaginaryPlane, rows, columns));
    oneCore.releaseAll();

    processor.inverseTransform(rows, columns);
    double worst = 0;
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < columns; ++j) {
        worst = std::max(worst, std::abs(processor.realPlane[i][j] - double(band[i][j])));
        worst = std::max(worst, std::abs(double(processor.imaginaryPlane[i][j])));
      }
    EXPECT_LT(worst, 1e-3);
    processor.releaseAll();
    releaseRows(band, rows);
  }
}

TEST(FourierTransform, ConstantBandHasOnlyTheZeroFrequency) {
  RecordingFeedback fb;
  unsigned char** band = newBand<unsigned char>(6, 10, [](int, int) { return 7; });
  FFTProcessor processor;
  processor.forwardTransform8(band, 6, 10);
  for (int u = 0; u < 6; ++u)
    for (int v = 0; v < 10; ++v) {
      // The zero frequency sits at [0][0] in the planes, not at the centre as in the displayed
      // picture, and holds the plain sum 7 * 60 = 420.
      EXPECT_NEAR(processor.realPlane[u][v], u == 0 && v == 0 ? 7.0 * 60 : 0.0, 1e-3);
      EXPECT_NEAR(processor.imaginaryPlane[u][v], 0.0, 1e-3);
    }
  processor.releaseAll();
  releaseRows(band, 6);
}

// v x 255 / 32768, held to 255: half range is 127.5, not 63.75.
TEST(FourierTransform, SixteenBitSamplesAreScaledBy32768) {
  RecordingFeedback fb;
  // 65535 would scale to about 510 and is held at 255, while 1000 becomes about 7.78.
  const struct {
    uint16_t sample;
    double scaled;
  } cases[] = {{32768, 255.0}, {65535, 255.0}, {16384, 127.5}, {0, 0.0}, {1000, 1000 * 255.0 / 32768}};
  for (const auto& c : cases) {
    uint16_t** band = newBand<uint16_t>(2, 2, [&](int, int) { return c.sample; });
    FFTProcessor processor;
    processor.forwardTransform16(band, 2, 2);
    // The zero frequency is the sum of the four equal samples, so 16384 gives 4 * 127.5 = 510.
    EXPECT_NEAR(processor.realPlane[0][0], 4 * c.scaled, 1e-3) << c.sample;
    processor.releaseAll();
    releaseRows(band, 2);
  }
}

TEST(FourierTransform, LogsAndStepsEveryRowAndColumn) {
  // The processor is never handed this object, yet its log lines and steps arrive here, so it must
  // exist before the transform starts.
  RecordingFeedback fb;
  unsigned char** band = randomBand(6, 10, 3);
  FFTProcessor processor;
  processor.forwardTransform8(band, 6, 10);
  const std::vector<std::string> expected = {
      "Computing Fourier coefficients.  This will take a few moments...",
      "Forward transform rows.", "  ", "Forward transform columns.", "  ",
      "Done computing coefficients"};
  EXPECT_EQ(fb.lines, expected);
  // Two plane allocations step per row, then one step per row and per column.
  EXPECT_EQ(fb.steps, 6 + 6 + 6 + 10);
  EXPECT_EQ(fb.pumps, fb.steps);
  processor.releaseAll();
  releaseRows(band, 6);
}

TEST(FourierTransform, FilteredValuesBecomeBytesSafely) {
  // Fractions are cut off, not rounded. In C++ the conversion of NaN or an out-of-range float to
  // unsigned char is undefined, so those values must be settled before the cast: NaN becomes 0,
  // and the infinities go to the nearer end.
  const struct {
    float value;
    unsigned char byte;
  } cases[] = {{254.9999f, 254}, {-3.5f, 0},  {300.0f, 255}, {NAN, 0},
               {INFINITY, 255},  {-INFINITY, 0}, {0.99f, 0},  {12.7f, 12}};
  for (const auto& c : cases) EXPECT_EQ(realToByte(c.value), c.byte) << c.value;
}
