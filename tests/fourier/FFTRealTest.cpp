// The real power-of-two FFT against the Fourier sum in its half-complex layout.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "fourier/FFTReal.h"

namespace {

// out[k] = Re X[k], k <= n/2; out[n/2 + k] = -Im X[k], 0 < k < n/2.
std::vector<double> halfComplexDft(const std::vector<float>& x) {
  // The caller gets n slots for n real samples: the negative frequencies are conjugates of the
  // positive ones and would add nothing.
  const size_t n = x.size();
  const double pi = std::acos(-1.0);
  std::vector<double> out(n);
  for (size_t k = 0; k <= n / 2; ++k) {
    double re = 0, im = 0;
    for (size_t j = 0; j < n; ++j) {
      re += x[j] * std::cos(2 * pi * double(j * k) / double(n));
      im -= x[j] * std::sin(2 * pi * double(j * k) / double(n));
    }
    out[k] = re;
    // Bins 0 and n/2 have no imaginary part for real input, so they get no slot. For n = 8, slots
    // 5 to 7 take k = 1 to 3.
    if (k > 0 && k < n / 2) out[n / 2 + k] = -im;
  }
  return out;
}

}  // namespace

TEST(FFTReal, SineOfSixteenSamples) {
  std::vector<float> in(16), out(16);
  for (int j = 0; j < 16; ++j) in[size_t(j)] = float(std::sin(double(j)));
  FFTReal transform(16);
  transform.transform_forward(out.data(), in.data());
  // The sums are unscaled; out[9] is slot 16/2 + 1, so it holds -Im X[1].
  EXPECT_NEAR(out[0], 1.9357, 1e-4);
  EXPECT_NEAR(out[8], -0.3908, 1e-4);
  EXPECT_NEAR(out[1], 2.2913, 1e-4);
  EXPECT_NEAR(out[9], -0.1436, 1e-4);
}

TEST(FFTReal, EveryPowerOfTwoUpTo64MatchesTheSum) {
  std::mt19937 random(5);
  std::uniform_real_distribution<float> value(-100.0f, 100.0f);
  for (long n = 1; n <= 64; n *= 2) {
    std::vector<float> in(static_cast<size_t>(n)), out(static_cast<size_t>(n));
    for (float& v : in) v = value(random);
    // Kept to prove that the transform leaves its input as it was.
    const std::vector<float> kept = in;
    FFTReal transform(n);
    transform.transform_forward(out.data(), in.data());
    EXPECT_EQ(in, kept);
    const std::vector<double> expected = halfComplexDft(in);
    for (long k = 0; k < n; ++k) EXPECT_NEAR(out[size_t(k)], expected[size_t(k)], 2e-3) << n << " " << k;

    // An impulse: 1 in every real bin, 0 in the imaginary half.
    std::fill(in.begin(), in.end(), 0.0f);
    // With the only sample at j = 0 every factor is 1, so no rounding occurs and the comparison
    // can be exact.
    in[0] = 1.0f;
    transform.transform_forward(out.data(), in.data());
    for (long k = 0; k < n; ++k) EXPECT_EQ(out[size_t(k)], k <= n / 2 ? 1.0f : 0.0f) << n << " " << k;
  }
}

// The pattern is a regular expression matched against the assertion's text, hence the escaped
// parentheses.
TEST(FFTRealDeathTest, LengthThatIsNoPowerOfTwoStopsTheProgram) {
  EXPECT_DEATH(FFTReal transform(12), "\\(1L << _nbr_bits\\) == length");
}
