#pragma once
// The affine transform of the image registration from three control-point
// pairs: base column X = a x + b y + c and base row Y = d x + e y + f of a
// second-image pixel at column x, row y. Each 3 x 3 system is solved by
// Gaussian elimination with partial pivoting on an augmented matrix.
class AllocationManager;

class GaussianProcessor {
 public:
  // Big values are the base image's column and row of each point, little
  // values the second image's. Logs both coefficient sets and the residuals
  // of the first two pairs. False when a system was singular (a pivot of
  // magnitude at most 1e-15): the coefficients are then not to be used.
  bool solveAffine(int bigX1, int bigY1, int littleX1, int littleY1, int bigX2, int bigY2,
                   int littleX2, int littleY2, int bigX3, int bigY3, int littleX3, int littleY3);
  void solve();
  void eliminate();
  void backSubstitute();

  double getXCoefficient1() const { return a; }
  double getXCoefficient2() const { return b; }
  double getXCoefficient3() const { return c; }
  double getYCoefficient1() const { return d; }
  double getYCoefficient2() const { return e; }
  double getYCoefficient3() const { return f; }

 private:
  // Logs the failure once for every update the pivot would have driven.
  bool pivotUsable(int p);

  double** matrix = nullptr;  // n rows of n + 1: [A | r]
  int n = 0;
  double tolerance = 0;
  AllocationManager* allocationManager = nullptr;
  double a = 0, b = 0, c = 0;
  double d = 0, e = 0, f = 0;
  bool singular = false;
};
