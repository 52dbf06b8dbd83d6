// The controller's 16-bit and 32-bit strip decoders: scaled to 8 bits into
// a band array or the band window (with a maximum pass for files without
// MaxSampleValue), copied into 16-bit rows, as floats, or as 32-bit rows.
#include <string>

#include "display/ImageForm.h"
#include "raster/tiff/ControllerProgress.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"

using tiff_progress::endProgress;
using tiff_progress::logDecoding;
using tiff_progress::startProgress;
using Reader = GET_GEOTIF_I8_DATA;

// Finds the divisor for the 16-to-8 scaling, but only when none is known: a maxSampleValue other
// than 0 skips the pass over the strips. Samples of 16000 do not count, and if nothing above 0 is
// found the value stays 0, which the scaling later takes as 255.
void GEOTIFF_FILE_CONTROLLER::findGray16StripsMaximum(unsigned char** array, const char* path,
                                                      bool display) {
  const TIFF_HEADER& h = *tiffHeader;
  const int n = h.stripOffsetsCount;
  if (maxSampleValue == 0) {
    if (!display) startProgress(n);
    // The window's and the array's last-strip passes are one.
    walkStrips(0, n, [&](int i, bool last) {
      // Each call gets the largest value so far and returns it, raised or not, so the strips form
      // one chain: 900 after strip 0 and a largest sample of 700 in strip 1 leave 900.
      maxSampleValue =
          (stripReader->*(last ? &Reader::findGray16LastStripMax : &Reader::findGray16StripMax))(
              i, array, h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth,
              h.rowsPerStrip, path, ImageForm, bigEndian, maxSampleValue);
    });
  }
  tiffLog(" MaxSampleValue is: " + std::to_string(maxSampleValue));
  tiffLog(" ");
}

// Works in two passes, since the scale of the first strip already depends on the largest sample of
// the last one. With a maximum of 4095 a sample of 2048 becomes 2048 x 255 / 4095 = 127 and 4095
// becomes 255.
void GEOTIFF_FILE_CONTROLLER::decodeGray16To8Strips(unsigned char** array, const char* path,
                                                    bool display) {
  const TIFF_HEADER& h = *tiffHeader;
  const int n = h.stripOffsetsCount;
  findGray16StripsMaximum(array, path, display);
  if (display) {
    feedback().setProgressPosition(0);
    tiffLog(" Writing image data to the bitmap display object");
    tiffLog("  ");
    walkStripReaders(0, n, &Reader::showGray16Strip, &Reader::showGray16LastStrip, array,
                     h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth,
                     h.rowsPerStrip, path, ImageForm, bigEndian, maxSampleValue);
    return;
  }
  startProgress(n);
  walkStripReaders(0, n, &Reader::readGray16To8Strip, &Reader::readGray16To8LastStrip, array,
                   h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth,
                   h.rowsPerStrip, path, bigEndian, maxSampleValue);
}

// The frame shared by the 16-bit readers: log, progress bar and row counter, then read(n) with the
// number of strips. read is skipped when readStrips is false or the samples are not 16 bits wide,
// but endProgress runs in each case.
template <class Read>
void GEOTIFF_FILE_CONTROLLER::walkStrips16(bool readStrips, Read read) {
  const int n = tiffHeader->stripOffsetsCount;
  logDecoding();
  startProgress(n);
  stripReader->resetRowCounter();
  if (readStrips) {
    if (bitsPerSample == 16) {
      startProgress(n);
      read(n);
    } else {
      tiffLog("bitsPerSample error.");
    }
  }
  endProgress();
}

// At a data depth of 8 bits or less no strip is read and the array keeps its contents.
void GEOTIFF_FILE_CONTROLLER::decodeGray16Strips(uint16_t** array, const char* path) {
  const TIFF_HEADER& h = *tiffHeader;
  walkStrips16(session().getDataBitDepth() > 8, [&](int n) {
    walkStripReaders(0, n, &Reader::readGray16Strip, &Reader::readGray16LastStrip, array,
                     h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth,
                     h.rowsPerStrip, path, bigEndian);
  });
}

void GEOTIFF_FILE_CONTROLLER::decodePanGray16Strips(uint16_t** array, const char* path) {
  // Must be a named object: it lives until the decoding below has returned, and that call looks up
  // tiffHeader only after this is built.
  const PanHeaderInPlace panHeader(*this);
  decodeGray16Strips(array, path);
}

float** GEOTIFF_FILE_CONTROLLER::readStrips16AsFloat(float** array, const char* path,
                                                     unsigned char readFlag, float gain,
                                                     float offset, int mode) {
  if (readFlag == 0) return array;
  const TIFF_HEADER& h = *tiffHeader;
  walkStrips16(true, [&](int n) {
    walkStripReaders(0, n, &Reader::readStrip16AsFloat, &Reader::readLastStrip16AsFloat, array,
                     h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth,
                     h.rowsPerStrip, path, bigEndian, gain, offset, mode);
  });
  // Returned also when the sample size stopped the read, so a non-null result is no sign that the
  // array was filled.
  return array;
}

// Stores the same values as decodeGray16Strips, a sample of 32768 as 0 included, but does not ask
// for the data depth; only readFlag and the sample size decide.
uint16_t** GEOTIFF_FILE_CONTROLLER::readStrips16IntoRows(uint16_t** array, const char* path,
                                                         unsigned char readFlag, int, int, int) {
  if (readFlag == 0) return array;
  const TIFF_HEADER& h = *tiffHeader;
  walkStrips16(true, [&](int n) {
    walkStripReaders(0, n, &Reader::readGray16Strip, &Reader::readGray16LastStrip, array,
                     h.stripOffsets, h.stripByteCounts, h.imageLength, h.imageWidth,
                     h.rowsPerStrip, path, bigEndian);
  });
  return array;
}

void GEOTIFF_FILE_CONTROLLER::readElevation32(float** array, const char* path, unsigned char) {
  TIFF_HEADER& h = *tiffHeader;
  startProgress(h.stripOffsetsCount);
  // The byte order picks the pair of readers once for all strips. With any other sample size
  // nothing is read and the bar is hidden again.
  if (bitsPerSample == 32 && bigEndian) {
    walkStripReaders(0, h.stripOffsetsCount, &Reader::readInt32StripMM,
                     &Reader::readInt32LastStripMM, array, h.stripOffsets, h.stripByteCounts,
                     h.imageLength, h.imageWidth, h.rowsPerStrip, path);
  } else if (bitsPerSample == 32) {
    walkStripReaders(0, h.stripOffsetsCount, &Reader::readInt32StripII,
                     &Reader::readInt32LastStripII, array, h.stripOffsets, h.stripByteCounts,
                     h.imageLength, h.imageWidth, h.rowsPerStrip, path);
  }
  feedback().setProgressShown(false);
}
