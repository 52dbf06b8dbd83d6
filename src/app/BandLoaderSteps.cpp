/*
 * Shrinks loaded bands by the factor in the resample dialog and releases bands the file controller
 * holds. reduceBand replaces a byte band and updates its size; reduceWordsAlike then matches the
 * 16-bit band to that size, reading the same dialog text, so the factor must not change between
 * the two calls.
 */
#include "app/BandLoaderSteps.h"

#include <algorithm>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "display/Resample.h"
#include "display/ResampleInputBox.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

// The factor of the "Resample Factor" dialog as it stands (at least 1);
// text that is not a number raises the conversion error.
int chosenResampleFactor() {
  return std::max(1, StrToInt(ResampleInputBox->resampleComboBox->Text()));
}

}  // namespace

unsigned char** reduceBand(TMainWindow& w, unsigned char** band, int& rows, int& columns,
                           bool askFactor) {
  if (askFactor) ResampleInputBox->ShowModal();
  const int factor = chosenResampleFactor();
  if (askFactor) w.resampleFactor = factor;
  resampler = new RESAMPLE;
  unsigned char** reduced = resampler->resampleBand(band, rows, columns, factor);
  delete resampler;
  resampler = nullptr;
  // Frees the caller's old band, so this needs the row count from before the division below. With
  // factor 2, 1001 rows become 500.
  AllocationManager().freeByteRows(band, rows);
  rows /= factor;
  columns /= factor;
  return reduced;
}

uint16_t** reduceWordsAlike(uint16_t** words, int fileRows, int fileColumns, int rows,
                            int columns) {
  // Null or an unchanged size returns the input itself; otherwise the input is released and only
  // the returned array may be used.
  if (!words || (rows == fileRows && columns == fileColumns)) return words;
  resampler = new RESAMPLE;
  uint16_t** reduced =
      resampler->resampleBand(words, fileRows, fileColumns, chosenResampleFactor());
  delete resampler;
  resampler = nullptr;
  geotiffFileController->releaseBandArray16(words, fileRows);
  return reduced;
}

// Held bands are released either way; when owned, the shared controller is deleted too and its
// pointer cleared, so a repeated call returns at once.
void releaseControllerBands(bool owned) {
  if (!geotiffFileController) return;
  geotiffFileController->releaseHeldBands();
  if (!owned) return;
  delete geotiffFileController;
  geotiffFileController = nullptr;
}

namespace loader_windows {
TForm* noWindow() { return nullptr; }
TForm* window1() { return ImageForm; }
TForm* window2() { return ImageForm2; }
TForm* window3() { return ImageForm3; }
TForm* window4() { return ImageForm4; }
TForm* window5() { return ImageForm5; }
TForm* window6() { return ImageForm6; }
}  // namespace loader_windows
