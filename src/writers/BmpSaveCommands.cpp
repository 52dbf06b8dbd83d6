// File | Save RGB Image | bmp and File | Save Grayscale Image | bmp.
#include <string>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/RGBForm.h"
#include "writers/BMPWriter.h"
#include "writers/SaveFeedback.h"
#include "writers/PictureSaves.h"
#include "writers/ReplaceQuestion.h"
#include "writers/SaveFileNames.h"
#include "writers/SessionMemory.h"
#include "writers/SaveCommandAvailability.h"
#include "writers/ShownImages.h"

// A picture as a BMP file of its own pixel format.
bool savePictureBitmap(const TBitmap* bitmap, const std::string& fileName) {
  // A missing picture is reported before a writer exists, so no file of that name is touched.
  if (!bitmap) {
    reportNothingToSave();
    return false;
  }
  BMPWriter writer;
  return writer.writeBitmap(fileName, *bitmap);
}

bool savePicture(TForm* window, const std::string& fileName) {
  return savePictureBitmap(pictureBitmap(window), fileName);
}

// Saves either a window's picture or the scratch planes, depending on what is shown. Both ways,
// and a thrown exception too, end by closing the band windows and withdrawing the saves of empty
// pictures; only a cancelled dialog skips this.
void TMainWindow::bmp1Click(TObject* /*Sender*/) {
  SaveDialog1->Filter = "BMP|*.bmp";
  if (!chooseResultFile(*SaveDialog1)) return;
  const std::string name = SaveDialog1->FileName;
  if (getZoomFactor() > 0) copyColorZoomBitmapBack();
  Application->setCursor(crHourGlass);
  try {
    // An analyzer result is saved as its window shows it.
    if (spectralResultShown || panImageDisplayed()) {
      // The analyzer's bitmap wins when both conditions hold.
      const TBitmap* picture = spectralResultShown ? analyzerShownBitmap() : rgbWindowBitmap();
      const bool written = savePictureBitmap(picture, name);
      Application->setCursor(crDefault);
      if (written) saveLog(name);
    } else {
      // The result lives only in the scratch planes; the band windows give
      // their memory back first.
      closeAndEmptyWindows({ImageForm, ImageForm2, ImageForm3, ImageForm4});
      bmpWriter = new BMPWriter;
      // The pixels follow only when the headers were written, since writePixels appends to the
      // file that writeHeaders leaves open. It logs its own end, so the name is not logged here.
      if (bmpWriter->writeHeaders(name, currentRows, currentColumns)) bmpWriter->writePixels(name);
      Application->setCursor(crDefault);
      delete bmpWriter;
      bmpWriter = nullptr;
    }
  } catch (...) {
    // The exception may come from either branch. In the picture branch the global writer is still
    // null, and deleting null does nothing.
    delete bmpWriter;
    bmpWriter = nullptr;
    closeBandWindows();
    withdrawSavesOfEmptyPictures(*this);
    throw;
  }
  closeBandWindows();
  withdrawSavesOfEmptyPictures(*this);
}

void TMainWindow::bmp3Click(TObject* /*Sender*/) {
  SaveDialog1->Filter = "BMP|*.bmp";
  if (!chooseResultFile(*SaveDialog1)) return;
  const std::string chosen = SaveDialog1->FileName;
  logFreeMemory();
  if (getZoomFactor() > 0) copyZoomBitmapBack();
  if (grayscaleCheck->Checked()) {
    // The three names are asked about together before the first is written, so a refusal leaves
    // all three files as they were.
    if (replacingConfirmed(bandFileNames(chosen, {"1.bmp", "2.bmp", "3.bmp"}))) {
      Application->setCursor(crHourGlass);
      const std::pair<TForm*, const char*> files[] = {
          {ImageForm, "1.bmp"}, {ImageForm2, "2.bmp"}, {ImageForm3, "3.bmp"}};
      for (const auto& [window, suffix] : files) {
        const std::string name = bandFileName(chosen, suffix);
        // Each file stands alone: one that fails is left out of the log, and the loop goes on to
        // the next.
        if (savePicture(window, name)) saveLog(name);
      }
    }
  } else if (savePicture(ImageForm, chosen)) {
    saveLog(chosen);
  }
  Application->setCursor(crDefault);
  findMenuItem("computeNDVI")->setEnabled(false);
}
