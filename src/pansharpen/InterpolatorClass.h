#pragma once
// The bicubic (Catmull-Rom) kernel that the factor-2 fills ask for each
// centre cell. Stateless; a fill makes one around its loop.
class InterpolatorClass {
 public:
  double cubicInterpolate(double p0, double p1, double p2, double p3, double x) const;
  // block: four rows of four, row-major; y runs along each row, x across them.
  double bicubicInterpolate(const double block[16], double x, double y) const;
  // 256 x bicubicInterpolate(block, 0.5, 0.5), exactly, for integer samples:
  // at the centre each pass weighs its samples by (-1, 9, 9, -1) / 16.
  long bicubicCentre256(const int block[16]) const;
};
