// Least-squares fits of one band on one or two others over the sampled
// pixels where every band of the fit holds data, reported in the log, on
// the scatter form and in the Data Entry form.
#include <cmath>

#include "imageops/GraphicsProcessor.h"
#include "imageops/OperationCarrier.h"
#include "imageops/SampledGrid.h"
#include "platform/TextConversions.h"
#include "session/DialogFeedback.h"
#include "vcl/Application.h"

namespace {

// Adds up nonzero samples on the grid in visiting order, row by row, and stops adding once limit
// of them are in. With limit 2, the samples 5, 0, 7, 9 give 12: the 0 takes no place in the count
// and the 9 comes too late.
template <class Sample>
double sumNonZero(Sample* const* band, int rows, int columns, int step, int limit) {
  double sum = 0;
  long long counted = 0;
  imageops::visitGrid(rows, columns, step, [&](int r, int c) {
    if (band[r][c] == 0) return;
    // The count goes on past the limit and the grid is walked to its end; just the adding stops. A
    // limit of 0 or less gives 0.
    if (counted < limit) sum += band[r][c];
    ++counted;
  });
  return sum;
}

// A pair counts toward the limit if both samples are nonzero, so a pixel missing from either band
// drops out of the sum. Both bands are read at the same row and column and need at least rows by
// columns samples.
template <class Sample>
double sumProductsNonZero(Sample* const* a, Sample* const* b, int rows, int columns, int step,
                          int limit) {
  double sum = 0;
  long long counted = 0;
  imageops::visitGrid(rows, columns, step, [&](int r, int c) {
    if (a[r][c] == 0 || b[r][c] == 0) return;
    // The cast comes before the multiplication: two 16-bit samples of 65535 multiply to
    // 4294836225, more than a 32-bit int holds.
    if (counted < limit) sum += double(a[r][c]) * b[r][c];
    ++counted;
  });
  return sum;
}

// The totals a line fit needs, taken in one pass, so n and the four sums describe exactly the same
// pixels.
struct LineSums {
  int n = 0;
  double x = 0, y = 0, xx = 0, xy = 0;
};

template <class Sample>
LineSums lineSums(Sample* const* x, Sample* const* y, int rows, int columns, int step) {
  LineSums sums;
  imageops::visitGrid(rows, columns, step, [&](int r, int c) {
    const double vx = x[r][c], vy = y[r][c];
    if (vx == 0 || vy == 0) return;
    ++sums.n;
    sums.x += vx;
    sums.y += vy;
    sums.xx += vx * vx;
    sums.xy += vx * vy;
  });
  return sums;
}

// Has to skip the same pixels and use the same step as lineSums, since slope, intercept and
// averageY were worked out from those pixels. It changes nothing and hands its two results to the
// log.
template <class Sample>
void residuals(Sample* const* x, Sample* const* y, int rows, int columns, int step, double slope,
               double intercept, double averageY) {
  double ssRes = 0, ssTot = 0;
  imageops::visitGrid(rows, columns, step, [&](int r, int c) {
    const double vx = x[r][c], vy = y[r][c];
    if (vx == 0 || vy == 0) return;
    ssRes += std::pow(vy - intercept - slope * vx, 2);
    ssTot += std::pow(vy - averageY, 2);
  });
  // The share of the spread in y that the line explains. Residuals of 0.5 against a total of 2
  // give 0.75. A total of 0, from no pixels or from equal y values, would divide by zero and is
  // reported as 0.
  const double r2 = ssTot > 0 ? (ssTot - ssRes) / ssTot : 0.0;
  imageops::logLines({"Sum of residuals is:  " + FloatToStr(ssRes),
                      "Coefficient of determination is:  " + FloatToStr(r2)});
}

}  // namespace

// n is the most nonzero samples to add, not the size of the band. The grid step is the member
// regressionSamplingStep, so a count used with this sum must come from the same step.
double graphicsProcessor::sumNonZero8(unsigned char** band, int rows, int columns, int n) {
  return sumNonZero(band, rows, columns, regressionSamplingStep, n);
}

double graphicsProcessor::sumNonZero16(uint16_t** band, int rows, int columns, int n) {
  return sumNonZero(band, rows, columns, regressionSamplingStep, n);
}

double graphicsProcessor::sumProductsNonZero8(unsigned char** a, unsigned char** b, int rows,
                                              int columns, int n) {
  return sumProductsNonZero(a, b, rows, columns, regressionSamplingStep, n);
}

double graphicsProcessor::sumProductsNonZero16(uint16_t** a, uint16_t** b, int rows, int columns,
                                               int n) {
  return sumProductsNonZero(a, b, rows, columns, regressionSamplingStep, n);
}

// A count of 0 gives an average of 0, which lets a fit without data run on to its report instead
// of dividing by zero.
double graphicsProcessor::averageOf(double sum, int count) { return count > 0 ? sum / count : 0.0; }

// Closed-form least squares from the sums. For the points (1,2), (2,4), (3,6) the sums are n 3, XY
// 28, X 6, Y 12, XX 14: the divisor is 42 - 36 = 6 and the slope (84 - 72) / 6 = 2.
double graphicsProcessor::regressionSlope(int n, double sumXY, double sumX, double sumY,
                                          double sumXX) {
  const double divisor = n * sumXX - sumX * sumX;
  // The divisor is 0 with no pixels, with one pixel, or when x has the same value throughout. The
  // user is then told and the slope becomes 1, so callers get a finite number and carry on.
  if (divisor != 0) return (n * sumXY - sumX * sumY) / divisor;
  ShowMessage("Regression Slope divisor = 0.  Slope is indeterminate.");
  return 1.0;
}

// A least-squares line passes through the point of averages. In the slope example the averages are
// 2 and 4, so the intercept is 4 - 2 * 2 = 0.
double graphicsProcessor::regressionIntercept(double averageX, double averageY, double slope) {
  return averageY - slope * averageX;
}

void graphicsProcessor::regressionResiduals8(unsigned char** x, unsigned char** y, int rows,
                                             int columns, double slope, double intercept,
                                             double averageY) {
  residuals(x, y, rows, columns, regressionSamplingStep, slope, intercept, averageY);
}

void graphicsProcessor::regressionResiduals16(uint16_t** x, uint16_t** y, int rows, int columns,
                                              double slope, double intercept, double averageY) {
  residuals(x, y, rows, columns, regressionSamplingStep, slope, intercept, averageY);
}

// Fits y as slope * x + intercept; x comes first in the argument list. Both bands are indexed with
// one row and column count, so their sizes must match, which drawScatterPlot checks before it
// calls here.
template <class Sample>
void graphicsProcessor::fitLine(Sample** x, Sample** y, int rows, int columns) {
  const LineSums sums = lineSums(x, y, rows, columns, regressionSamplingStep);
  const double averageX = averageOf(sums.x, sums.n), averageY = averageOf(sums.y, sums.n);
  const double slope = regressionSlope(sums.n, sums.xy, sums.x, sums.y, sums.xx);
  const double intercept = regressionIntercept(averageX, averageY, slope);
  // The line goes onto axes that must be there already: singleRegression and drawScatterPlot both
  // draw them before calling fitLine.
  dialogFeedback().drawRegressionLine(slope, intercept);
  imageops::logLines({"  ", "dataSize is:   " + IntToStr(sums.n), "SUMx is:       " + FloatToStr(sums.x),
                      "SUMy is:       " + FloatToStr(sums.y), "SUMxx is:      " + FloatToStr(sums.xx),
                      "SUMxy is:      " + FloatToStr(sums.xy), "AVGx is:       " + FloatToStr(averageX),
                      "AVGy is:       " + FloatToStr(averageY), "Slope is:      " + FloatToStr(slope),
                      "Intercept is:  " + FloatToStr(intercept)});
  residuals(x, y, rows, columns, regressionSamplingStep, slope, intercept, averageY);
  imageops::logLines({"  "});
  // Coefficient 0 is the constant term and 1 the slope, the same numbering that multipleRegression
  // extends with 2.
  dialogFeedback().showRegressionCoefficient(0, intercept);
  dialogFeedback().showRegressionCoefficient(1, slope);
}

template <class Sample>
void graphicsProcessor::singleRegression(Sample** x, Sample** y, int rows, int columns) {
  imageops::logLines({" ", "Computing Single Regression", " "});
  dialogFeedback().drawScatterAxes();
  fitLine(x, y, rows, columns);
}

void graphicsProcessor::singleRegression8(unsigned char** x, unsigned char** y, int rows,
                                          int columns) {
  singleRegression(x, y, rows, columns);
}

void graphicsProcessor::singleRegression16(uint16_t** x, uint16_t** y, int rows, int columns) {
  singleRegression(x, y, rows, columns);
}

// Fits y = a + b1 * x1 + b2 * x2. Here y is the first argument, whereas the single regression
// takes x first. A pixel counts if all three bands are nonzero there, so each sum covers the same
// n pixels.
template <class Sample>
void graphicsProcessor::multipleRegression(Sample** y, Sample** x1, Sample** x2, int rows,
                                           int columns) {
  imageops::logLines({" ", "Computing Multiple Regression", " "});
  int n = 0;
  double s1 = 0, s2 = 0, sy = 0, s11 = 0, s22 = 0, s12 = 0, sy1 = 0, sy2 = 0;
  imageops::visitGrid(rows, columns, regressionSamplingStep, [&](int r, int c) {
    const double vy = y[r][c], v1 = x1[r][c], v2 = x2[r][c];
    if (vy == 0 || v1 == 0 || v2 == 0) return;
    ++n;
    s1 += v1;
    s2 += v2;
    sy += vy;
    s11 += v1 * v1;
    s22 += v2 * v2;
    s12 += v1 * v2;
    sy1 += vy * v1;
    sy2 += vy * v2;
  });
  imageops::logLines({"  "});
  const double average1 = averageOf(s1, n), average2 = averageOf(s2, n), averageY = averageOf(sy, n);
  // Sums centred on the averages; nothing to centre without a pixel.
  const double count = n > 0 ? n : 1;
  // Subtracting s * s / count turns a raw sum of squares into one about the average: values 1, 2,
  // 3 give 14 - 36 / 3 = 2. The cross sums below are centred in the same way, which takes a out of
  // the equations.
  const double a22 = s22 - s2 * s2 / count, b11 = s11 - s1 * s1 / count;
  const double cy1 = sy1 - s1 * sy / count, ey2 = sy2 - s2 * sy / count;
  const double f12 = s12 - s2 * s1 / count;
  // Determinant of the two equations left for b1 and b2. It is 0 when either x band is constant or
  // one is a linear function of the other, because their effects then cannot be told apart.
  const double divisor = b11 * a22 - f12 * f12;
  double b1 = 0, b2 = 0;
  if (divisor > 0) {
    // Cramer's rule. With b11 2, a22 6, f12 1, cy1 7 and ey2 9 the divisor is 11, b1 is (42 - 9) /
    // 11 = 3 and b2 is (18 - 7) / 11 = 1.
    b1 = (a22 * cy1 - f12 * ey2) / divisor;
    b2 = (b11 * ey2 - f12 * cy1) / divisor;
  } else {
    ShowMessage("b1 is indeterminate or infinite");
    ShowMessage("b1 is indeterminate or infinite");
  }
  // If the slopes could not be solved they are still 0, so a is simply the average of y, and the
  // report goes out all the same.
  const double a = averageY - b1 * average1 - b2 * average2;
  imageops::logLines({"  ", "dataSize is:       " + IntToStr(n), "AVGX1 is:          " + FloatToStr(average1),
                      "AVGX2 is:          " + FloatToStr(average2), "AVGy is:           " + FloatToStr(averageY),
                      "b1 is:             " + FloatToStr(b1), "b2 is:             " + FloatToStr(b2),
                      "a  is:             " + FloatToStr(a), "  "});
  dialogFeedback().showRegressionCoefficient(0, a);
  dialogFeedback().showRegressionCoefficient(1, b1);
  dialogFeedback().showRegressionCoefficient(2, b2);
}

void graphicsProcessor::multipleRegression8(unsigned char** y, unsigned char** x1,
                                            unsigned char** x2, int rows, int columns) {
  multipleRegression(y, x1, x2, rows, columns);
}

void graphicsProcessor::multipleRegression16(uint16_t** y, uint16_t** x1, uint16_t** x2, int rows,
                                             int columns) {
  multipleRegression(y, x1, x2, rows, columns);
}

// The scatter plot fits its first band on its second.
template void graphicsProcessor::fitLine<unsigned char>(unsigned char**, unsigned char**, int, int);
