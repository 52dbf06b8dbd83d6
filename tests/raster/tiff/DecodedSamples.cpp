#include "DecodedSamples.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <cstring>

#include "app/AllocationManager.h"
#include "vcl/Vcl.h"

Samples readSamples(const std::string& path) {
  TIFF* t = TIFFOpen(path.c_str(), "r");
  EXPECT_NE(t, nullptr);
  uint32_t w = 0, h = 0, tw = 0, tl = 0;
  uint16_t spp = 1, bits = 8, planar = 1;
  TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
  TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
  TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
  TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bits);
  TIFFGetFieldDefaulted(t, TIFFTAG_PLANARCONFIG, &planar);
  Samples s;
  s.width = int(w), s.height = int(h), s.samples = spp;
  const bool tiled = TIFFIsTiled(t);
  if (tiled) {
    TIFFGetField(t, TIFFTAG_TILEWIDTH, &tw);
    TIFFGetField(t, TIFFTAG_TILELENGTH, &tl);
  }
  s.paddedWidth = tiled ? int((w + tw - 1) / tw * tw) : int(w);
  s.paddedHeight = tiled ? int((h + tl - 1) / tl * tl) : int(h);
  s.v.assign(size_t(s.paddedWidth) * s.paddedHeight * spp, 0);
  const int bytes = bits / 8;
  auto value = [&](const uint8_t* p) -> uint32_t {
    if (bytes == 1) return *p;
    if (bytes == 2) { uint16_t x; std::memcpy(&x, p, 2); return x; }
    uint32_t x; std::memcpy(&x, p, 4); return x;
  };
  // Planar files hold one sample a pixel in each plane.
  const int planes = planar == 2 ? spp : 1, perPixel = planar == 2 ? 1 : spp;
  if (tiled) {
    std::vector<uint8_t> tile(TIFFTileSize(t));
    for (int k = 0; k < planes; ++k)
      for (uint32_t y0 = 0; y0 < h; y0 += tl)
        for (uint32_t x0 = 0; x0 < w; x0 += tw) {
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
        TIFFReadScanline(t, line.data(), y, uint16_t(k));
        for (uint32_t x = 0; x < w; ++x)
          for (int j = 0; j < perPixel; ++j)
            s.v[(size_t(y) * w + x) * spp + k + j] = value(line.data() + (size_t(x) * perPixel + j) * bytes);
      }
  }
  TIFFClose(t);
  return s;
}

Opened::~Opened() {
  AllocationManager m;
  const int arrayRows = c->tileWidth > 0 ? c->tiledRows : c->rows;
  for (unsigned char** a : {c->imageArray, c->band1Array, c->band2Array, c->band3Array, c->band5Array})
    if (a) m.freeByteRows(a, arrayRows);
  for (uint16_t** a : {c->band1Array16, c->band2Array16, c->band3Array16, c->band4Array16, c->band5Array16})
    if (a) m.freeUInt16Rows(a, c->rows);
  if (c->elevationArray) m.freeFloatRows(c->elevationArray, c->rows);
}

std::unique_ptr<Opened> open(const std::string& path, unsigned char flag, bool eightBitWindows) {
  auto o = std::make_unique<Opened>();
  o->c->setUse8BitDisplayBitmaps(eightBitWindows ? 1 : 0);
  o->c->openTiffFile(path.c_str(), flag);
  return o;
}

std::string describe(const TiffSpec& s) {
  return std::string(s.bigEndian ? "MM" : "II") + " bits " + std::to_string(s.bits) + " samples " +
         std::to_string(s.samples) + " planar " + std::to_string(s.planar) + " rps " +
         std::to_string(s.rowsPerStrip) + " tile " + std::to_string(s.tileWidth) + " max " +
         std::to_string(s.maxSampleValue);
}

uint8_t windowPixel(const TBitmap* b, int r, int c) {
  const unsigned char* scan = const_cast<TBitmap*>(b)->ScanLine(r);
  if (b->PixelFormat() == pf8bit) return scan[c];
  EXPECT_EQ(scan[3 * c], scan[3 * c + 1]);
  EXPECT_EQ(scan[3 * c], scan[3 * c + 2]);
  return scan[3 * c];
}
