/*
 * Samples one of three radial profiles at each cell's squared distance from the centre of an n x n
 * kernel, and copies the kernel into the middle of a band-size image. The values lie in one block
 * that rows_ points into, so resizing the block would leave those pointers dangling. Scaling to a
 * sum of one is a separate step, taken before placement if at all.
 */
#include "fourier/PsfKernel.h"

#include <cmath>

PsfKernel::PsfKernel(int n, const PsfShape* shape, float amplitude, float s, float beta)
    : n_(n), values_(size_t(n) * size_t(n), 0.0f), rows_(size_t(n)) {
  for (int i = 0; i < n; ++i) rows_[size_t(i)] = values_.data() + size_t(i) * size_t(n);
  if (!shape) return;
  const int c = n / 2;
  const float s2 = float(std::pow(double(s), 2.0));
  const long double a = amplitude, b = beta;
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) {
      const float d2 = float((i - c) * (i - c) + (j - c) * (j - c));
      long double v = 0;
      switch (*shape) {
        case PsfShape::exponential:
          v = std::pow((d2 / (long double)s2 + 1) * a, -b);
          break;
        case PsfShape::gaussian:
          v = a * std::exp(-d2 / (2 * (long double)s));
          break;
        case PsfShape::moffat:
          v = a * std::pow(d2 / (long double)s2 + 1, -b);
          break;
      }
      values_[size_t(i) * size_t(n) + size_t(j)] = float(v);
    }
}

float PsfKernel::sum() const {
  float total = 0.0f;
  for (float v : values_) total += v;
  return total;
}

void PsfKernel::normalise() {
  const float total = sum();
  for (float& v : values_) v /= total;
}

bool psfFits(int n, float s, int rows, int columns) {
  return s > 0.0f && n >= 1 && n % 2 == 1 && n <= rows && n <= columns;
}

void placeKernelAtCentre(const PsfKernel& kernel, float** psf, int rows, int columns) {
  const int c = kernel.size() / 2;
  // With n = 5 in an 8 x 8 band, c is 2 and top is 4 - 2 = 2, so the kernel fills rows 2 to 6.
  const int top = rows / 2 - c, left = columns / 2 - c;
  for (int i = 0; i < kernel.size(); ++i)
    for (int j = 0; j < kernel.size(); ++j) psf[top + i][left + j] = kernel.at(i, j);
}
