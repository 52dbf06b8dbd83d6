#include "display/PixelReadout.h"

#include <cmath>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/MapReadout.h"
#include "geometry/Form10.h"
#include "platform/TextConversions.h"
#include "vcl/Canvas.h"
#include "vcl/Image.h"

const ReadoutRow rgbFormReadout = {false, true, true};
const ReadoutRow rgbComparisonReadout = {false, false, false};
const ReadoutRow bandWindowReadout = {true, true, true, true};

namespace {

// The map position under the cursor, when the size and corners allow one.
// Readout is PixelReadout or the band window, whose extents are floats.
template <class Readout, class Corners>
void reportMapPosition(const ReadoutRow& row, Readout& r, const Corners& corners, int x, int y) {
  const bool sized = r.imageColumns > 0 && r.imageRows > 0;
  const bool projected = corners.modelType == 1;
  if (projected && !(sized && corners.upperLeftX > 0 && corners.lowerRightX > 0)) return;
  if (!projected && !(sized && (corners.modelType == 0 || corners.modelType == 2))) return;
  using Extent = decltype(r.mapWidth);
  r.mapWidth = static_cast<Extent>(std::fabs(corners.lowerRightX - corners.upperLeftX));
  r.mapHeight = static_cast<Extent>(std::fabs(corners.lowerRightY - corners.upperLeftY));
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

template <class Readout, class Corners>
void report(const ReadoutRow& row, Readout& r, const Corners& corners, TImage* image, int x,
            int y, float valueScale) {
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
  w.redPixelValue->setCaption(IntToStr(static_cast<long long>(r.redValue / valueScale)));
  w.greenPixelValue->setCaption(std::to_string(r.greenValue));
  w.bluePixelValue->setCaption(std::to_string(r.blueValue));
  if (row.fillsSubsetMapFields)
    for (TEdit* field : {Form10->UL_CORNER_MAPX_Data, Form10->UL_CORNER_MAPY_Data,
                         Form10->LR_CORNER_MAPX_Data, Form10->LR_CORNER_MAPY_Data})
      if (field->Text().empty()) field->setText("1");
  if (Form10->getImageWidth() > 0) r.imageColumns = Form10->getImageWidth();
  if (Form10->getImageHeight() > 0) r.imageRows = Form10->getImageHeight();
  reportMapPosition(row, r, corners, x, y);
}

}  // namespace

void reportCursor(const ReadoutRow& row, PixelReadout& r, const ProbedMapReadout& corners,
                  TImage* image, int x, int y) {
  report(row, r, corners, image, x, y, 1.0f);
}

void reportCursor(const ReadoutRow& row, TImageForm& window, int x, int y) {
  report(row, window, window, window.Image1, x, y, window.valueScale);
}
