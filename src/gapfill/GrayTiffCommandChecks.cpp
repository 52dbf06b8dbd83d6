/*
 * Checks the header fields of several band files in turn and combines the answers, probing each
 * slot even after one has failed because the loop does not stop early.
 */
#include "gapfill/GrayTiffCommandChecks.h"

#include "app/MainWindow.h"
#include "raster/tiff/GeotiffFileController.h"

bool acceptedGrayTiffs(TMainWindow& w, std::initializer_list<int> slots, GrayDepth depth) {
  GEOTIFF_FILE_CONTROLLER* running = geotiffFileController;
  geotiffFileController = nullptr;
  bool all = true;
  for (int slot : slots) {
    w.probeTiffHeader(w.fileNameSlots[slot - 1]);
    const bool eight = w.bitsPerSample == 8, sixteen = w.bitsPerSample == 16;
    const bool depthOk = depth == GrayDepth::eightBit     ? eight
                         : depth == GrayDepth::sixteenBit ? sixteen
                                                          : eight || sixteen;
    // In TIFF, photometric 1 is gray with black as zero, compression 1 is none and planar
    // configuration 1 is chunky.
    all = all && w.photometric == 1 && w.compression == 1 && depthOk && w.bitsPerSampleCount == 1 &&
          (w.planarConfiguration == 1 || (w.planarConfiguration == 2 && w.samplesPerPixel == 1));
  }
  geotiffFileController = running;
  return all;
}
