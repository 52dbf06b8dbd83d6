/*
 * Drives a TIFF_HEADER and a GET_GEOTIF_I8_DATA by hand, so that a test can call single strip or
 * tile readers without the controller. The directory step finds the byte order, reads the entries
 * at the offset it leads to and interprets the tags; the table step then fills the offset and
 * byte-count tables inside that same header. It must therefore run second, with mm true exactly
 * when the reported order was 77.
 */
#pragma once
// The reader's own steps on one file, in the order the controller runs them.
#include <memory>
#include <string>

#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"

// Header, directory and tags; the byte order (73, 77 or 0) in order.
inline std::unique_ptr<TIFF_HEADER> readDirectory(const std::string& path, int* order = nullptr) {
  auto header = std::make_unique<TIFF_HEADER>();
  const int byteOrder = header->readHeader(path.c_str());
  if (order) *order = byteOrder;
  if (byteOrder == 73) {
    header->readIdfEntriesII(path.c_str(), header->readIdfOffsetII(path.c_str()));
    header->interpretTagsII(path.c_str());
  } else if (byteOrder == 77) {
    header->readIdfEntriesMM(path.c_str(), header->readIdfOffsetMM(path.c_str()));
    header->interpretTagsMM(path.c_str());
  }
  return header;
}

// The strip or tile tables of a directory read by readDirectory.
inline void readTables(TIFF_HEADER& h, GET_GEOTIF_I8_DATA& reader, const std::string& path, bool mm) {
  const char* p = path.c_str();
  if (h.isTiled()) {
    if (mm) {
      // Offset readers take count, value, type, while byte-count readers take type, value, count;
      // keep the two orders apart when editing these calls.
      reader.readTileOffsetsMM(h.tileOffsetsCount, h.tileOffsetsValue, h.tileOffsetsType, h.tileOffsets, p);
      reader.readTileByteCountsMM(h.tileByteCountsType, h.tileByteCountsValue, h.tileByteCountsCount,
                                  h.tileByteCounts, p);
    } else {
      reader.readTileOffsetsII(h.tileOffsetsCount, h.tileOffsetsValue, h.tileOffsetsType, h.tileOffsets, p);
      reader.readTileByteCountsII(h.tileByteCountsType, h.tileByteCountsValue, h.tileByteCountsCount,
                                  h.tileByteCounts, p);
    }
  } else if (mm) {
    // Only the strip offset readers also need the image length and rows per strip.
    reader.readStripOffsetsMM(h.imageLength, h.rowsPerStrip, h.stripOffsetsCount, h.stripOffsetsValue,
                              h.stripOffsetsType, h.stripOffsets, p);
    reader.readStripByteCountsMM(h.stripByteCountsType, h.stripByteCountsValue, h.stripByteCountsCount,
                                 h.stripByteCounts, p);
  } else {
    reader.readStripOffsetsII(h.imageLength, h.rowsPerStrip, h.stripOffsetsCount, h.stripOffsetsValue,
                              h.stripOffsetsType, h.stripOffsets, p);
    reader.readStripByteCountsII(h.stripByteCountsType, h.stripByteCountsValue, h.stripByteCountsCount,
                                 h.stripByteCounts, p);
  }
}
