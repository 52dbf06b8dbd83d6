// The band window's mouse: the readout, the rubber box, the elevations and
// the freehand mask stroke on moves; corner picks, the running average,
// control points, spectral picks and mask points on presses.
#include <algorithm>
#include <cstdint>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/PictureTurns.h"
#include "display/PixelReadout.h"
#include "display/SpectralPicks.h"
#include "display/Zoom.h"
#include "geometry/RegistrationForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "spectral/points/SpectralForm.h"
#include "platform/TextConversions.h"
#include "vcl/Canvas.h"

namespace {

void drawBoxEdges(TImageForm& f) {
  TCanvas* canvas = f.Image1->Canvas();
  const int ulx = f.boxUpperLeftX[0], uly = f.boxUpperLeftY[0];
  const int lrx = f.boxLowerRightX[0], lry = f.boxLowerRightY[0];
  const int edges[4][4] = {
      {ulx, lry, lrx, lry}, {ulx, uly, ulx, lry}, {lrx, uly, lrx, lry}, {ulx, uly, lrx, uly}};
  for (const auto& e : edges) {
    canvas->MoveTo(e[0], e[1]);
    canvas->LineTo(e[2], e[3]);
  }
}

// The box's lower right moved to (x, y): its old edges erased, its new ones drawn.
void dragBoxTo(TImageForm& f, int x, int y) {
  TCanvas* canvas = f.Image1->Canvas();
  canvas->Pen()->Mode = pmNotXor;
  canvas->Pen()->Color = clRed;
  drawBoxEdges(f);
  f.boxLowerRightX[0] = x;
  f.boxLowerRightY[0] = y;
  drawBoxEdges(f);
  f.Image1->Picture()->Bitmap()->Modified();
}

void showElevation(TImageForm& f) {
  MainWindow->elevationTextBox->setCaption(FloatToStr(f.elevation));
}

}  // namespace

void TImageForm::Image1MouseMove(TObject*, TShiftState, int X, int Y) {
  reportCursor(bandWindowReadout, *this, X, Y);
  if (boxDragging && boxAnchored && drawBox) dragBoxTo(*this, X, Y);
  if (elevationFrom8Bit) {
    elevation = float(int(maxElevation - (255 - int(redValue)) * (1.0 / 255) *
                                             (maxElevation - minElevation)));
    showElevation(*this);
  }
  // The 16-bit elevation model holds signed metres (voids are large
  // negatives) at full size on the unturned grid: the pixel of the ground
  // under the cursor, also on a zoomed-out picture.
  const int zoom = std::max(zoomFactor, 1);
  const GridPosition at = unturnedPosition(*Image1->Picture()->Bitmap(), X, Y, zoom);
  const int column = int(at.x * zoom), row = int(at.y * zoom);
  if (demLoaded && subsetWords1 && column >= 0 && row >= 0 && row < imageRows - 1 &&
      column < imageColumns - 1) {
    elevation = float(int16_t(subsetWords1[row][column]));
    showElevation(*this);
  }
  if (mouseDown && maskMode && freehandDrawing) {
    Image1->Canvas()->LineTo(X, Y);
    Image1->Picture()->Bitmap()->Modified();
  }
}

namespace {

void report(const std::string& line) { Form20->Memo1->Lines->Add(line); }

// One corner coordinate of a pick: the pixel (clamped at 0), the map value
// truncated into the corner, its report line and its subset-form field.
void pickCorner(int position, int& pixel, double map, int& corner, const char* label,
                TEdit* field) {
  pixel = position < 0 ? 0 : position;
  corner = int(map);
  report(label + FloatToStr(map));
  field->setText(FloatToStr(map));
}

void pickUpperLeft(TImageForm& f, int X, int Y) {
  pickCorner(X, f.boxUpperLeftX[0], f.cursorMapX, f.cornerUpperLeftX, " UL longitude ",
             Form10->UL_CORNER_MAPX_Data);
  pickCorner(Y, f.boxUpperLeftY[0], f.cursorMapY, f.cornerUpperLeftY, " UL latitude  ",
             Form10->UL_CORNER_MAPY_Data);
}

void pickLowerRight(TImageForm& f, int X, int Y) {
  pickCorner(X, f.boxLowerRightX[0], f.cursorMapX, f.cornerLowerRightX, " LR longitude ",
             Form10->LR_CORNER_MAPX_Data);
  pickCorner(Y, f.boxLowerRightY[0], f.cursorMapY, f.cornerLowerRightY, " LR latitude  ",
             Form10->LR_CORNER_MAPY_Data);
}

void showBoxCorners(const TImageForm& f) {
  Form10->ulX->setText(IntToStr(f.boxUpperLeftX[0]));
  Form10->ulY->setText(IntToStr(f.boxUpperLeftY[0]));
  Form10->lrX->setText(IntToStr(f.boxLowerRightX[0]));
  Form10->lrY->setText(IntToStr(f.boxLowerRightY[0]));
}

}  // namespace

void TImageForm::Image1MouseDown(TObject*, TMouseButton, TShiftState, int X, int Y) {
  TMainWindow& w = *MainWindow;
  mouseDown = true;
  Image1->Canvas()->MoveTo(X, Y);
  clickX = X;
  clickY = Y;
  w.setZoomPointPicked(true);
  offerSpectralZoom();
  w.setZoomSourceIsRgb(false);

  if (drawBox && boxAnchored && !boxDragging) {
    // The second click of a box picked by two clicks: its lower right.
    boxDragging = true;
    dragBoxTo(*this, X, Y);
  } else if (drawBox) {
    boxDragging = boxAnchored = true;
    pickUpperLeft(*this, X, Y);
    boxLowerRightX[0] = X;
    boxLowerRightY[0] = Y;
    TCanvas* canvas = Image1->Canvas();
    canvas->Pen()->Mode = pmXor;
    canvas->MoveTo(boxUpperLeftX[0], boxUpperLeftY[0]);
    canvas->LineTo(boxLowerRightX[0], boxLowerRightY[0]);
    Image1->Picture()->Bitmap()->Modified();
    Form10->ulX->setText(IntToStr(boxUpperLeftX[0]));
    Form10->ulY->setText(IntToStr(boxUpperLeftY[0]));
  } else {
    if (Form10->pixelsRadioButton1->Checked()) {
      if (nextPickIsUpperLeft) {
        pickUpperLeft(*this, X, Y);
        subsetUpperLeftX = cursorMapX;
        subsetUpperLeftY = cursorMapY;
        nextPickIsUpperLeft = false;
        cornerLowerRightX = cornerLowerRightY = 0;
        // No area until the lower right is picked: Enter refuses the box
        // rather than cut one from the picture's corner.
        boxLowerRightX[0] = boxUpperLeftX[0];
        boxLowerRightY[0] = boxUpperLeftY[0];
      } else {
        pickLowerRight(*this, X, Y);
        subsetLowerRightX = cursorMapX;
        subsetLowerRightY = cursorMapY;
        nextPickIsUpperLeft = true;
        report(" UR longitude " + IntToStr(cornerLowerRightX));
        report(" UR latitude  " + IntToStr(cornerUpperLeftY));
        report(" LL longitude " + IntToStr(cornerUpperLeftX));
        report(" LL latitude  " + IntToStr(cornerLowerRightY));
        report(" ");
      }
    }
    showBoxCorners(*this);
  }

  if (runningAverageOn) {
    lastBlue = uint8_t((Image1->Canvas()->Pixels(X, Y) >> 16) & 0xFF);
    ++averageCount;
    averageSum = (averageCount - 1) * averageMean;
    averageMean = (lastBlue + averageSum) / averageCount;
    w.runningAverageValue->setCaption(IntToStr(averageMean));
  }

  // Control points and spectral picks name the pixel under the cursor,
  // wherever a flip or a half turn has drawn it.
  const ClickedPixel at = clickedPixel(bandWindowReadout, Image1, X, Y);
  // Control points: this click hands picking over to the second image.
  if (gcpPicking) Form31->pickControlPoint(1, at.x, at.y);

  if (spectralForm->zoomDisabledRadioButton->Checked())
    pickIntoGroup1(at.x, at.y, spectralPickCount1);

  w.setZoomImageClicked(true);
  if (maskMode) {
    maskPoints[nextMaskPointIsFirst ? 0 : 1] = {X, Y};
    nextMaskPointIsFirst = !nextMaskPointIsFirst;
  }
}

void TImageForm::Image1MouseUp(TObject*, TMouseButton, TShiftState, int X, int Y) {
  mouseDown = false;
  if (!drawBox) return;
  // Released on the box's upper left, as a click: the box is picked by two
  // clicks, and the next press gives its lower right.
  if (X == boxUpperLeftX[0] && Y == boxUpperLeftY[0]) {
    dragBoxTo(*this, X, Y);
    boxDragging = false;
    Form10->lrX->setText(IntToStr(boxLowerRightX[0]));
    Form10->lrY->setText(IntToStr(boxLowerRightY[0]));
    return;
  }
  const int width = Image1->Picture()->Bitmap()->Width();
  pickLowerRight(*this, X > width ? width : X, Y);
  boxAnchored = boxDragging = false;
  drawBox = false;
  imageRows = imageColumns = 1;
  Form10->lrX->setText(IntToStr(boxLowerRightX[0]));
  Form10->lrY->setText(IntToStr(boxLowerRightY[0]));
}

void TImageForm::Image1Click(TObject*) { offerSpectralZoom(); }

void TImageForm::spectralPickFromZoom(int y) {
  if (!spectralForm->zoomDisabledRadioButton->Checked()) return;
  clickY = y;
  // A pick in one group leaves the other group's last index as it was.
  if (spectralForm->group1RadioButton->Checked()) pickIntoGroup1(clickX, y, spectralPickCount1);
  else pickIntoGroup2(clickX, y, spectralPickCount2);
}
