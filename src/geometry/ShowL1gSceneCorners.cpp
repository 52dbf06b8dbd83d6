/*
 * Hands a scene's hemisphere, corners and label on to the displays. Each corner goes through
 * passCorner, which writes one dialog field and calls the same setter on both windows, so the two
 * windows agree. Form10, ImageForm and RGBForm must exist beforehand.
 */
#include "geometry/ShowL1gSceneCorners.h"

#include <string>

#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "platform/TextConversions.h"
#include "session/Feedback.h"

namespace {

// The corner into the subset form's field and both windows, when its text is a number.
void passCorner(double value, TEdit* field, void (MapCorners::*setter)(double)) {
  const std::string text = FloatToStr(value);
  // A refused corner leaves the field and both windows with their earlier values.
  if (!TForm10::isNumericText(text)) return;
  field->setText(text);
  // The cast drops the fraction toward zero: 1234.75 becomes 1234 and -1234.75 becomes -1234,
  // while the field keeps the untruncated text.
  const double truncated = double(static_cast<long long>(value));
  (ImageForm->*setter)(truncated);
  (RGBForm->*setter)(truncated);
}

}  // namespace

void showL1gSceneCorners(const L1gSceneCorners& corners) {
  ImageForm->setNorthernHemisphere(corners.northern);
  RGBForm->setNorthernHemisphere(corners.northern);
  passCorner(corners.upperLeftX, Form10->UL_CORNER_MAPX_Data, &MapCorners::setUpperLeftX);
  passCorner(corners.upperLeftY, Form10->UL_CORNER_MAPY_Data, &MapCorners::setUpperLeftY);
  passCorner(corners.lowerRightX, Form10->LR_CORNER_MAPX_Data, &MapCorners::setLowerRightX);
  passCorner(corners.lowerRightY, Form10->LR_CORNER_MAPY_Data, &MapCorners::setLowerRightY);
  feedback().showCoordinateSystem(corners.label);
}
