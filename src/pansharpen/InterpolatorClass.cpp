#include "pansharpen/InterpolatorClass.h"

double InterpolatorClass::cubicInterpolate(double p0, double p1, double p2, double p3,
                                           double x) const {
  return p1 + 0.5 * x *
                  (p2 - p0 +
                   x * (2.0 * p0 - 5.0 * p1 + 4.0 * p2 - p3 + x * (3.0 * (p1 - p2) + p3 - p0)));
}

double InterpolatorClass::bicubicInterpolate(const double block[16], double x, double y) const {
  double r[4];
  for (int i = 0; i < 4; ++i) {
    const double* p = block + 4 * i;
    r[i] = cubicInterpolate(p[0], p[1], p[2], p[3], y);
  }
  return cubicInterpolate(r[0], r[1], r[2], r[3], x);
}

// Down the four rows first, then across: the same integer sum in another order.
void InterpolatorClass::centreRow256(const unsigned char* const gridRows[4], int C, long* out,
                                     int* work) const {
  const unsigned char *r0 = gridRows[0], *r1 = gridRows[1], *r2 = gridRows[2], *r3 = gridRows[3];
  for (int c = 0; c < C; c += 2) work[c] = 9 * (r1[c] + r2[c]) - r0[c] - r3[c];
  for (int c = 3; c < C - 3; c += 2)
    out[c] = 9L * (work[c - 1] + work[c + 1]) - work[c - 3] - work[c + 3];
}
