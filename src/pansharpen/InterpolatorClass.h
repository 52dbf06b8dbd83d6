#pragma once
// The bicubic (Catmull-Rom) kernel that the factor-2 fills ask for each
// centre cell. Stateless; a fill makes one around its loop.
class InterpolatorClass {
 public:
  double cubicInterpolate(double p0, double p1, double p2, double p3, double x) const;
  // block: four rows of four, row-major; y runs along each row, x across them.
  double bicubicInterpolate(const double block[16], double x, double y) const;
  // The centres of a row of a factor-2 grid, exactly 256 x
  // bicubicInterpolate at (0.5, 0.5) of each cell's block, for integer
  // samples: at the centre each pass weighs its samples by (-1, 9, 9, -1) / 16.
  // gridRows are the four grid rows r - 3, r - 1, r + 1, r + 3 of C cells;
  // out[c] is set for every odd c from 3 while c < C - 3; work holds C ints.
  void centreRow256(const unsigned char* const gridRows[4], int C, long* out, int* work) const;
};
