// Means, deviations and correlations of 8- and 16-bit bands. A band is read
// through a view: its plain samples, or the four-neighbour mean of each
// interior pixel. Sums are exact or in double, never a float running sum
// (which stops growing past 2^24).
#include <cmath>

#include "imageops/GraphicsProcessor.h"
#include "imageops/LevelArithmetic.h"
#include "imageops/OperationCarrier.h"

namespace {

template <class Sample>
struct PlainSamples {
  Sample* const* band;
  int rows, columns;
  int firstRow() const { return 0; }
  int endRow() const { return rows; }
  template <class Visit>
  void row(int r, Visit&& visit) const {
    const Sample* samples = band[r];
    for (int c = 0; c < columns; ++c) visit(samples[c]);
  }
};

// s(i, j) = (up + down + left + right) x 0.25, held as a float; the centre
// takes no part and the border has none.
struct SmoothedSamples {
  unsigned char* const* band;
  int rows, columns;
  int firstRow() const { return 1; }
  int endRow() const { return rows - 1; }
  template <class Visit>
  void row(int r, Visit&& visit) const {
    const unsigned char* above = band[r - 1];
    const unsigned char* here = band[r];
    const unsigned char* below = band[r + 1];
    for (int c = 1; c < columns - 1; ++c)
      visit(static_cast<float>((above[c] + below[c] + here[c - 1] + here[c + 1]) * 0.25));
  }
};

long long countedPixels(int rows, int columns, int excluded) {
  return static_cast<long long>(rows) * columns - excluded;
}

template <class View, class Term>
double sumOf(const View& view, Term term) {
  double sum = 0;
  for (int r = view.firstRow(); r < view.endRow(); ++r) view.row(r, [&](auto v) { sum += term(v); });
  return sum;
}

// Square root of the mean squared deviation about mean, one progress step
// and pump per row.
template <class View>
double deviationAbout(const View& view, float mean, int excluded) {
  const double centre = mean;
  double sum = 0;
  imageops::forEachRow(view.firstRow(), view.endRow(), view.rows, imageops::Pump::afterEachStep,
                       [&](int r) {
                         view.row(r, [&](auto v) {
                           const double d = v - centre;
                           sum += d * d;
                         });
                       });
  const long long counted = countedPixels(view.rows, view.columns, excluded);
  return counted > 0 ? std::sqrt(sum / counted) : 0.0;
}

template <class Sample>
float exactMean(Sample* const* band, int rows, int columns, int excluded) {
  unsigned long long sum = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) sum += band[r][c];
  const long long counted = countedPixels(rows, columns, excluded);
  return counted > 0 ? static_cast<float>(static_cast<long double>(sum) / counted) : 0.0f;
}

template <class Sample, class Mean, class Deviation>
double pearson(Sample** first, Sample** second, int rows, int columns, Mean mean,
               Deviation deviation) {
  const float m1 = mean(first), m2 = mean(second);
  const double s1 = deviation(first, m1), s2 = deviation(second, m2);
  double sum = 0;
  imageops::forEachRow(0, rows, rows, imageops::Pump::afterEachStep, [&](int r) {
    const Sample* x = first[r];
    const Sample* y = second[r];
    for (int c = 0; c < columns; ++c) sum += (x[c] - double(m1)) * (y[c] - double(m2));
  });
  const double divisor = s1 * s2 * (static_cast<double>(rows) * columns);
  return divisor > 0 ? sum / divisor : 0.0;
}

}  // namespace

float graphicsProcessor::mean8(unsigned char** band, int rows, int columns, int excluded) {
  return imageops::meanLevel(imageops::countLevels(band, rows, columns),
                             static_cast<long long>(rows) * columns, excluded);
}

float graphicsProcessor::mean16(uint16_t** band, int rows, int columns, int excluded) {
  return exactMean(band, rows, columns, excluded);
}

float graphicsProcessor::meanSquare8(unsigned char** band, int rows, int columns, int excluded) {
  const imageops::LevelHistogram histogram = imageops::countLevels(band, rows, columns);
  unsigned long long sum = 0;
  for (int level = 1; level < 256; ++level)
    sum += static_cast<unsigned long long>(histogram.bins[level]) * level * level;
  const long long counted = countedPixels(rows, columns, excluded);
  return counted > 0 ? static_cast<float>(static_cast<long double>(sum) / counted) : 0.0f;
}

float graphicsProcessor::smoothedMeanSquare8(unsigned char** band, int rows, int columns,
                                             int excluded) {
  // s is a multiple of 0.25 below 256: the squares and their sum are exact.
  const double sum = sumOf(SmoothedSamples{band, rows, columns}, [](float s) { return double(s) * s; });
  const long long counted = countedPixels(rows, columns, excluded);
  return counted > 0 ? static_cast<float>(sum / counted) : 0.0f;
}

double graphicsProcessor::standardDeviation8(unsigned char** band, int rows, int columns,
                                             float mean, int excluded) {
  return deviationAbout(PlainSamples<unsigned char>{band, rows, columns}, mean, excluded);
}

double graphicsProcessor::standardDeviation16(uint16_t** band, int rows, int columns, float mean,
                                              int excluded) {
  return deviationAbout(PlainSamples<uint16_t>{band, rows, columns}, mean, excluded);
}

double graphicsProcessor::smoothedStandardDeviation8(unsigned char** band, int rows, int columns,
                                                     float mean, int excluded) {
  return deviationAbout(SmoothedSamples{band, rows, columns}, mean, excluded);
}

double graphicsProcessor::correlation8(unsigned char** first, unsigned char** second, int rows,
                                       int columns) {
  return pearson(
      first, second, rows, columns, [&](unsigned char** b) { return mean8(b, rows, columns, 0); },
      [&](unsigned char** b, float m) { return standardDeviation8(b, rows, columns, m, 0); });
}

double graphicsProcessor::correlation16(uint16_t** first, uint16_t** second, int rows,
                                        int columns) {
  return pearson(
      first, second, rows, columns, [&](uint16_t** b) { return mean16(b, rows, columns, 0); },
      [&](uint16_t** b, float m) { return standardDeviation16(b, rows, columns, m, 0); });
}
