// The main window's thumbnail commands: a drawer for one builder, then the
// thumbnail window shown.
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ThumbnailForm.h"

namespace {

// A drawer the running command may still hold in the pointer is put back after.
template <class Build>
void showThumbnail(Build build) {
  CREATE_BMP_IMAGE* held = displayBmpImage;
  displayBmpImage = new CREATE_BMP_IMAGE;
  build(*displayBmpImage);
  delete displayBmpImage;
  displayBmpImage = held;
  thumbnailForm->Show();
}

}  // namespace

void TMainWindow::showRgbThumbnail() {
  showThumbnail([](CREATE_BMP_IMAGE& drawer) { drawer.makeThumbnailFromRGBForm(); });
}

void TMainWindow::showGrayThumbnail() {
  showThumbnail([](CREATE_BMP_IMAGE& drawer) { drawer.makeThumbnailFromImageForm(); });
}

void TMainWindow::showBandsThumbnail(unsigned char** blue, unsigned char** green,
                                     unsigned char** red, int rows, int cols) {
  showThumbnail([=](CREATE_BMP_IMAGE& drawer) {
    drawer.makeThumbnailFromBands(blue, green, red, rows, cols);
  });
}
