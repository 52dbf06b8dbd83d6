#pragma once
// The bicubic (Catmull-Rom) kernel that the factor-2 fills ask for each
// centre cell. Stateless; a fill makes one around its loop.
class InterpolatorClass {
 public:
  double cubicInterpolate(double p0, double p1, double p2, double p3, double x) const;
  // block: four rows of four, row-major; y runs along each row, x across them.
  double bicubicInterpolate(const double block[16], double x, double y) const;
  // A centre of a factor-2 grid, exactly 256 x bicubicInterpolate at
  // (0.5, 0.5) of its block, for integer samples: at the centre each pass
  // weighs its samples by (-1, 9, 9, -1) / 16. gridRows are the four grid
  // rows r - 3, r - 1, r + 1, r + 3; c is odd, 3 <= c < C - 3.
  long centre256(const unsigned char* const gridRows[4], int c) const;
  // The bytes of a centre row: for every odd c from 3 while c < C - 3,
  // row[c] = the centre, or the mean of its four diagonal neighbours where
  // the centre passes 200, 0 below 0, truncated. Eight centres at a time;
  // row's other cells are left as they are.
  void centreRowBytes(const unsigned char* const gridRows[4], int C, unsigned char* row) const;
};
