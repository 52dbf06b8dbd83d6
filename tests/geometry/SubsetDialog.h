#pragma once
// The subset dialog answered as a user would: the box typed in pixels.
#include <string>

#include "geometry/SubsetDataEntryForm.h"

inline void typePixelBox(int ulx, int uly, int lrx, int lry) {
  Form10->pixelsRadioButton1Click(nullptr);
  TEdit* const edits[] = {Form10->ulX, Form10->ulY, Form10->lrX, Form10->lrY};
  const int values[] = {ulx, uly, lrx, lry};
  for (int i = 0; i < 4; ++i) edits[i]->setText(std::to_string(values[i]));
  Form10->updateCoordinateButton1Click(nullptr);
}
