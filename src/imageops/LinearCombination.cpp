// New bands of a + b1 x1 + ... + bk xk, each pixel evaluated in double,
// clipped to the sample range and truncated.
#include <cmath>
#include <limits>

#include "imageops/GraphicsProcessor.h"
#include "session/AllocationManager.h"

namespace {

// Looks at the first used entries of bands and coefficients alone, so later band pointers may be
// null. With used at 0 the result is all zeros and a is ignored.
template <class Sample>
void combine(Sample** result, Sample** const* bands, const double* coefficients, int used,
             int rows, int columns, double a) {
  // 255 or 65535 for the two sample types used here, both exact in a double.
  constexpr double top = std::numeric_limits<Sample>::max();
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      if (used == 0) {
        result[r][c] = 0;
        continue;
      }
      double value = a;
      for (int k = 0; k < used; ++k) value += coefficients[k] * bands[k][r][c];
      // Clipping comes before the cast, which is undefined for values out of range. The negated
      // test also sends NaN to 0. For bytes 254.9 is cut to 254 and 255.7 clips to 255.
      result[r][c] = !(value > 0) ? 0 : value > top ? Sample(top) : Sample(value);
    }
}

// The bands a type reads: 1 to most; any other type reads none.
int bandsOfType(int type, int most) { return type >= 1 && type <= most ? type : 0; }

}  // namespace

// The type is the number of bands read: 2 uses x1 and x2 with b1 and b2, and a type outside 1 to 3
// yields a band of zeros. The inputs are left unchanged and the result is a new band. With a = 10,
// b1 = 0.5, b2 = 0.25 and samples 100 and 200, type 2 gives 110.
unsigned char** graphicsProcessor::linearCombination8(unsigned char** x1, unsigned char** x2,
                                                      unsigned char** x3, int rows, int columns,
                                                      double a, double b1, double b2, double b3,
                                                      int type) {
  unsigned char** bands[] = {x1, x2, x3};
  const double coefficients[] = {b1, b2, b3};
  unsigned char** result = allocateBytes(rows, columns);
  combine(result, bands, coefficients, bandsOfType(type, 3), rows, columns, a);
  return result;
}

// The same evaluation as linearCombination8 with room for a fourth band; type 3 ignores x4 and b4.
unsigned char** graphicsProcessor::linearCombinationClipped8(unsigned char** x1,
                                                             unsigned char** x2,
                                                             unsigned char** x3,
                                                             unsigned char** x4, int rows,
                                                             int columns, double a, double b1,
                                                             double b2, double b3, double b4,
                                                             int type) {
  unsigned char** bands[] = {x1, x2, x3, x4};
  const double coefficients[] = {b1, b2, b3, b4};
  unsigned char** result = allocateBytes(rows, columns);
  combine(result, bands, coefficients, bandsOfType(type, 4), rows, columns, a);
  return result;
}

uint16_t** graphicsProcessor::linearCombination16(uint16_t** x1, uint16_t** x2, uint16_t** x3,
                                                  uint16_t** x4, int rows, int columns, double a,
                                                  double b1, double b2, double b3, double b4,
                                                  int type) {
  uint16_t** bands[] = {x1, x2, x3, x4};
  const double coefficients[] = {b1, b2, b3, b4};
  allocator = new AllocationManager;
  uint16_t** result = allocator->allocateUInt16Rows(nullptr, rows, columns);
  // The rows are filled and returned after the manager is gone, so this relies on them outliving
  // it. Clearing the pointer afterwards keeps it from dangling.
  delete allocator;
  allocator = nullptr;
  // The kernel clips at the top of the 16-bit range here: a sum of 70000 is stored as 65535.
  combine(result, bands, coefficients, bandsOfType(type, 4), rows, columns, a);
  return result;
}
