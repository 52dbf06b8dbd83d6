/*
 * Reads a TIFF through libtiff into plain structures that tests can compare. readLibTiffTags works
 * on a handle the caller owns, while readLibTiffSamples opens the file, uses those tags to size
 * its array, and closes it again. Tiled and stripped files, chunky or planar, all end up in the
 * same row, column, sample order.
 */
#include "support/LibTiffRead.h"

#include <cstring>
#include <stdexcept>

LibTiffTags readLibTiffTags(TIFF* tiff) {
  LibTiffTags tags;
  // Fields read without the Defaulted form keep their initial zero when the file lacks the tag.
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &tags.width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &tags.height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &tags.bitsPerSample);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &tags.samplesPerPixel);
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &tags.photometric);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &tags.sampleFormat);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &tags.planarConfiguration);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &tags.compression);
  tags.bigEndian = TIFFIsBigEndian(tiff) != 0;
  tags.tiled = TIFFIsTiled(tiff) != 0;
  if (tags.tiled) {
    TIFFGetField(tiff, TIFFTAG_TILEWIDTH, &tags.tileWidth);
    TIFFGetField(tiff, TIFFTAG_TILELENGTH, &tags.tileLength);
    return tags;
  }
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &tags.rowsPerStrip);
  tags.strips = TIFFNumberOfStrips(tiff);
  // libtiff owns these arrays, so they are copied into the vectors; a pointer left null gives an
  // empty vector.
  uint64_t* offsets = nullptr;
  uint64_t* counts = nullptr;
  TIFFGetField(tiff, TIFFTAG_STRIPOFFSETS, &offsets);
  TIFFGetField(tiff, TIFFTAG_STRIPBYTECOUNTS, &counts);
  if (offsets) tags.stripOffsets.assign(offsets, offsets + tags.strips);
  if (counts) tags.stripByteCounts.assign(counts, counts + tags.strips);
  return tags;
}

LibTiffSamples readLibTiffSamples(const std::string& path) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  if (!t) throw std::runtime_error("libtiff cannot read " + path);
  const LibTiffTags tags = readLibTiffTags(t);
  const uint32_t w = tags.width, h = tags.height, tw = tags.tileWidth, tl = tags.tileLength;
  const int spp = tags.samplesPerPixel;
  LibTiffSamples s;
  s.width = int(w), s.height = int(h), s.samples = spp;
  // Rounds up to whole tiles: a width of 100 with tiles 64 wide gives (100 + 63) / 64 * 64 = 128.
  s.paddedWidth = tags.tiled ? int((w + tw - 1) / tw * tw) : int(w);
  s.paddedHeight = tags.tiled ? int((h + tl - 1) / tl * tl) : int(h);
  s.v.assign(size_t(s.paddedWidth) * s.paddedHeight * spp, 0);
  const int bytes = tags.bitsPerSample / 8;
  // libtiff has already put the samples in the machine's byte order. memcpy reads them without
  // needing an aligned address.
  auto value = [&](const uint8_t* p) -> uint32_t {
    if (bytes == 1) return *p;
    if (bytes == 2) {
      uint16_t x;
      std::memcpy(&x, p, 2);
      return x;
    }
    uint32_t x;
    std::memcpy(&x, p, 4);
    return x;
  };
  // Planar files hold one sample a pixel in each plane.
  const bool planar = tags.planarConfiguration == 2;
  // One of planes and perPixel is always 1, so k + j below is the sample number in both layouts.
  const int planes = planar ? spp : 1, perPixel = planar ? 1 : spp;
  if (tags.tiled) {
    std::vector<uint8_t> tile(TIFFTileSize(t));
    for (int k = 0; k < planes; ++k)
      for (uint32_t y0 = 0; y0 < h; y0 += tl)
        for (uint32_t x0 = 0; x0 < w; x0 += tw) {
          // Edge tiles come back full size and are stored whole, which is why the array is padded.
          // With a padded width of 128 and 3 chunky samples, x0 = 64, x = 1, j = 2 in the first
          // row goes to (64 + 1) * 3 + 2 = 197.
          TIFFReadTile(t, tile.data(), x0, y0, 0, uint16_t(k));
          for (uint32_t y = 0; y < tl; ++y)
            for (uint32_t x = 0; x < tw; ++x)
              for (int j = 0; j < perPixel; ++j)
                s.v[((size_t(y0 + y) * s.paddedWidth) + x0 + x) * spp + k + j] =
                    value(tile.data() + ((size_t(y) * tw + x) * perPixel + j) * bytes);
        }
  } else {
    std::vector<uint8_t> line(TIFFScanlineSize(t));
    for (int k = 0; k < planes; ++k)
      for (uint32_t y = 0; y < h; ++y) {
        // The file is closed before the throw, since nothing else would release the handle.
        if (TIFFReadScanline(t, line.data(), y, uint16_t(k)) < 0) {
          TIFFClose(t);
          throw std::runtime_error("libtiff cannot read a row of " + path);
        }
        for (uint32_t x = 0; x < w; ++x)
          for (int j = 0; j < perPixel; ++j)
            s.v[(size_t(y) * w + x) * spp + k + j] = value(line.data() + (size_t(x) * perPixel + j) * bytes);
      }
  }
  TIFFClose(t);
  return s;
}
