#include "radiometry/RadiometricResults.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "display/CreateBmpImage.h"
#include "display/RGBForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

namespace radiometry {

namespace {

// The value held to 0..255; below 0 (or not a number) counts as negative.
float limited(float v, int& negatives) {
  if (!(v >= 0)) {
    ++negatives;
    return 0;
  }
  return v > 255 ? 255 : v;
}

}  // namespace

unsigned char** greyFromResult(GreyRule rule, float** result, unsigned char** grey, int rows,
                               int columns, float scale, int& negatives) {
  Feedback& shown = feedback();
  float high = 0, low = 0;
  if (rule == GreyRule::normalised) {
    graphicsProcessor extremes;
    high = extremes.shownMaxValueFloat(result, rows, columns);
    low = extremes.shownMinValueFloat(result, rows, columns);
    shown.log("Band1 Max Reflectane Value is: " + FloatToStr(high));
    shown.log("Band1 Min Reflectane Value is: " + FloatToStr(low));
  }
  if (rule == GreyRule::fresh) grey = AllocationManager().allocateByteRows(nullptr, rows, columns);
  shown.startProgress(rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const float v = result[r][c] * scale;
      switch (rule) {
        case GreyRule::normalised:
          // A band of one value has no range to spread: its own grey stays.
          if (v > 0 && high > low) {
            const float level = std::trunc((v - low) / (high - low) * 255);
            grey[r][c] = static_cast<unsigned char>(level < 0 ? 0 : level > 255 ? 255 : level);
          }
          break;
        case GreyRule::fresh:
          grey[r][c] = static_cast<unsigned char>(limited(v, negatives));
          break;
        case GreyRule::overlay: {
          const float level = limited(v, negatives);
          if (level > 0) grey[r][c] = static_cast<unsigned char>(level);
          break;
        }
      }
    }
    shown.stepProgress();
    shown.pump();
  }
  shown.setProgressShown(false);
  return grey;
}

void drawTemperatureClasses(float** result, int rows, int columns, int classes) {
  const bool nine = classes == 9;
  RGBForm->showTemperatureLegend(classes);

  graphicsProcessor extremes;
  const float high = extremes.maxValueFloat(result, rows, columns);
  const float low = extremes.minValueFloat(result, rows, columns);
  const float step = nine ? (high - low) / 9 : (high - low) * 0.125f;
  // The legend gives temperatures the band holds: without one above 0 (the
  // searches then keep their start values) all its levels are that band's.
  const float shownHigh = extremes.shownMaxValueFloat(result, rows, columns);
  const float shownLow = extremes.shownMinValueFloat(result, rows, columns);
  const float shownStep = nine ? (shownHigh - shownLow) / 9 : (shownHigh - shownLow) * 0.125f;
  for (int label = 1; label <= classes; ++label) {
    const int index = label == 9 ? 9 : label - 1;  // Label9 is the legend's title
    RGBForm->legendLabels[index]->setCaption(IntToStr(int(std::trunc(shownLow + label * shownStep))));
  }

  // The eight classes are the nine without the coolest.
  static const unsigned char nineColours[9][3] = {
      {192, 0, 192}, {131, 0, 255}, {31, 0, 255}, {0, 121, 255}, {0, 255, 103},
      {150, 255, 0}, {255, 246, 0}, {255, 156, 0}, {255, 0, 0},
  };
  const unsigned char(*palette)[3] = nine ? nineColours : nineColours + 1;
  // The warmest class reaches to the maximum (a little past it with nine),
  // so that the warmest pixel is in it.
  const float top = nine ? low + 9.1f * step : std::max(low + 8 * step, high);
  AllocationManager manager;
  unsigned char** planes[3];
  for (auto& plane : planes) {
    plane = manager.allocateByteRows(nullptr, rows, columns);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) plane[r][c] = 0;
  }
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const float t = result[r][c];
      int k = -1;
      for (int candidate = 0; candidate < classes - 1 && k < 0; ++candidate)
        if (low + candidate * step <= t && t < low + (candidate + 1) * step) k = candidate;
      if (k < 0 && low + (classes - 1) * step <= t && t <= top) k = classes - 1;
      if (k < 0) continue;
      for (int p = 0; p < 3; ++p) planes[p][r][c] = palette[k][p];
    }
  CREATE_BMP_IMAGE drawer;
  drawer.writeRgb24ToRGBFormLogged(planes[2], planes[1], planes[0], rows, columns);
  for (auto& plane : planes) manager.freeByteRows(plane, rows);
  RGBForm->Show();
  for (const char* item : {"bmp1", "png1", "jpg2", "GeoTiff2"})
    feedback().setMenuItemEnabled(item, true);
}

}  // namespace radiometry
