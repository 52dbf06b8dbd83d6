#pragma once
// The two measures between a pixel spectrum x and a reference spectrum r
// that every spectral distance kernel and reader shares. Each caller's
// rounding points are parameters, so the one formula serves them all.
#include <cmath>

namespace imageops::spectral {

// D = sqrt(sum (x_k - r_k)^2): each term and the sum in double, D as a float.
inline float euclideanDistance(const float* x, const float* r, int n) {
  double sum = 0;
  for (int k = 0; k < n; ++k) {
    const double term = double(x[k]) - double(r[k]);
    sum += term * term;
  }
  return float(std::sqrt(sum));
}

// Where the angle rounds its pieces to single precision.
enum class AngleRounding {
  normProduct,  // |r| x |x| as a float, the quotient in extended precision
  none,         // norms, dot product and quotient in double
  everyPiece,   // dot product, |r| x |x| and the quotient each as a float
};

// A = acos(r.x / (|r| |x|)) in radians, 0 when |r| |x| is 0.
inline float spectralAngle(const float* x, const float* r, int n, AngleRounding rounding) {
  double dot = 0, xx = 0, rr = 0;
  for (int k = 0; k < n; ++k) {
    dot += double(r[k]) * double(x[k]);
    xx += double(x[k]) * double(x[k]);
    rr += double(r[k]) * double(r[k]);
  }
  const double product = std::sqrt(rr) * std::sqrt(xx);
  long double cosine = 0;
  switch (rounding) {
    case AngleRounding::normProduct: {
      const float rounded = float(product);
      if (rounded == 0) return 0;
      cosine = (long double)dot / rounded;
      break;
    }
    case AngleRounding::none:
      if (product == 0) return 0;
      cosine = dot / product;
      break;
    case AngleRounding::everyPiece: {
      const float rounded = float(product);
      if (rounded == 0) return 0;
      cosine = float(float(dot) / rounded);
      break;
    }
  }
  // A cosine within the rounding of its pieces of +-1 is held there: equal or
  // proportional spectra give 0 rather than a rounding residue or no angle.
  const long double tolerance = rounding == AngleRounding::none ? 1e-15L : 0x1p-23L;
  if (cosine >= 1 - tolerance) return 0;
  if (cosine <= -1 + tolerance) return float(std::acos(-1.0));
  return float(std::acos(double(cosine)));
}

}  // namespace imageops::spectral
