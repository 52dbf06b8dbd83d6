// Forward transforms: hue and saturation of the HSI model, the three angles
// of the hyperspherical transform, and the intensity bands.
#include <cmath>

#include "pansharpen/ColourBytes.h"
#include "pansharpen/EngineArithmetic.h"
#include "pansharpen/PanSharpen.h"
#include "session/Feedback.h"

using namespace pansharpen;

namespace {
// out(i, j) = pixel(i, j) over rows x columns, a progress step per row; a
// pixel may change only its own row of the inputs, so rows run on all cores.
template <class Pixel>
unsigned char** fillPixels(unsigned char** out, int rows, int columns, Pixel pixel) {
  // All threads call the one pixel object by reference, so it must keep no state that changes
  // between calls; each call fills one byte of its own row, so the rows need no locking.
  forEachRowInParallelWithProgress(0, rows, rows, columns, [&](int i) {
    for (int j = 0; j < columns; ++j) out[i][j] = static_cast<unsigned char>(pixel(i, j));
  });
  return out;
}

// The angle byte: the arc tangent stored single, times 100, truncated.
unsigned char angleByte(double tangent) {
  // Rounding to single comes before the multiplication, and moving it could change the truncated
  // byte. A tangent of 1 gives 0.785398, then 78.5398, then 78. The largest tangent the callers
  // can form, about 441.7 in computePhi1Array, gives 156, so the byte cannot overflow.
  const float angle = float(std::atan(tangent));
  return static_cast<unsigned char>(static_cast<int>(angle * 100.0f));
}
}  // namespace

// Reads the three colour bands, so it must run before computeSaturationArray, which releases them.
// After an earlier failure it returns before allocating anything.
void PAN_SHARPEN::computeHueArray() {
  if (failed) return;
  hueArray = newRows<unsigned char>(rows, columns);
  feedback().log(" ");
  // Built once, before the rows start, because its limits depend on the scale alone; row() is
  // const, and the threads share this one object.
  const HueBytes hue(hueScale);
  forEachRowInParallelWithProgress(0, rows, rows, columns, [&](int i) {
    hue.row(redArray[i], greenArray[i], blueArray[i], hueArray[i], columns);
  });
}

// Factor 2 divides by the pan pixel in place of the intensity; the result is
// a percentage that may pass 100 and is held at 255 above it.
void PAN_SHARPEN::computeSaturationArray(int factor) {
  // A failed run skips the work but still reaches the releases at the end.
  if (!failed) {
    saturationArray = newRows<unsigned char>(rows, columns);
    feedback().log(" ");
    // Rows on several threads: the pixel's own minimum, not the member.
    forEachRowInParallelWithProgress(0, rows, rows, columns, [&](int i) {
      const unsigned char *__restrict r = redArray[i], *__restrict g = greenArray[i],
                                      *__restrict b = blueArray[i];
      unsigned char* __restrict out = saturationArray[i];
      if (factor == 2) {
        // Row i reads pan row 2 i. With 20 pan rows, row 10 would ask for pan row 20, one past the
        // end, so null goes in instead; its pan samples then count as 0 and its saturation is 0.
        saturationOverPanRow(r, g, b, 2 * i < panRows ? panArray[2 * i] : nullptr, panColumns, out,
                             columns);
        return;
      }
      for (int j = 0; j < columns; ++j) {
        const int m = smallestOfThree(r[j], g[j], b[j]), S = r[j] + g[j] + b[j];
        // A black pixel takes -1, which avoids dividing by zero and ends as 0. Samples 200, 100
        // and 60 give m = 60 and S = 360, so t = 1 - 180 / 360 = 0.5 and the byte is 50.
        const float t = S == 0 ? -1.0f : 1.0f - 3.0f * m / float(S);
        out[j] = clipByte(t >= 0.0f ? double(t * 100.0f) : 0.0);
      }
    });
  }
  // The bands go whichever factor was used, so whatever reads these members has to run first.
  releaseMember(redArray, rows);
  releaseMember(greenArray, rows);
  releaseMember(blueArray, rows);
}

// Run this before the other two angles: computePhi2Array and computePhi3Array turn zeros of green
// and red into ones in the bands themselves, and this angle reads both bands.
unsigned char** PAN_SHARPEN::computePhi1Array(unsigned char** old) {
  (void)old;
  return fillPixels(newRows<unsigned char>(rows, columns), rows, columns, [&](int i, int j) {
    const double x1 = blueArray[i][j], x2 = greenArray[i][j], x3 = redArray[i][j],
                 x4 = nirArray[i][j];
    // A blue 0 is replaced in the divisor only; blueArray keeps its zero.
    const float divisor = x1 == 0 ? 1.0f : float(x1);
    return angleByte(std::sqrt(x4 * x4 + x3 * x3 + x2 * x2) / divisor);
  });
}

unsigned char** PAN_SHARPEN::computePhi2Array(unsigned char** old) {
  (void)old;
  return fillPixels(newRows<unsigned char>(rows, columns), rows, columns, [&](int i, int j) {
    // The 1 is stored in the band, so later readers of greenArray see it too. Writing here is
    // allowed because the pixel belongs to the row being filled.
    if (greenArray[i][j] == 0) greenArray[i][j] = 1;
    const double x2 = greenArray[i][j], x3 = redArray[i][j], x4 = nirArray[i][j];
    return angleByte(std::sqrt(x4 * x4 + x3 * x3) / x2);
  });
}

unsigned char** PAN_SHARPEN::computePhi3Array(unsigned char** old) {
  (void)old;
  return fillPixels(newRows<unsigned char>(rows, columns), rows, columns, [&](int i, int j) {
    // Changes redArray for good, as the green band is changed above; computePhi2Array uses red as
    // a numerator term and so should see it first.
    if (redArray[i][j] == 0) redArray[i][j] = 1;
    return angleByte(double(nirArray[i][j]) / redArray[i][j]);
  });
}

// ---- intensity ----------------------------------------------------------

unsigned char** PAN_SHARPEN::computeClientIntensityArray(unsigned char** out, unsigned char** a,
                                                         unsigned char** b, unsigned char** c,
                                                         int rows_, int columns_) {
  feedback().log("Computing intensity array.");
  forEachRowInParallelWithProgress(0, rows_, rows_, columns_,
                                   [&](int i) { meansOfThreeRow(a[i], b[i], c[i], out[i], columns_); });
  return out;
}
unsigned char** PAN_SHARPEN::computeIntensityInto(unsigned char** out, unsigned char** a,
                                                  unsigned char** b, unsigned char** c, int rows_,
                                                  int columns_) {
  // Fills the caller's rows and leaves the intensityArray member alone.
  return computeClientIntensityArray(out, a, b, c, rows_, columns_);
}

unsigned char** PAN_SHARPEN::computeIntensityArray(unsigned char** red, unsigned char** green,
                                                   unsigned char** blue, int rows_, int columns_) {
  // The member and the returned pointer name the same rows, so whoever releases them through one
  // must clear the other, as preProcessPan does.
  intensityArray = newRows<unsigned char>(rows_, columns_);
  return computeClientIntensityArray(intensityArray, red, green, blue, rows_, columns_);
}

unsigned char** PAN_SHARPEN::computeIntensityArrayWithNir(unsigned char** blue,
                                                          unsigned char** green,
                                                          unsigned char** red, unsigned char** nir,
                                                          int rows_, int columns_) {
  intensityArray = newRows<unsigned char>(rows_, columns_);
  feedback().log("Computing intensity array.");
  return fillPixels(intensityArray, rows_, columns_, [&](int i, int j) {
    // Four samples sum to at most 1020, whose quarter is 255, so the mean fits a byte. 10, 20, 30
    // and 41 give 101 / 4 = 25.
    return meanOfFour(blue[i][j] + green[i][j] + red[i][j] + nir[i][j]);
  });
}
unsigned char** PAN_SHARPEN::computeIntensityArray4(unsigned char** blue, unsigned char** green,
                                                    unsigned char** red, unsigned char** nir,
                                                    int rows_, int columns_) {
  return computeIntensityArrayWithNir(blue, green, red, nir, rows_, columns_);
}
