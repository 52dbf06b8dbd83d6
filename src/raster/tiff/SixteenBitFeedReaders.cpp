// The 16-bit feed readers of GEOTIFF_FILE_CONTROLLER: one stripped 16-bit
// band, of either byte order, into an array the caller allocated with the
// file's size, as floats (gain x sample + offset) or as 16-bit rows.
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"

namespace {

const char* const notATiff = "File Read Error.  Not a .tif file.";

// Opens the header and runs the body for a II or MM file.
template <class Body>
void readEitherByteOrder(GEOTIFF_FILE_CONTROLLER& controller, const char* path, Body body) {
  delete controller.tiffHeader;
  controller.tiffHeader = new TIFF_HEADER;
  const int order = controller.checkByteOrder(path);
  if (order == 73 || order == 77) {
    controller.bigEndian = order == 77 ? 1 : 0;
    body();
  } else {
    tiffLog(notATiff);
  }
  delete controller.tiffHeader;
  controller.tiffHeader = nullptr;
  controller.tiepoints = nullptr;
  controller.transformation = nullptr;
}

}  // namespace

template <class ReadStrips>
void GEOTIFF_FILE_CONTROLLER::readBand16(const char* path, ReadStrips readStrips) {
  delete stripReader;
  stripReader = new GET_GEOTIF_I8_DATA;
  maxSampleValue = 0;
  TIFF_HEADER& h = *tiffHeader;
  if (bigEndian) {
    ifdOffset = h.readIdfOffsetMM(path);
    h.readIdfEntriesMM(path, ifdOffset);
    h.interpretTagsMM(path);
  } else {
    ifdOffset = h.readIdfOffsetII(path);
    h.readIdfEntriesII(path, ifdOffset);
    h.interpretTagsII(path);
  }
  if (h.refused()) {
    tiffLog(h.refusal());
    tiffLog("Not an acceptabe .tiff file.");
  } else {
    bitsPerSample = h.bitsPerSample;
    photometric = h.photometricInterpretation;
    columns = h.imageWidth;
    rows = h.imageLength;
    if (h.geoKeyDirectoryPresent == 1) readGeoreference(path, false);
    if (slotImageUsable(h) && readSlotStripTables(h, path)) readStrips();
    columns = h.imageWidth;
    rows = h.imageLength;
  }
  h.releaseAll(transformationPresent);
  delete stripReader;
  stripReader = nullptr;
}

float** GEOTIFF_FILE_CONTROLLER::readBand16AsFloat(const char* path, float** band, float gain,
                                                   float offset, int mode) {
  readEitherByteOrder(*this, path,
                      [&] { band = readBand16AsFloatBody(path, band, gain, offset, mode); });
  return band;
}

float** GEOTIFF_FILE_CONTROLLER::readBand16AsFloatBody(const char* path, float** band, float gain,
                                                       float offset, int mode) {
  readBand16(path, [&] { readStrips16AsFloat(band, path, 1, gain, offset, mode); });
  return band;
}

uint16_t** GEOTIFF_FILE_CONTROLLER::readBand16IntoRows(const char* path, uint16_t** band,
                                                       float gain, float offset, int mode) {
  readEitherByteOrder(*this, path,
                      [&] { band = readBand16IntoRowsBody(path, band, gain, offset, mode); });
  return band;
}

uint16_t** GEOTIFF_FILE_CONTROLLER::readBand16IntoRowsBody(const char* path, uint16_t** band,
                                                           float gain, float offset, int mode) {
  // The three values play no part in the reading.
  readBand16(path, [&] { readStrips16IntoRows(band, path, 1, int(gain), int(offset), mode); });
  return band;
}
