/*
 * Takes a TIFF file from its byte order mark to checked strip or tile tables, and copies the
 * layout into members that the band readers use. The entry points run inside readWithNewHeader,
 * which makes a header, hands the byte order to a callback and drops the header again. The steps
 * depend on order: the strip reader and bigEndian must be in place before any table is read, and
 * the layout must be copied before the size checks. The header and strip reader are raw pointers
 * owned by the controller and replaced on each read.
 */
#include "raster/tiff/GeotiffFileController.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "session/AllocationManager.h"
#include "session/DialogFeedback.h"
#include "session/Feedback.h"
#include "session/Session.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"
#include "vcl/Application.h"

namespace {

const char* const notATiff = "File Read Error.  Not a .tif file.";

}  // namespace

GEOTIFF_FILE_CONTROLLER::GEOTIFF_FILE_CONTROLLER() = default;

GEOTIFF_FILE_CONTROLLER::~GEOTIFF_FILE_CONTROLLER() {
  delete tiffHeader;
  delete panTiffHeader;
  delete stripReader;
}

// Can be called with no header present, since deleting a null pointer does nothing.
void GEOTIFF_FILE_CONTROLLER::deleteHeader() {
  delete tiffHeader;
  tiffHeader = nullptr;
  // Both pointed into the header.
  tiepoints = nullptr;
  transformation = nullptr;
}

// ---- Entry points -------------------------------------------------------------

void GEOTIFF_FILE_CONTROLLER::openTiffFile(const char* path, unsigned char arrayFlag) {
  // The callback runs while tiffHeader is alive, so whatever is needed later has to be copied out
  // before it returns.
  readWithNewHeader(path, false, [&](bool mm) {
    if (mm) {
      readTiffMM(path, arrayFlag);
    } else {
      readTiffII(path, arrayFlag);
    }
    if (tileWidth > 0) tiffHeader->releaseTileArrays();
  });
}

void GEOTIFF_FILE_CONTROLLER::previewTiffHeader(const char* path, int flag) {
  // Cleared first, so that a file with no TIFF byte order mark does not keep the result of an
  // earlier preview.
  previewed = false;
  const bool read = readWithNewHeader(path, false, [&](bool mm) {
    if (mm) {
      previewHeaderMM(path, flag);
      if (tileWidth == 0 && tileLength == 0) tiffHeader->releaseAll(transformationPresent);
    } else {
      previewHeaderII(path, flag);
      tiffHeader->releaseAll(transformationPresent);
    }
  });
  // Covers only a file without a TIFF mark; previewHeader shows the same message itself for a
  // refused one.
  if (!read) ShowMessage("Failed to handle TIFF file successfully.");
}

// Runs read with a fresh main or pan header. The result tells only that the byte order mark was
// recognised: a file whose layout is then refused still returns true.
bool GEOTIFF_FILE_CONTROLLER::readWithNewHeader(const char* path, bool pan,
                                                const std::function<void(bool mm)>& read) {
  auto dropHeader = [&] {
    if (pan) {
      delete panTiffHeader;
      panTiffHeader = nullptr;
    } else {
      deleteHeader();
    }
  };
  // Frees a header left from an earlier use before its pointer is overwritten.
  dropHeader();
  (pan ? panTiffHeader : tiffHeader) = new TIFF_HEADER;
  const int order = pan ? checkPanByteOrder(path) : checkByteOrder(path);
  const bool tiff = order == 73 || order == 77;
  if (tiff) {
    read(order == 77);
  } else {
    tiffLog(notATiff);
  }
  dropHeader();
  return tiff;
}

// Without a header the order is 0, which is neither 73 nor 77, so the caller treats the file as no
// TIFF.
int GEOTIFF_FILE_CONTROLLER::checkByteOrder(const char* path) {
  byteOrder = tiffHeader != nullptr ? tiffHeader->readHeader(path) : 0;
  return byteOrder;
}

// Writes the same byteOrder member as the main check, so the member describes the file checked
// last.
int GEOTIFF_FILE_CONTROLLER::checkPanByteOrder(const char* path) {
  byteOrder = panTiffHeader != nullptr ? panTiffHeader->readHeader(path) : 0;
  return byteOrder;
}

void GEOTIFF_FILE_CONTROLLER::processMessages() { feedback().pump(); }

// ---- Full read -------------------------------------------------------------------

void GEOTIFF_FILE_CONTROLLER::readTiffII(const char* path, unsigned char arrayFlag) {
  readTiff(path, arrayFlag, false);
}

void GEOTIFF_FILE_CONTROLLER::readTiffMM(const char* path, unsigned char arrayFlag) {
  readTiff(path, arrayFlag, true);
}

// Both byte orders run through here: directory, refusal check, layout, then the reader that suits
// the layout. The strip reader exists only for this call.
void GEOTIFF_FILE_CONTROLLER::readTiff(const char* path, unsigned char arrayFlag, bool mm) {
  if (!mm) maxSampleValue = 0;
  newStripReader();
  stripReader->setUse8BitDisplayBitmaps(use8BitDisplayBitmaps);
  TIFF_HEADER& h = *tiffHeader;
  readDirectory(h, path, mm);
  if (h.refused()) {
    refuseFile(h.refusal());
  } else {
    takeLayout(path, mm);
    dispatchLayout(path, arrayFlag);
    // Set again from the header, so the true image size stands whatever the chosen reader left in
    // these members.
    columns = h.imageWidth;
    rows = h.imageLength;
  }
  deleteStripReader();
}

// Each step needs the one before: the directory's offset, then its entries, then the meaning of
// the tags. The caller must look at refused() afterwards, because nothing is returned.
void GEOTIFF_FILE_CONTROLLER::readDirectory(TIFF_HEADER& h, const char* path, bool mm) {
  if (mm) {
    ifdOffset = h.readIdfOffsetMM(path);
    h.readIdfEntriesMM(path, ifdOffset);
    h.interpretTagsMM(path);
  } else {
    ifdOffset = h.readIdfOffsetII(path);
    h.readIdfEntriesII(path, ifdOffset);
    h.interpretTagsII(path);
  }
}

// samplesPerPixel is not among the copied values; previewHeader takes it separately.
void GEOTIFF_FILE_CONTROLLER::copyLayout(const TIFF_HEADER& h) {
  compression = h.compression;
  photometric = h.photometricInterpretation;
  bitsPerSample = h.bitsPerSample;
  bitsPerSampleCount = h.bitsPerSampleCount;
  planarConfiguration = h.planarConfiguration;
  columns = h.imageWidth;
  rows = h.imageLength;
  tileWidth = h.tileWidth;
  tileLength = h.tileLength;
}

void GEOTIFF_FILE_CONTROLLER::takeLayout(const char* path, bool mm) {
  const TIFF_HEADER& h = *tiffHeader;
  copyLayout(h);
  // Held to the 16-bit range, so 70000 becomes 65535 instead of wrapping to 4464.
  maxSampleValue = uint16_t(std::clamp(h.maxSampleValue, 0, 65535));
  dialogFeedback().imageSizeRead(rows, columns);
  bigEndian = mm ? 1 : 0;
  // Reset first, so that a file without geokeys does not inherit the state of the one before.
  session().sourceGeoreferenced = false;
  if (h.geoKeyDirectoryPresent == 1) readGeoreference(path, false);
}

// Replaces any reader still held, so it can be called again without a delete in between.
void GEOTIFF_FILE_CONTROLLER::newStripReader() {
  delete stripReader;
  stripReader = new GET_GEOTIF_I8_DATA;
}

void GEOTIFF_FILE_CONTROLLER::deleteStripReader() {
  delete stripReader;
  stripReader = nullptr;
}

// Returns true when the file has been refused, and the refusal is already shown by then. Applies
// only to 8-bit files read with a nonzero arrayFlag.
bool GEOTIFF_FILE_CONTROLLER::tooFewColourSamples(unsigned char arrayFlag) {
  // The band readers take red, green and blue from every pixel or plane.
  if (arrayFlag == 0 || bitsPerSample != 8 || bitsPerSampleCount >= 3) return false;
  refuseFile("A colour file of fewer than three samples per pixel cannot be read into bands.");
  return true;
}

void GEOTIFF_FILE_CONTROLLER::readElevationBranch(const char* path, unsigned char arrayFlag) {
  tiffLog("32-bit elevation file");
  // Both checks come before the allocation, so a header that claims a huge image cannot demand
  // more memory than the file's size supports.
  if (!imageFitsFile() || !readStripTables(path)) return;
  allocator = new AllocationManager;
  elevationArray = allocator->allocateFloatRowsWithProgress(nullptr, rows, columns);
  delete allocator;
  allocator = nullptr;
  readElevation32(elevationArray, path, arrayFlag);
}

// ---- Header preview ------------------------------------------------------------------

void GEOTIFF_FILE_CONTROLLER::previewHeaderII(const char* path, int) { previewHeader(path, false); }
void GEOTIFF_FILE_CONTROLLER::previewHeaderMM(const char* path, int) { previewHeader(path, true); }

void GEOTIFF_FILE_CONTROLLER::previewHeader(const char* path, bool mm) {
  tiffLog("Previewing the TIFF header data to enable menu the proper menu selections");
  tiffLog(" ");
  // takeLayout is not used for a preview, so the byte order is set here.
  bigEndian = mm ? 1 : 0;
  newStripReader();
  TIFF_HEADER& h = *tiffHeader;
  readDirectory(h, path, mm);
  previewed = !h.refused();
  if (h.refused()) {
    tiffLog(h.refusal());
    ShowMessage("Failed to handle TIFF file successfully.");
  } else {
    copyLayout(h);
    samplesPerPixel = h.samplesPerPixel;
    session().sourceGeoreferenced = false;
    if (h.geoKeyDirectoryPresent == 1) readGeoreference(path, true);
  }
  deleteStripReader();
  tiffLog("End TIFF header preview");
  tiffLog(" ");
}

// ---- Checks, tables and allocation -------------------------------------------------------

bool GEOTIFF_FILE_CONTROLLER::imageFitsFile() {
  // Uncompressed pixels cannot be more than the bytes of the file.
  int64_t height = rows, width = columns;
  // Tiled files store whole tiles, so the padded size is what must fit: 1000 columns in tiles of
  // 256 take 4 tiles, or 1024 columns.
  if (tiffHeader->isTiled()) {
    const int64_t across = (width + tileWidth - 1) / tileWidth;
    const int64_t down = (height + tileLength - 1) / tileLength;
    height = down * tileLength;
    width = across * tileWidth;
  }
  // Three 16-bit samples make 6 bytes. The lower bounds of 1 keep the divisor below from being 0.
  const int64_t bytesPerPixel = int64_t(std::max(bitsPerSampleCount, 1)) * std::max(bitsPerSample / 8, 1);
  // Checked as a quotient so that no product can overflow.
  const int64_t fileBytes = std::max<int64_t>(tiffHeader->fileSize, 0);
  // A file of 6000000 bytes, 1000 columns wide at 3 bytes a pixel, allows at most 2000 rows.
  if (height > fileBytes / std::max<int64_t>(width, 1) / bytesPerPixel) {
    refuseFile("The image needs more bytes than the file holds.");
    return false;
  }
  return true;
}

// Adds the message to the user; readStripTablesOf only logs, which leaves the band-by-band callers
// to report in their own way.
bool GEOTIFF_FILE_CONTROLLER::readStripTables(const char* path) {
  if (readStripTablesOf(*tiffHeader, path)) return true;
  showNotAcceptable();
  return false;
}

bool GEOTIFF_FILE_CONTROLLER::readStripTablesOf(TIFF_HEADER& h, const char* path) {
  // Planar configuration 2 stores each sample in strips of its own, so the offsets cover that many
  // planes.
  const int planes = h.planarConfiguration == 2 ? std::max(1, h.samplesPerPixel) : 1;
  if (bigEndian) {
    stripReader->readStripOffsetsMM(h.imageLength, h.rowsPerStrip, h.stripOffsetsCount,
                                    h.stripOffsetsValue, h.stripOffsetsType, h.stripOffsets, path,
                                    planes);
    stripReader->readStripByteCountsMM(h.stripByteCountsType, h.stripByteCountsValue,
                                       h.stripByteCountsCount, h.stripByteCounts, path);
  } else {
    stripReader->readStripOffsetsII(h.imageLength, h.rowsPerStrip, h.stripOffsetsCount,
                                    h.stripOffsetsValue, h.stripOffsetsType, h.stripOffsets, path,
                                    planes);
    stripReader->readStripByteCountsII(h.stripByteCountsType, h.stripByteCountsValue,
                                       h.stripByteCountsCount, h.stripByteCounts, path);
  }
  for (int i = 0; i < h.stripOffsetsCount; ++i) {
    // Summed in 64 bits: an offset of 4294967000 plus 1000 bytes would wrap to 704 in 32 bits and
    // pass.
    if (int64_t(h.stripOffsets[i]) + h.stripByteCounts[i] > h.fileSize) {
      tiffLog("Strip data lies beyond the end of the file.");
      return false;
    }
  }
  return true;
}

// Loads both tile tables in the file's byte order and refuses the file when they cannot cover the
// image. Tile width and length must not be 0, as both are divided by.
bool GEOTIFF_FILE_CONTROLLER::readTileTables(const char* path, int planes) {
  TIFF_HEADER& h = *tiffHeader;
  if (bigEndian) {
    stripReader->readTileOffsetsMM(h.tileOffsetsCount, h.tileOffsetsValue, h.tileOffsetsType,
                                   h.tileOffsets, path);
    stripReader->readTileByteCountsMM(h.tileByteCountsType, h.tileByteCountsValue,
                                      h.tileByteCountsCount, h.tileByteCounts, path);
  } else {
    stripReader->readTileOffsetsII(h.tileOffsetsCount, h.tileOffsetsValue, h.tileOffsetsType,
                                   h.tileOffsets, path);
    stripReader->readTileByteCountsII(h.tileByteCountsType, h.tileByteCountsValue,
                                      h.tileByteCountsCount, h.tileByteCounts, path);
  }
  const int64_t across = (int64_t(h.imageWidth) + h.tileWidth - 1) / h.tileWidth;
  const int64_t down = (int64_t(h.imageLength) + h.tileLength - 1) / h.tileLength;
  // An image of 1000 by 600 in tiles of 256 needs 4 * 3 = 12 tiles, or 36 with three planes.
  if (across * down * planes > h.tileOffsetsCount) {
    refuseFile("The file has fewer tiles than its size needs.");
    return false;
  }
  for (int i = 0; i < h.tileOffsetsCount; ++i) {
    if (int64_t(h.tileOffsets[i]) + h.tileByteCounts[i] > h.fileSize) {
      refuseFile("Tile data lies beyond the end of the file.");
      return false;
    }
  }
  return true;
}

// Rounds the image up to whole tiles, so 600 rows and 1000 columns in tiles of 256 become 768 and
// 1024. The row count is also kept in tiledRows.
void GEOTIFF_FILE_CONTROLLER::paddedTileSize(int& paddedRows, int& paddedColumns) {
  const int64_t across = (int64_t(columns) + tileWidth - 1) / tileWidth;
  const int64_t down = (int64_t(rows) + tileLength - 1) / tileLength;
  tiledRows = int(std::min<int64_t>(down * tileLength, INT32_MAX));
  paddedRows = tiledRows;
  paddedColumns = int(std::min<int64_t>(across * tileWidth, INT32_MAX));
}

// The rows outlive the allocator and belong to whoever takes the returned pointer. With cleared
// set, pixels that no reader writes stay 0.
unsigned char** GEOTIFF_FILE_CONTROLLER::allocateBand(int bandRows, int bandColumns, bool cleared) {
  allocator = new AllocationManager;
  unsigned char** band = allocator->allocateByteRows(nullptr, bandRows, bandColumns);
  delete allocator;
  allocator = nullptr;
  if (cleared) {
    for (int r = 0; r < bandRows; ++r) std::memset(band[r], 0, size_t(bandColumns));
  }
  return band;
}

// ---- Refusals ----------------------------------------------------------------------------

void GEOTIFF_FILE_CONTROLLER::showNotAcceptable() {
  Refuse("Not an acceptable .tiff file.");
  tiffLog("This tiff file is not a type that TESSAVIR currently supports.");
}

// The log gets the particular reason before the general message. Callers still have to return by
// themselves to stop the read.
void GEOTIFF_FILE_CONTROLLER::refuseFile(const std::string& reason) {
  tiffLog(reason);
  showNotAcceptable();
}

