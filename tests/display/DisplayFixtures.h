/*
 * Writes pictures whose samples come from a function of row, column and channel, and reads TIFF
 * and JPEG files back through libtiff and libjpeg. A test hands the same function to a writer and
 * to its comparison, or takes the expected values from readTiff or decodeJpeg. Both readers return
 * one vector a row, with the channels of a pixel side by side. The defaults in the specs let a
 * test name just the fields it depends on.
 */
#pragma once
// Pictures written by the reference libraries (libtiff, libpng, libjpeg) or
// byte by byte (BMP), for the display command tests.
#include <jpeglib.h>
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/LibjpegDecode.h"
#include "support/LibTiffRead.h"
#include "support/LibTiffWrite.h"
#include "vcl/Bitmap.h"

// Sample (row, column, channel) of a fixture.
using SampleFn = std::function<unsigned(int row, int column, int channel)>;

// Pixels of a gray picture that differ from expected(row, column): the
// indices of an 8-bit picture, or the three bytes of a 24-bit one.
inline int grayMismatches(const TBitmap* picture,
                          const std::function<unsigned(int row, int column)>& expected) {
  // Compares indices, not palette colours, and counts a wrong pixel once even if all three bytes
  // differ. The size is taken from the picture itself, so an empty or too small one can give 0;
  // width and height need a check of their own.
  const bool eightBit = picture->PixelFormat() == pf8bit;
  int mismatches = 0;
  for (int r = 0; r < picture->Height(); ++r) {
    const uint8_t* line = picture->ScanLine(r);
    for (int c = 0; c < picture->Width(); ++c) {
      const unsigned v = expected(r, c);
      const uint8_t* px = eightBit ? line + c : line + 3 * c;
      mismatches += eightBit ? px[0] != v : px[0] != v || px[1] != v || px[2] != v;
    }
  }
  return mismatches;
}

// Tests fill this with designated initialisers, which C++ wants in declaration order, so moving a
// field can break them.
struct TiffSpec {
  int width = 4, height = 3;
  int samples = 1;  // 1 gray, 3 RGB (chunky)
  int bits = 8;
  int compression = COMPRESSION_NONE;
  int maxSampleValue = -1;  // -1: no tag
  bool georeferenced = true;
  double upperLeftX = 500000.0, upperLeftY = 4200000.0, pixelSize = 30.0;
};

// Values held row after row, `length` to a row, as one vector a row.
template <class T>
std::vector<std::vector<T>> splitRows(const std::vector<T>& values, int rows, size_t length) {
  // Needs at least rows * length values; the rows are copied, so the result outlives the flat
  // vector.
  std::vector<std::vector<T>> split;
  for (int r = 0; r < rows; ++r) {
    const auto first = values.begin() + long(size_t(r) * length);
    split.emplace_back(first, first + long(length));
  }
  return split;
}

// Strips of about 64 KiB; the georeference is UTM zone 33N.
inline void writeTiff(const std::string& path, const TiffSpec& spec, const SampleFn& sample) {
  // Rows a strip follow from the width alone: 700 columns give 93 rows, so a 600-row picture takes
  // 7 strips. The inner max keeps a zero width from dividing by zero, the outer one keeps a row in
  // the strip beyond 65536 columns.
  const LibtiffLayout layout{.width = spec.width,
                             .height = spec.height,
                             .samples = spec.samples,
                             .bits = spec.bits,
                             .rowsPerStrip = std::max(1, 65536 / std::max(1, spec.width)),
                             .compression = spec.compression,
                             .maxSampleValue = spec.maxSampleValue};
  std::optional<LibtiffGeoreference> georeference;
  if (spec.georeferenced)
    georeference = LibtiffGeoreference{spec.upperLeftX, spec.upperLeftY, spec.pixelSize, 32633};
  writeLibtiffFile(path, layout, georeference, sample);
}

// Samples as libtiff reads them back: [row][column * samples + channel].
inline std::vector<std::vector<unsigned>> readTiff(const std::string& path) {
  const LibTiffSamples read = readLibTiffSamples(path);
  return splitRows(read.v, read.height, size_t(read.width) * size_t(read.samples));
}

struct PngSpec {
  int width = 5, height = 4;
  int colorType = PNG_COLOR_TYPE_GRAY;
  int bits = 8;
  bool interlaced = false;
  bool transparency = false;  // palette files: a tRNS chunk, entry i of alpha 255 - i
};

// Palette files get a palette whose entry i is (i, 255 - i, i / 2).
inline void writePng(const std::string& path, const PngSpec& spec, const SampleFn& sample) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  // A libpng error in the calls below jumps back here with a nonzero value, and the test sees it
  // as an exception.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    throw std::runtime_error("libpng write error");
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, uint32_t(spec.width), uint32_t(spec.height), spec.bits, spec.colorType,
               spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  // Has to come before png_write_info, which writes these chunks. A pixel of sample 200 gets the
  // colour (200, 55, 100) and, with transparency, alpha 55.
  if (spec.colorType == PNG_COLOR_TYPE_PALETTE) {
    png_color palette[256];
    for (int i = 0; i < 256; ++i)
      palette[i] = {png_byte(i), png_byte(255 - i), png_byte(i / 2)};
    png_set_PLTE(png, info, palette, 256);
    if (spec.transparency) {
      png_byte alpha[256];
      for (int i = 0; i < 256; ++i) alpha[i] = png_byte(255 - i);
      png_set_tRNS(png, info, alpha, 256, nullptr);
    }
  }
  png_write_info(png, info);
  // PNG stores 16-bit samples high byte first; the swap belongs after png_write_info and before
  // the rows.
  if (spec.bits == 16) png_set_swap(png);  // rows below are little-endian words
  const int channels = png_get_channels(png, info);
  const int bytes = spec.bits / 8;
  std::vector<std::vector<uint8_t>> rows(size_t(spec.height),
                                         std::vector<uint8_t>(size_t(spec.width * channels * bytes)));
  std::vector<png_bytep> pointers;
  for (int r = 0; r < spec.height; ++r) {
    for (int c = 0; c < spec.width; ++c)
      for (int k = 0; k < channels; ++k) {
        const unsigned v = sample(r, c, k);
        // In a 16-bit RGB row, column 2 channel 1 starts at byte (2 * 3 + 1) * 2 = 14.
        const size_t at = size_t((c * channels + k) * bytes);
        rows[size_t(r)][at] = uint8_t(v & 0xff);
        if (bytes == 2) rows[size_t(r)][at + 1] = uint8_t(v >> 8);
      }
    pointers.push_back(rows[size_t(r)].data());
  }
  // Takes the whole picture in one call, and so runs the passes of an interlaced file itself.
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(file);
}

// A gray or RGB JPEG by libjpeg, and its pixels as libjpeg decodes them
// ([row][column * components + k]).
inline void writeJpeg(const std::string& path, int width, int height, int components,
                      const SampleFn& sample) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  jpeg_compress_struct info{};
  jpeg_error_mgr errors{};
  // The standard handler ends the process on a fatal error, so no return code is looked at below.
  // It has to be in place before jpeg_create_compress.
  info.err = jpeg_std_error(&errors);
  jpeg_create_compress(&info);
  jpeg_stdio_dest(&info, file);
  info.image_width = JDIMENSION(width);
  info.image_height = JDIMENSION(height);
  info.input_components = components;
  info.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  // Still lossy at 95: an exact comparison needs the pixels from decodeJpeg, not the sample
  // function.
  jpeg_set_quality(&info, 95, TRUE);
  jpeg_start_compress(&info, TRUE);
  std::vector<uint8_t> line(size_t(width * components));
  for (int r = 0; r < height; ++r) {
    for (int c = 0; c < width; ++c)
      for (int k = 0; k < components; ++k) line[size_t(c * components + k)] = uint8_t(sample(r, c, k));
    JSAMPROW row = line.data();
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  std::fclose(file);
}

inline std::vector<std::vector<uint8_t>> decodeJpeg(const std::string& path, int components) {
  const LibjpegImage image = decodeWithLibjpeg(path, components);
  if (!image.ok) throw std::runtime_error("cannot read " + path);
  return splitRows(image.pixels, image.height, size_t(image.width) * size_t(image.channels));
}

// A 24-bit bottom-up BMP written byte by byte; sample channel 0 red, 1 green, 2 blue.
inline void writeBmp24(const std::string& path, int width, int height, const SampleFn& sample) {
  // Rows are padded to a multiple of four bytes: 45 columns take 135 bytes and a stride of 136,
  // while 300 columns take 900 and need no padding.
  const int stride = (width * 3 + 3) / 4 * 4;
  const uint32_t imageBytes = uint32_t(stride * height);
  std::vector<uint8_t> bytes;
  auto put16 = [&](unsigned v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
  };
  auto put32 = [&](uint32_t v) {
    put16(v & 0xffff);
    put16(v >> 16);
  };
  bytes.push_back('B');
  bytes.push_back('M');
  // 54 is the 14-byte file header plus the 40-byte info header, and so also the offset of the
  // pixels.
  put32(54 + imageBytes);
  put32(0);
  put32(54);
  put32(40);
  put32(uint32_t(width));
  // A positive height says the bottom row comes first, which the loop below follows; pixels go
  // blue, green, red.
  put32(uint32_t(height));
  put16(1);
  put16(24);
  put32(0);
  put32(imageBytes);
  put32(2835);
  put32(2835);
  put32(0);
  put32(0);
  for (int r = height - 1; r >= 0; --r) {
    for (int c = 0; c < width; ++c) {
      bytes.push_back(uint8_t(sample(r, c, 2)));
      bytes.push_back(uint8_t(sample(r, c, 1)));
      bytes.push_back(uint8_t(sample(r, c, 0)));
    }
    for (int pad = width * 3; pad < stride; ++pad) bytes.push_back(0);
  }
  FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) throw std::runtime_error("cannot write " + path);
  std::fwrite(bytes.data(), 1, bytes.size(), file);
  std::fclose(file);
}
