/*
 * Writes test images through libtiff from a layout and a function that supplies the samples.
 * openLibtiffFile sets all the tags and hands back an open file that the caller must close;
 * writeLibtiffFile uses it, then fills and writes one row at a time. The tags have to be set
 * before the first row is written.
 */
#include "support/LibTiffWrite.h"

#include <iterator>
#include <stdexcept>

TIFF* openLibtiffFile(const std::string& path, const LibtiffLayout& layout,
                      const std::optional<LibtiffGeoreference>& georeference) {
  // The second letter picks the byte order: b for big-endian, l for little-endian.
  TIFF* tiff = TIFFOpen(path.c_str(), layout.bigEndian ? "wb" : "wl");
  if (!tiff) throw std::runtime_error("cannot write " + path);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(layout.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(layout.height));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(layout.bits));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(layout.samples));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC,
               uint16_t(layout.samples == 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK));
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(PLANARCONFIG_CONTIG));
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(layout.compression));
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP,
               uint32_t(layout.rowsPerStrip > 0 ? layout.rowsPerStrip : layout.height));
  // Zero is a usable tag value, so only a negative number means no tag.
  if (layout.maxSampleValue >= 0)
    TIFFSetField(tiff, TIFFTAG_MAXSAMPLEVALUE, uint16_t(layout.maxSampleValue));
  if (georeference) {
    static char scaleName[] = "ModelPixelScaleTag";
    static char tiepointName[] = "ModelTiepointTag";
    static char keysName[] = "GeoKeyDirectoryTag";
    // libtiff refuses to set tags it does not know, so these are registered first. The two -1
    // entries allow any number of values, and the second 1 after FIELD_CUSTOM makes TIFFSetField
    // expect a count before the array. The names are writable arrays because the struct takes a
    // plain char pointer.
    static const TIFFFieldInfo geoFields[] = {
        {33550, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, scaleName},
        {33922, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, tiepointName},
        {34735, -1, -1, TIFF_SHORT, FIELD_CUSTOM, 1, 1, keysName},
    };
    if (TIFFMergeFieldInfo(tiff, geoFields, int(std::size(geoFields))) != 0)
      throw std::runtime_error("cannot register the GeoTIFF tags");
    const LibtiffGeoreference& g = *georeference;
    const double scale[] = {g.pixelSize, g.pixelSize, 0.0};
    // Ties raster point (0, 0, 0) to the model point (upperLeftX, upperLeftY, 0).
    const double tiepoint[] = {0.0, 0.0, 0.0, g.upperLeftX, g.upperLeftY, 0.0};
    // Projected model, pixel-is-area raster, the EPSG code.
    const uint16_t keys[] = {1, 1, 0, 3, 1024, 0, 1, 1, 1025, 0, 1, 1, 3072, 0, 1, g.epsg};
    TIFFSetField(tiff, 33550, 3, scale);
    TIFFSetField(tiff, 33922, 6, tiepoint);
    TIFFSetField(tiff, 34735, int(std::size(keys)), keys);
  }
  return tiff;
}

void writeLibtiffFile(const std::string& path, const LibtiffLayout& layout,
                      const std::optional<LibtiffGeoreference>& georeference,
                      const std::function<unsigned(int, int, int)>& sample) {
  TIFF* tiff = openLibtiffFile(path, layout, georeference);
  // Bytes in one pixel: 3 samples of 16 bits take 6, so a row of 10 pixels takes 60.
  const size_t perPixel = size_t(layout.samples) * size_t(layout.bits / 8);
  std::vector<uint8_t> line(size_t(layout.width) * perPixel);
  for (int r = 0; r < layout.height; ++r) {
    for (int c = 0; c < layout.width; ++c)
      for (int k = 0; k < layout.samples; ++k) {
        const unsigned v = sample(r, c, k);
        // Counts samples, not bytes: column 2, channel 1 of an RGB row is 2 * 3 + 1 = 7, which at
        // 16 bits means bytes 14 and 15.
        const size_t at = size_t(c) * size_t(layout.samples) + size_t(k);
        // libtiff swaps 16-bit samples for a big-endian file.
        if (layout.bits == 8)
          line[at] = uint8_t(v);
        else
          reinterpret_cast<uint16_t*>(line.data())[at] = uint16_t(v);
      }
    if (TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0) < 0)
      throw std::runtime_error("cannot write a row of " + path);
  }
  // Closing also writes out the directory, so the file is complete only after this call.
  TIFFClose(tiff);
}
