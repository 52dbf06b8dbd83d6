#pragma once
// The 8-byte header and the first image file directory of a TIFF or
// GeoTIFF file: the tags the program knows, their log lines, the strip and
// tile location tables and the GeoTIFF data. One object serves one file
// operation; every step opens and closes the file itself.
#include <cstdint>
#include <fstream>
#include <string>

#include "raster/tiff/GeotiffTags.h"
#include "raster/tiff/IoUtilities.h"
#include "raster/tiff/TifIdfTags.h"

class TIFF_HEADER {
 public:
  // Slots of the entry and GeoKey tables; larger directories are refused.
  static constexpr int tableSlots = 100;

  TIFF_HEADER();
  ~TIFF_HEADER();
  TIFF_HEADER(const TIFF_HEADER&) = delete;
  TIFF_HEADER& operator=(const TIFF_HEADER&) = delete;

  unsigned char headerBytes[8] = {};
  uint32_t ifdOffset = 0;
  int sampleFormat = 0;
  int imageWidth = 0, imageLength = 0;
  int rowsPerStrip = 0;
  int compression = 0;
  int bitsPerSample = 0;
  int photometricInterpretation = 0;
  int maxSampleValueCount = 0, maxSampleValueType = 0;
  uint32_t maxSampleValueOffset = 0;
  int maxSampleValue = 0;
  int geoKeyDirectoryCount = 0, geoKeyDirectoryType = 0;
  uint32_t geoKeyDirectoryOffset = 0;
  int pixelScaleCount = 0, pixelScaleType = 0;
  uint32_t pixelScaleOffset = 0;
  int tiepointType = 0;
  uint32_t tiepointOffset = 0;
  int geoAsciiParamsCount = 0, geoAsciiParamsType = 0;
  uint32_t geoAsciiParamsOffset = 0;
  int transformationCount = 0, transformationType = 0;
  uint32_t transformationOffset = 0;
  int geoDoubleParamsCount = 0, geoDoubleParamsType = 0;
  uint32_t geoDoubleParamsOffset = 0;
  int projectedCsType = 0;
  int bitsPerSampleCount = 0;
  uint32_t bitsPerSampleOffset = 0;
  int bitsPerSampleType = 0;
  int planarConfiguration = 1;
  int samplesPerPixel = 0;
  int tileWidth = 0, tileLength = 0;
  // Location tags: a value field holds the only value when the count is 1,
  // two SHORT values (first in the low half) when a SHORT count is 2, and
  // otherwise the file offset of the list.
  uint32_t tileOffsetsValue = 0;
  int tileOffsetsCount = 0, tileOffsetsType = 0;
  uint32_t tileByteCountsValue = 0;
  int tileByteCountsCount = 0, tileByteCountsType = 0;
  uint32_t stripOffsetsValue = 0;
  int stripOffsetsCount = 0, stripOffsetsType = 0;
  int stripByteCountsType = 0, stripByteCountsCount = 0;
  uint32_t stripByteCountsValue = 0;
  // Location tables, at least one entry each once allocated.
  uint32_t* stripOffsets = nullptr;
  uint32_t* tileOffsets = nullptr;
  uint32_t* stripByteCounts = nullptr;
  uint32_t* tileByteCounts = nullptr;
  TIF_IDF_TAGS* entries[tableSlots] = {};
  GEOTIFF_TAGS* geoKeys[tableSlots] = {};
  unsigned char geoKeyDirectoryPresent = 0;
  IO_UTILITIES utilities;
  std::ifstream inputStream;
  int entryCount = 0;
  double* tiepoints = nullptr;
  double* transformation = nullptr;
  unsigned char transformationPresent = 0;
  int modelType = 0;
  int tiepointCount = 0;

  // Size of the file in bytes, from readHeader (-1 when it could not be opened).
  int64_t fileSize = -1;

  // Header and directory (the II and MM names are the two byte orders).
  int readHeader(const char* path);
  uint32_t readIdfOffsetII(const char* path);
  uint32_t readIdfOffsetMM(const char* path);
  void readIdfEntriesII(const char* path, uint32_t offset);
  void readIdfEntriesMM(const char* path, uint32_t offset);
  void interpretTagsII(const char* path);
  void interpretTagsMM(const char* path);
  int readFirstValueII(const char* path, int fieldType, uint32_t offset);
  int readFirstValueMM(const char* path, int fieldType, uint32_t offset);
  int readMaxSampleValue(const char* path, int fieldType, uint32_t offset);
  // Size in bytes; 0 (and "Unable to open file") when the file cannot be opened.
  int64_t getFileSize(const char* path);

  // A damaged directory (one that would make a reader index, allocate or
  // read beyond what the file holds) is refused: the reason is kept and the
  // location tables are not allocated.
  bool refused() const { return !refusalReason.empty(); }
  const std::string& refusal() const { return refusalReason; }
  void refuse(const std::string& reason);

  // GeoTIFF data (the big-endian flag is 1 for MM files).
  double readPixelScaleX(const char* path, unsigned char bigEndian);
  double readPixelScaleY(const char* path, unsigned char bigEndian);
  double* readTiepoints(const char* path, unsigned char bigEndian);
  double* readTransformation(const char* path, unsigned char bigEndian);
  void readGeoKeyDirectory(const char* path, unsigned char bigEndian);
  int findGeoKeys();
  int getProjectedCsType() const { return projectedCsType; }
  int getModelType() const { return modelType; }
  int getTiepointCount() const { return tiepointCount; }
  int getTransformationCount() const { return transformationCount; }
  int getPixelScaleCount() const { return pixelScaleCount; }
  unsigned char hasTransformation() const { return transformationPresent; }

  // Release operations; each sets what it frees to null.
  void releaseAll(unsigned char transformationFlag);
  void releaseTileArrays();
  void releaseEntriesAndStrips();
  void releaseStripArrays();

  bool isTiled() const { return tileWidth != 0 || tileLength != 0; }

 private:
  uint32_t readIdfOffset(bool bigEndian);
  void readIdfEntries(const char* path, uint32_t offset, bool bigEndian);
  void interpretTags(const char* path, bool bigEndian);
  void finishDirectory();
  void checkListInFile(const char* what, int64_t count, int fieldType, uint32_t offset);
  int readFirstValue(const char* path, int fieldType, uint32_t offset, bool bigEndian);
  // count doubles at offset, in file order for II and reversed for MM.
  double* readDoubles(const char* path, uint32_t offset, int count, bool bigEndian);
  void releaseEntries();
  void releaseGeoKeys();

  std::string refusalReason;
  int geoKeyGroupCount = 0;
};
