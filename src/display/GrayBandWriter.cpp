#include "display/GrayBandWriter.h"

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageWindow.h"
#include "geometry/SubsetDataEntryForm.h"
#include "session/Feedback.h"

namespace graywriter {

namespace {

const char* const writingLine = "Writing image data to the bitmap display object";

void log(const std::string& line) { MainWindow->Memo1->Lines->Add(line); }

bool isBandWindowPicture(const TBitmap* bitmap) {
  return ImageForm && bitmap == ImageForm->Image1->Picture()->Bitmap();
}

}  // namespace

bool preparePicture(const Target& target, int rows, int columns) {
  TBitmap* bitmap = target.bitmap;
  // Every pixel is written: a picture of the same size and format is
  // reused unless a run's record holds it too; another is emptied first, so
  // that no old pixel is converted.
  if (bitmap->PixelFormat() != target.format || bitmap->Width() != columns ||
      bitmap->Height() != rows) {
    bitmap->setSize(0, 0);
    bitmap->setPixelFormat(target.format);
  }
  bitmap->setSize(columns, rows);
  bitmap->leaveSharedPixels();
  if (target.format == pf8bit) bitmap->setGrayPalette();
  if (bitmap->allocationFailed()) {
    // Too large for this machine: refused, and the session goes on.
    ShowMessage("Processing error.  Memory resources may have been exceeded.");
    return false;
  }
  // A gray picture in the band window reads back its gray levels unscaled.
  if (isBandWindowPicture(bitmap)) ImageForm->setValueScale(1.0f);
  if (target.window) sizeImageWindow(target.window, rows, columns);
  return true;
}

void announceRows(const Target& target, int rows) {
  TProgressBar* bar = MainWindow->ProgressBar1;
  bar->setMin(0);
  bar->setMax(rows);
  bar->setPosition(0);
  bar->Show();
  switch (target.log) {
    case LogLines::standard:
      log("  ");
      log(writingLine);
      log("  ");
      break;
    case LogLines::copyingFirst:
      log("  ");
      log("Copying raster array to image array");
      log("  ");
      log(writingLine);
      log("  ");
      break;
    case LogLines::bandFour:
      log("  ");
      log("Writing band 4 image data to the bitmap display object");
      log("  ");
      break;
    case LogLines::none:
      break;
  }
}

void finishRow(const Target& target) {
  if (target.stepProgress) MainWindow->ProgressBar1->StepBy(1);
  feedback().pump();
}

void finishPicture(const Target& target) {
  MainWindow->ProgressBar1->Hide();
  if (target.reshowForSubset && target.window && Form10->imageDisplayCheckBox->Checked()) {
    target.window->setVisible(false);
    target.window->setVisible(true);
  }
  // Rows were written through the scan lines: the windows showing the
  // picture repaint what they expose.
  target.bitmap->Modified();
}

}  // namespace graywriter
