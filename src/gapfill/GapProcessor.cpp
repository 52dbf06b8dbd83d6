#include "gapfill/GapProcessor.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "display/CreateBmpImage.h"
#include "imageops/OperationCarrier.h"
#include "imageops/ParallelRowBlocks.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

GAP_PROCESSOR* gapProcessor = nullptr;

namespace {

using imageops::forEachRow;
using imageops::Pump;

// Rows a thread takes at least when a band is cleared or scanned in parallel.
constexpr int64_t kRowsPerPart = 64;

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

// The Hayes search of one gap pixel, as the method states it: the sum of
// the window's pixels above the gap threshold whose fill value lies strictly
// within the comparison radius of the pixel's own, in single precision; the
// window widened twice while it has fewer than three hits, each widening
// counting the smaller window's hits again.
template <class T>
struct HayesSearch {
  T** gap;
  T** fill;
  int rows, columns, threshold, extents, radius;
  static constexpr int cap = std::numeric_limits<T>::max();

  int lowBound(int u, int c) const { return fill[u][c] - radius; }
  int highBound(int u, int c) const { return std::min(int(fill[u][c]) + radius, cap); }
  bool widens(int u, int c, int by) const {
    return extents + by < u && u < rows - extents - by && extents + by < c &&
           c < columns - extents - by;
  }
  // The work value from a window's hit count and sum.
  T value(int u, int c, float sum, int hits) const {
    return hits == 0 ? fill[u][c] : T(std::trunc((long double)sum / hits));
  }
  T direct(int u, int c) const {
    const int low = lowBound(u, c), high = highBound(u, c);
    float sum = 0;
    int hits = 0;
    // Rows u-h..u+h-1, columns c-h..c+h-1.
    auto search = [&](int h) {
      for (int wr = u - h; wr < u + h; ++wr)
        for (int wc = c - h; wc < c + h; ++wc) {
          const int f = fill[wr][wc];
          if (low < f && f < high && gap[wr][wc] > threshold) {
            sum += float(gap[wr][wc]);
            ++hits;
          }
        }
    };
    search(extents);
    if (hits < 3 && widens(u, c, 1)) search(extents + 1);
    if (hits < 3 && widens(u, c, 2)) search(extents + 2);
    return value(u, c, sum, hits);
  }
};

// The first window of the 8-bit search as running sums by fill level: the
// window slides along a row, one column in and one out, instead of being
// read whole for every gap pixel. A sum below 2^24 is what the single
// precision sum of the same pixels gives in any order; a larger sum, or a
// window that widens, is searched directly.
class LevelWindow {
 public:
  explicit LevelWindow(const HayesSearch<unsigned char>& search) : s_(search) {}

  unsigned char at(int u, int c) {
    moveTo(u, c);
    const int first = std::max(s_.lowBound(u, c) + 1, 0), last = s_.highBound(u, c) - 1;
    int hits = 0;
    int64_t sum = 0;
    for (int level = first; level <= last; ++level) {
      hits += count_[size_t(level)];
      sum += sum_[size_t(level)];
    }
    if ((hits < 3 && s_.widens(u, c, 1)) || sum >= (int64_t(1) << 24)) return s_.direct(u, c);
    return s_.value(u, c, float(sum), hits);
  }

 private:
  // Window columns c-E..c+E-1 over rows u-E..u+E-1.
  void moveTo(int u, int c) {
    const int e = s_.extents;
    if (u != row_ || c < column_ || c - column_ > e) {
      count_.fill(0);
      sum_.fill(0);
      row_ = u;
      for (int wc = c - e; wc < c + e; ++wc) addColumn(wc, 1);
    } else {
      for (int k = column_; k < c; ++k) {
        addColumn(k - e, -1);
        addColumn(k + e, 1);
      }
    }
    column_ = c;
  }
  void addColumn(int wc, int sign) {
    for (int wr = row_ - s_.extents; wr < row_ + s_.extents; ++wr) {
      const unsigned char g = s_.gap[wr][wc];
      if (g > s_.threshold) {
        const unsigned char f = s_.fill[wr][wc];
        count_[f] += sign;
        sum_[f] += sign * int64_t(g);
      }
    }
  }

  const HayesSearch<unsigned char>& s_;
  std::array<int32_t, 256> count_{};
  std::array<int64_t, 256> sum_{};
  int row_ = -1, column_ = 0;
};

template <class T>
T** scanAndFill(T** gap, T** fill, int rows, int columns) {
  constexpr int cap = std::numeric_limits<T>::max();
  const GapParameters p = readGapForm();
  const HayesSearch<T> search{gap, fill, rows, columns, p.threshold, p.extents, p.radius};
  const int extents = p.extents;
  T** work = SampleTraits<T>::allocate(rows, columns);
  platform::forEachRowInParallel(rows, kRowsPerPart,
                                 [&](int r) { std::fill(work[r], work[r] + columns, T(0)); });

  feedback().logLines({" ", "Scanning Image"});
  // Each pixel's search reads only the two bands, so rows go on all cores.
  imageops::forEachRowBlockInParallel(extents, rows - extents, rows, 1, [&](int from, int to) {
    std::optional<LevelWindow> window;
    if constexpr (sizeof(T) == 1) window.emplace(search);
    for (int u = from; u < to; ++u)
      for (int c = extents; c < columns - extents; ++c)
        if (gap[u][c] < p.threshold) {
          if constexpr (sizeof(T) == 1) work[u][c] = window->at(u, c);
          else work[u][c] = search.direct(u, c);
        }
  });
  platform::forEachRowInParallel(rows, kRowsPerPart, [&](int r) {
    for (int c = 0; c < columns; ++c) {
      if (work[r][c] != 0 && work[r][c] != cap && fill[r][c] > p.threshold) gap[r][c] = work[r][c];
      if (gap[r][c] == 0 && fill[r][c] > p.threshold) gap[r][c] = fill[r][c];
    }
  });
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

namespace {

// The window sums of the regression, whole numbers kept exactly.
struct PairSums {
  int64_t n = 0, x = 0, y = 0, xy = 0, xx = 0;
  void add(const PairSums& o, int sign) {
    n += sign * o.n;
    x += sign * o.x;
    y += sign * o.y;
    xy += sign * o.xy;
    xx += sign * o.xx;
  }
};

// What one window position adds to the regression's sums: the pair as the
// window buffers hold it (0 and 0 when rejected), through the same sums over
// a buffer of one entry.
PairSums pairSums(const GAP_PROCESSOR& g, unsigned char xv, unsigned char yv) {
  const bool rejected = yv < g.gapThreshold || xv < g.gapThreshold || xv > g.cutoff;
  const unsigned char bx = rejected ? 0 : xv, by = rejected ? 0 : yv;
  return {rejected ? 0 : 1, int64_t(g.sumWindowValues(&bx, 1)), int64_t(g.sumWindowValues(&by, 1)),
          int64_t(g.sumWindowProducts(&bx, &by, 1)), int64_t(g.sumWindowProducts(&bx, &bx, 1))};
}

unsigned char predict(unsigned char x, const PairSums& sums) {
  const int n = int(sums.n);
  const double sx = double(sums.x), sy = double(sums.y);
  const double meanX = GAP_PROCESSOR::meanOrOne(sx, n), meanY = GAP_PROCESSOR::meanOrOne(sy, n);
  const float slope =
      float(GAP_PROCESSOR::regressionSlope(n, double(sums.xy), sx, sy, double(sums.xx)));
  const float intercept = float(GAP_PROCESSOR::regressionIntercept(meanX, meanY, slope));
  double prediction = double(x) * slope + intercept;
  if (!(prediction >= 0)) prediction = 0;
  if (prediction > 255) prediction = 255;
  return static_cast<unsigned char>(prediction);
}

}  // namespace

// The window's sums run: per column over the window's rows, moved down one
// row at a time, then along the row as prefix sums. Every sum is of whole
// numbers, exact in any order, as the double sums over the buffers are.
unsigned char** GAP_PROCESSOR::performLocalOptimization(unsigned char** y, unsigned char** x,
                                                        int rows, int columns) {
  const GapParameters p = readGapForm();
  gapThreshold = p.threshold;
  cutoff = uint8_t(p.radius & 0xff);
  const int extents = p.extents;
  unsigned char** result = SampleTraits<unsigned char>::allocate(rows, columns);
  platform::forEachRowInParallel(rows, kRowsPerPart,
                                 [&](int r) { std::fill(result[r], result[r] + columns, 0); });

  feedback().logLines({" ", "Performing Local Optimization"});
  imageops::forEachRowBlockInParallel(extents, rows - extents, rows, 4 * extents + 8, [&](int from, int to) {
    std::vector<PairSums> column(static_cast<size_t>(columns));
    std::vector<PairSums> prefix(static_cast<size_t>(columns) + 1);
    auto addRow = [&](int r, int sign) {
      for (int c = 0; c < columns; ++c) column[size_t(c)].add(pairSums(*this, x[r][c], y[r][c]), sign);
    };
    for (int r = from - extents; r < from + extents; ++r) addRow(r, 1);
    for (int i = from; i < to; ++i) {
      if (i > from) {
        addRow(i - 1 - extents, -1);
        addRow(i - 1 + extents, 1);
      }
      bool prefixed = false;
      for (int j = extents; j < columns - extents; ++j) {
        if (y[i][j] >= gapThreshold) continue;
        if (!prefixed) {
          for (int c = 0; c < columns; ++c) {
            prefix[size_t(c) + 1] = prefix[size_t(c)];
            prefix[size_t(c) + 1].add(column[size_t(c)], 1);
          }
          prefixed = true;
        }
        PairSums window = prefix[size_t(j + extents)];
        window.add(prefix[size_t(j - extents)], -1);
        result[i][j] = predict(x[i][j], window);
      }
    }
  });
  platform::forEachRowInParallel(rows, kRowsPerPart, [&](int r) {
    for (int c = 0; c < columns; ++c) {
      if (result[r][c] != 0 && y[r][c] < gapThreshold && x[r][c] != 0) y[r][c] = result[r][c];
      if (y[r][c] == 0) y[r][c] = x[r][c];
    }
  });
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
