#pragma once
// Fills the unknown pixels of a band in place by Gauss-Seidel relaxation of
// the discrete Laplace equation. A pixel is unknown when it is 0 at the
// start; known interior pixels keep their values, the outermost rows and
// columns are recomputed from their neighbours every iteration. Refine passes
// then smooth every interior pixel, known or not. A band of fewer than two
// rows or columns is returned unchanged.
#include <cstdint>

class Laplacian {
 public:
  // Integer means drop the remainder (16-bit sums are taken in 32 bits).
  unsigned char** interpolate8(int rows, int columns, unsigned char** band, int iterations,
                               int refinePasses);
  uint16_t** interpolate16(int rows, int columns, uint16_t** band, int iterations,
                           int refinePasses);
  // Means keep the fraction.
  float** interpolateFloat(int rows, int columns, float** band, int iterations, int refinePasses);

  void allocateByteMask();
  void allocateWordMask();
  void allocateDoubleMask();
  void copyByteMask(unsigned char** band);
  void copyWordMask(uint16_t** band);
  void copyFloatMask(float** band);
  void processMessages();

 private:
  template <class Sample, class Mask>
  Sample** interpolate(int rows, int columns, Sample** band, int iterations, int refinePasses,
                       Mask**& mask, const char* title);
  void allocateMask(unsigned char**& mask);
  void allocateMask(uint16_t**& mask);
  void allocateMask(double**& mask);
  void freeMask(unsigned char**& mask);
  void freeMask(uint16_t**& mask);
  void freeMask(double**& mask);

  int rows = 0;
  int columns = 0;
  double** doubleMask = nullptr;
  uint16_t** wordMask = nullptr;
  int iterations = 0;
  int refinePasses = 0;
  unsigned char** byteMask = nullptr;
};
