// Vegetation and water indices added as a boost to a band: the ENHG boost
// and six indices, each a row of one table over one boost kernel.
#include <cmath>

#include "imageops/GraphicsProcessor.h"

namespace {

// target + v, truncated; 255 at 256 and above, 0 below 0.
unsigned char boosted(unsigned char target, float v) {
  // The range is tested before the cast because converting an out-of-range double to a byte is
  // undefined. 200 + 55.9 passes the first test and is cut to 255; a NaN sum fails both tests and
  // gives 0.
  const double sum = target + static_cast<double>(v);
  if (sum >= 256) return 255;
  return sum > 0 ? static_cast<unsigned char>(sum) : 0;
}

// An index of the samples B and C (plain 0..255 values) scaled by x.
struct Index {
  // Tested for 0 before value is called, which keeps the divisions in value defined.
  double (*denominator)(double b, double c);
  double (*value)(double b, double c, double x);
  // When set, a boost that is not above 0 leaves the pixel as it was; otherwise a negative boost,
  // as from a negative x, darkens it.
  bool needsPositive;
};

// With b = 50, c = 100 and x = 10 the boost is 10 x (2 + 1) = 30.
const Index vi{[](double b, double) { return b; },
               [](double b, double c, double x) { return x * (c / b + 1); }, false};
// NDVI and NDWI alike: (C - B) / (C + B) + 1.
const Index normalisedDifference{[](double b, double c) { return c + b; },
                                 [](double b, double c, double x) { return x * ((c - b) / (c + b) + 1); },
                                 true};
// Here c is the divisor: b = 100, c = 50 and x = 10 give 20. The ratio reaches 255 at c = 1, so
// bright results clip easily.
const Index msi{[](double, double c) { return c; },
                [](double b, double c, double x) { return x * (b / c); }, false};
// There is no division in this value; the denominator only makes pixels with both samples 0 be
// skipped.
const Index msavi2{[](double b, double c) { return c + b; },
                   [](double b, double c, double x) {
                     // The root's argument equals (2c - 1)^2 + 8b, so it is never negative. Equal
                     // samples give a boost of 0.5x: for b = c = 10 it is (22 - 21) x 0.5 = 0.5
                     // times x.
                     return x * ((c + 1) * 2 - std::sqrt(std::pow(2 * c + 1, 2) - 8 * (c - b))) * 0.5;
                   },
                   true};
// Without the + 1 of normalisedDifference, a positive x boosts only where b exceeds c: 150 and 50
// with x = 20 give 10.
const Index nbr{[](double b, double c) { return b + c; },
                [](double b, double c, double x) { return x * (b - c) / (b + c); }, true};

// Changes target in place and returns it. A pixel's samples are read before that pixel is written
// and no other pixel is consulted, so target may also be passed as b or c.
unsigned char** boost(const Index& index, unsigned char** target, unsigned char** b,
                      unsigned char** c, int rows, int columns, float x) {
  for (int r = 0; r < rows; ++r)
    for (int col = 0; col < columns; ++col) {
      const double vb = b[r][col], vc = c[r][col];
      // A target pixel of 0 stays 0 whatever its samples are.
      if (index.denominator(vb, vc) == 0 || target[r][col] == 0) continue;
      const float v = static_cast<float>(index.value(vb, vc, x));
      // Written as a negation so that a NaN boost is skipped as well.
      if (index.needsPositive && !(v > 0)) continue;
      target[r][col] = boosted(target[r][col], v);
    }
  return target;
}

}  // namespace

unsigned char** graphicsProcessor::enhanceWithEnhg(unsigned char** target, unsigned char** red,
                                                   unsigned char** nir, int rows, int columns,
                                                   float x) {
  return enhanceWithEnhgFiveBand(target, red, nir, nullptr, rows, columns, x);
}

unsigned char** graphicsProcessor::enhanceWithEnhgFiveBand(unsigned char** target,
                                                           unsigned char** red,
                                                           unsigned char** nir,
                                                           unsigned char** copy, int rows,
                                                           int columns, float x) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Skipped pixels are not written to copy either, so copy keeps its earlier content there.
      // Unlike boost, this loop does raise target pixels of 0. With red 40, nir 100 and x = 0.5
      // the pixel gains 30.
      if (nir[r][c] <= red[r][c]) continue;
      target[r][c] = boosted(target[r][c], static_cast<float>(x * (nir[r][c] - red[r][c])));
      if (copy) copy[r][c] = target[r][c];
    }
  return target;
}

unsigned char** graphicsProcessor::enhanceWithVI(unsigned char** target, unsigned char** b,
                                                 unsigned char** c, int rows, int columns,
                                                 float x) {
  return boost(vi, target, b, c, rows, columns, x);
}

// The boost runs from 0 to 2x and grows with c, so the order of the bands matters: b = 50, c = 150
// and x = 20 give 20 x (0.5 + 1) = 30, and swapped samples give 10.
unsigned char** graphicsProcessor::enhanceWithNDVI(unsigned char** target, unsigned char** b,
                                                   unsigned char** c, int rows, int columns,
                                                   float x) {
  return boost(normalisedDifference, target, b, c, rows, columns, x);
}

// Computes exactly what enhanceWithNDVI does; the difference lies in the bands the caller passes.
unsigned char** graphicsProcessor::enhanceWithNDWI(unsigned char** target, unsigned char** b,
                                                   unsigned char** c, int rows, int columns,
                                                   float x) {
  return boost(normalisedDifference, target, b, c, rows, columns, x);
}

unsigned char** graphicsProcessor::enhanceWithMSI(unsigned char** target, unsigned char** b,
                                                  unsigned char** c, int rows, int columns,
                                                  float x) {
  return boost(msi, target, b, c, rows, columns, x);
}

unsigned char** graphicsProcessor::enhanceWithMSAVI2(unsigned char** target, unsigned char** b,
                                                     unsigned char** c, int rows, int columns,
                                                     float x) {
  return boost(msavi2, target, b, c, rows, columns, x);
}

// Grows with b, the reverse of enhanceWithNDVI, so swapping the bands boosts the opposite pixels.
unsigned char** graphicsProcessor::enhanceWithNBR(unsigned char** target, unsigned char** b,
                                                  unsigned char** c, int rows, int columns,
                                                  float x) {
  return boost(nbr, target, b, c, rows, columns, x);
}
