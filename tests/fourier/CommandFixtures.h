#pragma once
// Helpers of the Fourier command tests: the scale factor answered, the
// band window's picture, messages.
#include <algorithm>
#include <string>

#include "display/ImageForm.h"
#include "fourier/FftScaleFactorForm.h"
#include "support/Harness.h"

inline TBitmap* bandPicture() { return ImageForm->Image1->Picture()->Bitmap(); }

// Gray value of the band window's picture at (x, y), 8- or 24-bit.
inline int shownValue(int x, int y) {
  const TBitmap* picture = bandPicture();
  const uint8_t* line = picture->ScanLine(y);
  return picture->PixelFormat() == pf8bit ? line[x] : line[3 * x];
}

inline void answerScale(Harness& h, const std::string& scale) {
  h.onModal("Form39", [scale](TForm*) {
    Form39->scaleFactorComboBox->setText(scale);
    return mrOk;
  });
}

inline bool endsWithElapsedTime(const Harness& h) {
  const auto log = h.log();
  return !log.empty() && log.back().rfind("Elapsed processing time: ", 0) == 0;
}
