// Every pixel writer of the GeoTIFF writer: the file reads back in GDAL with
// its size, data type and georeference, and in libtiff with its pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "GeoTiffFixture.h"
#include "SessionFixture.h"
#include "display/Band8Form.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "platform/ScratchFolder.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "support/Harness.h"
#include "vcl/Vcl.h"
#include "writers/ShownImages.h"

namespace {

// Builds known samples as row arrays, scratch files and window pictures, then runs a table of
// writer calls over them. For each table row the check writes one file, compares the log lines
// added, asks GDAL for the metadata and reads each sample through libtiff. Both GDAL and libtiff
// are used so that a wrong tag and a wrong pixel show up separately. The source data must exist
// before the table runs, since its lambdas refer to it. The later tests cover conversion to 16
// bits, padding to a target size and a tie-point array that is too short.
void expectGeoreference(const GdalInfo& info, int rows, int columns) {
  // A failed ASSERT leaves only this helper, so the caller still goes on to its own checks.
  ASSERT_TRUE(info.ok) << info.json;
  EXPECT_EQ(info.width, columns);
  EXPECT_EQ(info.height, rows);
  // GDAL's order is x origin, pixel width, row rotation, y origin, column rotation, pixel height.
  // The height is negative because rows run southward: the lower edge of 23 rows lies at 4000000 -
  // 23 * 30 = 3999310.
  EXPECT_EQ(info.geoTransform, (std::vector<double>{500000, 30, 0, 4000000, 0, -30}));
  EXPECT_EQ(info.epsg, 32617);
}

// Each pixel writer of one group (band arrays and scratch files, or window
// pictures and scratch planes) writes a file that reads back right.
void checkPixelWriters(Harness& h, bool pictureGroup) {
  // Unequal sides make a swap of rows and columns visible in the size check and in the pixels.
  const int rows = 23, columns = 17;
  BandArray<unsigned char> bytes(rows, columns, [](int y, int x) { return uint8_t(sampleValue(y, x)); });
  BandArray<uint16_t> words(rows, columns, [](int y, int x) { return uint16_t(sampleValue(y, x) * 250 + 1); });
  BandArray<float> floats(rows, columns, [](int y, int x) { return float(sampleValue(y, x)) / 1000.0f; });
  // Holds float bit patterns in integer rows, the form writeIntRows32 takes. memcpy keeps the
  // bits, where a cast would convert the value. The .25 is exact in binary, so the values can be
  // compared with == after reading.
  BandArray<int32_t> floatBits(rows, columns, [](int y, int x) {
    const float f = float(sampleValue(y, x)) - 100.25f;
    int32_t bits;
    std::memcpy(&bits, &f, 4);
    return bits;
  });
  // The 16-bit scratch file holds its samples most significant byte first.
  std::vector<uint8_t> bigEndian;
  // Splits each word by shifts, so the byte order doesn't depend on the machine. A word of 251
  // becomes the bytes 0x00, 0xFB.
  for (uint16_t v : words.samples) {
    bigEndian.push_back(uint8_t(v >> 8));
    bigEndian.push_back(uint8_t(v));
  }
  const std::string scratch16 = h.tempPath("result16.bin");
  writeBytes(scratch16, bigEndian);
  // Plane p is offset by 10 * p, so planes written in the wrong order would not match the expected
  // samples.
  writeScratchPlanes(rows, columns, [](int p, int y, int x) { return uint8_t(sampleValue(y, x) + 10 * p); });
  // Painted with false, a picture has channels that differ: the table expects the sample plus 2 in
  // red, plus 1 in green and plus 0 in blue. Painted with true, all three channels read back as
  // the plain sample. This is how a case tells which channel a window number selects.
  paintPicture(pictureBitmap(ImageForm), rows, columns, false);
  paintPicture(pictureBitmap(Form44), rows, columns, false);

  // One table row: how to set up the file, which call writes the pixels, and what both readers
  // must find. The reader and the expected value both give double, so one loop can compare 8-bit,
  // 16-bit and float files.
  struct Path {
    const char* name;
    int photometric, bits;
    bool floatFlag;
    std::function<bool(GeoTiffWriter&)> pixels;
    std::vector<std::string> gdalTypes;
    std::function<double(int, int, int)> expected;  // (y, x, sample)
    std::function<double(const TiffImage&, int, int, int)> read;
    // A reference, not a copy: it must be bound to a vector that lives as long as the table, such
    // as the named logs below.
    const std::vector<std::string>& log;  // the lines the writer adds
    bool picture = false;  // from a window picture or the scratch planes
  };
  auto byteAt = [](const TiffImage& t, int y, int x, int s) { return double(t.sample<uint8_t>(y, x, s)); };
  auto wordAt = [](const TiffImage& t, int y, int x, int) { return double(t.sample<uint16_t>(y, x)); };
  auto floatAt = [](const TiffImage& t, int y, int x, int) { return double(t.sample<float>(y, x)); };
  auto gray = [](int y, int x, int) { return double(sampleValue(y, x)); };
  const std::vector<std::string> byteType{"Byte"}, wordType{"UInt16"}, rgbTypes{"Byte", "Byte", "Byte"};
  // Log lines are compared exactly, blank ones included, so a writer that gains or loses a line
  // needs its list changed here.
  const std::vector<std::string> rows8Log{"  ", "Writing TIF file", "  ", "Done writing TIF file", "  "},
      rows16Log{"  ", "Writing TIF file", "  "}, arrayLog{"  "},
      scratch16Log{"Opening file:  " + scratch16, "  "},
      rgbWindowLog{"  ", "Writing TIF file", "  ", "Done writing TIF file"},
      planesLog{"  ", "Writing TIF file", "  ", "  ", "Writing .tif file", "  ", "Done writing .tif file"};
  const Path paths[] = {
      {"writeRows8", 1, 8, false, [&](GeoTiffWriter& w) { return w.writeRows8(bytes.rowsPointer(), ""); },
       byteType, gray, byteAt, rows8Log},
      {"writeRowArray8", 1, 8, false,
       [&](GeoTiffWriter& w) { return w.writeRowArray8("", bytes.rowsPointer(), rows, columns); },
       byteType, gray, byteAt, arrayLog},
      {"writeRows16", 1, 16, false, [&](GeoTiffWriter& w) { return w.writeRows16(words.rowsPointer(), ""); },
       wordType, [&](int y, int x, int) { return double(words.at(y, x)); }, wordAt, rows16Log},
      {"writeRowArray16", 1, 16, false,
       [&](GeoTiffWriter& w) { return w.writeRowArray16("", words.rowsPointer(), rows, columns); },
       wordType, [&](int y, int x, int) { return double(words.at(y, x)); }, wordAt, arrayLog},
      {"copyScratchFile16", 1, 16, false,
       [&](GeoTiffWriter& w) { return w.copyScratchFile16(scratch16, "", rows, columns); },
       wordType, [&](int y, int x, int) { return double(words.at(y, x)); }, wordAt, scratch16Log},
      {"writeFloatRowsAs16 scaled", 1, 16, false,
       [&](GeoTiffWriter& w) { return w.writeFloatRowsAs16(floats.rowsPointer(), "", true); },
       wordType,
       [&](int y, int x, int) {
         // Repeats the writer's scaling in double: multiply by 10000, drop the fraction, then
         // limit. A sample of 50 is held as 0.05 and gives 500. Only values above 32000 become
         // 31999, so 32000 itself passes.
         const double n = std::trunc(double(floats.at(y, x)) * 10000.0);
         return n > 32000 ? 31999.0 : n < 1 ? 0.0 : n;
       },
       wordAt, rows16Log},
      {"writeIntRows32 float", 1, 32, true,
       [&](GeoTiffWriter& w) { return w.writeIntRows32("", floatBits.rowsPointer(), rows, columns); },
       {"Float32"}, [](int y, int x, int) { return double(float(sampleValue(y, x)) - 100.25f); }, floatAt,
       arrayLog},
      {"window 1 (ImageForm)", 1, 8, false, [](GeoTiffWriter& w) { return w.writeDisplayedImage("", 1, 1); },
       byteType, gray, byteAt, rows8Log, true},
      {"window 8 (RGBForm green)", 1, 8, false,
       [](GeoTiffWriter& w) {
         // Painted inside the lambda, right before the write, because other cases paint the same
         // form differently. Painting them all beforehand would leave just the last picture.
         paintPicture(pictureBitmap(RGBForm), rows, columns, false);
         return w.writeDisplayedImage("", 1, 8);
       },
       byteType, [](int y, int x, int) { return double(uint8_t(sampleValue(y, x) + 1)); }, byteAt,
       rows8Log, true},
      {"window 88 (Band8Form)", 1, 8, false,
       [](GeoTiffWriter& w) {
         paintPicture(pictureBitmap(Band8Form), rows, columns, true);
         return w.writeDisplayedImage("", 1, 88);
       },
       byteType, gray, byteAt, rows8Log, true},
      {"window 9 (RGBForm red), 8-bit picture", 1, 8, false,
       [](GeoTiffWriter& w) {
         // With equal channels the red window must give the plain sample, not the plus 2 of a
         // colour picture.
         paintPicture(pictureBitmap(RGBForm), rows, columns, true);
         return w.writeDisplayedImage("", 1, 9);
       },
       byteType, gray, byteAt, rows8Log, true},
      {"RGB from the analyzer window", 2, 8, false,
       [](GeoTiffWriter& w) { return w.writeDisplayedImage("", 2, 44); }, rgbTypes,
       [](int y, int x, int s) { return double(uint8_t(sampleValue(y, x) + 2 - s)); }, byteAt,
       rgbWindowLog, true},
      {"RGB from an 8-bit picture", 2, 8, false,
       [](GeoTiffWriter& w) {
         paintPicture(pictureBitmap(RGBForm), rows, columns, true);
         return w.writeBitmapRgb(*pictureBitmap(RGBForm));
       },
       rgbTypes, gray, byteAt, rgbWindowLog, true},
      {"RGB from the scratch planes", 2, 8, false, [](GeoTiffWriter& w) { return w.writeScratchPlanesRgb(); },
       rgbTypes, [](int y, int x, int s) { return double(uint8_t(sampleValue(y, x) + 10 * s)); }, byteAt,
       planesLog, true},
  };
  for (const Path& p : paths) {
    // The sources above are prepared for both groups; only the cases of the wanted group are
    // written.
    if (p.picture != pictureGroup) continue;
    SCOPED_TRACE(p.name);
    const std::string path = h.tempPath(std::string(p.name) + ".tif");
    GeoTiffSetup s;
    s.rows = rows;
    s.columns = columns;
    s.photometric = p.photometric;
    s.bitsPerSample = p.bits;
    s.floatFlag = p.floatFlag;
    // The log grows over the cases, so its length is kept here and only the lines added after it
    // are compared.
    const long logged = long(h.log().size());
    ASSERT_TRUE(writeGeoTiff(s, path, p.pixels));
    // One local copy, so that the begin and end iterators below come from the same vector.
    const std::vector<std::string> log = h.log();
    EXPECT_EQ(std::vector<std::string>(log.begin() + logged, log.end()), p.log);
    const GdalInfo info = gdalInfo(path);
    expectGeoreference(info, rows, columns);
    EXPECT_EQ(info.bandTypes, p.gdalTypes);
    if (p.photometric == 2) {
      EXPECT_EQ(info.colorInterpretations, (std::vector<std::string>{"Red", "Green", "Blue"}));
    }
    const TiffImage tiff = readTiff(path);
    ASSERT_TRUE(tiff.ok);
    // A photometric of 2 goes with three samples a pixel here, otherwise one is read.
    const int samples = p.photometric == 2 ? 3 : 1;
    // Counts each differing sample but reports the first three only. An RGB file has 23 * 17 * 3 =
    // 1173 samples, and a shifted row would otherwise flood the output.
    int mismatches = 0;
    for (int y = 0; y < rows; ++y)
      for (int x = 0; x < columns; ++x)
        for (int k = 0; k < samples; ++k)
          if (p.read(tiff, y, x, k) != p.expected(y, x, k) && ++mismatches <= 3)
            ADD_FAILURE() << "pixel (" << y << ", " << x << ") sample " << k << ": "
                          << p.read(tiff, y, x, k) << " != " << p.expected(y, x, k);
    EXPECT_EQ(mismatches, 0);
  }
  // Writing RGB files leaves the scratch planes for the other saves.
  EXPECT_TRUE(fileExists(scratchPath("rArrayScratchFile.bin")));
}

}  // namespace

TEST(GeoTiffPixelWriters, BandArraysAndScratchFilesReadBack) {
  Harness h;
  checkPixelWriters(h, false);
}

TEST(GeoTiffPixelWriters, WindowPicturesAndScratchPlanesReadBack) {
  Harness h;
  checkPixelWriters(h, true);
}

TEST(GeoTiffPixelWriters, FloatSamplesBecomeSixteenBits) {
  Harness h;
  // Each case belongs to one mode. Scaled values are multiplied by 10000 and limited, as 3.5 gives
  // 35000 and so 31999; unscaled ones lose their fraction and keep the low 16 bits, as 70000 -
  // 65536 = 4464.
  struct Case {
    float value;
    bool scale;
    uint16_t written;
  } cases[] = {
      {0.25f, true, 2500},
      {3.5f, true, 31999},
      {std::nextafter(3.2f, 4.0f), true, 32000},  // 32000 itself is not clipped
      {0.0001f, true, 0},                         // its exact product is just below 1
      {-1.0f, true, 0},
      {30000.0f, true, 31999},
      {std::nanf(""), true, 0},
      {70000.7f, false, 4464},  // the low 16 bits of 70000
      {-1.0f, false, 0xFFFF},
      {123.9f, false, 123},
  };
  const int n = int(std::size(cases));
  // The whole row of values is written in both modes, and the loop below compares just the cases
  // meant for the current one.
  for (bool scale : {true, false}) {
    BandArray<float> band(1, n, [&](int, int x) { return cases[x].value; });
    GeoTiffSetup s;
    s.rows = 1;
    s.columns = n;
    s.bitsPerSample = 16;
    const std::string path = h.tempPath(scale ? "scaled.tif" : "unscaled.tif");
    ASSERT_TRUE(writeGeoTiff(s, path, [&](GeoTiffWriter& w) {
      return w.writeFloatRowsAs16(band.rowsPointer(), "", scale);
    }));
    const TiffImage tiff = readTiff(path);
    ASSERT_TRUE(tiff.ok);
    for (int x = 0; x < n; ++x)
      if (cases[x].scale == scale) {
        EXPECT_EQ(tiff.sample<uint16_t>(0, uint32_t(x)), cases[x].written)
            << "value " << cases[x].value << (scale ? " scaled" : " unscaled");
      }
  }
}

TEST(GeoTiffPixelWriters, GrayWindowSaveIsPaddedToTheTargetSizeWithZeroCharacters) {
  Harness h;
  const int rows = 12, columns = 9;
  paintPicture(pictureBitmap(ImageForm), rows, columns, true);
  GeoTiffSetup s;
  s.rows = rows;
  s.columns = columns;
  const std::string plain = h.tempPath("plain.tif"), padded = h.tempPath("padded.tif");
  ASSERT_TRUE(writeGeoTiff(s, plain, [](GeoTiffWriter& w) { return w.writeDisplayedImage("", 1, 1); }));
  // The unpadded size has to be measured first, since the target is set relative to it.
  const size_t natural = readBytes(plain).size();
  s.targetFileSize = int64_t(natural) + 100;
  // Receives the writer through the last argument so that its state can be checked after the save.
  // The test then owns it and deletes it.
  GeoTiffWriter* w = nullptr;
  ASSERT_TRUE(writeGeoTiff(s, padded, [](GeoTiffWriter& writer) {
    return writer.writeDisplayedImage("", 1, 1);
  }, &w));
  EXPECT_EQ(w->targetFileSize, 0) << "cleared once the padding is written";
  delete w;
  const std::vector<uint8_t> b = readBytes(padded);
  ASSERT_EQ(b.size(), natural + 100);
  EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + long(natural)), readBytes(plain));
  // The filler is the character '0', byte 0x30, not a zero byte. The bytes before it must equal
  // the plain file, so padding moves no offset.
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + long(natural), b.end()), std::vector<uint8_t>(100, '0'));
  EXPECT_TRUE(readTiff(padded).ok);
}

// A tie-point array too short to hold a tie point is not written through:
// the six single values go into the file and the array is left alone.
TEST(GeoTiffPixelWriters, ShortTiepointArrayFallsBackToTheSingleTiepoint) {
  Harness h;
  GeoTiffSetup s;
  s.rows = 3;
  s.columns = 4;
  // A tie point takes six values, so three are too few.
  s.tiepoints = {1, 2, 3};
  BandArray<unsigned char> band(3, 4, [](int, int) { return uint8_t(7); });
  const std::string path = h.tempPath("short.tif");
  ASSERT_TRUE(writeGeoTiff(s, path, [&](GeoTiffWriter& w) { return w.writeRows8(band.rowsPointer(), ""); }));
  EXPECT_EQ(s.tiepoints, (std::vector<double>{1, 2, 3}));
  const GdalInfo info = gdalInfo(path);
  EXPECT_EQ(info.geoTransform, (std::vector<double>{500000, 30, 0, 4000000, 0, -30}));
}
