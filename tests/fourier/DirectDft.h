#pragma once
// The Fourier sums written out, O(N^2) per dimension, in double precision:
// what the engine's transforms are checked against.
#include <cmath>
#include <complex>
#include <functional>
#include <vector>

using Spectrum = std::vector<std::vector<std::complex<double>>>;

using Plane = std::vector<std::vector<double>>;

inline Plane zeroPlane(int rows, int columns) {
  return Plane(static_cast<size_t>(rows), std::vector<double>(static_cast<size_t>(columns)));
}

inline Spectrum zeroSpectrum(int rows, int columns) {
  return Spectrum(static_cast<size_t>(rows),
                  std::vector<std::complex<double>>(static_cast<size_t>(columns)));
}

// X[u][v] = sum x[i][j] e^(-+2 pi i (ui/rows + vj/columns)); no scaling.
inline Spectrum directDft(const Spectrum& x, bool inverse = false) {
  const int rows = int(x.size()), columns = int(x[0].size());
  const double sign = inverse ? 1.0 : -1.0;
  const double pi = std::acos(-1.0);
  Spectrum byRow = zeroSpectrum(rows, columns);
  for (int i = 0; i < rows; ++i)
    for (int v = 0; v < columns; ++v)
      for (int j = 0; j < columns; ++j)
        byRow[i][v] += x[i][j] * std::polar(1.0, sign * 2 * pi * double(v) * j / columns);
  Spectrum result = zeroSpectrum(rows, columns);
  for (int u = 0; u < rows; ++u)
    for (int v = 0; v < columns; ++v)
      for (int i = 0; i < rows; ++i)
        result[u][v] += byRow[i][v] * std::polar(1.0, sign * 2 * pi * double(u) * i / rows);
  return result;
}

inline Spectrum realSpectrumInput(int rows, int columns, const std::function<double(int, int)>& f) {
  Spectrum x = zeroSpectrum(rows, columns);
  for (int i = 0; i < rows; ++i)
    for (int j = 0; j < columns; ++j) x[i][j] = f(i, j);
  return x;
}

// Real part of the inverse DFT divided by rows x columns.
inline Plane inverseReal(const Spectrum& X) {
  const Spectrum x = directDft(X, true);
  const double n = double(X.size() * X[0].size());
  Plane out = zeroPlane(int(X.size()), int(X[0].size()));
  for (size_t i = 0; i < X.size(); ++i)
    for (size_t j = 0; j < X[0].size(); ++j) out[i][j] = x[i][j].real() / n;
  return out;
}

// One line's Fourier sums through a table of the n roots of unity, so that
// lengths of thousands stay quick.
inline std::vector<std::complex<double>> directLineDft(const std::vector<std::complex<double>>& x,
                                                       bool inverse = false) {
  const size_t n = x.size();
  const double pi = std::acos(-1.0), sign = inverse ? 1.0 : -1.0;
  std::vector<std::complex<double>> roots(n), out(n);
  for (size_t k = 0; k < n; ++k) roots[k] = std::polar(1.0, sign * 2 * pi * double(k) / double(n));
  for (size_t k = 0; k < n; ++k)
    for (size_t j = 0; j < n; ++j) out[k] += x[j] * roots[(j * k) % n];
  return out;
}
