#include "display/PixelReadout.h"

#include <cmath>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/MapReadout.h"
#include "display/PictureTurns.h"
#include "geometry/SubsetDataEntryForm.h"
#include "platform/TextConversions.h"
#include "vcl/Canvas.h"
#include "vcl/Image.h"

const ReadoutRow rgbFormReadout = {false, true, true};
const ReadoutRow rgbComparisonReadout = {false, false, false};
const ReadoutRow bandWindowReadout = {true, true, true, true};
const ReadoutRow zoomWindowReadout = {true, false, false, false, true};
const ReadoutRow imageForm5Readout = {true, false, false};

namespace {

// Windows without a model type read as geographic: real texts.
template <class Corners>
int modelTypeOf(const Corners& corners) {
  if constexpr (requires { corners.modelType; })
    return corners.modelType;
  else
    return 2;
}

// The map position under the cursor, when the size and corners allow one;
// the position labels are written again unless the caller wrote its own.
// Readout is PixelReadout or a window whose extents are floats.
template <class Readout, class Corners>
void reportMapPosition(const ReadoutRow& row, Readout& r, const Corners& corners, long double x,
                       long double y, bool sized, bool positionLabels = true) {
  const int type = modelTypeOf(corners);
  const bool projected = type == 1;
  if (!sized || !(projected || type == 0 || type == 2)) return;
  if ((projected || row.positiveCornersAlways) &&
      !(corners.upperLeftX > 0 && corners.lowerRightX > 0))
    return;
  using Extent = decltype(r.mapWidth);
  r.mapWidth = static_cast<Extent>(std::fabs(corners.lowerRightX - corners.upperLeftX));
  r.mapHeight = static_cast<Extent>(std::fabs(corners.lowerRightY - corners.upperLeftY));
  const long double zoom = row.zoomFactor ? r.zoomFactor : 1;
  r.cursorMapX = double(x / r.imageColumns * r.mapWidth * zoom + corners.upperLeftX);
  r.cursorMapY = double(corners.upperLeftY - y / r.imageRows * r.mapHeight * zoom);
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
  if (!positionLabels) return;
  w.xPositionLabel->setCaption(IntToStr(static_cast<long long>(x)));
  w.yPositionLabel->setCaption(IntToStr(static_cast<long long>(y)));
}

// The pixel under the cursor at (x, y) into the readout and the value
// labels, the position labels with the pixel's place on the grid.
template <class Readout>
void reportPixel(const ReadoutRow& row, Readout& r, TImage* image, int x, int y,
                 const GridPosition& at, float valueScale) {
  TMainWindow& w = *MainWindow;
  if (row.showsMapLabels) {
    w.latitudeDataLabel->Show();
    w.longitudeDataLabel->Show();
  }
  r.pixelText = IntToStr(static_cast<long long>(image->Canvas()->Pixels(x, y)));
  r.pixelColor = StrToIntDef(r.pixelText, 0);
  r.blueValue = unsigned(r.pixelColor & 0xFF0000) >> 16;
  r.greenValue = unsigned(r.pixelColor & 0xFF00) >> 8;
  r.redValue = unsigned(r.pixelColor & 0xFF);
  w.xPositionLabel->setCaption(IntToStr(static_cast<long long>(at.x)));
  w.yPositionLabel->setCaption(IntToStr(static_cast<long long>(at.y)));
  w.redPixelValue->setCaption(IntToStr(static_cast<long long>(r.redValue / valueScale)));
  w.greenPixelValue->setCaption(std::to_string(r.greenValue));
  w.bluePixelValue->setCaption(std::to_string(r.blueValue));
}

// The main window's zoom factor (0 read as 1) where the row multiplies by it.
int zoomOf(const ReadoutRow& row) {
  if (!row.zoomFactor) return 1;
  return MainWindow->getZoomFactor() == 0 ? 1 : MainWindow->getZoomFactor();
}

template <class Readout, class Corners>
void report(const ReadoutRow& row, Readout& r, const Corners& corners, TImage* image, int x,
            int y, float valueScale) {
  const int zoom = zoomOf(row);
  if constexpr (requires { r.zoomFactor; })
    if (row.zoomFactor) r.zoomFactor = zoom;
  // A flipped or rotated picture shows another ground pixel at (x, y) than
  // the grid places there: the position is the pixel's own.
  const GridPosition at = unturnedPosition(*image->Picture()->Bitmap(), x, y, zoom);
  reportPixel(row, r, image, x, y, at, valueScale);
  if (row.fillsSubsetMapFields)
    for (TEdit* field : {Form10->UL_CORNER_MAPX_Data, Form10->UL_CORNER_MAPY_Data,
                         Form10->LR_CORNER_MAPX_Data, Form10->LR_CORNER_MAPY_Data})
      if (field->Text().empty()) field->setText("1");
  const int width = Form10->getImageWidth(), height = Form10->getImageHeight();
  if (width > 0) r.imageColumns = width;
  if (height > 0) r.imageRows = height;
  reportMapPosition(row, r, corners, at.x, at.y, width > 0 && height > 0);
}

}  // namespace

void reportCursor(const ReadoutRow& row, PixelReadout& r, const ProbedMapReadout& corners,
                  TImage* image, int x, int y) {
  report(row, r, corners, image, x, y, 1.0f);
}

void reportCursor(const ReadoutRow& row, TImageForm& window, int x, int y) {
  report(row, window, window, window.Image1, x, y, window.valueScale);
}

void reportCursor(const ReadoutRow& row, TImageForm2& window, int x, int y) {
  if (!window.zoomedView || window.zoomFactor <= 0) {
    report(row, window, window, window.Image1, x, y, 1.0f);
    return;
  }
  // The zoomed view reports source pixels and keeps the size of its picture.
  reportPixel(row, window, window.Image1, x, y,
              {static_cast<long double>(x), static_cast<long double>(y)}, 1.0f);
  MainWindow->xPositionLabel->setCaption(IntToStr(x / window.zoomFactor + window.zoomOriginX));
  MainWindow->yPositionLabel->setCaption(IntToStr(y / window.zoomFactor + window.zoomOriginY));
  reportMapPosition(row, window, window, x, y, window.imageColumns > 0 && window.imageRows > 0,
                    false);
}

ClickedPixel clickedPixel(const ReadoutRow& row, TImage* image, int x, int y) {
  const GridPosition at = unturnedPosition(*image->Picture()->Bitmap(), x, y, zoomOf(row));
  return {static_cast<int>(at.x), static_cast<int>(at.y)};
}
