#pragma once
// The nine-class colouring of a distance map that every analyzer distance
// stage shares: scaling to 0..255, class colours (target or change), the
// "Distance Fraction" level, the mask, the counts, the coverage lines and
// the colour bar's levels.
#include <array>

namespace analyzer {

// The largest non-zero and the smallest positive distance; without a
// positive distance, the largest and smallest distance there is.
struct DistanceExtremes {
  float max = 0, min = 0;
  bool anyPositive() const { return min > 0 && max >= min; }
};

struct ClassifierPlanes {
  unsigned char** band1 = nullptr;  // grey values in; scaled distances out
  unsigned char** collar[3] = {};   // all zero at a pixel: the scene's collar (null: not tested)
  unsigned char** blue = nullptr;
  unsigned char** green = nullptr;
  unsigned char** red = nullptr;
  unsigned char** mask = nullptr;
};

struct ClassifierOptions {
  bool change = false;    // change colours; no per-class counts
  int fractionLevel = 0;  // 1..9 when "Distance Fraction" is checked, else 0
  int maskLevel = 1;      // classes 1..maskLevel+1 are masked
};

struct ClassCounts {
  long long nonCollar = 0;  // band 1 above 0, before it is overwritten
  long long coloured = 0;
  std::array<long long, 9> byClass{};
};

// The class (1..9) of a scaled distance.
int distanceClass(int scaled);
// The scaled distance (0..255) of d. Without any positive distance every
// pixel is a match and scales to 0.
int scaledDistance(float d, const DistanceExtremes& extremes);

// Classifies rows x columns pixels in place.
ClassCounts classifyDistances(float** distance, int rows, int columns,
                              const DistanceExtremes& extremes, const ClassifierPlanes& planes,
                              const ClassifierOptions& options);

// The nine class lines, yellow before orange: each class's share of the
// non-collar pixels.
void logClassCoverage(const ClassCounts& counts);
// The coverage lines of image 1 or 2: the fraction line when fractionShown,
// the nine class lines (yellow before orange), the non-collar area.
void logCoverage(const ClassCounts& counts, int image, bool fractionShown, double pixelScaleX,
                 double pixelScaleY);

// The nine colour-bar levels L0..L8 from the extremes.
std::array<float, 9> colorBarLevels(const DistanceExtremes& extremes);

}  // namespace analyzer
