// The gray decoder of the pan header: slot 4 keeps its own size beside the
// other slots. Eight-bit strips are copied; 16-bit ones are scaled to 8 bits
// against the file's maximum, found first when the controller has none.
#include <string>

#include "raster/tiff/ControllerProgress.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"

using tiff_progress::endProgress;
using tiff_progress::startProgress;
using Reader = GET_GEOTIF_I8_DATA;

void GEOTIFF_FILE_CONTROLLER::decodePanStrips(unsigned char** array, const char* path) {
  const TIFF_HEADER& h = *panTiffHeader;
  const int n = h.stripOffsetsCount;
  if (bitsPerSample == 8) {
    tiff_progress::logDecoding();
    startProgress(n - 1);
    stripReader->resetRowCounter();
    walkStripReaders(0, n, &Reader::readGray8Strip, &Reader::readGray8LastStrip, array,
                     h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth,
                     h.rowsPerStrip, path);
    endProgress();
    return;
  }
  if (bitsPerSample != 16) {
    tiffLog("bitsPerSample error.");
    return;
  }
  const PanHeaderInPlace panHeader(*this);
  findGray16StripsMaximum(array, path, false);
  startProgress(n);
  walkStrips(0, n, [&](int i, bool last) {
    // The bar goes before the last strip.
    if (last) endProgress();
    (stripReader->*(last ? &Reader::readGray16To8LastStrip : &Reader::readGray16To8Strip))(
        i, array, h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth, h.rowsPerStrip,
        path, bigEndian, maxSampleValue);
  });
}
