#pragma once
// Writer of one image into one new little-endian GeoTIFF file: an 8-byte
// header, one image file directory, a tag-data area and the pixels in strips
// of ten rows. 8-bit, 16-bit and 32-bit single-band files and 24-bit RGB files.
//
// Calling order for one file: construct; the setters; openOutputFile;
// setBitsPerSample; computeLayout; buildDirectory; writeDirectory;
// writeTagData; one pixel writer; delete. Every step returns false once the
// file has failed: the failure has then been reported, the file is gone, and
// the later steps write nothing.
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "raster/tiff/TifIdfTags.h"
#include "writers/OutputFile.h"

class TBitmap;

class GeoTiffWriter {
 public:
  GeoTiffWriter();
  ~GeoTiffWriter();
  GeoTiffWriter(const GeoTiffWriter&) = delete;
  GeoTiffWriter& operator=(const GeoTiffWriter&) = delete;

  // Each setter stores its argument and does nothing else.
  void setRows(int value) { rows = value; }
  void setColumns(int value) { columns = value; }
  void setPixelCount(int64_t value) { pixelCount = value; }
  void setPixelScaleX(double value) { pixelScaleX = value; }
  void setPixelScaleY(double value) { pixelScaleY = value; }
  void setPixelScaleZ(double value) { pixelScaleZ = value; }
  void setTiepointI(double value) { tiepointI = value; }
  void setTiepointJ(double value) { tiepointJ = value; }
  void setTiepointK(double value) { tiepointK = value; }
  void setTiepointX(double value) { tiepointX = value; }
  void setTiepointY(double value) { tiepointY = value; }
  void setTiepointZ(double value) { tiepointZ = value; }
  void setTiepointArray(double* values) { tiepointArray = values; }
  void setTiepointCount(int count) { tiepointCount = count; }
  void setTransformationArray(const double* values) { transformationArray = values; }
  void setTransformationCount(int count) { transformationCount = count; }
  void setTransformationFlag(bool value) { transformationFlag = value; }
  void setGeoKeyBuffer(const unsigned char* bytes) { geoKeyBuffer = bytes; }
  void setGeoKeyByteCount(int count) { geoKeyByteCount = count; }
  // Without a georeference no scale, tie point or matrix is written.
  void setGeoreferenced(bool value) { georeferenced = value; }
  // The matrix alone places the image, with no pixel scale or tie point: a
  // grid whose rows or columns run against the map needs it, and readers
  // take a scale and tie point before it.
  void setMatrixOnly(bool value) { matrixOnly = value; }
  void setBitsPerSample(int bits) { bitsPerSample = bits; }
  void setFloatFlag(bool value) { floatFlag = value; }
  void setTargetFileSize(int64_t size) { targetFileSize = size; }

  // Creates or truncates the file and writes the 8 header bytes.
  bool openOutputFile(const std::string& fileName);
  // Strips, strip sizes and every offset for photometric 1 (gray) or 2 (RGB).
  bool computeLayout(int photometric);
  bool buildDirectory(const std::string& fileName, int photometric);
  bool writeDirectory(const std::string& fileName);
  bool writeTagData();

  // Pixel writers; each writes exactly the rows and columns of the layout
  // and closes the file.
  // From an image window's bitmap (sources 1 to 10, 88, 44) or, for an RGB
  // file, from the RGB scratch planes.
  bool writeDisplayedImage(const std::string& fileName, int photometric, int source);
  // One colour component (0 blue, 1 green, 2 red) of each pixel of a bitmap.
  bool writeBitmapComponent(const TBitmap& bitmap, int channel);
  bool writeBitmapRgb(const TBitmap& bitmap);
  bool writeScratchPlanesRgb();
  bool writeRows8(unsigned char** rowArray, const std::string& fileName);
  bool writeRows16(uint16_t** rowArray, const std::string& fileName);
  // With scale: value x 10000 truncated, above 32000 written as 31999,
  // below 1 as 0. Without: the value truncated, its low 16 bits.
  bool writeFloatRowsAs16(float** rowArray, const std::string& fileName, bool scale);
  bool writeRowArray8(const std::string& fileName, unsigned char** rowArray, int rowCount,
                      int columnCount);
  bool writeRowArray16(const std::string& fileName, uint16_t** rowArray, int rowCount,
                       int columnCount);
  // 16-bit samples stored most significant byte first in a scratch file.
  bool copyScratchFile16(const std::string& scratchFileName, const std::string& fileName,
                         int rowCount, int columnCount);
  // 32-bit values as held (the bits of floats for a float band).
  bool writeIntRows32(const std::string& fileName, int32_t** rowArray, int rowCount,
                      int columnCount);

  // A value's bytes, least significant first.
  void putDouble(double value);
  void putInt32(int32_t value);
  // Dispatches every pending window message.
  void processMessages();

  // ---- State (public, as the callers and tests read it) -----------------
  static constexpr int maxEntries = 19;
  int columns = 0;
  int rows = 0;
  int entryCount = 0;
  TIF_IDF_TAGS entries[maxEntries] = {};
  int64_t pixelScaleOffset = 0, tiepointOffset = 0, geoKeyOffset = 0;
  int64_t fullStripBytes = 0, lastStripBytes = 0;
  int rowsPerStrip = 10;
  int stripCount = 0;
  int64_t pixelDataOffset = 0, bitsPerSampleOffset = 0, stripOffsetsOffset = 0;
  int64_t stripByteCountsOffset = 0, xResolutionOffset = 0, yResolutionOffset = 0;
  int photometric = 0;
  double pixelScaleX = 0, pixelScaleY = 0, pixelScaleZ = 0;
  double tiepointI = 0, tiepointJ = 0, tiepointK = 0;
  double tiepointX = 0, tiepointY = 0, tiepointZ = 0;
  const unsigned char* geoKeyBuffer = nullptr;  // not owned
  int geoKeyByteCount = 0;
  bool georeferenced = true;
  bool matrixOnly = false;
  int geoKeyShortCount = 0;
  int lastStripRows = 0;
  int64_t pixelCount = 0;
  bool offsetError = false;
  int64_t offsetLimit = 1000000000;
  int64_t targetFileSize = 0;  // the gray window writer pads the file up to it
  OutputFile outputStream;
  double* tiepointArray = nullptr;  // not owned; elements 3 to 5 are overwritten
  const double* transformationArray = nullptr;  // not owned
  int tiepointCount = 0;
  int bitsPerSample = 8;
  int transformationCount = 0;
  bool transformationFlag = false;
  int64_t transformationOffset = 0;
  bool floatFlag = false;

 private:
  // What the layout writes, once computeLayout has settled it.
  bool usesScaleAndTiepoints() const;
  bool usesTiepointArray() const;
  bool usesTransformation() const;
  int tiepointDoubles() const;
  int geoKeyBytes() const;
  // Bytes of the pixel scale, tie points and matrix.
  int64_t georeferenceBytes() const;
  void writeGeoreference();
  void setEntry(int index, uint16_t tag, uint16_t type, uint32_t count, uint32_t value);

  // Ends the file: removes it, reports through `report`, refuses the rest.
  bool fail(void (*report)());
  // The pixel area shared by every pixel writer: rowCount rows of
  // columnCount x bytesPerPixel bytes, each filled by fillRow (false = the
  // source could not be read), with the progress bar and the given log lines.
  // Rows from a source read in order are filled one by one; rows of a source
  // in memory some megabytes at a time, on all cores.
  enum class RowSource { readInOrder, inMemory };
  bool writePixelRows(int rowCount, int columnCount, int bytesPerPixel,
                      const std::function<bool(int row, uint8_t* buffer)>& fillRow, RowSource source, bool pump,
                      std::initializer_list<const char*> linesBefore,
                      std::initializer_list<const char*> linesAfter, bool padToTarget = false);
  // The row-array writers' shared body: a null array is nothing to save;
  // putRow turns one row of the array into the file's bytes.
  template <class T, class PutRow>
  bool writeArrayRows(T** rowArray, int rowCount, int columnCount, int bytesPerPixel,
                      PutRow putRow, bool pump, std::initializer_list<const char*> linesBefore,
                      std::initializer_list<const char*> linesAfter);

  int64_t rowBytes_ = 0;  // bytes of one row of the layout
  bool failed_ = false;
};

// The writer of the save in progress; null between saves.
extern GeoTiffWriter* geoTiffWriter;
