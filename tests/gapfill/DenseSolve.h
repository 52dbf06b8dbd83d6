#pragma once
// Dense reference solves for the solver tests, in long double.
#include <cmath>
#include <cstddef>
#include <utility>
#include <vector>

using Vector = std::vector<long double>;
using Matrix = std::vector<Vector>;

// M x = r by Gaussian elimination with partial pivoting.
inline Vector solveDense(Matrix M, Vector r) {
  const size_t n = r.size();
  for (size_t p = 0; p < n; ++p) {
    size_t pivot = p;
    for (size_t q = p + 1; q < n; ++q)
      if (std::fabs(M[q][p]) > std::fabs(M[pivot][p])) pivot = q;
    std::swap(M[p], M[pivot]);
    std::swap(r[p], r[pivot]);
    for (size_t q = p + 1; q < n; ++q) {
      const long double factor = M[q][p] / M[p][p];
      for (size_t k = p; k < n; ++k) M[q][k] -= factor * M[p][k];
      r[q] -= factor * r[p];
    }
  }
  Vector x(n);
  for (size_t p = n; p-- > 0;) {
    long double sum = r[p];
    for (size_t k = p + 1; k < n; ++k) sum -= M[p][k] * x[k];
    x[p] = sum / M[p][p];
  }
  return x;
}

// A^T A + d^2 I.
inline Matrix dampedNormalMatrix(const Matrix& A, long double d) {
  const size_t n = A.empty() ? 0 : A[0].size();
  Matrix N(n, Vector(n, 0));
  for (const Vector& row : A)
    for (size_t i = 0; i < n; ++i)
      for (size_t j = 0; j < n; ++j) N[i][j] += row[i] * row[j];
  for (size_t i = 0; i < n; ++i) N[i][i] += d * d;
  return N;
}

inline Vector transposeTimes(const Matrix& A, const Vector& b) {
  Vector r(A.empty() ? 0 : A[0].size(), 0);
  for (size_t q = 0; q < A.size(); ++q)
    for (size_t i = 0; i < r.size(); ++i) r[i] += A[q][i] * b[q];
  return r;
}

// The minimiser of |A x - b|^2 + d^2 |x - x0|^2: (A^T A + d^2 I) x = A^T b + d^2 x0.
inline Vector dampedLeastSquares(const Matrix& A, const Vector& b, long double d, const Vector& x0) {
  Vector r = transposeTimes(A, b);
  for (size_t i = 0; i < r.size(); ++i) r[i] += d * d * x0[i];
  return solveDense(dampedNormalMatrix(A, d), r);
}

// sqrt(|A x - b|^2 + d^2 |x - x0|^2).
inline long double dampedResidual(const Matrix& A, const Vector& b, long double d, const Vector& x0,
                                  const Vector& x) {
  long double sum = 0;
  for (size_t q = 0; q < A.size(); ++q) {
    long double ax = -b[q];
    for (size_t i = 0; i < x.size(); ++i) ax += A[q][i] * x[i];
    sum += ax * ax;
  }
  for (size_t i = 0; i < x.size(); ++i) sum += d * d * (x[i] - x0[i]) * (x[i] - x0[i]);
  return std::sqrt(sum);
}

// Diagonal of the inverse of M.
inline Vector inverseDiagonal(const Matrix& M) {
  Vector diagonal(M.size());
  for (size_t i = 0; i < M.size(); ++i) {
    Vector unit(M.size(), 0);
    unit[i] = 1;
    diagonal[i] = solveDense(M, unit)[i];
  }
  return diagonal;
}

inline long double relativeError(const Vector& x, const Vector& reference) {
  long double difference = 0, size = 0;
  for (size_t i = 0; i < x.size(); ++i) {
    difference += (x[i] - reference[i]) * (x[i] - reference[i]);
    size += reference[i] * reference[i];
  }
  return std::sqrt(difference / size);
}
