/*
 * Makes TIFF files for tests in two ways and reads files back through libtiff. writeWithLibTiff
 * turns a TiffSpec into a file with libtiff and fills it from the sample pattern functions, so a
 * test can compute the expected value of a sample from its row, column and sample number. RawTiff
 * assembles the bytes itself, which allows directories libtiff would not write. Data blocks are
 * added first, because their offsets go into the directory entries; bytes() then lays out header,
 * data and directory in that order.
 */
#include "TiffFixtures.h"

#include <tiffio.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <stdexcept>

namespace {

// These are writable arrays because the name member of TIFFFieldInfo is a plain char*, which a
// string literal does not convert to. They have static lifetime, since libtiff keeps using the
// names after registration.
char pixelScaleName[] = "ModelPixelScaleTag";
char tiepointName[] = "ModelTiepointTag";
char transformationName[] = "ModelTransformationTag";
char keyDirectoryName[] = "GeoKeyDirectoryTag";
char doubleParamsName[] = "GeoDoubleParamsTag";
char asciiParamsName[] = "GeoASCIIParamsTag";

// The two -1 columns mean a variable number of values. The last number before the name says
// whether TIFFSetField expects a count ahead of the data: the numeric tags do, the ASCII tag takes
// just the string.
const TIFFFieldInfo geoFields[] = {
    {33550, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, pixelScaleName},
    {33922, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, tiepointName},
    {34264, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, transformationName},
    {34735, -1, -1, TIFF_SHORT, FIELD_CUSTOM, 1, 1, keyDirectoryName},
    {34736, -1, -1, TIFF_DOUBLE, FIELD_CUSTOM, 1, 1, doubleParamsName},
    {34737, -1, -1, TIFF_ASCII, FIELD_CUSTOM, 1, 0, asciiParamsName},
};

void writeGeoTags(TIFF* tiff, const GeoTags& geo) {
  if (geo.empty()) return;
  // libtiff rejects tags it does not know, so registration on this handle has to come before the
  // first TIFFSetField below. 0 means success.
  if (TIFFMergeFieldInfo(tiff, geoFields, std::size(geoFields)) != 0)
    throw std::runtime_error("cannot register the GeoTIFF tags");
  // An empty vector leaves its tag out of the file. The count goes through a variable argument
  // list, where nothing converts it, so it must be passed as an int.
  auto setDoubles = [&](uint32_t tag, const std::vector<double>& values) {
    if (!values.empty()) TIFFSetField(tiff, tag, int(values.size()), values.data());
  };
  setDoubles(33550, geo.pixelScale);
  setDoubles(33922, geo.tiepoints);
  setDoubles(34264, geo.transformation);
  if (!geo.keyDirectory.empty())
    TIFFSetField(tiff, 34735, int(geo.keyDirectory.size()), geo.keyDirectory.data());
  setDoubles(34736, geo.doubleParams);
  if (!geo.asciiParams.empty()) TIFFSetField(tiff, 34737, geo.asciiParams.c_str());
}

// Writes one sample of the pattern at p in host order.
void putSample(uint8_t* p, int bits, int row, int column, int sample) {
  if (bits == 8) {
    *p = samplePattern(row, column, sample);
  } else if (bits == 16) {
    const uint16_t v = samplePattern16(row, column, sample);
    std::memcpy(p, &v, 2);
  } else {
    // Multiplying by 3 takes larger samples past 16 bits, up to 196605, so the upper half of the
    // word is used too.
    const uint32_t v = uint32_t(samplePattern16(row, column, sample)) * 3u;
    std::memcpy(p, &v, 4);
  }
}

}  // namespace

// The header holds version 1, revision 1.0 and the number of keys. Each key must be four shorts:
// id, location, count, value. Three keys therefore give 4 + 3 * 4 = 16 shorts.
std::vector<uint16_t> geoKeyDirectory(const std::vector<std::vector<uint16_t>>& keys) {
  std::vector<uint16_t> directory = {1, 1, 0, uint16_t(keys.size())};
  for (const auto& key : keys) directory.insert(directory.end(), key.begin(), key.end());
  return directory;
}

// Location 0 means the value is stored in the key itself. Model type 1 is projected, and key 3072
// carries the EPSG code. The keys are listed in ascending order, as GeoTIFF requires.
std::vector<uint16_t> projectedKeys(uint16_t epsg) {
  return geoKeyDirectory({{1024, 0, 1, 1}, {1025, 0, 1, 1}, {3072, 0, 1, epsg}});
}

// Model type 2 is geographic, with 4326 (WGS 84) as its coordinate system.
std::vector<uint16_t> geographicKeys() {
  return geoKeyDirectory({{1024, 0, 1, 2}, {1025, 0, 1, 1}, {2048, 0, 1, 4326}});
}

// The sum wraps at 256: row 6, column 8, sample 0 gives 186 + 56 + 3 = 245, while row 10, column 0
// gives 313 - 256 = 57.
uint8_t samplePattern(int row, int column, int sample) {
  return uint8_t(row * 31 + column * 7 + sample * 101 + 3);
}

// Row 1, column 1, sample 1 gives 5152 = 0x1420. The two bytes differ, so a reader using the wrong
// byte order gets another number.
uint16_t samplePattern16(int row, int column, int sample) {
  return uint16_t(row * 1031 + column * 17 + sample * 4099 + 5);
}

void writeWithLibTiff(const std::string& path, const TiffSpec& s) {
  // "b" or "l" forces the byte order of the file whatever the host's is, and "8" asks for BigTIFF.
  // Samples are handed over in host order, and libtiff swaps them where needed.
  std::string mode = "w";
  mode += s.bigEndian ? "b" : "l";
  if (s.bigTiff) mode += "8";
  TIFF* tiff = TIFFOpen(path.c_str(), mode.c_str());
  if (!tiff) throw std::runtime_error("cannot write " + path);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(s.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(s.height));
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, uint16_t(s.bits));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, uint16_t(s.samples));
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, uint16_t(s.photometric));
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, uint16_t(s.planar));
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, uint16_t(s.compression));
  // A negative value leaves the tag out, which is different from writing 0.
  if (s.maxSampleValue >= 0) TIFFSetField(tiff, TIFFTAG_MAXSAMPLEVALUE, uint16_t(s.maxSampleValue));
  // Photometric 2 is RGB with three colour samples; other values count as one. Samples beyond that
  // must be declared as extra, so RGB with 4 samples declares one.
  const int colourSamples = s.photometric == 2 ? 3 : 1;
  if (s.samples > colourSamples) {
    std::vector<uint16_t> extra(size_t(s.samples - colourSamples), EXTRASAMPLE_UNSPECIFIED);
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, uint16_t(extra.size()), extra.data());
  }
  std::vector<uint16_t> palette;
  if (s.photometric == 3) {
    const size_t entries = size_t(1) << s.bits;
    palette.resize(entries * 3);
    // Red rises, green falls and blue rises at about half the rate, so swapped channels show. With
    // 8 bits, entry 255 is 65535, 0, 32640.
    for (size_t i = 0; i < entries; ++i) {
      palette[i] = uint16_t(i * 257);
      palette[entries + i] = uint16_t((entries - 1 - i) * 257);
      palette[2 * entries + i] = uint16_t(i * 128);
    }
    TIFFSetField(tiff, TIFFTAG_COLORMAP, palette.data(), palette.data() + entries,
                 palette.data() + 2 * entries);
  }
  writeGeoTags(tiff, s.geo);

  const int bytes = s.bits / 8;
  // In planar layout 1 the samples of a pixel lie side by side in one plane. Otherwise each sample
  // has its own plane, and the buffer holds one sample per pixel.
  const int perPixel = s.planar == 1 ? s.samples : 1;
  const int planes = s.planar == 1 ? 1 : s.samples;
  if (s.tileWidth > 0) {
    TIFFSetField(tiff, TIFFTAG_TILEWIDTH, uint32_t(s.tileWidth));
    TIFFSetField(tiff, TIFFTAG_TILELENGTH, uint32_t(s.tileLength));
    // Tiles are always full size, also at the right and bottom edges. The pattern simply continues
    // there past the image, so padding is not zero and shows up if a reader copies it into the
    // picture.
    std::vector<uint8_t> tile(size_t(s.tileWidth) * s.tileLength * perPixel * bytes);
    for (int plane = 0; plane < planes; ++plane)
      for (int y0 = 0; y0 < s.height; y0 += s.tileLength)
        for (int x0 = 0; x0 < s.width; x0 += s.tileWidth) {
          uint8_t* p = tile.data();
          for (int y = 0; y < s.tileLength; ++y)
            for (int x = 0; x < s.tileWidth; ++x)
              for (int k = 0; k < perPixel; ++k, p += bytes)
                putSample(p, s.bits, y0 + y, x0 + x, s.planar == 1 ? k : plane);
          // libtiff finds the tile from the pixel position of its corner, so x0 and y0 are not
          // tile numbers.
          if (TIFFWriteTile(tiff, tile.data(), uint32_t(x0), uint32_t(y0), 0, uint16_t(plane)) < 0)
            throw std::runtime_error("cannot write a tile of " + path);
        }
  } else {
    // Without a positive rowsPerStrip the whole image becomes one strip.
    TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, uint32_t(s.rowsPerStrip > 0 ? s.rowsPerStrip : s.height));
    std::vector<uint8_t> row(size_t(s.width) * perPixel * bytes);
    for (int plane = 0; plane < planes; ++plane)
      for (int y = 0; y < s.height; ++y) {
        uint8_t* p = row.data();
        for (int x = 0; x < s.width; ++x)
          for (int k = 0; k < perPixel; ++k, p += bytes)
            putSample(p, s.bits, y, x, s.planar == 1 ? k : plane);
        if (TIFFWriteScanline(tiff, row.data(), uint32_t(y), uint16_t(plane)) < 0)
          throw std::runtime_error("cannot write a row of " + path);
      }
  }
  // Closing writes out the directory; before this the file is not complete.
  TIFFClose(tiff);
}

LibTiffImage readWithLibTiff(const std::string& path) {
  TIFF* tiff = TIFFOpen(path.c_str(), "r");
  if (!tiff) throw std::runtime_error("libtiff cannot read " + path);
  LibTiffImage image;
  // Assigns only the tag part that LibTiffImage inherits. The pixels come from a separate call
  // that takes the path, after this handle is closed.
  static_cast<LibTiffTags&>(image) = readLibTiffTags(tiff);
  TIFFClose(tiff);
  image.pixels = readLibTiffSamples(path);
  return image;
}

// ---- Raw directories -------------------------------------------------------------

void RawTiff::put16(std::vector<uint8_t>& out, uint16_t v) const {
  if (bigEndian_) {
    out.push_back(uint8_t(v >> 8));
    out.push_back(uint8_t(v));
  } else {
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
  }
}

void RawTiff::put32(std::vector<uint8_t>& out, uint32_t v) const {
  // For 0x01020304 the shifts are 24, 16, 8, 0 in MM order, giving 01 02 03 04, and the reverse in
  // II order.
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (bigEndian_ ? 24 - 8 * i : 8 * i)));
}

uint32_t RawTiff::addData(const std::vector<uint8_t>& bytes) {
  // The data starts right after the 8-byte header. A 3-byte block at offset 8 is padded to 4, so
  // the next one starts at 12.
  const uint32_t offset = uint32_t(8 + data_.size());
  data_.insert(data_.end(), bytes.begin(), bytes.end());
  if (data_.size() % 2) data_.push_back(0);  // keep offsets even
  return offset;
}

std::vector<uint8_t> RawTiff::shorts(const std::vector<uint16_t>& values) const {
  std::vector<uint8_t> out;
  for (uint16_t v : values) put16(out, v);
  return out;
}

std::vector<uint8_t> RawTiff::longs(const std::vector<uint32_t>& values) const {
  std::vector<uint8_t> out;
  for (uint32_t v : values) put32(out, v);
  return out;
}

std::vector<uint8_t> RawTiff::doubles(const std::vector<double>& values) const {
  std::vector<uint8_t> out;
  for (double v : values) {
    uint8_t b[8];
    std::memcpy(b, &v, 8);
    // Reversing for MM relies on a little-endian host, whose byte order the memcpy has just taken
    // over.
    if (bigEndian_) std::reverse(b, b + 8);
    out.insert(out.end(), b, b + 8);
  }
  return out;
}

// A SHORT sits in the first two bytes of the four-byte field in both byte orders: 5 becomes 00 05
// 00 00 in MM. Writing it with put32 would put it in the wrong half there.
void RawTiff::addShort(uint16_t tag, uint16_t value) {
  Entry e{tag, 3, 1, {}};
  put16(e.field, value);
  put16(e.field, 0);
  entries_.push_back(e);
}

void RawTiff::addLong(uint16_t tag, uint32_t value) {
  Entry e{tag, 4, 1, {}};
  put32(e.field, value);
  entries_.push_back(e);
}

// Type, count and field are stored as given and not compared with any data, so a test can build an
// entry that contradicts itself.
void RawTiff::addEntry(uint16_t tag, uint16_t type, uint32_t count, uint32_t offsetOrField) {
  Entry e{tag, type, count, {}};
  put32(e.field, offsetOrField);
  entries_.push_back(e);
}

void RawTiff::addShorts(uint16_t tag, const std::vector<uint16_t>& values) {
  // Two SHORTs fill the four-byte field; from three on, the field holds the offset of a data block
  // instead.
  if (values.size() > 2) {
    addEntry(tag, 3, uint32_t(values.size()), addData(shorts(values)));
    return;
  }
  Entry e{tag, 3, uint32_t(values.size()), shorts(values)};
  e.field.resize(4, 0);
  entries_.push_back(e);
}

void RawTiff::addLongs(uint16_t tag, const std::vector<uint32_t>& values) {
  // One LONG fits the field exactly. Any other number of values goes to the data area.
  if (values.size() == 1) {
    addLong(tag, values[0]);
    return;
  }
  addEntry(tag, 4, uint32_t(values.size()), addData(longs(values)));
}

void RawTiff::addDoubles(uint16_t tag, const std::vector<double>& values) {
  addEntry(tag, 12, uint32_t(values.size()), addData(doubles(values)));
}

std::vector<uint8_t> RawTiff::bytes() const {
  std::vector<uint8_t> out;
  if (bigEndian_) {
    out = {'M', 'M'};
  } else {
    out = {'I', 'I'};
  }
  put16(out, 42);
  // The directory follows the data: with 6 data bytes it starts at 14. The offset is even because
  // addData pads each block.
  put32(out, uint32_t(8 + data_.size()));
  out.insert(out.end(), data_.begin(), data_.end());
  // A non-negative entryCountField_ replaces the real number of entries, so the count can be made
  // to disagree with what follows.
  put16(out, uint16_t(entryCountField_ >= 0 ? entryCountField_ : int64_t(entries_.size())));
  // Entries are written in the order they were added. TIFF wants ascending tags, so callers who
  // need a valid file must add them that way.
  for (const Entry& e : entries_) {
    put16(out, e.tag);
    put16(out, e.type);
    put32(out, e.count);
    out.insert(out.end(), e.field.begin(), e.field.end());
  }
  // A next-directory offset of 0 ends the chain.
  put32(out, 0);
  return out;
}

void RawTiff::write(const std::string& path) const { writeBytes(path, bytes()); }

RawTiff rawWithShorts(bool bigEndian, std::initializer_list<std::pair<uint16_t, uint16_t>> entries) {
  RawTiff raw(bigEndian);
  for (const auto& [tag, value] : entries) raw.addShort(tag, value);
  return raw;
}

RawTiff rawOneStripGray(bool bigEndian, uint32_t width, uint32_t height,
                        const std::vector<uint8_t>& strip, std::optional<uint32_t> rowsPerStrip) {
  RawTiff raw(bigEndian);
  const uint32_t offset = raw.addData(strip);
  raw.addLong(256, width);
  raw.addLong(257, height);
  raw.addShort(258, 8);
  raw.addShort(259, 1);
  raw.addShort(262, 1);
  raw.addLong(273, offset);
  // Without a value the tag is missing altogether, so a reader has to fall back on its default.
  if (rowsPerStrip) raw.addLong(278, *rowsPerStrip);
  raw.addLong(279, uint32_t(strip.size()));
  return raw;
}

RawTiff rawGrayTiff(bool bigEndian, int width, int height, int rowsPerStrip) {
  RawTiff raw(bigEndian);
  std::vector<uint32_t> offsets, counts;
  // rowsPerStrip must be positive, or the loop never ends. The last strip is cut at the image
  // height: 7 rows at 3 per strip give strips of 3, 3 and 1.
  for (int first = 0; first < height; first += rowsPerStrip) {
    std::vector<uint8_t> strip;
    for (int r = first; r < std::min(height, first + rowsPerStrip); ++r)
      for (int c = 0; c < width; ++c) strip.push_back(samplePattern(r, c, 0));
    offsets.push_back(raw.addData(strip));
    // The count is the strip's own size, without the padding byte addData may append.
    counts.push_back(uint32_t(strip.size()));
  }
  raw.addShort(256, uint16_t(width));
  raw.addShort(257, uint16_t(height));
  raw.addShort(258, 8);
  raw.addShort(259, 1);
  raw.addShort(262, 1);
  raw.addLongs(273, offsets);
  raw.addShort(277, 1);
  raw.addShort(278, uint16_t(rowsPerStrip));
  raw.addLongs(279, counts);
  raw.addShort(284, 1);
  return raw;
}

// The label is padded with spaces to width, and a longer label is not cut: "abc" with width 5 and
// value 7 gives "abc  7".
std::string tagLine(const std::string& label, long long value, size_t width) {
  std::string line = label;
  if (line.size() < width) line.append(width - line.size(), ' ');
  return line + std::to_string(value);
}
