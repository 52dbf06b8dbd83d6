/*
 * Turns a map of distances into a picture of nine colour classes and reports how much of the scene
 * each class covers. The extremes set the scale: a distance becomes a value from 0 to 255, that
 * value picks a class, and the class picks the colour, the mask and the counter. The counts then
 * feed the log lines, while the colour bar's levels are worked out from the same extremes, so both
 * must come from the map that was painted.
 */
#include "spectral/analyzer/DistanceClasses.h"

#include <string>

#include "platform/TextConversions.h"
#include "session/Feedback.h"

namespace analyzer {

namespace {

struct Rgb {
  unsigned char red, green, blue;
};

constexpr Rgb kTargetColours[9] = {{255, 0, 0},   {205, 0, 0},     {255, 165, 0},
                                   {255, 255, 0}, {0, 255, 0},     {0, 128, 0},
                                   {56, 172, 236}, {0, 0, 255},    {128, 0, 128}};
constexpr Rgb kChangeColours[9] = {{128, 0, 128}, {0, 0, 255},   {0, 122, 255},
                                   {0, 255, 100}, {150, 255, 0}, {255, 255, 0},
                                   {255, 155, 0}, {200, 0, 0},   {255, 0, 0}};
// Upper scaled value of classes 1..9.
constexpr int kClassTops[9] = {10, 32, 64, 96, 128, 160, 192, 224, 255};

}  // namespace

int distanceClass(int scaled) {
  // The tops are inclusive: 10 is class 1, 11 to 32 are class 2.
  for (int k = 0; k < 9; ++k)
    if (scaled <= kClassTops[k]) return k + 1;
  return 9;
}

int scaledDistance(float d, const DistanceExtremes& e) {
  if (!e.anyPositive()) return 0;
  // The fraction is cut off, not rounded: with extremes 0.2 and 1.0, a distance of 0.6 gives 127,
  // which is class 5. Equal extremes would divide by zero, so classifyDistances skips that case
  // before it calls here.
  const int s = int((d - e.min) / (e.max - e.min) * 255);
  // A distance below the smallest positive one (an exact match) is class 1.
  return s < 0 ? 0 : s > 255 ? 255 : s;
}

ClassCounts classifyDistances(float** distance, int rows, int columns, const DistanceExtremes& e,
                              const ClassifierPlanes& p, const ClassifierOptions& options) {
  ClassCounts counts;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (p.band1[r][c] > 0) ++counts.nonCollar;
  const Rgb* colours = options.change ? kChangeColours : kTargetColours;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      // Band 1 and the colour planes may be the same arrays as the collar planes, as runPlanes
      // sets them up. The grey value and the collar test must therefore be read before anything is
      // written to this pixel.
      const unsigned char grey = p.band1[r][c];
      p.mask[r][c] = grey;
      bool collar = true;
      for (unsigned char** band : p.collar)
        if (band && band[r][c] != 0) collar = false;
      // Skipped pixels keep their grey in the mask and their values in the planes, and are not
      // counted as coloured. A map with a single positive distance level is skipped whole.
      if (collar || (e.anyPositive() && e.max == e.min)) continue;
      const int s = scaledDistance(distance[r][c], e);
      p.band1[r][c] = (unsigned char)s;
      const int k = distanceClass(s);
      // At level 3, classes 1 to 3 are coloured and 4 to 9 stay grey and uncounted.
      if (options.fractionLevel && k >= 2 && k > options.fractionLevel) {
        p.red[r][c] = p.green[r][c] = p.blue[r][c] = grey;
      } else {
        p.red[r][c] = colours[k - 1].red;
        p.green[r][c] = colours[k - 1].green;
        p.blue[r][c] = colours[k - 1].blue;
        ++counts.coloured;
        if (!options.change) ++counts.byClass[size_t(k - 1)];
      }
      if (options.maskLevel >= k - 1) p.mask[r][c] = 0;
    }
  return counts;
}

void logClassCoverage(const ClassCounts& counts) {
  // A scene without data divides by 1 instead of 0.
  const float n = counts.nonCollar ? float(counts.nonCollar) : 1.0f;
  static const struct {
    const char* name;
    int cls;
  } lines[9] = {{"red", 1},       {"dark red", 2},  {"yellow", 4},
                {"orange", 3},    {"limeGreen", 5}, {"darkGreen", 6},
                {"blue", 7},      {"violet", 8},    {"purple", 9}};
  for (const auto& line : lines)
    feedback().log(std::string("Percent coverage ") + line.name + " band is:  " +
                   FloatToStr(float(counts.byClass[size_t(line.cls - 1)]) / n * 100) + "%");
}

void logCoverage(const ClassCounts& counts, int image, bool fractionShown, double pixelScaleX,
                 double pixelScaleY) {
  Feedback& shown = feedback();
  const float n = counts.nonCollar ? float(counts.nonCollar) : 1.0f;
  const std::string name = "Percent coverage Image " + std::to_string(image);
  if (fractionShown) {
    shown.log(name + " is:  " + FloatToStr(float(counts.coloured) / n * 100) + "%");
    shown.log(" ");
  }
  shown.logLines({name + " by Bands is:", "  "});
  logClassCoverage(counts);
  shown.log(" ");
  const float area = float(n * pixelScaleX * pixelScaleY);
  shown.log("Total non-collar area is:  " + FloatToStr(area) + " square meters");
  shown.log(" ");
}

std::array<float, 9> colorBarLevels(const DistanceExtremes& e) {
  std::array<float, 9> levels{};
  const float span = e.max - e.min;
  // The first level sits near the top of class 1 (10 of 255); the others are eighths of the span,
  // the last being the maximum.
  levels[0] = e.min + span * 0.039f;
  for (int j = 1; j <= 8; ++j) levels[size_t(j)] = e.min + span * float(j) * 0.125f;
  return levels;
}

}  // namespace analyzer
