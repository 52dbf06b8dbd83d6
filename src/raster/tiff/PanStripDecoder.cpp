// The gray decoder of the pan header: slot 4 keeps its own size beside the
// other slots. Eight-bit strips are copied; 16-bit ones wait for the 16-bit
// strip readers.
#include "app/MainWindow.h"
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"

void GEOTIFF_FILE_CONTROLLER::decodePanStrips(unsigned char** array, const char* path) {
  TIFF_HEADER& h = *panTiffHeader;
  if (bitsPerSample == 16) {
    refusePending("16-bit panchromatic strip decoding");
    return;
  }
  if (bitsPerSample != 8) {
    tiffLog("bitsPerSample error.");
    return;
  }
  const int n = h.stripOffsetsCount;
  tiffLog(" ");
  tiffLog("Reading strip data and decoding.");
  tiffLog("  ");
  TProgressBar* bar = MainWindow->ProgressBar1;
  bar->setMin(0);
  bar->setMax(n - 1);
  bar->setPosition(0);
  bar->Show();
  stripReader->resetRowCounter();
  for (stripIndex = 0; stripIndex < n - 1; ++stripIndex) {
    stripReader->readGray8Strip(stripIndex, array, h.stripOffsets, h.stripByteCounts,
                                h.imageLength, h.imageWidth, h.rowsPerStrip, path);
    bar->StepBy(1);
    processMessages();
  }
  stripIndex = n - 1;
  stripReader->readGray8LastStrip(stripIndex, array, h.stripOffsets, h.stripByteCounts,
                                  h.imageLength, h.imageWidth, h.rowsPerStrip, path);
  bar->setPosition(0);
  bar->Hide();
}
