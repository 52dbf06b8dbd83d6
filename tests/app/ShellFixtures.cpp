/*
 * Builds input files on disk for tests by three routes. Full TIFFs go through libtiff from a
 * layout, with patterned strips or constant tiles. The sparse gray TIFF and the sized file get
 * only their first bytes written, then truncate stretches them to full length. Failure to open the
 * TIFF or to set a length throws std::runtime_error.
 */
#include "ShellFixtures.h"

#include <fcntl.h>
#include <tiffio.h>
#include <unistd.h>

#include <cstring>
#include <fstream>
#include <stdexcept>
#include <vector>

void writeTiff(const std::string& path, const TiffLayout& l) {
  TIFF* tiff = TIFFOpen(path.c_str(), "wl");
  if (!tiff) throw std::runtime_error("cannot write " + path);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, l.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, l.height);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, l.bitsPerSample);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, l.samplesPerPixel);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, l.photometric);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, l.planar);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  if (l.samplesPerPixel > 3 || (l.samplesPerPixel == 2)) {
    // Samples beyond the photometric's own colours are declared as extra: four samples in RGB
    // leave 1, five in gray leave 4.
    std::vector<uint16_t> extra(size_t(l.samplesPerPixel - (l.photometric == 2 ? 3 : 1)),
                                EXTRASAMPLE_UNSPECIFIED);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(extra.size()), extra.data());
  }
  const int bytes = l.bitsPerSample / 8;
  // In planar layout a buffer holds one band and the plane loop supplies the rest; in chunky
  // layout one pass carries all bands interleaved.
  const int perPixel = l.planar == 1 ? l.samplesPerPixel : 1;
  const int planes = l.planar == 1 ? 1 : l.samplesPerPixel;
  if (l.tileSize > 0) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, l.tileSize);
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, l.tileSize);
    std::vector<uint8_t> tile(size_t(l.tileSize) * l.tileSize * perPixel * bytes, 7);
    for (int plane = 0; plane < planes; ++plane)
      for (int y = 0; y < l.height; y += l.tileSize)
        for (int x = 0; x < l.width; x += l.tileSize)
          TIFFWriteTile(tiff, tile.data(), uint32_t(x), uint32_t(y), 0, uint16_t(plane));
  } else {
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, l.height);
    std::vector<uint8_t> row(size_t(l.width) * perPixel * bytes);
    for (int plane = 0; plane < planes; ++plane)
      for (int y = 0; y < l.height; ++y) {
        for (size_t i = 0; i < row.size(); ++i) {
          // Dividing by bytes gives both bytes of a 16-bit sample the same band: with three chunky
          // bands, byte 5 is sample 2, band 2.
          const size_t band = size_t(l.firstBand + plane) + i / size_t(bytes) % size_t(perPixel);
          // The i % 3 term keeps bands from differing by a mere constant: bandStep 5, band 2, byte
          // 4 gives 2 * (5 + 11) = 32.
          const size_t offset = l.bandStep ? band * (size_t(l.bandStep) + i % 3 * 11) : 0;
          row[i] = uint8_t(i * 7 + size_t(y) * l.rowStep + offset);
        }
        TIFFWriteScanline(tiff, row.data(), uint32_t(y), uint16_t(plane));
      }
  }
  TIFFClose(tiff);
}

namespace {
void put16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v));
  out.push_back(uint8_t(v >> 8));
}
void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}
}  // namespace

void writeSparseGrayTiff(const std::string& path, uint32_t width, uint32_t height) {
  struct Entry {
    uint16_t tag, type;
    uint32_t value;
  };
  // Header and directory take 8 + 2 + 10 * 12 + 4 = 134 bytes, so they end well before the pixels.
  const uint32_t pixelOffset = 4096;
  // TIFF wants directory entries in ascending tag order; type 3 is a 16-bit value, type 4 a 32-bit
  // one.
  const Entry entries[] = {
      {256, 4, width}, {257, 4, height}, {258, 3, 8},
      {259, 3, 1},     {262, 3, 1},      {273, 4, pixelOffset},
      {277, 3, 1},     {278, 4, height}, {279, 4, uint32_t(uint64_t(width) * height)},
      {284, 3, 1},
  };
  std::vector<uint8_t> head = {'I', 'I', 42, 0};
  put32(head, 8);
  put16(head, uint16_t(std::size(entries)));
  for (const Entry& e : entries) {
    put16(head, e.tag);
    put16(head, e.type);
    put32(head, 1);
    if (e.type == 3) {
      // A 16-bit value sits in the first half of the four-byte field, so the padding follows it.
      put16(head, uint16_t(e.value));
      put16(head, 0);
    } else {
      put32(head, e.value);
    }
  }
  put32(head, 0);
  // The temporary stream closes at the end of this statement, so the header is on disk before
  // truncate extends the file.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(head.data()), std::streamsize(head.size()));
  if (truncate(path.c_str(), off_t(pixelOffset + uint64_t(width) * height)) != 0)
    throw std::runtime_error("cannot size " + path);
}

void writeFileOfSize(const std::string& path, int64_t size) {
  // At most 8 bytes are written, so a size of 5 gets "TESSA" and 0 gets nothing.
  std::ofstream(path, std::ios::binary)
      .write("TESSAVIR", std::streamsize(std::min<int64_t>(8, size)));
  if (truncate(path.c_str(), off_t(size)) != 0) throw std::runtime_error("cannot size " + path);
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
