// The gray decoder of the pan header: slot 4 keeps its own size beside the
// other slots. Eight-bit strips are copied; 16-bit ones are scaled to 8 bits
// against the file's maximum, found first when the controller has none.
#include <string>

#include "display/ImageForm.h"
#include "raster/tiff/ControllerProgress.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"

using tiff_progress::endProgress;
using tiff_progress::startProgress;

void GEOTIFF_FILE_CONTROLLER::decodePanStrips(unsigned char** array, const char* path) {
  TIFF_HEADER& h = *panTiffHeader;
  const int n = h.stripOffsetsCount;
  const int length = h.imageLength, width = h.imageWidth, rowsPerStrip = h.rowsPerStrip;
  const uint32_t* offsets = h.stripOffsets;
  const uint32_t* counts = h.stripByteCounts;
  if (bitsPerSample == 8) {
    tiffLog(" ");
    tiffLog("Reading strip data and decoding.");
    tiffLog("  ");
    startProgress(n - 1);
    stripReader->resetRowCounter();
    walkStripReaders(0, n, &GET_GEOTIF_I8_DATA::readGray8Strip,
                     &GET_GEOTIF_I8_DATA::readGray8LastStrip, array, offsets, counts, length,
                     width, rowsPerStrip, path);
    endProgress();
    return;
  }
  if (bitsPerSample != 16) {
    tiffLog("bitsPerSample error.");
    return;
  }
  if (maxSampleValue == 0) {
    startProgress(n);
    walkStrips(0, n, [&](int i, bool last) {
      maxSampleValue =
          last ? stripReader->findGray16LastStripMaxForArray(i, array, offsets, counts, length,
                                                             width, rowsPerStrip, path, bigEndian,
                                                             maxSampleValue)
               : stripReader->findGray16StripMax(i, array, offsets, counts, length, width,
                                                 rowsPerStrip, path, ImageForm, bigEndian,
                                                 maxSampleValue);
    });
  }
  tiffLog(" MaxSampleValue is: " + std::to_string(maxSampleValue));
  tiffLog(" ");
  startProgress(n);
  for (stripIndex = 0; stripIndex < n - 1; ++stripIndex) {
    stripReader->readGray16To8Strip(stripIndex, array, offsets, counts, length, width,
                                    rowsPerStrip, path, bigEndian, maxSampleValue);
    MainWindow->ProgressBar1->StepBy(1);
    processMessages();
  }
  // The bar goes before the last strip.
  endProgress();
  stripIndex = n - 1;
  stripReader->readGray16To8LastStrip(stripIndex, array, offsets, counts, length, width,
                                      rowsPerStrip, path, bigEndian, maxSampleValue);
}
