#pragma once
// Reading our output back with readers no one here wrote (gdalinfo, libtiff,
// libpng, libjpeg), a small BMP reader of the test's own, and the failure
// conditions the write tests impose.
#include <cstdint>
#include <string>
#include <vector>

#include "support/FilesAndCommands.h"

// What `gdalinfo -json` reports of a raster.
struct GdalInfo {
  bool ok = false;
  int width = 0, height = 0;
  std::vector<std::string> bandTypes;  // "Byte", "UInt16", "Float32", ...
  std::vector<std::string> colorInterpretations;
  std::vector<double> geoTransform;  // origin x, pixel x, 0, origin y, 0, -pixel y
  int epsg = 0;                      // the coordinate system's EPSG code, 0 when none
  std::string json;
  std::string warnings;  // what gdalinfo said besides its report
};
GdalInfo gdalInfo(const std::string& path);

// A TIFF read through libtiff: its tags and its scan lines, decoded.
struct TiffImage {
  bool ok = false;
  uint32_t width = 0, height = 0, rowsPerStrip = 0, strips = 0;
  uint16_t bitsPerSample = 0, samplesPerPixel = 0, photometric = 0, sampleFormat = 0;
  uint16_t planarConfiguration = 0, compression = 0;
  std::vector<uint8_t> pixels;  // every scan line, top to bottom
  template <class T>
  T sample(uint32_t row, uint32_t column, uint32_t sampleIndex = 0) const;
};
TiffImage readTiff(const std::string& path);

// An uncompressed BMP, read field by field.
struct BmpImage {
  bool ok = false;
  uint32_t fileSizeField = 0, reserved = 0, dataOffset = 0, infoSize = 0;
  int32_t width = 0, height = 0;
  uint16_t planes = 0, bitsPerPixel = 0;
  uint32_t compression = 0, imageSize = 0, xResolution = 0, yResolution = 0;
  uint32_t coloursUsed = 0, importantColours = 0;
  std::vector<uint32_t> palette;  // 0x00RRGGBB entries of an 8-bit file
  std::vector<uint8_t> file;      // the whole file
  // Byte `index` of row `row` counted from the top of the image.
  uint8_t pixelByte(int row, int index) const;
};
BmpImage readBmp(const std::string& path);

// A decoded PNG or JPEG: rows of width x channels bytes, top row first.
struct DecodedImage {
  bool ok = false;
  int width = 0, height = 0, channels = 0;
  int pngColorType = -1;
  std::vector<uint8_t> pixels;
};
DecodedImage readPng(const std::string& path);
DecodedImage readJpeg(const std::string& path);
// Peak signal-to-noise ratio in dB of two equally sized byte sequences.
double psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

// The little-endian 16-bit value at a file offset.
uint16_t le16OfFile(const std::string& path, size_t offset);
bool fileExists(const std::string& path);

// A folder in which no file can be created, even by root.
std::string unwritableFolder(const std::string& tempDir);
// Files written from now on may not grow beyond `bytes`; a write beyond it
// fails (SIGXFSZ ignored) as on a full disk.
void limitFileSize(uint64_t bytes);

// The GeoKey directory of WGS 84 / UTM zone 17N (EPSG 32617): 32 bytes.
std::vector<unsigned char> utm17GeoKeys();

template <class T>
T TiffImage::sample(uint32_t row, uint32_t column, uint32_t sampleIndex) const {
  const size_t bytes = bitsPerSample / 8;
  const size_t at = (size_t(row) * width + column) * samplesPerPixel * bytes + sampleIndex * bytes;
  T value{};
  std::copy(pixels.begin() + long(at), pixels.begin() + long(at + sizeof(T)),
            reinterpret_cast<uint8_t*>(&value));
  return value;
}
