// The 16-bit feed readers of GEOTIFF_FILE_CONTROLLER: one stripped 16-bit
// band, of either byte order, into an array the caller allocated with the
// file's size, as floats (gain x sample + offset) or as 16-bit rows.
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"

// Runs one band read from start to end: a new strip reader, the directory, the strip tables, then
// readStrips, and at last the release of reader and header arrays. The result is true only if the
// image was usable and its tables were read; it does not tell how readStrips itself fared.
template <class ReadStrips>
bool GEOTIFF_FILE_CONTROLLER::readBand16(const char* path, ReadStrips readStrips) {
  newStripReader();
  maxSampleValue = 0;
  TIFF_HEADER& h = *tiffHeader;
  readDirectory(h, path, bigEndian != 0);
  bool read = false;
  if (h.refused()) {
    tiffLog(h.refusal());
    tiffLog("Not an acceptabe .tiff file.");
  } else {
    bitsPerSample = h.bitsPerSample;
    photometric = h.photometricInterpretation;
    columns = h.imageWidth;
    rows = h.imageLength;
    if (h.geoKeyDirectoryPresent == 1) readGeoreference(path, false);
    read = slotImageUsable(h) && readSlotStripTables(h, path);
    if (read) readStrips();
    // Set again after the read, so that the caller finds the size from the header whatever the
    // steps between did to these fields.
    columns = h.imageWidth;
    rows = h.imageLength;
  }
  // Reached by a refused file too, so the header's arrays and the reader are released on both
  // paths.
  h.releaseAll(transformationPresent);
  deleteStripReader();
  return read;
}

float** GEOTIFF_FILE_CONTROLLER::readBand16AsFloat(const char* path, float** band, float gain,
                                                   float offset, int mode) {
  bool read = false;
  // If the callback never runs, read stays false and the caller gets nullptr; the band itself
  // stays allocated either way.
  readWithNewHeader(path, false, [&](bool mm) {
    bigEndian = mm ? 1 : 0;
    read = readBand16AsFloatBody(path, band, gain, offset, mode) != nullptr;
  });
  return read ? band : nullptr;
}

float** GEOTIFF_FILE_CONTROLLER::readBand16AsFloatBody(const char* path, float** band, float gain,
                                                       float offset, int mode) {
  const bool read = readBand16(path, [&] { readStrips16AsFloat(band, path, 1, gain, offset, mode); });
  return read ? band : nullptr;
}

uint16_t** GEOTIFF_FILE_CONTROLLER::readBand16IntoRows(const char* path, uint16_t** band,
                                                       float gain, float offset, int mode) {
  bool read = false;
  readWithNewHeader(path, false, [&](bool mm) {
    // The byte order must be in place before the body runs, because readBand16 reads the directory
    // by it.
    bigEndian = mm ? 1 : 0;
    read = readBand16IntoRowsBody(path, band, gain, offset, mode) != nullptr;
  });
  return read ? band : nullptr;
}

uint16_t** GEOTIFF_FILE_CONTROLLER::readBand16IntoRowsBody(const char* path, uint16_t** band,
                                                           float gain, float offset, int mode) {
  // The three values play no part in the reading.
  const bool read =
      readBand16(path, [&] { readStrips16IntoRows(band, path, 1, int(gain), int(offset), mode); });
  return read ? band : nullptr;
}
