#include "pansharpen/InterpolatorClass.h"

double InterpolatorClass::cubicInterpolate(double p0, double p1, double p2, double p3,
                                           double x) const {
  return p1 + 0.5 * x * (p2 - p0 + x * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3 +
                                        x * (3.0 * (p1 - p2) + p3 - p0)));
}

double InterpolatorClass::bicubicInterpolate(const double block[16], double x, double y) const {
  double r[4];
  for (int i = 0; i < 4; ++i) {
    const double* p = block + 4 * i;
    r[i] = cubicInterpolate(p[0], p[1], p[2], p[3], y);
  }
  return cubicInterpolate(r[0], r[1], r[2], r[3], x);
}

long InterpolatorClass::bicubicCentre256(const int block[16]) const {
  static const long w[4] = {-1, 9, 9, -1};
  long sum = 0;
  for (int i = 0; i < 4; ++i) {
    long row = 0;
    for (int j = 0; j < 4; ++j) row += w[j] * block[4 * i + j];
    sum += w[i] * row;
  }
  return sum;
}
