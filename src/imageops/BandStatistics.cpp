// Means, deviations and correlations of 8- and 16-bit bands. Plain bands
// reduce to exact integer sums (of samples, squares and cross products) from
// which the deviations follow; the four-neighbour mean of the interior is
// summed in double. Never a float running sum, which stops growing past 2^24.
#include <cmath>

#include "imageops/GraphicsProcessor.h"
#include "imageops/LevelArithmetic.h"
#include "imageops/OperationCarrier.h"

namespace {

long long countedPixels(int rows, int columns, int excluded) {
  return static_cast<long long>(rows) * columns - excluded;
}

double rootOfShare(long double sum, long long counted) {
  return counted > 0 && sum > 0 ? std::sqrt(static_cast<double>(sum / counted)) : 0.0;
}

// Sums of the samples, their squares and (with a second band) the products
// of pairs, exact: a band holds at most 2^31 samples of at most 65535.
struct PowerSums {
  unsigned long long samples = 0, squares = 0, secondSamples = 0, products = 0;
};

template <class Sample>
void addRow(const Sample* row, const Sample* second, int columns, PowerSums& sums) {
  unsigned long long s = 0, q = 0, s2 = 0, p = 0;
  if (second) {
    for (int c = 0; c < columns; ++c) {
      s += row[c];
      s2 += second[c];
      p += static_cast<unsigned long long>(row[c]) * second[c];
    }
  } else {
    for (int c = 0; c < columns; ++c) {
      s += row[c];
      q += static_cast<unsigned long long>(row[c]) * row[c];
    }
  }
  sums.samples += s;
  sums.squares += q;
  sums.secondSamples += s2;
  sums.products += p;
}

// One pass over the band (and the second band), one progress step and pump
// per row.
template <class Sample>
PowerSums powerSums(Sample* const* band, Sample* const* second, int rows, int columns) {
  PowerSums sums;
  imageops::forEachRow(0, rows, rows, imageops::Pump::afterEachStep, [&](int r) {
    addRow(band[r], second ? second[r] : nullptr, columns, sums);
  });
  return sums;
}

// The sum over all pixels of (v - mean)^2, from the exact sums.
long double squaredDeviation(const PowerSums& sums, long double mean, long long pixels) {
  return static_cast<long double>(sums.squares) - 2 * mean * sums.samples + pixels * mean * mean;
}

template <class Sample>
double deviation(Sample* const* band, int rows, int columns, float mean, int excluded) {
  const PowerSums sums = powerSums<Sample>(band, nullptr, rows, columns);
  return rootOfShare(squaredDeviation(sums, mean, static_cast<long long>(rows) * columns),
                     countedPixels(rows, columns, excluded));
}

template <class Sample>
float exactMean(Sample* const* band, int rows, int columns, int excluded) {
  unsigned long long sum = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) sum += band[r][c];
  const long long counted = countedPixels(rows, columns, excluded);
  return counted > 0 ? static_cast<float>(static_cast<long double>(sum) / counted) : 0.0f;
}

// s(i, j) = (up + down + left + right) x 0.25, held as a float, over the
// interior; the centre takes no part.
template <class Visit>
void visitSmoothed(unsigned char* const* band, int r, int columns, Visit&& visit) {
  const unsigned char* above = band[r - 1];
  const unsigned char* here = band[r];
  const unsigned char* below = band[r + 1];
  for (int c = 1; c < columns - 1; ++c)
    visit(static_cast<float>((above[c] + below[c] + here[c - 1] + here[c + 1]) * 0.25));
}

template <class Sample, class Mean, class Deviation>
double pearson(Sample** first, Sample** second, int rows, int columns, Mean mean,
               Deviation deviationOf) {
  const float m1 = mean(first), m2 = mean(second);
  const double s1 = deviationOf(first, m1), s2 = deviationOf(second, m2);
  const PowerSums sums = powerSums<Sample>(first, second, rows, columns);
  const long long pixels = static_cast<long long>(rows) * columns;
  // The sum of (x - m1)(y - m2) over every pixel.
  const long double centred = static_cast<long double>(sums.products) -
                              static_cast<long double>(m2) * sums.samples -
                              static_cast<long double>(m1) * sums.secondSamples +
                              pixels * static_cast<long double>(m1) * m2;
  const double divisor = s1 * s2 * static_cast<double>(pixels);
  return divisor > 0 ? static_cast<double>(centred / divisor) : 0.0;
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
  double sum = 0;
  for (int r = 1; r < rows - 1; ++r)
    visitSmoothed(band, r, columns, [&](float s) { sum += double(s) * s; });
  const long long counted = countedPixels(rows, columns, excluded);
  return counted > 0 ? static_cast<float>(sum / counted) : 0.0f;
}

double graphicsProcessor::standardDeviation8(unsigned char** band, int rows, int columns,
                                             float mean, int excluded) {
  return deviation(band, rows, columns, mean, excluded);
}

double graphicsProcessor::standardDeviation16(uint16_t** band, int rows, int columns, float mean,
                                              int excluded) {
  return deviation(band, rows, columns, mean, excluded);
}

double graphicsProcessor::smoothedStandardDeviation8(unsigned char** band, int rows, int columns,
                                                     float mean, int excluded) {
  const double centre = mean;
  double sum = 0;
  imageops::forEachRow(1, rows - 1, rows, imageops::Pump::afterEachStep, [&](int r) {
    visitSmoothed(band, r, columns, [&](float s) { sum += (s - centre) * (s - centre); });
  });
  return rootOfShare(sum, countedPixels(rows, columns, excluded));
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
