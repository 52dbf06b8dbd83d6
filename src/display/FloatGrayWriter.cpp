// The float band in the band window: each sample times 255 / (largest -
// smallest positive), cut to 0..255. The readout divides by the same scale.
#include "display/CreateBmpImage.h"
#include "display/GrayBandWriter.h"
#include "display/ImageForm.h"

bool CREATE_BMP_IMAGE::writeFloatGray24ToImageForm(float** band, int rows, int columns) {
  graywriter::Target target;
  target.bitmap = ImageForm->Image1->Picture()->Bitmap();
  target.window = ImageForm;
  target.format = pf24bit;
  if (!graywriter::preparePicture(target, rows, columns)) return false;

  float largest = 0.0f;
  float smallest = 1.0e8f;
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const float v = band[r][c];
      if (v > largest) largest = v;
      if (v < smallest && v > 0.0f) smallest = v;
    }
  }
  // No positive sample gives a negative scale, equal ones an infinite one;
  // both are kept, as the readout divides by whatever was drawn with.
  const float scale = 255.0f / (largest - smallest);
  ImageForm->setValueScale(scale);

  graywriter::drawRows(target, rows, columns, [band, scale](int r) {
    return [row = band[r], scale](int c) -> uint8_t {
      float level = row[c] * scale;
      if (!(level >= 1.0e-10f)) return 0;  // NaN too
      if (level > 255.0f) level = 255.0f;
      return uint8_t(level);
    };
  });
  return true;
}
