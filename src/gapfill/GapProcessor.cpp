#include "gapfill/GapProcessor.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "display/CreateBmpImage.h"
#include "imageops/OperationCarrier.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

GAP_PROCESSOR* gapProcessor = nullptr;

namespace {

using imageops::forEachRow;
using imageops::Pump;

// The gap form's positions, read once when a fill starts.
struct GapParameters {
  int threshold;  // T
  int extents;    // E
  int radius;     // R, and C in its low 8 bits
};

GapParameters readGapForm() {
  return {gapForm->gapThresholdTrackBar->Position(), gapForm->gapSearchExtentsTrackBar->Position(),
          gapForm->comparisonRadiusTrackBar->Position()};
}

// The sample type's largest value caps the comparison and is never merged,
// like 0 (no value found).
template <class T>
struct SampleTraits;
template <>
struct SampleTraits<unsigned char> {
  static unsigned char** allocate(int rows, int columns) {
    return AllocationManager().allocateByteRows(nullptr, rows, columns);
  }
  static void release(unsigned char** band, int rows) {
    AllocationManager().freeByteRows(band, rows);
  }
};
template <>
struct SampleTraits<uint16_t> {
  static uint16_t** allocate(int rows, int columns) {
    return AllocationManager().allocateUInt16Rows(nullptr, rows, columns);
  }
  static void release(uint16_t** band, int rows) { AllocationManager().freeUInt16Rows(band, rows); }
};

template <class T>
T** scanAndFill(T** gap, T** fill, int rows, int columns) {
  constexpr int cap = std::numeric_limits<T>::max();
  const GapParameters p = readGapForm();
  const int threshold = p.threshold, extents = p.extents, radius = p.radius;
  T** work = SampleTraits<T>::allocate(rows, columns);
  for (int r = 0; r < rows; ++r) std::fill(work[r], work[r] + columns, T(0));

  float sum = 0;
  int hits = 0;
  // Adds the window of half-size h around (u, c): rows u-h..u+h-1, columns c-h..c+h-1.
  auto search = [&](int u, int c, int h, int low, int high) {
    for (int wr = u - h; wr < u + h; ++wr)
      for (int wc = c - h; wc < c + h; ++wc) {
        const int f = fill[wr][wc];
        if (low < f && f < high && gap[wr][wc] > threshold) {
          sum += float(gap[wr][wc]);
          ++hits;
        }
      }
  };
  feedback().logLines({" ", "Scanning Image"});
  forEachRow(extents, rows - extents, rows, Pump::afterEachStep, [&](int u) {
    for (int c = extents; c < columns - extents; ++c) {
      if (gap[u][c] >= threshold) continue;
      const int own = fill[u][c];
      const int high = std::min(own + radius, cap), low = own - radius;
      search(u, c, extents, low, high);
      // A widened window counts the smaller window's hits again.
      if (hits < 3 && extents + 1 < u && u < rows - extents - 1 && extents + 1 < c &&
          c < columns - extents - 1)
        search(u, c, extents + 1, low, high);
      if (hits < 3 && extents + 2 < u && u < rows - extents - 2 && extents + 2 < c &&
          c < columns - extents - 2)
        search(u, c, extents + 2, low, high);
      if (hits == 0) {
        work[u][c] = fill[u][c];
      } else {
        work[u][c] = T(std::trunc((long double)sum / hits));
        sum = 0;
        hits = 0;
      }
    }
  });
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (work[r][c] != 0 && work[r][c] != cap && fill[r][c] > threshold) gap[r][c] = work[r][c];
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (gap[r][c] == 0 && fill[r][c] > threshold) gap[r][c] = fill[r][c];
  SampleTraits<T>::release(work, rows);
  return gap;
}

}  // namespace

unsigned char** GAP_PROCESSOR::transferFillGaps(unsigned char** gap, unsigned char** fill, int rows,
                                                int columns) {
  const int threshold = imageProcessingInputBox->gapFillThresholdTrackBar->Position();
  feedback().logLines({" ", "Filling gaps"});
  forEachRow(0, rows, rows, Pump::afterEachStep, [&](int r) {
    for (int c = 0; c < columns; ++c)
      if (gap[r][c] < threshold && fill[r][c] != 0) gap[r][c] = fill[r][c];
  });
  return gap;
}

unsigned char** GAP_PROCESSOR::scanAndFillGaps8(unsigned char** gap, unsigned char** fill, int rows,
                                                int columns) {
  return scanAndFill(gap, fill, rows, columns);
}

uint16_t** GAP_PROCESSOR::scanAndFillGaps16(uint16_t** gap, uint16_t** fill, int rows,
                                            int columns) {
  return scanAndFill(gap, fill, rows, columns);
}

double GAP_PROCESSOR::sumWindowValues(const unsigned char* buffer, int count) const {
  double sum = 0;
  for (int k = 0; k < count; ++k)
    if (buffer[k] >= gapThreshold && buffer[k] < cutoff) sum += buffer[k];
  return sum;
}

double GAP_PROCESSOR::sumWindowProducts(const unsigned char* a, const unsigned char* b,
                                        int count) const {
  double sum = 0;
  for (int k = 0; k < count; ++k)
    if (a[k] != gapThreshold - 1 && b[k] != gapThreshold - 1 && a[k] < cutoff)
      sum += double(int(a[k]) * int(b[k]));
  return sum;
}

double GAP_PROCESSOR::meanOrOne(double sum, int n) { return n <= 0 ? 1.0 : sum / n; }

double GAP_PROCESSOR::regressionSlope(int n, double sxy, double sx, double sy, double sxx) {
  const double denominator = n * sxx - sx * sx;
  if (denominator == 0 || std::isnan(denominator)) return 1.0;
  return (n * sxy - sx * sy) / denominator;
}

double GAP_PROCESSOR::regressionIntercept(double meanX, double meanY, double slope) {
  return meanY - slope * meanX;
}

unsigned char** GAP_PROCESSOR::performLocalOptimization(unsigned char** y, unsigned char** x,
                                                        int rows, int columns) {
  const GapParameters p = readGapForm();
  gapThreshold = p.threshold;
  cutoff = uint8_t(p.radius & 0xff);
  const int extents = p.extents, width = 2 * extents;
  std::vector<unsigned char> xBuffer(size_t(width) * size_t(width));
  std::vector<unsigned char> yBuffer(xBuffer.size());
  unsigned char** result = SampleTraits<unsigned char>::allocate(rows, columns);
  for (int r = 0; r < rows; ++r) std::fill(result[r], result[r] + columns, 0);
  const int count = int(xBuffer.size());

  feedback().logLines({" ", "Performing Local Optimization"});
  forEachRow(extents, rows - extents, rows, Pump::afterEachStep, [&](int i) {
    for (int j = extents; j < columns - extents; ++j) {
      if (y[i][j] >= gapThreshold) continue;
      int n = 0, k = 0;
      for (int wr = i - extents; wr < i + extents; ++wr)
        for (int wc = j - extents; wc < j + extents; ++wc, ++k) {
          const unsigned char xv = x[wr][wc], yv = y[wr][wc];
          const bool rejected = yv < gapThreshold || xv < gapThreshold || xv > cutoff;
          xBuffer[size_t(k)] = rejected ? 0 : xv;
          yBuffer[size_t(k)] = rejected ? 0 : yv;
          if (!rejected) ++n;
        }
      const double sx = sumWindowValues(xBuffer.data(), count);
      const double sy = sumWindowValues(yBuffer.data(), count);
      const double sxy = sumWindowProducts(xBuffer.data(), yBuffer.data(), count);
      const double sxx = sumWindowProducts(xBuffer.data(), xBuffer.data(), count);
      const double meanX = meanOrOne(sx, n), meanY = meanOrOne(sy, n);
      const float slope = float(regressionSlope(n, sxy, sx, sy, sxx));
      const float intercept = float(regressionIntercept(meanX, meanY, slope));
      double prediction = double(x[i][j]) * slope + intercept;
      if (!(prediction >= 0)) prediction = 0;
      if (prediction > 255) prediction = 255;
      result[i][j] = static_cast<unsigned char>(prediction);
    }
  });
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (result[r][c] != 0 && y[r][c] < gapThreshold && x[r][c] != 0) y[r][c] = result[r][c];
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (y[r][c] == 0) y[r][c] = x[r][c];
  SampleTraits<unsigned char>::release(result, rows);
  return y;
}

void GAP_PROCESSOR::displayInImageForm(unsigned char** band, int rows, int columns) {
  bmpImage = new CREATE_BMP_IMAGE;
  bmpImage->writeGray8ToImageForm(band, rows, columns);
  delete bmpImage;
  bmpImage = nullptr;
}

void GAP_PROCESSOR::displayInImageForm4(unsigned char** band, int rows, int columns) {
  bmpImage = new CREATE_BMP_IMAGE;
  bmpImage->writeGray8ToImageForm4NoProgress(band, rows, columns);
  delete bmpImage;
  bmpImage = nullptr;
}

void GAP_PROCESSOR::processMessages() { feedback().pump(); }
