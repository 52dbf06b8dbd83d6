// The processor's coefficient image, magnitude filter and PSF filters
// against spectra, convolutions and quotients computed here.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "fourier/DirectDft.h"
#include "fourier/EngineBands.h"
#include "fourier/FFTProcessor.h"
#include "fourier/FftScaleFactorForm.h"
#include "fourier/PsfParametersForm.h"
#include "fourier/FourierLimits.h"
#include "fourier/PsfKernel.h"
#include "platform/ScratchFolder.h"
#include "support/Harness.h"
#include "support/RecordingFeedback.h"

namespace {

// The band is filled row by row from a seeded generator, so one seed and size give the same band
// each time. It comes from the program's allocator, and whoever holds it last must release it.
unsigned char** randomBand(int rows, int columns, unsigned seed, int low = 0, int high = 255) {
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> value(low, high);
  return newBand<unsigned char>(rows, columns,
                                [&](int, int) { return static_cast<unsigned char>(value(random)); });
}

// Taken before a band goes to the engine, which overwrites or frees it; the expected result is
// then computed from the copy.
Plane copyOf(unsigned char** band, int rows, int columns) {
  Plane copy(static_cast<size_t>(rows));
  for (int i = 0; i < rows; ++i) copy[i].assign(band[i], band[i] + columns);
  return copy;
}

// Truncation of values that lie within rounding of an integer may fall
// either side: a byte within one of the expected one counts as equal.
int byteMismatches(unsigned char** out, const Plane& expected) {
  // Expected values pass through the engine's own conversion to bytes. If the sum gives 99.9999
  // and the engine 100.0001, the bytes are 99 and 100 and count as equal; 98 against 100 counts as
  // a mismatch.
  int mismatches = 0;
  for (size_t i = 0; i < expected.size(); ++i)
    for (size_t j = 0; j < expected[i].size(); ++j)
      mismatches += std::abs(int(out[i][j]) - int(realToByte(float(expected[i][j])))) > 1;
  return mismatches;
}

Spectrum spectrumOf(const Plane& x) {
  return directDft(realSpectrumInput(int(x.size()), int(x[0].size()),
                                     [&](int i, int j) { return x[i][j]; }));
}

// The 5 x 5 kernel with its centre at [0][0] of a rows x columns array.
Plane wrappedKernel(const PsfKernel& k, int rows, int columns) {
  // Adding rows before the remainder keeps the index from going negative. With 8 rows, kernel rows
  // 0 to 4 land on rows 6, 7, 0, 1 and 2. The array must be at least as large as the kernel, or
  // cells would overwrite each other.
  Plane h = zeroPlane(rows, columns);
  for (int r = 0; r < k.size(); ++r)
    for (int c = 0; c < k.size(); ++c)
      h[size_t((r - k.size() / 2 + rows) % rows)][size_t((c - k.size() / 2 + columns) % columns)] =
          k.at(r, c);
  return h;
}

// Indexes wrap at the edges, which is what multiplying two discrete spectra amounts to. The cost
// is the square of the pixel count, 96 x 96 products for an 8 x 12 band, so bands stay small here.
Plane circularConvolution(const Plane& x,
                                                     const Plane& h) {
  const int rows = int(x.size()), columns = int(x[0].size());
  Plane y = zeroPlane(rows, columns);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j)
      for (int a = 0; a < rows; ++a)
        for (int b = 0; b < columns; ++b)
          y[i][j] += h[a][b] * x[(i - a + rows) % rows][(j - b + columns) % columns];
  return y;
}

// PsfKernel takes its shape by address, and a null shape leaves the cells at zero, so the constant
// exists to be pointed at.
const PsfShape gaussian = PsfShape::gaussian;

// A kernel whose cells sum to 1 has the value 1 at the zero frequency, so filtering with it keeps
// the band's mean.
PsfKernel normalisedGaussian(float s) {
  PsfKernel k(5, &gaussian, 1.0f, s, 1.0f);
  k.normalise();
  return k;
}

}  // namespace

// A constant band has only a zero frequency. Its sum, 10 x 60 = 600, is divided by the 60 pixels
// and multiplied by the scale factor: factor 1 shows 10, and factor 1000 gives 10000, which is
// held at 255.
TEST(FourierFilters, CoefficientImageOfAConstantBand) {
  Harness h;
  const struct {
    const char* scale;
    unsigned char zeroFrequency;
  } cases[] = {{"1000", 255}, {"1", 10}};
  for (const auto& c : cases) {
    unsigned char** band = newBand<unsigned char>(6, 10, [](int, int) { return 10; });
    Form39->scaleFactorComboBox->setText(c.scale);
    FFTProcessor processor;
    // The image is written over the band itself, with the zero frequency at [0][0]. The last
    // argument true makes the processor give up its planes, as the next check shows; the mask test
    // passes false to keep them.
    processor.coefficientImage(band, 6, 10, true);
    EXPECT_EQ(processor.realPlane, nullptr);
    for (int u = 0; u < 6; ++u)
      for (int v = 0; v < 10; ++v)
        EXPECT_EQ(band[u][v], u == 0 && v == 0 ? c.zeroFrequency : 0) << c.scale;
    releaseRows(band, 6);
  }
  // The scale factor is asked for once in each call, even though the text was set beforehand.
  EXPECT_EQ(std::count(h.modalForms.begin(), h.modalForms.end(), "Form39"), 2);
}

TEST(FourierFilters, MaskedFrequenciesAreRemoved) {
  Harness h;
  Form39->scaleFactorComboBox->setText("1");
  const int rows = 6, columns = 10;
  // A mask value of 0 removes a frequency and 1 keeps it. "One removed" drops (1, 3) but not its
  // conjugate partner (5, 7), so the inverse is no longer purely real, and the expected band is
  // its real part.
  const struct {
    const char* name;
    std::function<unsigned char(int, int)> mask;
  } cases[] = {
      {"all kept", [](int, int) { return 1; }},
      {"all removed", [](int, int) { return 0; }},
      {"one removed", [](int u, int v) { return u == 1 && v == 3 ? 0 : 1; }},
      {"zero frequency removed", [](int u, int v) { return u == 0 && v == 0 ? 0 : 1; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    unsigned char** band = randomBand(rows, columns, 11, 40, 200);
    const auto input = copyOf(band, rows, columns);
    Spectrum X = spectrumOf(input);
    // Mask and spectrum share the unswapped index, so mask[0][0] is the zero frequency. The swap
    // to the centre seen in the band window is not part of this interface.
    for (int u = 0; u < rows; ++u)
      for (int v = 0; v < columns; ++v)
        if (!c.mask(u, v)) X[u][v] = 0;
    FFTProcessor processor;
    // Must come before maskAndInverse, which works on the planes this call leaves in the
    // processor.
    processor.coefficientImage(band, rows, columns, false);
    unsigned char** zeroArray = newBand<unsigned char>(rows, columns, c.mask);
    // The filtered band is written over the mask and the same rows are returned, so they are
    // released once; the coefficient image in band is still the test's to release.
    EXPECT_EQ(processor.maskAndInverse(zeroArray, rows, columns), zeroArray);
    EXPECT_EQ(processor.realPlane, nullptr);
    EXPECT_EQ(byteMismatches(zeroArray, inverseReal(X)), 0);
    releaseRows(zeroArray, rows);
    releaseRows(band, rows);
  }
}

TEST(FourierFilters, FixedKernelConvolutionIsTheCircularConvolution) {
  Harness h;
  // Twelve is not a power of two, so the engine has to transform a line length that the FFTReal
  // class refuses.
  const int rows = 8, columns = 12;
  // A null shape gives zeros, and the single 1 at the centre makes a kernel that must return the
  // band unchanged; a shift by even one pixel would show up here.
  PsfKernel identity(5, nullptr, 1, 1, 1);
  identity.rows()[2][2] = 1.0f;
  for (PsfKernel kernel : {normalisedGaussian(0.333f), normalisedGaussian(1.5f), identity}) {
    unsigned char** band = randomBand(rows, columns, 5);
    const auto input = copyOf(band, rows, columns);
    FFTProcessor processor;
    // The filter takes over the band, so only the returned rows are released below. The last
    // argument chooses convolution when false and deconvolution when true.
    unsigned char** out = processor.filterWithFixedPsf8(band, kernel.rows(), rows, columns, false);
    EXPECT_EQ(byteMismatches(out, circularConvolution(input, wrappedKernel(kernel, rows, columns))), 0);
    EXPECT_EQ(processor.psfRealPlane, nullptr);
    EXPECT_EQ(processor.realPlane, nullptr);
    releaseRows(out, rows);
  }
}

// X / (H + t) with t = position x 0.001, and 0.001 at position 0.
TEST(FourierFilters, DeconvolutionDividesBySpectrumPlusThreshold) {
  Harness h;
  const int rows = 10, columns = 6;
  const struct {
    int position;
    double t;
  } cases[] = {{0, 0.001}, {250, 0.25}};
  // With s = 0.5 the spectrum falls to about 0.029 at the highest frequency in both directions. A
  // threshold of 0.001 lets that frequency grow about 34 times, while 0.25 limits it to about 3.6
  // times.
  const PsfKernel kernel = normalisedGaussian(0.5f);
  for (const auto& c : cases) {
    Form40->noiseThresholdTrackBar->setPosition(c.position);
    for (bool sixteen : {false, true}) {
      unsigned char** band = randomBand(rows, columns, 9, 60, 180);
      const auto input = copyOf(band, rows, columns);
      Spectrum X = spectrumOf(input);
      const Spectrum H = spectrumOf(wrappedKernel(kernel, rows, columns));
      // The wrapped kernel is symmetric about [0][0], so its spectrum is real and the real part
      // alone is enough for the divisor.
      for (int u = 0; u < rows; ++u)
        for (int v = 0; v < columns; ++v) X[u][v] /= H[u][v].real() + c.t;
      PsfKernel k = kernel;
      unsigned char** out;
      if (sixteen) {
        // 128.5 x 32768 / 255 scales back to the byte values exactly.
        uint16_t** words = newBand<uint16_t>(rows, columns, [&](int i, int j) {
          // Adding 0.5 before the cast rounds to the nearest word: 128 x 32768 / 255 = 16448.25
          // becomes 16448.
          return uint16_t(input[i][j] * 32768.0 / 255.0 + 0.5);
        });
        // The 16-bit filter never sees the byte band, so the test must release it; the words go to
        // the filter instead.
        releaseRows(band, rows);
        // The processor is a temporary that is gone after this statement, while the returned rows
        // stay valid and belong to the caller.
        out = FFTProcessor().filterWithFixedPsf16(words, k.rows(), rows, columns, true);
      } else {
        out = FFTProcessor().filterWithFixedPsf8(band, k.rows(), rows, columns, true);
      }
      EXPECT_EQ(byteMismatches(out, inverseReal(X)), 0) << c.position << " " << sixteen;
      releaseRows(out, rows);
    }
  }
  Form40->noiseThresholdTrackBar->setPosition(5);
}

// Above the limit the band spectrum waits on disk while the PSF spectrum is
// made; the result is the same and the file is gone.
TEST(FourierFilters, VariablePsfParksLargeSpectraOnDisk) {
  Harness h;
  const int rows = 8, columns = 10;
  std::vector<unsigned char**> results;
  // The band has 8 x 10 = 80 pixels. A limit of 80 must keep the spectrum in memory and 79 must
  // park it, which pins the comparison to strictly greater.
  for (int64_t limit : {int64_t(80), int64_t(79)}) {
    fourierLimits().parkedSpectrumPixels = limit;
    // The log grows across both rounds, so only the lines added after this point are searched.
    const size_t logged = h.log().size();
    // The seed is the same in both rounds; otherwise the two results could not be compared.
    unsigned char** band = randomBand(rows, columns, 21);
    PsfKernel kernel = normalisedGaussian(0.8f);
    AllocationManager manager;
    float** psf = manager.allocateFloatRowsWithProgress(nullptr, rows, columns);
    const auto h0 = wrappedKernel(kernel, rows, columns);
    for (int i = 0; i < rows; ++i)
      for (int j = 0; j < columns; ++j) psf[i][j] = float(h0[i][j]);
    FFTProcessor processor;
    results.push_back(processor.filterWithVariablePsf8(band, psf, rows, columns, false));
    ASSERT_NE(results.back(), nullptr);
    const std::vector<std::string> log = h.log();
    const std::vector<std::string> lines(log.begin() + long(logged), log.end());
    const bool parked = std::find(lines.begin(), lines.end(), "Writing data file to disk") != lines.end();
    EXPECT_EQ(parked, limit == 79);
    EXPECT_EQ(parked, std::find(lines.begin(), lines.end(), "Getting data file back") != lines.end());
    EXPECT_FALSE(std::filesystem::exists(scratchPath("blueArrayScratchFile.bin")));
  }
  // The limits are shared by the whole program, so the defaults are put back, or later tests would
  // run with a limit of 79.
  fourierLimits() = FourierLimits{};
  // Here the bytes must be identical, with no tolerance of one: both runs do the same arithmetic,
  // and the trip to disk may not change it.
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) EXPECT_EQ(results[0][i][j], results[1][i][j]);
  for (auto* result : results) releaseRows(result, rows);
}

// A spectrum that cannot be parked is not filtered from nothing.
TEST(FourierFilters, VariablePsfStopsWhenTheScratchFileCannotBeWritten) {
  Harness h;
  // Any band of more than one pixel now has to be parked, so the 4 x 4 band reaches the disk step.
  fourierLimits().parkedSpectrumPixels = 1;
  // /dev/null is not a directory, so no file can be created below it, whatever rights the test
  // runs with.
  setScratchFolder("/dev/null/Scratchfile");
  unsigned char** band = randomBand(4, 4, 2);
  AllocationManager manager;
  float** psf = manager.allocateFloatRowsWithProgress(nullptr, 4, 4);
  FFTProcessor processor;
  // Null tells the caller that there is no result. Neither the band nor the PSF is released here,
  // since the filter takes both over even when it stops early.
  EXPECT_EQ(processor.filterWithVariablePsf8(band, psf, 4, 4, true), nullptr);
  EXPECT_EQ(processor.realPlane, nullptr);
  EXPECT_EQ(processor.psfRealPlane, nullptr);
  EXPECT_TRUE(h.logContains("could not open output file"));
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back().text,
            "Output file could not be opened.  Check to see of another application is using it.");
  setScratchFolder(h.scratchDir());
  fourierLimits() = FourierLimits{};
}

TEST(FourierKernels, ShapesAndNormalisation) {
  PsfKernel raw(5, &gaussian, 1.0f, 0.333f, 1.0f);
  EXPECT_FLOAT_EQ(raw.at(2, 2), 1.0f);
  // The exponent is -r^2 / (2s), with s not squared: 2 x 0.333 = 0.666. The corner (0, 0) lies at
  // r^2 = 4 + 4 = 8 from the centre.
  EXPECT_NEAR(raw.at(1, 2), std::exp(-1 / 0.666), 1e-6);
  EXPECT_NEAR(raw.at(2, 3), std::exp(-1 / 0.666), 1e-6);
  EXPECT_NEAR(raw.at(0, 0), std::exp(-8 / 0.666), 1e-9);

  const PsfShape exponential = PsfShape::exponential, moffat = PsfShape::moffat;
  for (float beta : {0.5f, 1.0f, 2.0f}) {
    // The two shapes are compared with each other for three values of beta, so changing the
    // formula of one alone breaks this test.
    PsfKernel e(7, &exponential, 1.0f, 0.8f, beta), m(7, &moffat, 1.0f, 0.8f, beta);
    e.normalise();
    m.normalise();
    for (int i = 0; i < 7; ++i)
      for (int j = 0; j < 7; ++j) EXPECT_FLOAT_EQ(e.at(i, j), m.at(i, j));
    EXPECT_NEAR(e.sum(), 1.0f, 1e-6);
  }
  PsfKernel g = normalisedGaussian(1.0f);
  EXPECT_NEAR(g.sum(), 1.0f, 1e-6);
  EXPECT_FLOAT_EQ(PsfKernel(5, nullptr, 1, 1, 1).sum(), 0.0f);
}

TEST(FourierKernels, PlacementAtTheCentreAndWhatFits) {
  PsfKernel kernel = normalisedGaussian(1.0f);
  // One block of 20 x 20 cells backs all the row pointers taken below, so the vector must not grow
  // afterwards.
  std::vector<float> cells(400, 0.0f);
  std::vector<float*> rows;
  for (int i = 0; i < 20; ++i) rows.push_back(cells.data() + 20 * i);
  // The kernel's centre goes to [20 / 2][20 / 2]. A 5 x 5 kernel reaches two cells either way, so
  // it covers 8 to 12 and nothing else may be touched.
  placeKernelAtCentre(kernel, rows.data(), 20, 20);
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      EXPECT_EQ(rows[i][j] != 0.0f, i >= 8 && i <= 12 && j >= 8 && j <= 12) << i << "," << j;
  EXPECT_EQ(rows[10][10], kernel.at(2, 2));

  // A kernel fits if its size is odd and positive, s is not zero and neither side of the band is
  // shorter than the kernel. So 5 fits in 6 x 6 but not in 4 x 4, and 29 fails on 28 rows although
  // there are 40 columns.
  const struct {
    int n;
    float s;
    int rows, columns;
    bool fits;
  } cases[] = {{29, 0.333f, 1000, 1000, true}, {5, 0.333f, 6, 6, true}, {5, 0.0f, 20, 20, false},
               {6, 0.3f, 20, 20, false},       {0, 0.3f, 20, 20, false},  {-3, 0.3f, 20, 20, false},
               {29, 0.3f, 28, 40, false},      {5, 0.3f, 4, 4, false}};
  for (const auto& c : cases) EXPECT_EQ(psfFits(c.n, c.s, c.rows, c.columns), c.fits) << c.n;
}

namespace {

// Fails at the n-th message pump, as a failed allocation would part-way.
class FailingFeedback : public RecordingFeedback {
 public:
  explicit FailingFeedback(int failAt) : failAt_(failAt) {}
  void pump() override {
    // Equality makes the exception come once only; pumps made while the filter cleans up go
    // through normally.
    if (++count_ == failAt_) throw std::bad_alloc();
  }

 private:
  int failAt_, count_ = 0;
};

}  // namespace

// Wherever a filter fails, it has freed the band, the PSF and its planes,
// and nothing is freed twice.
TEST(FourierFilters, FailurePartWayFreesEverythingOnce) {
  Harness h;
  // The band has 48 pixels, so each run that gets far enough uses the scratch file, and failures
  // around it are covered too.
  fourierLimits().parkedSpectrumPixels = 1;
  int completed = 0;
  // The failure point moves through 1, 8, 15 and so on to 393. Early values break the run near its
  // start, and later ones lie beyond its last pump and let it finish.
  for (int failAt = 1; failAt < 400; failAt += 7) {
    unsigned char** band = randomBand(6, 8, 1);
    AllocationManager manager;
    float** psf = manager.allocateFloatRowsWithProgress(nullptr, 6, 8);
    // An all-zero PSF has a zero spectrum, so the deconvolution divides by the noise threshold
    // alone.
    for (int i = 0; i < 6; ++i) std::fill_n(psf[i], 8, 0.0f);
    FailingFeedback fb(failAt);
    FFTProcessor processor;
    try {
      unsigned char** out = processor.filterWithVariablePsf8(band, psf, 6, 8, true);
      // Only the returned rows belong to the test. After an exception nothing is released here,
      // because the filter has already freed the band and the PSF.
      releaseRows(out, 6);
      ++completed;
    } catch (const std::bad_alloc&) {
      EXPECT_EQ(processor.realPlane, nullptr) << failAt;
      EXPECT_EQ(processor.psfRealPlane, nullptr) << failAt;
    }
    EXPECT_FALSE(std::filesystem::exists(scratchPath("blueArrayScratchFile.bin"))) << failAt;
  }
  // At least one run must finish. This shows that the failure points reach past the end of the
  // filter rather than stopping somewhere inside it.
  EXPECT_GT(completed, 0);
  fourierLimits() = FourierLimits{};
}
