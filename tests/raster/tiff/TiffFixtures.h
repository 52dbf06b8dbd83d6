#pragma once
// TIFF and GeoTIFF files for the reader tests: valid layouts written by
// libtiff (the independent writer), raw directories for damaged and unusual
// files, and libtiff's own reading of a file to compare against.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/FilesAndCommands.h"
#include "support/LibTiffRead.h"

// GeoTIFF tags, written only when not empty.
struct GeoTags {
  std::vector<double> pixelScale = {};
  std::vector<double> tiepoints = {};
  std::vector<double> transformation = {};
  std::vector<uint16_t> keyDirectory = {};  // the whole GeoKeyDirectoryTag, header included
  std::vector<double> doubleParams = {};
  std::string asciiParams = {};
  bool empty() const {
    return pixelScale.empty() && tiepoints.empty() && transformation.empty() && keyDirectory.empty();
  }
};

// A GeoKey directory (version 1.1.0) of (KeyID, TIFFTagLocation, Count, Value) keys.
std::vector<uint16_t> geoKeyDirectory(const std::vector<std::vector<uint16_t>>& keys);
// Projected (model type 1) with this EPSG code, raster type PixelIsArea.
std::vector<uint16_t> projectedKeys(uint16_t epsg);
// Geographic (model type 2), WGS 84.
std::vector<uint16_t> geographicKeys();

// A test names only what differs: TiffSpec{.bits = 16, .bigEndian = true}.
struct TiffSpec {
  int width = 7, height = 5;
  int samples = 1;
  int bits = 8;
  int photometric = 1;  // 1 gray, 2 RGB, 3 palette
  int planar = 1;       // 1 chunky, 2 planar
  int rowsPerStrip = 0; // 0: one strip of all rows
  int tileWidth = 0, tileLength = 0;
  bool bigEndian = false;
  bool bigTiff = false;
  int compression = 1;
  int maxSampleValue = -1;  // -1: no MaxSampleValue tag
  GeoTags geo = {};
};

// Sample s of pixel (row, column): neighbours and bands all differ.
uint8_t samplePattern(int row, int column, int sample);
uint16_t samplePattern16(int row, int column, int sample);

// Writes the file with libtiff; pixels follow the patterns above (tiles are
// filled whole, padding included).
void writeWithLibTiff(const std::string& path, const TiffSpec& spec);

// What libtiff reads from a file: its tags, and value() the 8-bit samples.
struct LibTiffImage : LibTiffTags {
  LibTiffSamples pixels;
  uint8_t value(int row, int column, int sample) const {
    return uint8_t(pixels.at(row, column, sample));
  }
};
LibTiffImage readWithLibTiff(const std::string& path);

// A TIFF directory written byte by byte, for files libtiff would not write.
// Data blocks follow the header; the directory comes last.
class RawTiff {
 public:
  explicit RawTiff(bool bigEndian) : bigEndian_(bigEndian) {}
  // A block of bytes in the file; returns its offset.
  uint32_t addData(const std::vector<uint8_t>& bytes);
  std::vector<uint8_t> shorts(const std::vector<uint16_t>& values) const;
  std::vector<uint8_t> longs(const std::vector<uint32_t>& values) const;
  std::vector<uint8_t> doubles(const std::vector<double>& values) const;
  // An entry whose value field holds one SHORT or LONG value.
  void addShort(uint16_t tag, uint16_t value);
  void addLong(uint16_t tag, uint32_t value);
  // An entry of count values of the type at an offset (or the raw field).
  void addEntry(uint16_t tag, uint16_t type, uint32_t count, uint32_t offsetOrField);
  // SHORT or LONG lists: inline when they fit the field, else a data block.
  void addShorts(uint16_t tag, const std::vector<uint16_t>& values);
  void addLongs(uint16_t tag, const std::vector<uint32_t>& values);
  void addDoubles(uint16_t tag, const std::vector<double>& values);
  // The directory's entry count as written (default: the entries added).
  void setEntryCountField(uint32_t count) { entryCountField_ = count; }
  std::vector<uint8_t> bytes() const;
  void write(const std::string& path) const;

 private:
  struct Entry {
    uint16_t tag, type;
    uint32_t count;
    std::vector<uint8_t> field;  // 4 bytes in file order
  };
  void put16(std::vector<uint8_t>& out, uint16_t v) const;
  void put32(std::vector<uint8_t>& out, uint32_t v) const;
  bool bigEndian_;
  std::vector<uint8_t> data_;
  std::vector<Entry> entries_;
  int64_t entryCountField_ = -1;
};

// A raw directory that starts with these entries of one SHORT (tag, value).
RawTiff rawWithShorts(bool bigEndian, std::initializer_list<std::pair<uint16_t, uint16_t>> entries);

// An 8-bit gray image of one strip (first in the file, at offset 8), its
// sizes and tables LONG; RowsPerStrip only when given.
RawTiff rawOneStripGray(bool bigEndian, uint32_t width, uint32_t height,
                        const std::vector<uint8_t>& strip, std::optional<uint32_t> rowsPerStrip = {});

// An 8-bit gray raw TIFF of the pattern in strips, with the usual tags.
RawTiff rawGrayTiff(bool bigEndian, int width, int height, int rowsPerStrip);

// A log line of the TIFF reader: the label padded with blanks to width, then the number.
std::string tagLine(const std::string& label, long long value, size_t width = 47);
