#pragma once
// One-dimensional complex Fourier transforms of one length and direction,
// unnormalised: X[k] = sum over j of x[j] e^(-+2 pi i jk/n). KISS FFT's mixed
// radix pays O(n p) per sample for a prime factor p beyond its fixed
// butterflies, so a length with a large prime factor goes through Bluestein's
// chirp convolution instead: two KISS FFT transforms of a length with factors
// 2, 3 and 5 only, at least 2n - 1. Other lengths go to KISS FFT as they are.
// One object serves any number of threads, each with its own Scratch.
#include <kiss_fft.h>

#include <memory>
#include <vector>

class LineTransform {
 public:
  LineTransform(int length, bool inverse);
  LineTransform(const LineTransform&) = delete;
  LineTransform& operator=(const LineTransform&) = delete;

  // Whether this length goes through the chirp convolution.
  static bool usesChirp(int length);

  // Work space of one thread for transform().
  class Scratch {
    friend class LineTransform;
    std::vector<kiss_fft_cpx> a_, b_;
  };
  Scratch scratch() const;

  // in and out hold length samples each and must not overlap.
  void transform(const kiss_fft_cpx* in, kiss_fft_cpx* out, Scratch& scratch) const;

 private:
  struct PlanRelease {
    void operator()(kiss_fft_state* cfg) const { kiss_fft_free(cfg); }
  };
  using Plan = std::unique_ptr<kiss_fft_state, PlanRelease>;
  static Plan plan(int n, bool inverse);

  int n_;
  int m_ = 0;  // the convolution length, 0 without the chirp
  Plan direct_, forward_, backward_;
  std::vector<kiss_fft_cpx> chirp_;   // e^(-+i pi j^2 / n), j < n
  std::vector<kiss_fft_cpx> filter_;  // transform of the conjugate chirp, divided by m
};
