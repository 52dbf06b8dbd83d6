// One-dimensional transforms of every length against the Fourier sums, both
// through KISS FFT directly and through the chirp convolution.
#include <gtest/gtest.h>

#include <random>

#include "fourier/DirectDft.h"
#include "fourier/LineTransform.h"

TEST(LineTransform, MatchesTheFourierSumsAtEveryLength) {
  // Length 13 takes the chirp while 13 * 256 = 3328 does not, so a prime factor alone does not
  // decide the path.
  const struct {
    int length;
    bool chirp;
  } cases[] = {{1, false},    {2, false},       {7, false},        {11, false},    {30, false},
               {4096, false}, {1500, false},    {13 * 256, false}, {13, true},     {37, true},
               {1009, true},  {2 * 1999, true}, {3001, true},      {127 * 8, true}};
  // The fixed seed makes runs repeatable. All cases draw from this one generator, so adding or
  // moving a case changes the samples of those after it.
  std::mt19937 random(5);
  std::uniform_real_distribution<double> sample(0.0, 255.0);
  for (const auto& c : cases)
    for (bool inverse : {false, true}) {
      SCOPED_TRACE(std::to_string(c.length) + (inverse ? " inverse" : " forward"));
      EXPECT_EQ(LineTransform::usesChirp(c.length), c.chirp);
      std::vector<std::complex<double>> x(size_t(c.length));
      std::vector<kiss_fft_cpx> in(x.size()), out(x.size());
      for (size_t j = 0; j < x.size(); ++j) {
        in[j] = {float(sample(random)), float(sample(random))};
        // The reference input is widened from the stored floats, not drawn in double, so rounding
        // of the input does not count as transform error.
        x[j] = {in[j].r, in[j].i};
      }
      const LineTransform line(c.length, inverse);
      LineTransform::Scratch scratch = line.scratch();
      line.transform(in.data(), out.data(), scratch);
      const auto expected = directLineDft(x, inverse);
      // Relative root-mean-square error, and no coefficient far off.
      double error = 0, energy = 0, worst = 0;
      for (size_t k = 0; k < x.size(); ++k) {
        const double d = std::abs(std::complex<double>(out[k].r, out[k].i) - expected[k]);
        error += d * d;
        energy += std::norm(expected[k]);
        worst = std::max(worst, d);
      }
      EXPECT_LT(std::sqrt(error / energy), 2e-6);
      // A coefficient sums c.length samples whose parts stay within 255, so the bound grows with
      // the length: 4096 allows about 3.13.
      EXPECT_LT(worst, 3e-6 * 255.0 * c.length);
    }
}
