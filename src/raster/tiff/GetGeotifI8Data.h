#pragma once
// The pixel reader of uncompressed TIFF and GeoTIFF files: fills the strip
// and tile location tables, then reads one strip or tile per call into band
// arrays or into an image window's bitmap. One object serves one file
// operation: the first reader call opens the file and the object keeps it
// open for the next calls until it is deleted.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "platform/ReadOnlyFile.h"
#include "raster/tiff/SampleConversion.h"

class TBitmap;
class TImageForm;
class TRGBForm;

class GET_GEOTIF_I8_DATA {
 public:
  GET_GEOTIF_I8_DATA();
  ~GET_GEOTIF_I8_DATA();
  GET_GEOTIF_I8_DATA(const GET_GEOTIF_I8_DATA&) = delete;
  GET_GEOTIF_I8_DATA& operator=(const GET_GEOTIF_I8_DATA&) = delete;

  std::ifstream tableStream;
  // Bytes of the strip or tile being decoded (only those the file holds).
  // Its storage grows to the largest block read and serves the next calls;
  // nothing is cleared that a read fills.
  class StripBytes {
   public:
    unsigned char* data() { return storage_.get(); }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    // The contents are not kept when the storage grows.
    void resize(size_t bytes) {
      if (bytes > capacity_) {
        storage_.reset(new unsigned char[bytes]);
        capacity_ = bytes;
      }
      size_ = bytes;
    }
    void clear() { size_ = 0; }

   private:
    std::unique_ptr<unsigned char[]> storage_;
    size_t size_ = 0, capacity_ = 0;
  };
  StripBytes stripBuffer;
  int rowCounter = 0;
  unsigned char use8BitDisplayBitmaps = 0;

  unsigned char setUse8BitDisplayBitmaps(unsigned char flag);
  void resetRowCounter();
  // 16-bit samples shifted right by count instead of scaled (-1: scaled).
  void setBitShift(int count) { scaleTable.setBitShift(count); }

  // ---- Location tables ----------------------------------------------------
  // value, count and type as the directory gives them (TIFF_HEADER). A
  // planar file holds one set of strips per sample plane.
  void readStripOffsetsII(int rows, int rowsPerStrip, int count, uint32_t value, int type,
                          uint32_t* table, const char* path, int planes = 1);
  void readStripOffsetsMM(int rows, int rowsPerStrip, int count, uint32_t value, int type,
                          uint32_t* table, const char* path, int planes = 1);
  void readTileOffsetsII(int count, uint32_t value, int type, uint32_t* table, const char* path);
  void readTileOffsetsMM(int count, uint32_t value, int type, uint32_t* table, const char* path);
  void readStripByteCountsII(int type, uint32_t value, int count, uint32_t* table, const char* path);
  void readStripByteCountsMM(int type, uint32_t value, int count, uint32_t* table, const char* path);
  void readTileByteCountsII(int type, uint32_t value, int count, uint32_t* table, const char* path);
  void readTileByteCountsMM(int type, uint32_t value, int count, uint32_t* table, const char* path);

  // ---- Eight-bit strips: strips 0..n-2 with the full-strip reader, strip
  // n-1 with its last-strip twin. No reader writes a row at or beyond rows.
  void showChunkyRgb8Strip(int stripIndex, unsigned char** band1, unsigned char** band2,
                           unsigned char** band3, const uint32_t* offsets,
                           const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                           const char* path, TRGBForm* form);
  void showChunkyRgb8LastStrip(int stripIndex, unsigned char** band1, unsigned char** band2,
                               unsigned char** band3, const uint32_t* offsets,
                               const uint32_t* byteCounts, int rows, int columns,
                               int rowsPerStrip, const char* path, TRGBForm* form);
  // Samples in file order go to the third, second and first array; of
  // pixels of more samples, the first three.
  void readChunkyRgb8Strip(int stripIndex, unsigned char** first, unsigned char** second,
                           unsigned char** third, const uint32_t* offsets,
                           const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                           const char* path, int samples = 3);
  void readChunkyRgb8LastStrip(int stripIndex, unsigned char** first, unsigned char** second,
                               unsigned char** third, const uint32_t* offsets,
                               const uint32_t* byteCounts, int rows, int columns,
                               int rowsPerStrip, const char* path, int samples = 3);
  void readChunky4Band8Strip(int stripIndex, unsigned char** first, unsigned char** second,
                             unsigned char** third, unsigned char** fourth,
                             const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                             int columns, int rowsPerStrip, const char* path);
  void readChunky4Band8LastStrip(int stripIndex, unsigned char** first, unsigned char** second,
                                 unsigned char** third, unsigned char** fourth,
                                 const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                                 int columns, int rowsPerStrip, const char* path);
  void showGray8Strip(int stripIndex, unsigned char** band, const uint32_t* offsets,
                      const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                      const char* path, TImageForm* form);
  void showGray8LastStrip(int stripIndex, unsigned char** band, const uint32_t* offsets,
                          const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                          const char* path, TImageForm* form);
  // Row by row into row rowCounter of the band (resetRowCounter before strip 0).
  void readGray8Strip(int stripIndex, unsigned char** band, const uint32_t* offsets,
                      const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                      const char* path);
  void readGray8LastStrip(int stripIndex, unsigned char** band, const uint32_t* offsets,
                          const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                          const char* path);

  // ---- Eight-bit planar three-band strips: strip i of band b (1..3) of n
  // strips in all; band 1 shows as red, band 3 as blue.
  void showPlanarRgb8Strip(int stripIndex, const uint32_t* offsets, const uint32_t* byteCounts,
                           int rows, int columns, int rowsPerStrip, const char* path,
                           TRGBForm* form, int band, int stripCount);
  void showPlanarRgb8LastStrip(int stripIndex, const uint32_t* offsets,
                               const uint32_t* byteCounts, int rows, int columns,
                               int rowsPerStrip, const char* path, TRGBForm* form, int band,
                               int stripCount);
  void loadPlanarRgb8Strip(int stripIndex, const uint32_t* offsets, const uint32_t* byteCounts,
                           int rows, int columns, int rowsPerStrip, const char* path,
                           TRGBForm* form, int band, int stripCount, unsigned char** target);
  void loadPlanarRgb8LastStrip(int stripIndex, const uint32_t* offsets,
                               const uint32_t* byteCounts, int rows, int columns,
                               int rowsPerStrip, const char* path, TRGBForm* form, int band,
                               int stripCount, unsigned char** target);

  // ---- Eight-bit gray tiles, into a destination padded to whole tiles.
  void readTile8(int tileIndex, int tileRow, int tileColumn, unsigned char** band,
                 const uint32_t* offsets, const uint32_t* byteCounts, int rows, int columns,
                 int tileLength, int tileWidth, const char* path);
  void showTile8(int tileIndex, int tileRow, int tileColumn, const uint32_t* offsets,
                 const uint32_t* byteCounts, int tileLength, int tileWidth, const char* path,
                 TImageForm* form);

  // ---- Sixteen-bit gray strips, either byte order. The maximum readers
  // return the running maximum raised by the strip's samples (16000 never
  // counts); the copy readers store 0x8000 as 0.
  void showGray16Strip(int stripIndex, unsigned char** band, const uint32_t* offsets,
                       const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                       const char* path, TImageForm* form, unsigned char bigEndian,
                       uint16_t maximum);
  void showGray16LastStrip(int stripIndex, unsigned char** band, const uint32_t* offsets,
                           const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                           const char* path, TImageForm* form, unsigned char bigEndian,
                           uint16_t maximum);
  uint16_t findGray16StripMax(int stripIndex, unsigned char** band, const uint32_t* offsets,
                              const uint32_t* byteCounts, int rows, int columns,
                              int rowsPerStrip, const char* path, TImageForm* form,
                              unsigned char bigEndian, uint16_t runningMaximum);
  uint16_t findGray16LastStripMax(int stripIndex, unsigned char** band, const uint32_t* offsets,
                                  const uint32_t* byteCounts, int rows, int columns,
                                  int rowsPerStrip, const char* path, TImageForm* form,
                                  unsigned char bigEndian, uint16_t runningMaximum);
  // The largest sample of the 16-bit strips or tiles [first, end), whatever
  // their layout; the gray pass's fill value does not count.
  uint16_t findBlocks16Max(int first, int end, const uint32_t* offsets,
                           const uint32_t* byteCounts, const char* path, unsigned char bigEndian);
  uint16_t findGray16LastStripMaxForArray(int stripIndex, unsigned char** band,
                                          const uint32_t* offsets, const uint32_t* byteCounts,
                                          int rows, int columns, int rowsPerStrip,
                                          const char* path, unsigned char bigEndian,
                                          uint16_t runningMaximum);
  void readGray16To8Strip(int stripIndex, unsigned char** band, const uint32_t* offsets,
                          const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                          const char* path, unsigned char bigEndian, uint16_t maximum);
  void readGray16To8LastStrip(int stripIndex, unsigned char** band, const uint32_t* offsets,
                              const uint32_t* byteCounts, int rows, int columns,
                              int rowsPerStrip, const char* path, unsigned char bigEndian,
                              uint16_t maximum);
  void readGray16Strip(int stripIndex, uint16_t** band, const uint32_t* offsets,
                       const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                       const char* path, unsigned char bigEndian);
  void readGray16LastStrip(int stripIndex, uint16_t** band, const uint32_t* offsets,
                           const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                           const char* path, unsigned char bigEndian);

  // ---- Sixteen-bit strips as floats (offset + gain x sample, by mode) and
  // 32-bit strips as raw 32-bit elements. The plain float readers write the
  // band's own rows, the sensor readers a strip-sized array from its row 0.
  float** readStrip16AsFloat(int stripIndex, float** band, const uint32_t* offsets,
                             const uint32_t* byteCounts, int rows, int columns,
                             int rowsPerStrip, const char* path, unsigned char bigEndian,
                             float gain, float offset, int mode);
  float** readLastStrip16AsFloat(int stripIndex, float** band, const uint32_t* offsets,
                                 const uint32_t* byteCounts, int rows, int columns,
                                 int rowsPerStrip, const char* path, unsigned char bigEndian,
                                 float gain, float offset, int mode);
  float** readStrip16AsFloatBySensor(int stripIndex, float** strip, const uint32_t* offsets,
                                     const uint32_t* byteCounts, int rows, int columns,
                                     int rowsPerStrip, const char* path,
                                     unsigned char bigEndian, float gain, float offset,
                                     int mode);
  float** readLastStrip16AsFloatBySensor(int stripIndex, float** strip,
                                         const uint32_t* offsets, const uint32_t* byteCounts,
                                         int rows, int columns, int rowsPerStrip,
                                         const char* path, unsigned char bigEndian, float gain,
                                         float offset, int mode);
  // The elements receive the samples' 32 bits unconverted.
  void readInt32StripII(int stripIndex, float** band, const uint32_t* offsets,
                        const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                        const char* path);
  void readInt32StripMM(int stripIndex, float** band, const uint32_t* offsets,
                        const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                        const char* path);
  void readInt32LastStripII(int stripIndex, float** band, const uint32_t* offsets,
                            const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                            const char* path);
  void readInt32LastStripMM(int stripIndex, float** band, const uint32_t* offsets,
                            const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                            const char* path);

  // ---- Planar strips of B bands (3, 4, 6, 8): strip i of band b of n strips.
  // The 16-to-8 readers scale by the maximum (0: 255, at most 2047).
  void showPlanarRgb16Strip(int stripIndex, const uint32_t* offsets, const uint32_t* byteCounts,
                            int rows, int columns, int rowsPerStrip, const char* path,
                            TRGBForm* form, int band, int stripCount, unsigned char bigEndian,
                            uint16_t maximum);
  void showPlanarRgb16LastStrip(int stripIndex, const uint32_t* offsets,
                                const uint32_t* byteCounts, int rows, int columns,
                                int rowsPerStrip, const char* path, TRGBForm* form, int band,
                                int stripCount, unsigned char bigEndian, uint16_t maximum);
  void loadPlanarRgb16Strip(int stripIndex, const uint32_t* offsets, const uint32_t* byteCounts,
                            int rows, int columns, int rowsPerStrip, const char* path,
                            TRGBForm* form, int band, int stripCount, unsigned char bigEndian,
                            unsigned char** target, uint16_t maximum);
  void loadPlanarRgb16LastStrip(int stripIndex, const uint32_t* offsets,
                                const uint32_t* byteCounts, int rows, int columns,
                                int rowsPerStrip, const char* path, TRGBForm* form, int band,
                                int stripCount, unsigned char bigEndian, unsigned char** target,
                                uint16_t maximum);
  void readPlanar4Band8Strip(int stripIndex, const uint32_t* offsets, const uint32_t* byteCounts,
                             int rows, int columns, int rowsPerStrip, const char* path,
                             TRGBForm* form, int band, int stripCount, unsigned char** target);
  void readPlanar4Band8LastStrip(int stripIndex, const uint32_t* offsets,
                                 const uint32_t* byteCounts, int rows, int columns,
                                 int rowsPerStrip, const char* path, TRGBForm* form, int band,
                                 int stripCount, unsigned char** target);
  void readPlanar6Band8Strip(int stripIndex, const uint32_t* offsets, const uint32_t* byteCounts,
                             int rows, int columns, int rowsPerStrip, const char* path,
                             TRGBForm* form, int band, int stripCount, unsigned char** target);
  void readPlanar6Band8LastStrip(int stripIndex, const uint32_t* offsets,
                                 const uint32_t* byteCounts, int rows, int columns,
                                 int rowsPerStrip, const char* path, TRGBForm* form, int band,
                                 int stripCount, unsigned char** target);
  void readPlanar8Band8Strip(int stripIndex, const uint32_t* offsets, const uint32_t* byteCounts,
                             int rows, int columns, int rowsPerStrip, const char* path,
                             TRGBForm* form, int band, int stripCount, unsigned char** target);
  void readPlanar8Band8LastStrip(int stripIndex, const uint32_t* offsets,
                                 const uint32_t* byteCounts, int rows, int columns,
                                 int rowsPerStrip, const char* path, TRGBForm* form, int band,
                                 int stripCount, unsigned char** target);
  void readPlanar8Band16To8Strip(int stripIndex, const uint32_t* offsets,
                                 const uint32_t* byteCounts, int rows, int columns,
                                 int rowsPerStrip, const char* path, TRGBForm* form, int band,
                                 int stripCount, unsigned char bigEndian, unsigned char** target,
                                 uint16_t maximum);
  void readPlanar8Band16To8LastStrip(int stripIndex, const uint32_t* offsets,
                                     const uint32_t* byteCounts, int rows, int columns,
                                     int rowsPerStrip, const char* path, TRGBForm* form,
                                     int band, int stripCount, unsigned char bigEndian,
                                     unsigned char** target, uint16_t maximum);
  void readPlanar4Band16To8Strip(int stripIndex, const uint32_t* offsets,
                                 const uint32_t* byteCounts, int rows, int columns,
                                 int rowsPerStrip, const char* path, TRGBForm* form, int band,
                                 int stripCount, unsigned char bigEndian, unsigned char** target,
                                 uint16_t maximum);
  void readPlanar4Band16To8LastStrip(int stripIndex, const uint32_t* offsets,
                                     const uint32_t* byteCounts, int rows, int columns,
                                     int rowsPerStrip, const char* path, TRGBForm* form,
                                     int band, int stripCount, unsigned char bigEndian,
                                     unsigned char** target, uint16_t maximum);
  void readPlanar8Band16Strip(int stripIndex, const uint32_t* offsets, const uint32_t* byteCounts,
                              int rows, int columns, int rowsPerStrip, const char* path,
                              TRGBForm* form, int band, int stripCount, unsigned char bigEndian,
                              uint16_t** target);
  void readPlanar8Band16LastStrip(int stripIndex, const uint32_t* offsets,
                                  const uint32_t* byteCounts, int rows, int columns,
                                  int rowsPerStrip, const char* path, TRGBForm* form, int band,
                                  int stripCount, unsigned char bigEndian, uint16_t** target);

  // ---- Pixel-interleaved 16-bit strips: band b (1..) of N samples per pixel.
  // A band outside the reader's range writes nothing.
  void readChunky4Band16To8Strip(int stripIndex, unsigned char** target,
                                 const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                                 int columns, int rowsPerStrip, const char* path,
                                 unsigned char bigEndian, uint16_t maximum, int band);
  void readChunky4Band16To8LastStrip(int stripIndex, unsigned char** target,
                                     const uint32_t* offsets, const uint32_t* byteCounts,
                                     int rows, int columns, int rowsPerStrip, const char* path,
                                     unsigned char bigEndian, uint16_t maximum, int band);
  void readChunkyBand16To8Strip(int stripIndex, unsigned char** target, const uint32_t* offsets,
                                const uint32_t* byteCounts, int rows, int columns,
                                int rowsPerStrip, const char* path, unsigned char bigEndian,
                                uint16_t maximum, int band, int samples);
  void readChunkyBand16To8LastStrip(int stripIndex, unsigned char** target,
                                    const uint32_t* offsets, const uint32_t* byteCounts,
                                    int rows, int columns, int rowsPerStrip, const char* path,
                                    unsigned char bigEndian, uint16_t maximum, int band,
                                    int samples);
  void readChunky5Band16To8Strip(int stripIndex, unsigned char** target,
                                 const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                                 int columns, int rowsPerStrip, const char* path,
                                 unsigned char bigEndian, int maximum, int band, int samples);
  void readChunky5Band16To8LastStrip(int stripIndex, unsigned char** target,
                                     const uint32_t* offsets, const uint32_t* byteCounts,
                                     int rows, int columns, int rowsPerStrip, const char* path,
                                     unsigned char bigEndian, int maximum, int band,
                                     int samples);
  uint16_t findChunky5Band16StripMax(int stripIndex, const uint32_t* offsets,
                                     const uint32_t* byteCounts, int rows, int columns,
                                     int rowsPerStrip, const char* path, unsigned char bigEndian,
                                     int band, int samples);
  void readChunky8Band16Strip(int stripIndex, const uint32_t* offsets, const uint32_t* byteCounts,
                              int rows, int columns, int rowsPerStrip, const char* path,
                              unsigned char bigEndian, uint16_t maximum, int band,
                              uint16_t** target);
  void readChunky8Band16LastStrip(int stripIndex, const uint32_t* offsets,
                                  const uint32_t* byteCounts, int rows, int columns,
                                  int rowsPerStrip, const char* path, unsigned char bigEndian,
                                  uint16_t maximum, int band, uint16_t** target);
  void readChunky5Band16Strip(int stripIndex, uint16_t** target, const uint32_t* offsets,
                              const uint32_t* byteCounts, int rows, int columns,
                              int rowsPerStrip, const char* path, unsigned char bigEndian,
                              uint16_t maximum, int band, int samples);
  void readChunky5Band16LastStrip(int stripIndex, uint16_t** target, const uint32_t* offsets,
                                  const uint32_t* byteCounts, int rows, int columns,
                                  int rowsPerStrip, const char* path, unsigned char bigEndian,
                                  uint16_t maximum, int band, int samples);
  void loadChunky5Band16Strip(int stripIndex, uint16_t** target, const uint32_t* offsets,
                              const uint32_t* byteCounts, int rows, int columns,
                              int rowsPerStrip, const char* path, unsigned char bigEndian,
                              uint16_t maximum, int band, int samples);
  void loadChunky5Band16LastStrip(int stripIndex, uint16_t** target, const uint32_t* offsets,
                                  const uint32_t* byteCounts, int rows, int columns,
                                  int rowsPerStrip, const char* path, unsigned char bigEndian,
                                  uint16_t maximum, int band, int samples);

  // ---- Sixteen-bit and multi-band tiles, into destinations padded to whole
  // tiles. The gray readers take the file's byte order (big-endian unless told).
  uint16_t findTile16MaxMM(int tileIndex, int tileRow, int tileColumn, const uint32_t* offsets,
                           const uint32_t* byteCounts, int rows, int columns, int tileLength,
                           int tileWidth, const char* path, uint16_t runningMaximum,
                           unsigned char bigEndian = 1);
  unsigned char** readTile16To8(int tileIndex, int tileRow, int tileColumn, unsigned char** band,
                                const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                                int columns, int tileLength, int tileWidth, const char* path,
                                uint16_t maximum, unsigned char bigEndian = 1);
  void showTile16(int tileIndex, int tileRow, int tileColumn, const uint32_t* offsets,
                  const uint32_t* byteCounts, int tileLength, int tileWidth, const char* path,
                  uint16_t maximum, TImageForm* form, unsigned char bigEndian = 1);
  void readTiledChunky3Band8(int tileIndex, int tileRow, int tileColumn, unsigned char** band,
                             const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                             int columns, int tileLength, int tileWidth, const char* path,
                             int bandNumber);
  void readTiledChunky4Band16To8(int tileIndex, int tileRow, int tileColumn, unsigned char** band,
                                 const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                                 int columns, int tileLength, int tileWidth, const char* path,
                                 uint16_t maximum, int bandNumber, unsigned char bigEndian);
  void readTiledChunky8Band16To8(int tileIndex, int tileRow, int tileColumn, unsigned char** band,
                                 const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                                 int columns, int tileLength, int tileWidth, const char* path,
                                 uint16_t maximum, int bandNumber, unsigned char bigEndian);
  void readTiledChunky8Band16(int tileIndex, int tileRow, int tileColumn, uint16_t** band,
                              const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                              int columns, int tileLength, int tileWidth, const char* path,
                              unsigned char bigEndian, int bandNumber, int unused);

  // ---- Colour tiles of big-endian RGB files, into destinations padded to
  // whole tiles. Chunky 8-bit tiles of samples samples per pixel: the first
  // three samples to the third, second and first array (band 1 blue), or
  // drawn into the RGB window in the order the reverseBandOrder box gives.
  void readTiledChunkyRgb8(int tileIndex, int tileRow, int tileColumn, unsigned char** first,
                           unsigned char** second, unsigned char** third,
                           const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                           int columns, int tileLength, int tileWidth, const char* path,
                           int samples);
  void showTiledChunkyRgb8(int tileIndex, int tileRow, int tileColumn, const uint32_t* offsets,
                           const uint32_t* byteCounts, int tileLength, int tileWidth,
                           const char* path, TRGBForm* form, int samples);
  // One tile of plane 1 to 3 of a planar file, 8-bit copied or 16-bit scaled
  // as the planar strips are: into target, and drawn (plane 1 red) when form
  // is given.
  void readTiledPlane(int tileIndex, int tileRow, int tileColumn, const uint32_t* offsets,
                      const uint32_t* byteCounts, int rows, int columns, int tileLength,
                      int tileWidth, const char* path, int plane, int bytesPerSample,
                      unsigned char bigEndian, uint16_t maximum, TRGBForm* form,
                      unsigned char** target);

 protected:
  // Rows [first, end) of a destination.
  struct RowSpan {
    int64_t first = 0, end = 0;
  };
  // Rows of strip i: RowsPerStrip rows from i x RowsPerStrip, cut at rows.
  static RowSpan fullStripRows(int64_t stripIndex, int rows, int rowsPerStrip);
  // The last strip ends after byteCount / rowBytes rows, cut at rows.
  static RowSpan lastStripRowsByCount(int64_t stripIndex, int rows, int rowsPerStrip,
                                      uint32_t byteCount, int64_t rowBytes);
  // The last strip ends at the image's last row.
  static RowSpan lastStripRowsToEnd(int64_t stripIndex, int rows, int rowsPerStrip);
  // Row span of strip i of band b of a planar file of bands bands and n strips.
  static RowSpan planarStripRows(int64_t stripIndex, int band, int bands, int stripCount,
                                 bool last, int rows, int rowsPerStrip);

  // The file of the running read, opened by the first call that needs it.
  ReadOnlyFile pixelFile;
  // The 16-to-8 values of the divisor in use.
  tiff_samples::ScaleTable scaleTable;
  bool openPixelFile(const char* path);
  // Reads the strip or tile into stripBuffer, never more than the file holds.
  // False when the file cannot be opened (the buffer is then empty).
  bool fetchBlock(int index, const uint32_t* offsets, const uint32_t* byteCounts,
                  const char* path);
  // fetchBlock with the strip readers' report of a file that cannot be opened.
  void fetchStrip(int index, const uint32_t* offsets, const uint32_t* byteCounts,
                  const char* path);
  void releaseStripBuffer();

  // Calls put(row, source) for each row of the span, source holding the
  // row's rowBytes bytes of stripBuffer in file order from its first byte;
  // bytes the file did not hold read as 0. Releases the buffer at the end.
  template <class Put>
  void forEachBufferedRow(RowSpan span, int64_t rowBytes, Put put) {
    std::vector<unsigned char> padded;
    const int64_t held = int64_t(stripBuffer.size());
    for (int64_t r = span.first; r < span.end && rowBytes > 0; ++r) {
      const int64_t start = (r - span.first) * rowBytes;
      if (start + rowBytes <= held) {
        put(int(r), stripBuffer.data() + start);
        continue;
      }
      padded.assign(size_t(rowBytes), 0);
      if (start < held) std::memcpy(padded.data(), stripBuffer.data() + start, size_t(held - start));
      put(int(r), padded.data());
    }
    releaseStripBuffer();
  }

 private:
  enum class LocationTable { StripOffsets, TileOffsets, StripByteCounts, TileByteCounts };
  void readLocationTable(LocationTable which, bool bigEndian, int count, uint32_t value, int type,
                         uint32_t* table, const char* path);
  void checkStripCount(int rows, int rowsPerStrip, int count, int planes);
  template <class Put>
  void readChunkyStrip(int stripIndex, bool last, const uint32_t* offsets,
                       const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                       const char* path, int samples, Put put);
  void showChunkyRgb8(int stripIndex, bool last, const uint32_t* offsets,
                      const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                      const char* path, TRGBForm* form);
  void showGray8(int stripIndex, bool last, const uint32_t* offsets, const uint32_t* byteCounts,
                 int rows, int columns, int rowsPerStrip, const char* path, TImageForm* form);
  void readGray8Rows(int stripIndex, bool last, const uint32_t* offsets, unsigned char** band,
                     int rows, int columns, int rowsPerStrip, const char* path);
  // Writes the 8-bit gray row into the scan line: one palette byte or three
  // equal bytes per pixel, by the bitmap's format.
  static void putGrayPixels(TBitmap* bitmap, int row, int firstColumn, const unsigned char* source,
                            int64_t count);
  // ---- The 16-bit, float, 32-bit and tile families, one body each ----------
  enum class Gray16Use { Show, Maximum, To8, Copy };
  uint16_t gray16Strip(Gray16Use use, int stripIndex, bool last, unsigned char** band8,
                       uint16_t** band16, const uint32_t* offsets, const uint32_t* byteCounts,
                       int rows, int columns, int rowsPerStrip, const char* path,
                       TImageForm* form, unsigned char bigEndian, uint16_t maximum);
  // Band b of a planar file of bands bands: 8-bit samples copied, 16-bit ones
  // scaled by divisor; into the RGB window (form), band8 or band16.
  void planarStrip(int stripIndex, bool last, const uint32_t* offsets,
                   const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                   const char* path, int band, int bands, int stripCount, int bytesPerSample,
                   unsigned char bigEndian, uint32_t divisor, TRGBForm* form,
                   unsigned char** band8, uint16_t** band16);
  // Band b of samples interleaved 16-bit samples: scaled into band8, copied
  // into band16, or (neither) only the largest sample returned.
  uint16_t chunky16Strip(int stripIndex, bool last, const uint32_t* offsets,
                         const uint32_t* byteCounts, int rows, int columns, int rowsPerStrip,
                         const char* path, unsigned char bigEndian, int band, int samples,
                         int bandLimit, uint32_t divisor, unsigned char** band8,
                         uint16_t** band16);
  float** float16Strip(bool bySensor, int stripIndex, bool last, float** target,
                       const uint32_t* offsets, const uint32_t* byteCounts, int rows,
                       int columns, int rowsPerStrip, const char* path, unsigned char bigEndian,
                       float gain, float offset, int mode);
  void int32Strip(int stripIndex, bool last, float** band, const uint32_t* offsets, int rows,
                  int columns, int rowsPerStrip, const char* path, bool bigEndian);
  // Calls put(row, firstColumn, width, source) for each row of the tile
  // that lies in a destination of paddedRows x paddedColumns; source holds
  // the row's tileWidth pixels of bytesPerPixel bytes, zeros where the file
  // holds none. False when the file cannot be opened.
  template <class Put>
  bool forEachTileRow(int tileIndex, int tileRow, int tileColumn, const uint32_t* offsets,
                      const uint32_t* byteCounts, int64_t paddedRows, int64_t paddedColumns,
                      int tileLength, int tileWidth, const char* path, int bytesPerPixel,
                      Put put);
  // forEachTileRow into a destination of the image padded to whole tiles (no
  // rows when the band is out of range), "Could not open data file" shown
  // when the file cannot be opened.
  template <class Put>
  void forEachPaddedTileRow(int tileIndex, int tileRow, int tileColumn, const uint32_t* offsets,
                            const uint32_t* byteCounts, int rows, int columns, int tileLength,
                            int tileWidth, const char* path, int bytesPerPixel, bool bandInRange,
                            Put put);
  // Band bandNumber of a tile of samples interleaved 16-bit samples, each
  // handed to store(row, column, sample).
  template <class Store>
  void readInterleavedTile16(int tileIndex, int tileRow, int tileColumn, const uint32_t* offsets,
                             const uint32_t* byteCounts, int rows, int columns, int tileLength,
                             int tileWidth, const char* path, int samples, int bandNumber,
                             unsigned char bigEndian, Store store);
};
