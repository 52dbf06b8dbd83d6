// The strip distance readers on 16-bit band files written by libtiff, in
// both byte orders, in strips of 3 rows and in one strip, against the
// distance and angle computed here from the samples' reflectance.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "spectral/analyzer/AnalyzerFixtures.h"
#include "spectral/analyzer/SequoiaInputForm.h"
#include "support/BandArray.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

// With strips of 3 rows, ten rows make three full strips and a last strip holding row 9 alone, so
// the readers' handling of a short last strip is exercised.
constexpr int kRows = 10, kColumns = 4;

// Band b's sample at (r, c); fill values and out-of-range values in full and last strips.
unsigned sampleOf(int band, int r, int c) {
  // 55537 is 65536 - 9999, the unsigned form of -9999 in 16 bits.
  if (r == 1 && c == 1) return 55537;  // -9999
  if (r == 9 && c == 2) return 55537;
  if (r == 4 && c == 0) return 20000;
  if (r == 9 && c == 3) return 20000;
  if (r == 3 && c == 1) return 16000;
  if (r == 9 && c == 0) return 16000;
  if (r == 2 && c == 3) return 12000;  // above 1.0
  if (r == 5 && c == 2) return 40000;  // negative as signed
  // The largest value this line gives for bands 1 to 7 is 3509 (band 7, row 8, column 3), which
  // scales to 0.3509, so ordinary samples are neither clamped nor taken for a fill value.
  return unsigned(300 * band + 97 * r + 211 * c);
}

// Whether row r lies in the last strip (rowsPerStrip 0: one strip).
bool inLastStrip(int r, int rowsPerStrip) {
  // The test for 0 comes first because the division would otherwise be by zero. With 3 rows a
  // strip only row 9 qualifies, as 9 / 3 = 3.
  return rowsPerStrip <= 0 || r / rowsPerStrip == (kRows - 1) / rowsPerStrip;
}

// The second fill value is 20000 in the full strips and 16000 in the last one.
double reflectanceOf(unsigned sample, bool lastStrip) {
  // The sample is reread as signed: 55537 becomes -9999, and 40000 becomes -25536, which the clamp
  // then turns into 0.
  const int value = int16_t(uint16_t(sample));
  // The same sample can count either way: 20000 at row 4 is fill and gives 0 in strips of 3, but
  // in one strip it belongs to the last strip and clamps from 2.0 to 1.0.
  if (value == -9999 || value == (lastStrip ? 16000 : 20000)) return 0;
  return std::clamp(value * 0.0001, 0.0, 1.0);
}

// Returns the paths in band order, band 1 at index 0. The offset is added to every sample, the
// fill values included, so with an offset of 100 the sample 55537 is no longer -9999.
std::vector<std::string> writeBands(Harness& h, const std::string& stem, int count, int rowsPerStrip,
                                    bool bigEndian, int offset = 0) {
  std::vector<std::string> paths;
  for (int band = 1; band <= count; ++band) {
    paths.push_back(h.tempPath(stem + std::to_string(band) + ".tif"));
    writeLibtiffFile(paths.back(),
                     {.width = kColumns, .height = kRows, .bits = 16, .rowsPerStrip = rowsPerStrip, .bigEndian = bigEndian},
                     std::nullopt, [band, offset](int r, int c, int) { return sampleOf(band, r, c) + unsigned(offset); });
  }
  return paths;
}

// The Euclidean distance between pixel and target, or the angle between them as vectors: the arc
// cosine of the dot product over the product of the lengths.
double referenceMeasure(const std::vector<double>& x, const std::vector<double>& t, bool angle) {
  double sum = 0, dot = 0, xx = 0, tt = 0;
  for (size_t k = 0; k < x.size(); ++k) {
    sum += (x[k] - t[k]) * (x[k] - t[k]);
    dot += x[k] * t[k];
    xx += x[k] * x[k];
    tt += t[k] * t[k];
  }
  if (!angle) return std::sqrt(sum);
  // A pixel with no reflectance in any band, such as the fill pixel (1, 1), has no direction; its
  // angle is defined as 0 and the division by zero is avoided.
  if (xx == 0 || tt == 0) return 0;
  // Rounding can carry the cosine of nearly parallel vectors just above 1, where acos gives NaN.
  return std::acos(std::min(1.0, dot / std::sqrt(xx * tt)));
}

template <size_t N>
std::array<const char*, N> pathArray(const std::vector<std::string>& paths) {
  // The array borrows the strings' own characters, so paths must outlive it and hold at least N
  // entries. Extra entries are ignored, which lets the six-band call take the first six of seven
  // files.
  std::array<const char*, N> a{};
  for (size_t k = 0; k < N; ++k) a[k] = paths[k].c_str();
  return a;
}

// Neither a distance nor an angle can be negative, so a pixel still at -7 shows that the reader
// never wrote it.
BandArray<float> outputBand() {
  return BandArray<float>(kRows, kColumns, [](int, int) { return -7.0f; });
}

}  // namespace

TEST(StripReaders, SixAndSevenBandsInBothOrdersAndStripings) {
  Harness h;
  const std::array<float, 7> targets = {0.05f, 0.06f, 0.1f, 0.12f, 0.15f, 0.2f, 0.25f};
  for (bool bigEndian : {false, true})
    for (int rowsPerStrip : {3, 0}) {
      SCOPED_TRACE(std::string(bigEndian ? "MM" : "II") + " strips of " + std::to_string(rowsPerStrip));
      const std::vector<std::string> files =
          writeBands(h, std::string(bigEndian ? "m" : "i") + std::to_string(rowsPerStrip) + "b", 7, rowsPerStrip, bigEndian);
      // Modes 7 and 700 go to the six-band reader, 12 and 1200 to the seven-band one. In each pair
      // the larger is compared as an angle, the smaller as a distance.
      for (int mode : {7, 700, 12, 1200}) {
        SCOPED_TRACE(mode);
        const bool seven = mode == 12 || mode == 1200;
        const size_t n = seven ? 7 : 6;
        BandArray<float> out = outputBand();
        GEOTIFF_FILE_CONTROLLER controller;
        float** result =
            seven ? controller.computeDistanceArray7(pathArray<7>(files), targets, out.rowsPointer(), 0.0001f, 0, mode)
                  : controller.computeDistanceArray6(pathArray<6>(files), {targets[0], targets[1], targets[2], targets[3],
                                                                           targets[4], targets[5]},
                                                     out.rowsPointer(), 0.0001f, 0, mode);
        ASSERT_EQ(result, out.rowsPointer());
        EXPECT_EQ(controller.getRows(), kRows);
        for (int r = 0; r < kRows; ++r)
          for (int c = 0; c < kColumns; ++c) {
            std::vector<double> x, t;
            for (size_t k = 0; k < n; ++k) {
              // Files are counted from 0 but sampleOf counts bands from 1, hence the k + 1.
              x.push_back(reflectanceOf(sampleOf(int(k) + 1, r, c), inLastStrip(r, rowsPerStrip)));
              t.push_back(targets[k]);
            }
            ASSERT_NEAR(out.at(r, c), referenceMeasure(x, t, mode >= 700), 2e-6) << r << "," << c;
          }
      }
    }
}

TEST(StripReaders, ChangeOfAHundredAndRefusals) {
  Harness h;
  std::vector<std::string> files = writeBands(h, "s1b", 6, 3, false);
  const std::vector<std::string> scene2 = writeBands(h, "s2b", 6, 3, true, 100);
  // The first scene's six files must come before the second's. The scenes differ in byte order, so
  // this one call has to handle both.
  files.insert(files.end(), scene2.begin(), scene2.end());
  BandArray<float> out = outputBand();
  GEOTIFF_FILE_CONTROLLER controller;
  ASSERT_NE(controller.computeChangeDistanceArray12(pathArray<12>(files), out.rowsPointer(), 0.0001f, 0), nullptr);
  // Pixel (0, 0) holds 300 x band in one scene and 100 more in the other, a step of 100 x 0.0001 =
  // 0.01 in each of the six bands.
  EXPECT_NEAR(out.at(0, 0), std::sqrt(6 * 0.01 * 0.01), 1e-6);  // 0.0245

  const std::array<float, 6> zero{};
  struct Refusal {
    std::string name;
    std::function<void(const std::string&)> write;
    std::string line;
  } refusals[] = {
      {"short.tif", [](const std::string& p) {
         writeLibtiffFile(p, {.width = kColumns, .height = kRows - 1, .bits = 16, .rowsPerStrip = 3}, std::nullopt,
                          [](int, int, int) { return 5u; });
       },
       h.tempPath("short.tif") + " differs from the first band file in size or strips."},
      {"eight.tif", [](const std::string& p) {
         writeLibtiffFile(p, {.width = kColumns, .height = kRows, .rowsPerStrip = 3}, std::nullopt,
                          [](int, int, int) { return 5u; });
       },
       "bitsPerSample error."},
      {"packed.tif", [](const std::string& p) {
         writeLibtiffFile(p, {.width = kColumns, .height = kRows, .bits = 16, .rowsPerStrip = 3, .compression = 32773},
                          std::nullopt, [](int, int, int) { return 5u; });
       },
       "Not an acceptabe .tiff file."},
      {"text.tif", [](const std::string& p) { std::ofstream(p) << "not an image at all"; },
       "File Read Error.  Not a .tif file."},
  };
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.name);
    const std::string path = h.tempPath(refusal.name);
    refusal.write(path);
    std::vector<std::string> set(files.begin(), files.begin() + 6);
    // The bad file stands fourth, so three good bands precede it and the refusal has to come after
    // a valid start.
    set[3] = path;
    BandArray<float> refused = outputBand();
    GEOTIFF_FILE_CONTROLLER c;
    EXPECT_EQ(c.computeDistanceArray6(pathArray<6>(set), zero, refused.rowsPointer(), 0.0001f, 0, 7), nullptr);
    EXPECT_TRUE(h.logContains(refusal.line));
  }
}

TEST(StripReaders, CameraCoefficientAndWorldView2Cancel) {
  Harness h;
  std::vector<std::string> files;
  for (int band = 1; band <= 5; ++band) {
    files.push_back(h.tempPath("cam" + std::to_string(band) + ".tif"));
    writeLibtiffFile(files.back(), {.width = kColumns, .height = kRows, .bits = 16, .rowsPerStrip = 3}, std::nullopt,
                     [](int, int, int) { return 32768u; });
  }
  while (files.size() < 9) files.push_back(files.front());
  BandArray<float> out = outputBand();
  GEOTIFF_FILE_CONTROLLER controller;
  // The default coefficient 1.0: 32768 / 65536 = 0.5 in each of four bands.
  ASSERT_NE(controller.computeDistanceArray9(pathArray<9>(files), {}, out.rowsPointer(), 0.0001f, 0, 1302), nullptr);
  // With all targets zero the distance is sqrt(4 x 0.5 x 0.5) = 1. The pixel is the last one, in
  // the short last strip.
  EXPECT_FLOAT_EQ(out.at(9, 3), 1.0f);
  ASSERT_NE(controller.computeDistanceArray9(pathArray<9>(files), {0.5f, 0.5f, 0.5f, 0.5f, 0.5f}, out.rowsPointer(),
                                             0.0001f, 0, 2305),
            nullptr);
  // Sample and target are both 0.5, which a float holds exactly, so an exact comparison with 0 is
  // possible.
  EXPECT_EQ(out.at(4, 1), 0.0f);

  // WorldView-2: the first band's calibration cancelled stops the reading, with no result.
  answer(h, "gapForm", {}, "Button2");
  BandArray<float> cancelled = outputBand();
  EXPECT_EQ(controller.computeDistanceArray9(pathArray<9>(files), {}, cancelled.rowsPointer(), 0.0001f, 0, 10), nullptr);
  EXPECT_EQ(cancelled.at(0, 0), 0.0f);  // cleared, not left as it was
  // The form is shared, so its accepted state is put back for whatever uses it next.
  gapForm->setAccepted(true);
}
