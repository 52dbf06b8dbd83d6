/*
 * Tests the header fields left by a TIFF probe, asks for an output name and shows a gray band,
 * working through state held in the main window.
 */
#include "radiometry/RadiometricCommandSteps.h"

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"

namespace radiometry {

bool grayBandProbed(const TMainWindow& w, bool bundleAllowed) {
  // In TIFF terms photometric 1 is black-is-zero and compression 1 is none. Separate planes
  // (planar 2) pass with one sample per pixel, where just one plane exists.
  return w.photometric == 1 && w.compression == 1 &&
         (w.bitsPerSample == 8 || w.bitsPerSample == 16) &&
         (w.bitsPerSampleCount == 1 || (bundleAllowed && w.bitsPerSampleCount == 5)) &&
         (w.planarConfiguration == 1 || (w.planarConfiguration == 2 && w.samplesPerPixel == 1));
}

std::string askOutputName(TMainWindow& w, TCheckBox* box, const char* filter) {
  if (!box->Checked()) return std::string();
  w.SaveDialog1->Filter = filter;
  if (w.SaveDialog1->Execute()) return w.SaveDialog1->FileName;
  box->setChecked(false);
  return std::string();
}

void showGreyResult(TMainWindow& w, unsigned char** band, int rows, int columns) {
  {
    // The inner block ends the drawer's life before the form is shown.
    CREATE_BMP_IMAGE drawer;
    drawer.writeGray8ToImageForm(band, rows, columns);
  }
  w.use8BitDisplayBitmaps = true;
  ImageForm->Show();
  ImageForm->BringToFront();
  for (const char* item : {"jpg1", "bmp3", "png2", "GeoTiff1"}) w.findMenuItem(item)->setEnabled(true);
}

}  // namespace radiometry
