#pragma once
// Point-spread function kernels of the PSF filters: an n x n array with its
// centre at [n/2][n/2], and the band-size PSF image made from it.
#include <cstddef>
#include <vector>

enum class PsfShape { exponential, gaussian, moffat };

class PsfKernel {
 public:
  // Exponential ((d^2/s^2 + 1) A)^-beta, Gaussian A exp(-d^2 / (2 s)),
  // Moffat A (d^2/s^2 + 1)^-beta; d is the distance from the centre. A
  // kernel made without a shape stays zero.
  PsfKernel(int n, const PsfShape* shape, float amplitude, float s, float beta);
  // Each value divided by their sum.
  void normalise();

  int size() const { return n_; }
  float at(int i, int j) const { return values_[std::size_t(i) * std::size_t(n_) + std::size_t(j)]; }
  float sum() const;
  // Row pointers into the kernel, for the processor.
  float** rows() { return rows_.data(); }

 private:
  int n_;
  std::vector<float> values_;
  std::vector<float*> rows_;
};

// Whether a kernel of side n with standard deviation s can be placed in a
// rows x columns band: odd n of at least 1 that fits, s above 0.
bool psfFits(int n, float s, int rows, int columns);

// Copies the kernel into psf (rows x columns, zero) centred at [rows/2][columns/2].
void placeKernelAtCentre(const PsfKernel& kernel, float** psf, int rows, int columns);
