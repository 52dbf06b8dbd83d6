// Georeference | North Is Up: the shown image's upper-left corner, pixel
// size, datum and UTM zone become the session's georeference, which every
// later GeoTIFF save writes. Georeference | Image Rotation only shows the form.
#include <algorithm>
#include <string>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/RGBForm.h"
#include "geometry/GeoreferencingForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/UtmCodes.h"
#include "platform/TextConversions.h"

namespace {

void showGeoreferencingForm(int mode) {
  Form36->Show();
  Form36->setMode(mode);
  Form36->BringToFront();
}

}  // namespace

void TMainWindow::EnterCornerCoordinatesandScaleClick(TObject*) { showGeoreferencingForm(1); }

void TMainWindow::ImageRotation1Click(TObject*) { showGeoreferencingForm(2); }

void TMainWindow::georeferenceNorthIsUp(double ulx, double uly, double sx, double sy) {
  upperLeftX = ulx;
  upperLeftY = uly;
  pixelScaleX = sx;
  pixelScaleY = sy;
  const TBitmap* shown = ImageForm->Image1->Picture()->Bitmap();
  const int width = shown->Width(), height = shown->Height();
  const double lrx = ulx + width * sx;
  tiePointI = 0;
  tiePointJ = 0;
  const double tie[6] = {0, 0, 0, ulx, uly, 0};
  copyTiePoints(tie, 6);
  const bool northern = uly > 0;
  const double lry = uly - height * sy;
  ImageForm->setNorthernHemisphere(northern);
  ImageForm2->setNorthernHemisphere(northern);
  RGBForm->setNorthernHemisphere(northern);
  ImageForm->setUpperLeftX(ulx);
  ImageForm->setUpperLeftY(uly);
  ImageForm->setLowerRightX(lrx);
  ImageForm->setLowerRightY(lry);
  Form10->setImageWidth(width);
  Form10->setImageHeight(height);
  ImageForm->setModelType(1);
  setTiePointCount(6);
  const std::string zone = Form36->getZoneText();
  // The form refuses a datum or zone without a code before it calls.
  projectedCsCode = geometry::utmProjectedCsCode(Form36->getDatumText(), zone).value_or(32634);
  allocateGeoKeyBuffer(24);
  const auto keys = geometry::projectedGeoKeyDirectory(projectedCsCode);
  std::copy(keys.begin(), keys.end(), geoKeyBuffer);
  sourceGeoreferenced = true;  // placed by hand
  const std::string hemisphere =
      std::string(northern ? "Northern Hemisphere" : "Souththern Hemisphere") + zone;
  Memo1->Lines->Add(hemisphere);
  coordinateLabel->setCaption(hemisphere);
  Memo1->Lines->Add(" ");
  setUpperLeftX(ulx);
  setUpperLeftY(uly);
  Memo1->Lines->Add(" ULX is: " + FloatToStr(ulx));
  Memo1->Lines->Add(" ULY is: " + FloatToStr(uly));
  Memo1->Lines->Add(" LRX is: " + FloatToStr(lrx));
  Memo1->Lines->Add(" LRY is: " + FloatToStr(lry));
  findMenuItem("EnterCornerCoordinatesandScale")->setEnabled(false);
}
