#include "display/PixelReadout.h"

#include <cmath>

#include "app/MainWindow.h"
#include "display/MapReadout.h"
#include "geometry/Form10.h"
#include "platform/TextConversions.h"
#include "vcl/Canvas.h"
#include "vcl/Image.h"

const ReadoutRow rgbFormReadout = {false, true, true};
const ReadoutRow rgbComparisonReadout = {false, false, false};

namespace {

// The map position under the cursor, when the size and corners allow one.
void reportMapPosition(const ReadoutRow& row, PixelReadout& r, const ProbedMapReadout& corners,
                       int x, int y) {
  const bool sized = r.imageColumns > 0 && r.imageRows > 0;
  const bool projected = corners.modelType == 1;
  if (projected && !(sized && corners.upperLeftX > 0 && corners.lowerRightX > 0)) return;
  if (!projected && !(sized && (corners.modelType == 0 || corners.modelType == 2))) return;
  r.mapWidth = std::fabs(corners.lowerRightX - corners.upperLeftX);
  r.mapHeight = std::fabs(corners.lowerRightY - corners.upperLeftY);
  const long double zoom = row.zoomFactor ? r.zoomFactor : 1;
  r.cursorMapX = double((long double)x / r.imageColumns * r.mapWidth * zoom + corners.upperLeftX);
  r.cursorMapY = double(corners.upperLeftY - (long double)y / r.imageRows * r.mapHeight * zoom);
  if (row.utmFalseNorthing && !corners.northernHemisphere &&
      !MainWindow->LandsatRadioButton->Checked())
    r.cursorMapY += 10000000.0;
  TMainWindow& w = *MainWindow;
  if (projected) {
    w.latitudeDataLabel->setCaption(IntToStr(static_cast<long long>(r.cursorMapY)));
    w.longitudeDataLabel->setCaption(IntToStr(static_cast<long long>(r.cursorMapX)));
  } else {
    w.latitudeDataLabel->setCaption(FloatToStr(r.cursorMapY));
    w.longitudeDataLabel->setCaption(FloatToStr(r.cursorMapX));
  }
  w.xPositionLabel->setCaption(IntToStr(x));
  w.yPositionLabel->setCaption(IntToStr(y));
}

}  // namespace

void reportCursor(const ReadoutRow& row, PixelReadout& r, const ProbedMapReadout& corners,
                  TImage* image, int x, int y) {
  TMainWindow& w = *MainWindow;
  if (row.zoomFactor) r.zoomFactor = w.getZoomFactor() == 0 ? 1 : w.getZoomFactor();
  if (row.showsMapLabels) {
    w.latitudeDataLabel->Show();
    w.longitudeDataLabel->Show();
  }
  r.pixelText = IntToStr(static_cast<long long>(image->Canvas()->Pixels(x, y)));
  r.pixelColor = StrToIntDef(r.pixelText, 0);
  r.blueValue = unsigned(r.pixelColor & 0xFF0000) >> 16;
  r.greenValue = unsigned(r.pixelColor & 0xFF00) >> 8;
  r.redValue = unsigned(r.pixelColor & 0xFF);
  w.xPositionLabel->setCaption(IntToStr(x));
  w.yPositionLabel->setCaption(IntToStr(y));
  w.redPixelValue->setCaption(std::to_string(r.redValue));
  w.greenPixelValue->setCaption(std::to_string(r.greenValue));
  w.bluePixelValue->setCaption(std::to_string(r.blueValue));
  if (Form10->getImageWidth() > 0) r.imageColumns = Form10->getImageWidth();
  if (Form10->getImageHeight() > 0) r.imageRows = Form10->getImageHeight();
  reportMapPosition(row, r, corners, x, y);
}
