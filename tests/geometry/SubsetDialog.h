#pragma once
// The subset dialog answered as a user would: the box typed in pixels, or
// drawn with the rubber band.
#include <string>

#include "display/ImageForm.h"
#include "geometry/SubsetDataEntryForm.h"

inline void typePixelBox(int ulx, int uly, int lrx, int lry) {
  Form10->pixelsRadioButton1Click(nullptr);
  TEdit* const edits[] = {Form10->ulX, Form10->ulY, Form10->lrX, Form10->lrY};
  const int values[] = {ulx, uly, lrx, lry};
  for (int i = 0; i < 4; ++i) edits[i]->setText(std::to_string(values[i]));
  Form10->updateCoordinateButton1Click(nullptr);
}

// "Rubber Band Box Select", then a press in the band window, a move halfway,
// the move to the release point and the release.
inline void drawRubberBand(int pressX, int pressY, int releaseX, int releaseY) {
  Form10->rubberBandButtonClick(nullptr);
  TImage* picture = ImageForm->Image1;
  picture->mouseMove(pressX, pressY);
  picture->mouseDown(pressX, pressY);
  picture->mouseMove((pressX + releaseX) / 2, (pressY + releaseY) / 2);
  picture->mouseMove(releaseX, releaseY);
  picture->mouseUp(releaseX, releaseY);
}
