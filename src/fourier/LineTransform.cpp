#include "fourier/LineTransform.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>

namespace {

int largestPrimeFactor(int n) {
  int largest = 1;
  for (int p = 2; int64_t(p) * p <= n; ++p)
    while (n % p == 0) {
      largest = p;
      n /= p;
    }
  return n > 1 ? n : largest;
}

// The smallest length of at least n whose prime factors are 2, 3 and 5.
int smoothLength(int n) {
  int64_t best = 1;
  while (best < n) best *= 2;
  for (int64_t threes = 1; threes < 2 * int64_t(n); threes *= 3)
    for (int64_t fives = threes; fives < 2 * int64_t(n); fives *= 5) {
      int64_t length = fives;
      while (length < n) length *= 2;
      if (length < best) best = length;
    }
  return int(best);
}

kiss_fft_cpx times(kiss_fft_cpx a, kiss_fft_cpx b) {
  return {a.r * b.r - a.i * b.i, a.r * b.i + a.i * b.r};
}

}  // namespace

bool LineTransform::usesChirp(int length) {
  // Per sample, KISS FFT's generic butterfly costs about p complex products
  // for the prime p; the chirp costs two transforms of m / n samples each.
  // Measured, the chirp wins from p of about 15 on short lines and of about
  // 40 on lines of 10^5; the rule errs towards the direct transform.
  const int p = largestPrimeFactor(length);
  if (p <= 5) return false;
  const double m = smoothLength(2 * length - 1);
  return double(p) > 2.0 * (m / length) * std::log2(m) / 1.5;
}

LineTransform::Plan LineTransform::plan(int n, bool inverse) {
  Plan cfg(kiss_fft_alloc(n, inverse ? 1 : 0, nullptr, nullptr));
  if (!cfg) throw std::bad_alloc();
  return cfg;
}

LineTransform::LineTransform(int length, bool inverse) : n_(length) {
  if (!usesChirp(length)) {
    direct_ = plan(length, inverse);
    return;
  }
  m_ = smoothLength(2 * length - 1);
  forward_ = plan(m_, false);
  backward_ = plan(m_, true);
  chirp_.resize(size_t(n_));
  filter_.resize(size_t(m_));
  // j^2 is taken modulo 2n first so that the angle keeps its precision.
  const double pi = std::acos(-1.0), sign = inverse ? 1.0 : -1.0;
  std::vector<kiss_fft_cpx> conjugate(size_t(m_), {0.0f, 0.0f});
  for (int64_t j = 0; j < n_; ++j) {
    const double angle = sign * pi * double((j * j) % (2 * int64_t(n_))) / double(n_);
    chirp_[size_t(j)] = {float(std::cos(angle)), float(std::sin(angle))};
    const kiss_fft_cpx c = {chirp_[size_t(j)].r, -chirp_[size_t(j)].i};
    conjugate[size_t(j)] = c;
    if (j > 0) conjugate[size_t(m_ - j)] = c;
  }
  kiss_fft(forward_.get(), conjugate.data(), filter_.data());
  const float scale = 1.0f / float(m_);
  for (kiss_fft_cpx& f : filter_) f = {f.r * scale, f.i * scale};
}

LineTransform::Scratch LineTransform::scratch() const {
  Scratch s;
  s.a_.resize(size_t(m_));
  s.b_.resize(size_t(m_));
  return s;
}

// X[k] = c[k] sum over j of (x[j] c[j]) conj(c[k - j]), with c the chirp,
// since jk = (j^2 + k^2 - (k - j)^2) / 2: a circular convolution of length m.
void LineTransform::transform(const kiss_fft_cpx* in, kiss_fft_cpx* out, Scratch& s) const {
  if (direct_) {
    kiss_fft(direct_.get(), in, out);
    return;
  }
  kiss_fft_cpx* a = s.a_.data();
  kiss_fft_cpx* b = s.b_.data();
  for (int j = 0; j < n_; ++j) a[j] = times(in[j], chirp_[size_t(j)]);
  std::fill(a + n_, a + m_, kiss_fft_cpx{0.0f, 0.0f});
  kiss_fft(forward_.get(), a, b);
  for (int k = 0; k < m_; ++k) b[k] = times(b[k], filter_[size_t(k)]);
  kiss_fft(backward_.get(), b, a);
  for (int k = 0; k < n_; ++k) out[k] = times(a[k], chirp_[size_t(k)]);
}
