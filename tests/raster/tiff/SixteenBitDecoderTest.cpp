// The 16-bit, float, 32-bit, colour, multi-band and tiled decoders against
// libtiff's own reading of the same files: each decoded band equals
// libtiff's samples passed through the scaling rule, computed here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "DecodedSamples.h"
#include "TiffFixtures.h"
#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/SampleConversion.h"
#include "support/Harness.h"

TEST(SampleConversion, DivisorsAndClamp) {
  using namespace tiff_samples;
  const uint8_t mm[] = {0x01, 0x02};
  // The same two bytes give 0x0102 = 258 with the high byte first and 0x0201 = 513 with the low
  // byte first.
  EXPECT_EQ(sample16(mm, true), 258);
  EXPECT_EQ(sample16(mm, false), 513);
  struct Case { uint16_t s; uint32_t divisor; uint8_t v; };
  // The rule is s * 255 / divisor in whole numbers, cut at 255: 1023 * 255 / 2047 = 127, and 8 *
  // 255 = 2040 falls short of 2047, giving 0. The capped divisor stops at 2047, so 2047 under a
  // maximum of 4095 gives 255, but 127 with the plain divisor. A maximum of 0 is replaced by 255,
  // or by the second argument, which is not capped: 257 * 255 / 65535 = 1.
  const Case cases[] = {{2047, cappedDivisorOf(2047), 255}, {1023, cappedDivisorOf(2047), 127},
                        {9, cappedDivisorOf(2047), 1},      {8, cappedDivisorOf(2047), 0},
                        {4095, cappedDivisorOf(4095), 255}, {2047, cappedDivisorOf(4095), 255},
                        {200, cappedDivisorOf(0), 200},     {300, cappedDivisorOf(0), 255},
                        {1, cappedDivisorOf(1), 255},       {65535, cappedDivisorOf(2047), 255},
                        {40000, cappedDivisorOf(1), 255},   {4095, divisorOf(4095), 255},
                        {2047, divisorOf(4095), 127},       {16, divisorOf(4095), 0},
                        {65535, divisorOf(100), 255},       {40000, cappedDivisorOf(0, 65535), 155},
                        {257, cappedDivisorOf(0, 65535), 1}, {256, cappedDivisorOf(0, 65535), 0}};
  for (const Case& c : cases) EXPECT_EQ(scaleTo8(c.s, c.divisor), c.v) << c.s << "/" << c.divisor;
  // The readers' table agrees with the division for every sample, also
  // when one table serves several divisors in turn.
  ScaleTable table;
  // The closing 2 repeats an earlier divisor right after the largest one, so entries left over
  // from 65535 would show up.
  for (uint32_t d : {1u, 2u, 3u, 7u, 100u, 255u, 256u, 1023u, 2047u, 2048u, 4095u, 4097u, 40000u,
                     65521u, 65535u, 2u}) {
    const uint8_t* scale = table.forDivisor(d);
    for (uint32_t s = 0; s <= 65535; ++s)
      ASSERT_EQ(scale[s], std::min<uint32_t>(s * 255 / d, 255)) << s << "/" << d;
  }
  const uint8_t samples[] = {0x3E, 0x80, 0x03, 0x84, 0x80, 0x00, 0x3E, 0x80};  // MM 16000 900 32768 16000
  EXPECT_EQ(largestSample16(samples, 4, true, 0, kIgnoredByMaximum), 32768);
  // With 16000 ignored, 900 beats the starting value 500; the next line ignores nothing and gets
  // 16000. Read low byte first, the same two samples are 0x803E and 0x8403.
  EXPECT_EQ(largestSample16(samples, 2, true, 500, kIgnoredByMaximum), 900);
  EXPECT_EQ(largestSample16(samples, 2, true, 0, kNoSampleIgnored), 16000);
  EXPECT_EQ(largestSample16(samples, 2, false, 0, kNoSampleIgnored), 0x8403);
}

// Pixels split into three rows: every length around the 16-pixel blocks,
// every usual stride, the source left as it was and nothing written past the end.
TEST(SampleConversion, SplitThreeSamples) {
  // Strides 4 and 5 stand for pixels with one or two further samples, which the split has to step
  // over.
  for (int stride : {3, 4, 5}) {
    for (int64_t count : {0, 1, 15, 16, 17, 31, 32, 33, 100}) {
      std::vector<unsigned char> source(size_t(count * stride));
      // 37 is odd, so the bytes run through all 256 values before repeating, and a sample taken
      // from a neighbouring position differs from the expected one.
      for (size_t i = 0; i < source.size(); ++i) source[i] = uint8_t(i * 37 + 11);
      const std::vector<unsigned char> kept = source;
      std::vector<unsigned char> rows[3];
      // One extra byte per row holds 0xEE as a guard. It also gives the rows an element to check
      // when count is 0.
      for (auto& row : rows) row.assign(size_t(count) + 1, 0xEE);
      tiff_samples::splitThreeSamples(source.data(), stride, count, rows[0].data(),
                                      rows[1].data(), rows[2].data());
      for (int k = 0; k < 3; ++k) {
        for (int64_t c = 0; c < count; ++c)
          ASSERT_EQ(rows[k][size_t(c)], source[size_t(c * stride + k)]) << stride << " " << count;
        EXPECT_EQ(rows[k][size_t(count)], 0xEE);
      }
      EXPECT_EQ(source, kept);
    }
  }
}

// Three rows joined into pixels at every length around the 16-pixel blocks,
// nothing written past the last pixel.
TEST(SampleConversion, JoinThreeSamples) {
  for (int64_t count : {0, 1, 15, 16, 17, 31, 32, 33, 100}) {
    std::vector<unsigned char> rows[3];
    for (int k = 0; k < 3; ++k) {
      rows[k].resize(size_t(count));
      // The 11 * k term keeps the three rows different in each column, so swapped rows cannot
      // pass.
      for (int64_t c = 0; c < count; ++c) rows[k][size_t(c)] = uint8_t(c * 37 + 11 * k + 5);
    }
    // The guard byte sits right behind the last pixel; for count 0 it is the only element.
    std::vector<unsigned char> pixels(size_t(3 * count) + 1, 0xEE);
    tiff_samples::joinThreeSamples(rows[0].data(), rows[1].data(), rows[2].data(), count,
                                   pixels.data());
    for (int64_t c = 0; c < count; ++c)
      for (int k = 0; k < 3; ++k)
        ASSERT_EQ(pixels[size_t(3 * c + k)], rows[k][size_t(c)]) << count << " " << c;
    EXPECT_EQ(pixels.back(), 0xEE);
  }
}

// Gray 16-bit strips in both byte orders, every strip height, with and
// without MaxSampleValue, into the band array and both window formats.
TEST(SixteenBitGray, StripsMatchLibTiffScaled) {
  Harness h;
  const std::string path = h.tempPath("gray16.tif");
  for (bool mm : {false, true})
    for (int rps : {1, 3, 7})
      for (int maxTag : {-1, 4095, 0}) {
        // Seven rows give seven strips of one row, strips of 3, 3 and 1 rows, or a single strip,
        // so the last strip is tried short, full and as the only one.
        const TiffSpec s{.width = 9, .height = 7, .bits = 16, .rowsPerStrip = rps, .bigEndian = mm,
                         .maxSampleValue = maxTag};
        SCOPED_TRACE(describe(s));
        writeWithLibTiff(path, s);
        const LibTiffSamples lib = readLibTiffSamples(path);
        // A tag of 0 counts as no tag. The maximum then comes from the samples, leaving out 16000,
        // which would otherwise set the scale for the whole image.
        uint32_t m = maxTag > 0 ? uint32_t(maxTag) : 0;
        if (m == 0)
          for (uint32_t v : lib.v)
            if (v != 16000) m = std::max(m, v);
        // Clearing the memo first keeps a line logged for an earlier file from satisfying the
        // check below.
        MainWindow->Memo1->Clear();
        auto arrays = open(path, 1);
        ASSERT_NE(arrays->c->imageArray, nullptr);
        EXPECT_TRUE(h.logContains(" MaxSampleValue is: " + std::to_string(m)));
        for (int r = 0; r < s.height; ++r)
          for (int c = 0; c < s.width; ++c)
            ASSERT_EQ(arrays->c->imageArray[r][c], scaled(lib.at(r, c, 0), m)) << r << "," << c;
        // The same scaled values are expected from the 8-bit and the 24-bit bitmap; only the pixel
        // format may differ.
        for (bool eightBit : {true, false}) {
          auto shown = open(path, 0, eightBit);
          const TBitmap* b = ImageForm->Image1->Picture()->Bitmap();
          ASSERT_EQ(b->Width(), s.width);
          ASSERT_EQ(b->PixelFormat(), eightBit ? pf8bit : pf24bit);
          for (int r = 0; r < s.height; ++r)
            for (int c = 0; c < s.width; ++c)
              ASSERT_EQ(windowPixel(b, r, c), scaled(lib.at(r, c, 0), m)) << r << "," << c;
        }
      }
}

// The strip readers on hand-made strips: fill values, 0x8000 and the
// maximum pass, alike in full and last strips.
TEST(SixteenBitGray, SpecialValuesAlikeInEveryStrip) {
  Harness h;
  const std::string path = h.tempPath("special.bin");
  // Two strips of one row of three samples, big-endian.
  writeBytes(path, {0x3E, 0x80, 0x03, 0x84, 0x80, 0x00,    // 16000 900 32768
                    0x3E, 0x80, 0x03, 0x84, 0x01, 0x02});  // 16000 900 258
  // Three samples of two bytes make 6 bytes per strip, so the second strip starts at byte 6.
  const uint32_t offsets[] = {0, 6}, counts[] = {6, 6};
  GET_GEOTIF_I8_DATA reader;
  const char* p = path.c_str();
  // The maximum pass reads 0x8000 as the unsigned 32768 and lets it win, although the row reader
  // below stores that sample as 0.
  EXPECT_EQ(reader.findGray16StripMax(0, nullptr, offsets, counts, 2, 3, 1, p, nullptr, 1, 500), 32768);
  EXPECT_EQ(reader.findGray16LastStripMax(1, nullptr, offsets, counts, 2, 3, 1, p, nullptr, 1, 500), 900);
  // The last argument is the maximum so far. 900 is the largest sample that counts here, so 1200
  // comes back unchanged; this lets a caller carry the result from strip to strip.
  EXPECT_EQ(reader.findGray16LastStripMaxForArray(1, nullptr, offsets, counts, 2, 3, 1, p, 1, 1200), 1200);
  AllocationManager m;
  uint16_t** band = m.allocateUInt16Rows(nullptr, 3, 3);
  // The 7 marks cells no reader has written. The image has two rows, so the third must still hold
  // it afterwards.
  for (int r = 0; r < 3; ++r) std::fill(band[r], band[r] + 3, 7);
  reader.readGray16Strip(0, band, offsets, counts, 2, 3, 1, p, 1);
  reader.readGray16LastStrip(1, band, offsets, counts, 2, 3, 1, p, 1);
  // 16000 is left out of the maximum but stored as it is, while 32768 becomes 0.
  EXPECT_EQ(std::vector<uint16_t>(band[0], band[0] + 3), (std::vector<uint16_t>{16000, 900, 0}));
  EXPECT_EQ(std::vector<uint16_t>(band[1], band[1] + 3), (std::vector<uint16_t>{16000, 900, 258}));
  EXPECT_EQ(std::vector<uint16_t>(band[2], band[2] + 3), (std::vector<uint16_t>{7, 7, 7}));  // untouched
  m.freeUInt16Rows(band, 3);
  // A strip shorter than its rows: the missing samples are 0, nothing read beyond it.
  const uint32_t shortCounts[] = {2, 6};
  unsigned char** eight = m.allocateByteRows(nullptr, 2, 3);
  // A byte count of 2 covers just the first sample. 16000 saturates to 255, and the other two
  // positions become 0 instead of taking 900 and 32768 from the bytes that follow.
  reader.readGray16To8Strip(0, eight, offsets, shortCounts, 2, 3, 1, p, 1, 0);
  EXPECT_EQ(std::vector<unsigned char>(eight[0], eight[0] + 3), (std::vector<unsigned char>{255, 0, 0}));
  m.freeByteRows(eight, 2);
}

// The 16-bit feed readers: 16-bit rows and floats by mode.
TEST(SixteenBitGray, FeedReadersMatchLibTiff) {
  Harness h;
  const std::string path = h.tempPath("feed.tif");
  for (bool mm : {false, true}) {
    // Five rows at two per strip leave row 4 alone in the last strip, which goes through a reader
    // with a different fill value.
    const TiffSpec s{.width = 6, .height = 5, .bits = 16, .rowsPerStrip = 2, .bigEndian = mm};
    SCOPED_TRACE(describe(s));
    writeWithLibTiff(path, s);
    const LibTiffSamples lib = readLibTiffSamples(path);
    AllocationManager m;
    uint16_t** rows16 = m.allocateUInt16Rows(nullptr, s.height, s.width);
    float** floats = m.allocateFloatRowsWithProgress(nullptr, s.height, s.width);
    GEOTIFF_FILE_CONTROLLER c;
    c.readBand16IntoRows(path.c_str(), rows16, 0, 0, 0);
    // Mode 300 gives the unsigned sample as it is; mode 1 takes it as signed, replaces fill values
    // and then applies 2.0 + 0.5 * value.
    for (int mode : {300, 1}) {
      c.readBand16AsFloat(path.c_str(), floats, 0.5f, 2.0f, mode);
      for (int r = 0; r < s.height; ++r)
        for (int col = 0; col < s.width; ++col) {
          const uint32_t v = lib.at(r, col, 0);
          // In the 16-bit rows 0x8000 becomes 0, whereas mode 300 keeps it as 32768.
          ASSERT_EQ(rows16[r][col], v == 0x8000 ? 0 : v);
          // The second fill value is 20000 in full strips and 16000 in the last one.
          const int16_t signedValue = int16_t(uint16_t(v));
          // Both sides are strip indexes: row 4 gives 4 / 2 = 2, equal to the last strip's, while
          // row 3 gives 1.
          const int16_t secondFill = r / s.rowsPerStrip == (s.height - 1) / s.rowsPerStrip ? 16000 : 20000;
          // Filling comes before scaling, so a filled sample ends up as the offset, 2.0, and not
          // as 0.
          const int16_t filled = signedValue == -9999 || signedValue == secondFill ? 0 : signedValue;
          ASSERT_FLOAT_EQ(floats[r][col], mode == 300 ? float(v) : float(2.0 + 0.5 * filled));
        }
    }
    m.freeUInt16Rows(rows16, s.height);
    m.freeFloatRows(floats, s.height);
  }
}

TEST(FloatReaders, ModesFillValuesAndClamp) {
  Harness h;
  const std::string path = h.tempPath("float.bin");
  // II: -9999, 20000, 16000, 12000, 5000, 3, -5 in one strip row
  writeBytes(path, {0xF1, 0xD8, 0x20, 0x4E, 0x80, 0x3E, 0xE0, 0x2E, 0x88, 0x13, 0x03, 0x00, 0xFB, 0xFF});
  const uint32_t offsets[] = {0}, counts[] = {14};
  GET_GEOTIF_I8_DATA reader;
  AllocationManager m;
  float** f = m.allocateFloatRowsWithProgress(nullptr, 1, 7);
  // The lambda copies the row anew at each call, so each check sees what the latest reader wrote.
  auto row = [&] { return std::vector<float>(f[0], f[0] + 7); };
  // Mode 301 keeps the samples unsigned and replaces none: -9999 reads as 65536 - 9999 = 55537 and
  // -5 as 65531.
  reader.readLastStrip16AsFloat(0, f, offsets, counts, 1, 7, 1, path.c_str(), 0, 1.0f, 0.0f, 301);
  EXPECT_EQ(row(), (std::vector<float>{55537, 20000, 16000, 12000, 5000, 3, 65531}));
  // The full-strip reader in mode 1 clears -9999 and 20000 but keeps 16000; the last-strip reader
  // below clears -9999 and 16000 but keeps 20000.
  reader.readStrip16AsFloat(0, f, offsets, counts, 1, 7, 1, path.c_str(), 0, 1.0f, 0.0f, 1);
  EXPECT_EQ(row(), (std::vector<float>{0, 0, 16000, 12000, 5000, 3, -5}));
  reader.readLastStrip16AsFloat(0, f, offsets, counts, 1, 7, 1, path.c_str(), 0, 1.0f, 0.0f, 1);
  EXPECT_EQ(row(), (std::vector<float>{0, 20000, 0, 12000, 5000, 3, -5}));
  // Results in mode 1 are cut at 1: 12000 * 0.0001 + 0.5 = 1.7 becomes 1, while 3 gives 0.5003.
  // The fill values -9999 and 16000 count as 0 and so come out as the offset 0.5.
  reader.readLastStrip16AsFloatBySensor(0, f, offsets, counts, 1, 7, 1, path.c_str(), 0, 0.0001f, 0.5f, 1);
  const std::vector<float> scaled = {0.5f, 1, 0.5f, 1, 1, 0.5003f, 0.4995f};
  for (int c = 0; c < 7; ++c) EXPECT_FLOAT_EQ(f[0][c], scaled[size_t(c)]) << c;
  // Without an offset the lower limit shows as well: -5 * 0.0001 is negative and becomes 0, 5000
  // gives 0.5 and 12000 is cut from 1.2 to 1.
  reader.readStrip16AsFloatBySensor(0, f, offsets, counts, 1, 7, 1, path.c_str(), 0, 0.0001f, 0.0f, 1);
  EXPECT_FLOAT_EQ(f[0][3], 1.0f);
  EXPECT_FLOAT_EQ(f[0][4], 0.5f);
  EXPECT_FLOAT_EQ(f[0][6], 0.0f);
  // Mode 8 does not cut to the range 0 to 1, so 3 and -5 pass through.
  reader.readStrip16AsFloatBySensor(0, f, offsets, counts, 1, 7, 1, path.c_str(), 0, 1.0f, 0.0f, 8);
  EXPECT_FLOAT_EQ(f[0][5], 3.0f);
  EXPECT_FLOAT_EQ(f[0][6], -5.0f);
  m.freeFloatRows(f, 1);
}

TEST(ElevationReaders, ThirtyTwoBitStripsKeepTheirBits) {
  Harness h;
  const std::string path = h.tempPath("elev.tif");
  for (bool mm : {false, true})
    for (int rps : {2, 5}) {
      // Two rows per strip give strips of 2, 2 and 1 rows; five put the image in one strip.
      const TiffSpec s{.width = 4, .height = 5, .bits = 32, .rowsPerStrip = rps, .bigEndian = mm};
      SCOPED_TRACE(describe(s));
      writeWithLibTiff(path, s);
      const LibTiffSamples lib = readLibTiffSamples(path);
      auto o = open(path, 1);
      ASSERT_NE(o->c->elevationArray, nullptr);
      for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < s.width; ++c) {
          uint32_t bits;
          // Copying the four bytes compares the stored pattern itself, with no numeric conversion
          // that could round or change it.
          std::memcpy(&bits, &o->c->elevationArray[r][c], 4);
          ASSERT_EQ(bits, lib.at(r, c, 0));
        }
    }
}

// Planar 16-bit RGB: the file's first plane to band 3 and to red, scaled by
// the file's maximum (without one, by its largest sample, as gray files are),
// whatever the reverse-order box says.
TEST(ColourFiles, PlanarRgb16IntoBandsAndWindow) {
  Harness h;
  const std::string path = h.tempPath("rgb16.tif");
  for (bool mm : {false, true})
    for (int maxTag : {-1, 1500, 65535})
      for (bool reverse : {false, true}) {
        // Each plane has its own strips, of 2, 2, 2 and 1 rows, so a short strip occurs at the end
        // of each plane and not just at the end of the file.
        const TiffSpec s{.width = 5, .height = 7, .samples = 3, .bits = 16, .photometric = 2, .planar = 2,
                         .rowsPerStrip = 2, .bigEndian = mm, .maxSampleValue = maxTag};
        SCOPED_TRACE(describe(s) + (reverse ? " reversed" : ""));
        MainWindow->reverseBandOrder->setChecked(reverse);
        writeWithLibTiff(path, s);
        const LibTiffSamples lib = readLibTiffSamples(path);
        uint32_t m = maxTag < 0 ? 0 : uint32_t(maxTag);
        // One maximum serves all three planes, again without 16000; separate maxima would shift
        // the colours against each other.
        if (maxTag < 0)
          for (uint32_t v : lib.v) m = std::max(m, v == 16000 ? 0 : v);
        auto o = open(path, 1);
        // The file has 16 bits per sample, but the controller reports 8 once the bands are scaled
        // down.
        EXPECT_EQ(o->c->getBitsPerSample(), 8);
        // The list runs from band 3 down to band 1, so index k is also the plane number in the
        // file.
        unsigned char** bands[] = {o->c->band3Array, o->c->band2Array, o->c->band1Array};
        // This pointer is used again after the second open, so the form has to keep the same
        // bitmap object across loads.
        const TBitmap* b = RGBForm->Image1->Picture()->Bitmap();
        ASSERT_EQ(b->Width(), s.width);
        for (int k = 0; k < 3; ++k)
          for (int r = 0; r < s.height; ++r)
            for (int c = 0; c < s.width; ++c) {
              const uint8_t want = scaled(lib.at(r, c, k), m);
              ASSERT_EQ(bands[k][r][c], want) << k << " " << r << "," << c;
              // A 24-bit scan line stores blue, green, red, so plane 0 belongs at byte 3 * c + 2;
              // for c = 1 that is byte 5.
              ASSERT_EQ(const_cast<TBitmap*>(b)->ScanLine(r)[3 * c + 2 - k], want);
            }
        auto shown = open(path, 0);
        for (int k = 0; k < 3; ++k)
          for (int r = 0; r < s.height; ++r)
            for (int c = 0; c < s.width; ++c)
              ASSERT_EQ(const_cast<TBitmap*>(b)->ScanLine(r)[3 * c + 2 - k],
                        scaled(lib.at(r, c, k), m));
      }
  // The box belongs to the shared main window, so it is switched off again for whatever runs next.
  MainWindow->reverseBandOrder->setChecked(false);
}

// Tiled 8- and 16-bit gray files of 256 x 256 tiles with edge tiles, both
// byte orders, with and without MaxSampleValue; padding copied whole.
TEST(TiledFiles, GrayTilesWithEdgeTiles) {
  Harness h;
  const std::string path = h.tempPath("tiled.tif");
  for (int bits : {8, 16})
    for (bool mm : {false, true})
      for (int maxTag : {-1, 3000}) {
        // The expected 8-bit values are never scaled, so a maximum tag is tried with 16-bit
        // samples alone.
        if (bits == 8 && maxTag > 0) continue;
        // 300 x 270 pixels need two tiles each way, so the arrays cover 512 x 512, with padding to
        // the right and below the image.
        const TiffSpec s{.width = 300, .height = 270, .bits = bits, .tileWidth = 256, .tileLength = 256,
                         .bigEndian = mm, .maxSampleValue = maxTag};
        SCOPED_TRACE(describe(s));
        writeWithLibTiff(path, s);
        const LibTiffSamples lib = readLibTiffSamples(path);
        uint32_t m = maxTag > 0 ? uint32_t(maxTag) : 0;
        // Unlike the gray strips, the tiled path counts 16000 and the padding samples towards the
        // maximum.
        if (m == 0)
          for (uint32_t v : lib.v) m = std::max(m, v);
        auto want = [&](int r, int c) {
          return bits == 8 ? uint8_t(lib.at(r, c, 0)) : scaled(lib.at(r, c, 0), m);
        };
        MainWindow->Memo1->Clear();
        auto o = open(path, 1);
        ASSERT_NE(o->c->imageArray, nullptr);
        ASSERT_EQ(o->c->getTiledRows(), 512);
        if (bits == 16 && maxTag < 0) {
          EXPECT_TRUE(h.logContains("Max Value is:  " + std::to_string(m)));
        }
        // The comparison runs over the whole tiles, so the expected samples must reach past the
        // image edge too.
        for (int r = 0; r < 512; ++r)
          for (int c = 0; c < 512; ++c) ASSERT_EQ(o->c->imageArray[r][c], want(r, c)) << r << "," << c;
        for (bool eightBit : {true, false}) {
          auto shown = open(path, 0, eightBit);
          const TBitmap* b = ImageForm->Image1->Picture()->Bitmap();
          // The bitmap is cut to the image size even though the array keeps the padding.
          ASSERT_EQ(b->Width(), s.width);
          ASSERT_EQ(b->Height(), s.height);
          // Every seventh row is enough to reach both tile rows, since 259 and 266 lie in the
          // lower one.
          for (int r = 0; r < s.height; r += 7)
            for (int c = 0; c < s.width; ++c) ASSERT_EQ(windowPixel(b, r, c), want(r, c)) << r << "," << c;
        }
      }
}

// The multi-band tile readers, called tile by tile as the splitters do.
TEST(TiledFiles, InterleavedTileReaders) {
  Harness h;
  const std::string path = h.tempPath("tiledbands.tif");
  struct Case { int samples, bits; };
  for (const Case k : {Case{3, 8}, Case{4, 16}, Case{8, 16}})
    for (bool mm : {false, true}) {
      // Tiles of 256 x 16 over 300 x 20 pixels form a 2 x 2 grid, hence the arrays of 32 rows by
      // 512 columns below.
      const TiffSpec s{.width = 300, .height = 20, .samples = k.samples, .bits = k.bits, .photometric = 2,
                       .tileWidth = 256, .tileLength = 16, .bigEndian = mm, .maxSampleValue = 3000};
      SCOPED_TRACE(describe(s));
      ReaderOnFile file(path, s);
      // The names refer to members of file, not copies, so file has to live as long as they are
      // used.
      auto& [lib, header, reader] = file;
      const BandArrays arrays(32, 512);
      unsigned char** band = arrays.bytes;
      uint16_t** band16 = arrays.words;
      for (int b = 1; b <= k.samples; ++b) {
        // The index counts tiles row by row: tr = 1, tc = 0 is tile 2. It must stay in step with
        // tr and tc, or a tile's data would land in another tile's place.
        for (int tr = 0, index = 0; tr < 2; ++tr)
          for (int tc = 0; tc < 2; ++tc, ++index) {
            const auto& H = *header;
            if (k.samples == 3)
              reader.readTiledChunky3Band8(index, tr, tc, band, H.tileOffsets, H.tileByteCounts, 20, 300, 16, 256,
                                           path.c_str(), b);
            else if (k.samples == 4)
              reader.readTiledChunky4Band16To8(index, tr, tc, band, H.tileOffsets, H.tileByteCounts, 20, 300, 16,
                                               256, path.c_str(), 3000, b, mm);
            else {
              // Eight-band files go through two readers, one scaling to bytes and one keeping 16
              // bits, each with its own array.
              reader.readTiledChunky8Band16To8(index, tr, tc, band, H.tileOffsets, H.tileByteCounts, 20, 300, 16,
                                               256, path.c_str(), 3000, b, mm);
              reader.readTiledChunky8Band16(index, tr, tc, band16, H.tileOffsets, H.tileByteCounts, 20, 300, 16,
                                            256, path.c_str(), mm, b, 0);
            }
          }
        // One call fills one tile, so the check waits until all four are in. The arrays are then
        // reused for the next band.
        for (int r = 0; r < 32; ++r)
          for (int c = 0; c < 512; ++c) {
            // Readers count bands from 1, the reference samples from 0.
            const uint32_t v = lib.at(r, c, b - 1);
            ASSERT_EQ(band[r][c], k.bits == 8 ? v : scaled(v, 3000)) << b << " " << r << "," << c;
            if (k.samples == 8) {
              ASSERT_EQ(band16[r][c], v);
            }
          }
      }
    }
}

// Planar bundles of 4, 6 and 8 bands and chunky 16-bit bundles, read band
// by band through the strip readers as the splitters do.
TEST(MultiBandStrips, PlanarAndInterleavedReaders) {
  Harness h;
  const std::string path = h.tempPath("bundle.tif");
  struct Case { int samples, bits, planar; };
  const Case cases[] = {{4, 8, 2}, {6, 8, 2}, {8, 8, 2}, {4, 16, 2}, {8, 16, 2},
                        {4, 16, 1}, {5, 16, 1}, {8, 16, 1}};
  for (const Case k : cases)
    for (bool mm : {false, true})
      for (int maxTag : {-1, 1800}) {
        // Nine rows at four per strip give three strips per band, of 4, 4 and 1 rows.
        const TiffSpec s{.width = 7, .height = 9, .samples = k.samples, .bits = k.bits, .photometric = 2,
                         .planar = k.planar, .rowsPerStrip = 4, .bigEndian = mm, .maxSampleValue = maxTag};
        SCOPED_TRACE(describe(s));
        ReaderOnFile file(path, s);
        auto& [lib, header, reader] = file;
        const TIFF_HEADER& H = *header;
        const int n = H.stripOffsetsCount;
        const uint16_t m0 = uint16_t(maxTag < 0 ? 0 : maxTag);
        const BandArrays arrays(9, 7);
        unsigned char** band = arrays.bytes;
        uint16_t** band16 = arrays.words;
        const char* p = path.c_str();
        for (int b = 1; b <= k.samples; ++b) {
          // Planar files store the strips band after band: with 4 bands and 12 strips, band 2 has
          // strips 3 to 5. Interleaved files hold all bands in each strip, so each band goes
          // through all strips.
          const int first = k.planar == 2 ? (b - 1) * n / k.samples : 0;
          const int end = k.planar == 2 ? b * n / k.samples : n;
          for (int i = first; i < end; ++i) {
            // Last means the last strip of this band; in a planar file that is not the last strip
            // of the file, except for the final band.
            const bool last = i == end - 1;
            const auto* o = H.stripOffsets;
            const auto* c = H.stripByteCounts;
            if (k.planar == 2 && k.bits == 8) {
              // The six readers share one signature, so a member pointer can pick by band count
              // and strip position, and one call serves them all.
              auto read = k.samples == 4 ? (last ? &GET_GEOTIF_I8_DATA::readPlanar4Band8LastStrip
                                                 : &GET_GEOTIF_I8_DATA::readPlanar4Band8Strip)
                          : k.samples == 6 ? (last ? &GET_GEOTIF_I8_DATA::readPlanar6Band8LastStrip
                                                   : &GET_GEOTIF_I8_DATA::readPlanar6Band8Strip)
                                           : (last ? &GET_GEOTIF_I8_DATA::readPlanar8Band8LastStrip
                                                   : &GET_GEOTIF_I8_DATA::readPlanar8Band8Strip);
              (reader.*read)(i, o, c, 9, 7, 4, p, RGBForm, b, n, band);
            } else if (k.planar == 2) {
              auto read = k.samples == 4 ? (last ? &GET_GEOTIF_I8_DATA::readPlanar4Band16To8LastStrip
                                                 : &GET_GEOTIF_I8_DATA::readPlanar4Band16To8Strip)
                                         : (last ? &GET_GEOTIF_I8_DATA::readPlanar8Band16To8LastStrip
                                                 : &GET_GEOTIF_I8_DATA::readPlanar8Band16To8Strip);
              (reader.*read)(i, o, c, 9, 7, 4, p, RGBForm, b, n, mm, band, m0);
              if (k.samples == 8) {
                if (last) reader.readPlanar8Band16LastStrip(i, o, c, 9, 7, 4, p, RGBForm, b, n, mm, band16);
                else reader.readPlanar8Band16Strip(i, o, c, 9, 7, 4, p, RGBForm, b, n, mm, band16);
              }
            } else if (k.samples == 4) {
              if (last) reader.readChunky4Band16To8LastStrip(i, band, o, c, 9, 7, 4, p, mm, m0, b);
              else reader.readChunky4Band16To8Strip(i, band, o, c, 9, 7, 4, p, mm, m0, b);
            } else if (k.samples == 5) {
              if (last) {
                // The final argument repeats the number of samples per pixel; the 8-band calls
                // below pass 8 to a reader that takes it as a parameter.
                reader.readChunky5Band16To8LastStrip(i, band, o, c, 9, 7, 4, p, mm, m0, b, 5);
                reader.readChunky5Band16LastStrip(i, band16, o, c, 9, 7, 4, p, mm, 0, b, 5);
              } else {
                reader.readChunky5Band16To8Strip(i, band, o, c, 9, 7, 4, p, mm, m0, b, 5);
                reader.readChunky5Band16Strip(i, band16, o, c, 9, 7, 4, p, mm, 0, b, 5);
              }
            } else {
              if (last) {
                reader.readChunkyBand16To8LastStrip(i, band, o, c, 9, 7, 4, p, mm, m0, b, 8);
                reader.readChunky8Band16LastStrip(i, o, c, 9, 7, 4, p, mm, 0, b, band16);
              } else {
                reader.readChunkyBand16To8Strip(i, band, o, c, 9, 7, 4, p, mm, m0, b, 8);
                reader.readChunky8Band16Strip(i, o, c, 9, 7, 4, p, mm, 0, b, band16);
              }
            }
          }
          // 255 (or 65535 where the reader says so) without a maximum, at most 2047.
          const uint32_t whenZero = k.planar == 1 && k.samples != 4 ? 65535 : 255;
          // Without a tag, interleaved files of 5 or 8 bands divide by 65535, so 40000 gives 155;
          // the other 16-bit files divide by 255, where anything above 255 saturates. The tag 1800
          // is under the cap and is used as it is.
          const uint32_t divisor = tiff_samples::cappedDivisorOf(m0, whenZero);
          for (int r = 0; r < 9; ++r)
            for (int col = 0; col < 7; ++col) {
              const uint32_t v = lib.at(r, col, b - 1);
              ASSERT_EQ(band[r][col], k.bits == 8 ? v : scaled(v, divisor)) << b << " " << r << "," << col;
              // The 16-bit array is filled in these cases only; elsewhere it holds nothing to
              // compare.
              if ((k.bits == 16 && k.samples == 8) || k.samples == 5) {
                ASSERT_EQ(band16[r][col], v);
              }
            }
        }
      }
}

TEST(FiveBandFiles, LoadIntoSixteenBitSlotsAndStretch) {
  Harness h;
  const std::string path = h.tempPath("five.tif");
  for (bool mm : {false, true}) {
    const TiffSpec s{.width = 6, .height = 7, .samples = 5, .bits = 16, .rowsPerStrip = 2, .bigEndian = mm};
    SCOPED_TRACE(describe(s));
    writeWithLibTiff(path, s);
    const LibTiffSamples lib = readLibTiffSamples(path);
    // A new object for each byte order means the slots checked below cannot hold bands from the
    // previous file.
    Opened o;
    MainWindow->Memo1->Clear();
    o.c->loadFiveBandFile16(path.c_str());
    uint16_t** bands[] = {o.c->band1Array16, o.c->band2Array16, o.c->band3Array16, o.c->band4Array16,
                          o.c->band5Array16};
    for (int k = 0; k < 5; ++k) {
      ASSERT_NE(bands[k], nullptr);
      for (int r = 0; r < s.height; ++r)
        for (int c = 0; c < s.width; ++c) ASSERT_EQ(bands[k][r][c], lib.at(r, c, k));
    }
    const auto log = h.log();
    // The message is expected once per band, not once per strip, although each band spans four
    // strips.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Reading i16 strip data and decoding."), 5);
  }
  // The stretch: 0 stays 0, the smallest non-zero sample 0, the largest 255.
  AllocationManager m;
  uint16_t** band = m.allocateUInt16Rows(nullptr, 1, 4);
  const uint16_t values[] = {0, 10, 210, 410};
  std::copy(values, values + 4, band[0]);
  GEOTIFF_FILE_CONTROLLER c;
  unsigned char** out = c.stretchBand16ToSlot1(band, 1, 4);
  // With 10 as minimum and 410 as maximum, 210 becomes (210 - 10) * 255 / 400 = 127.5, cut to 127.
  EXPECT_EQ(std::vector<unsigned char>(out[0], out[0] + 4), (std::vector<unsigned char>{0, 0, 127, 255}));
  EXPECT_EQ(c.findMinNonZero16(band, 1, 4), 10);
  EXPECT_EQ(c.findMax16(band, 1, 4), 410);
  // The stretched rows are released here by the caller, with the same row count of 1 that was
  // asked for.
  m.freeByteRows(out, 1);
  std::fill(band[0], band[0] + 4, 0);
  // A band of zeros has no non-zero minimum, and 65535 comes back; callers must not take it for a
  // sample.
  EXPECT_EQ(c.findMinNonZero16(band, 1, 4), 65535);
  m.freeUInt16Rows(band, 1);
}
