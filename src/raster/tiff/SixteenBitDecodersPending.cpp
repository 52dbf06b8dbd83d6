// The 16-bit strip decoders of GEOTIFF_FILE_CONTROLLER wait for the 16-bit
// strip readers. Until then each reports that it read nothing, except where
// nothing is to be read: a 16-bit array at a data depth of 8 bits or less,
// or a read flag of 0.
#include "app/MainWindow.h"
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/TiffLog.h"

namespace {

// The decoder's opening lines with the bar shown and hidden again.
void readNothing() {
  tiffLog(" ");
  tiffLog("Reading strip data and decoding.");
  tiffLog("  ");
  MainWindow->ProgressBar1->setPosition(0);
  MainWindow->ProgressBar1->Show();
  MainWindow->ProgressBar1->Hide();
}

}  // namespace

void GEOTIFF_FILE_CONTROLLER::decodeGray16Strips(uint16_t**, const char*) {
  if (MainWindow->getDataBitDepth() <= 8) {
    readNothing();
    return;
  }
  refusePending("16-bit gray strip decoding");
}

void GEOTIFF_FILE_CONTROLLER::decodePanGray16Strips(uint16_t**, const char*) {
  if (MainWindow->getDataBitDepth() <= 8) {
    readNothing();
    return;
  }
  refusePending("16-bit panchromatic strip decoding");
}

float** GEOTIFF_FILE_CONTROLLER::readStrips16AsFloat(float** array, const char*,
                                                     unsigned char readFlag, float, float, int) {
  if (readFlag != 0) refusePending("16-bit strips as floats");
  return array;
}

uint16_t** GEOTIFF_FILE_CONTROLLER::readStrips16IntoRows(uint16_t** array, const char*,
                                                         unsigned char readFlag, int, int, int) {
  if (readFlag != 0) refusePending("16-bit strips into rows");
  return array;
}
