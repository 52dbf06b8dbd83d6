// The haze passes of the composite engine, with the request flags set and
// the RGB box unchecked as the haze commands do, checked against the
// published formulas evaluated here in long double.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "composite/CompositeFixtures.h"
#include "composite/HazePasses.h"
#include "display/ImageForm.h"
#include "display/ImageForm10.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "enhance/BandRatioForm.h"

namespace {

using Bands = std::vector<std::vector<unsigned>>;  // [band][row * columns + column]

// Builds one vector per band with pixel (r, c) at index r * columns + c, the order in which
// naiveHaze, writeTifBands and the tests read it. With 17 columns, row 2, column 3 is index 37.
// Unlike writeBands, it takes a band count, so six- and seven-band scenes can use it too.
Bands makeBands(int count, int rows, int columns, const BandSample& sample) {
  Bands bands(size_t(count), std::vector<unsigned>(size_t(rows * columns)));
  for (int k = 0; k < count; ++k)
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) bands[size_t(k)][size_t(r * columns + c)] = sample(k, r, c);
  return bands;
}

// HOT of every pixel from bands 0 (blue) and 2 (red), in long double.
std::vector<long> naiveHaze(const std::vector<unsigned>& blue, const std::vector<unsigned>& red) {
  // Held as long double so that the divisions below are not integer divisions.
  const long double n = blue.size();
  long double mb = 0, mr = 0;
  for (size_t i = 0; i < blue.size(); ++i) mb += blue[i], mr += red[i];
  mb /= n;
  mr /= n;
  // These start as plain sums of squares and products. Only sb and sr are turned into deviations
  // below, divided by n rather than n - 1; cov stays a sum until the alpha line divides it by n.
  long double sb = 0, sr = 0, cov = 0;
  for (size_t i = 0; i < blue.size(); ++i) {
    sb += (blue[i] - mb) * (blue[i] - mb);
    sr += (red[i] - mr) * (red[i] - mr);
    cov += (blue[i] - mb) * (red[i] - mr);
  }
  sb = std::sqrt(sb / n);
  sr = std::sqrt(sr / n);
  // The bracket is the correlation of the two bands, so the whole argument is the slope of red
  // over blue and alpha its angle. A band of one constant value would make sb or sr zero and the
  // result NaN, so call this only with bands that vary.
  const long double alpha = std::atan(sr / sb * (cov / (sb * sr * n)));
  std::vector<long> h;
  for (size_t i = 0; i < blue.size(); ++i)
    h.push_back(std::max(0L, long(std::sin(alpha) * blue[i] - std::cos(alpha) * red[i])));
  // Each entry was cut toward zero and then held at 0 or above. With slope 0.4, blue 200 and red
  // 30 give 0.3714 * 200 - 0.9285 * 30 = 46.4, stored as 46.
  return h;
}

// Files are named b1.tif, b2.tif and so on, in band order, and the returned paths keep that order
// because the tests open them as slots. A second call with the same directory writes to the same
// names.
std::vector<std::string> writeTifBands(const std::string& dir, const Bands& bands, int rows,
                                       int columns, int bits = 8) {
  std::vector<std::string> paths;
  for (size_t k = 0; k < bands.size(); ++k) {
    paths.push_back(dir + "/b" + std::to_string(k + 1) + ".tif");
    writeTiff(paths.back(), {.width = columns, .height = rows, .bits = bits},
              [&, k](int r, int c, int) { return bands[k][size_t(r * columns + c)]; });
  }
  return paths;
}

// The byte of channel (0 blue, 1 green, 2 red) of the RGB window at pixel i.
unsigned rgbByte(size_t i, int channel) {
  // Copies the whole window picture on each call, which is acceptable only for the small scenes
  // used here. The index works because rgbPicture joins the rows without padding.
  const std::vector<uint8_t> picture = rgbPicture();
  return picture[i * 3 + size_t(channel)];
}

// What the haze commands do around the engine.
void runRequested(Harness& h, unsigned bandType) {
  // The caller opens the files and sets the haze flags first. The box is checked again afterwards,
  // so the next run under the same Harness starts from the usual state.
  TMainWindow* w = h.main();
  w->rgbCheck->setChecked(false);
  w->generateRgbCompositeTif(bandType);
  w->rgbCheck->setChecked(true);
}

// Blue runs from 40 to 99, and 30 higher from row 7 on. The other bands derive from blue, so red
// and blue are correlated but not identical and the haze is not zero. At row 7, column 2, blue is
// 40 + 55 + 30 = 125, band 1 is 385 % 200 = 185 and band 2 is 62 + 14 = 76. For the seven bands
// used here each value fits in a byte.
unsigned hazeSample(int band, int r, int c) {
  const unsigned blue = unsigned(40 + (r * 7 + c * 3) % 60 + (r > 6 ? 30 : 0));
  if (band == 0) return blue;
  if (band == 1) return unsigned((blue * 3 + c * 5) % 200);
  return unsigned(blue / 2 + (r * c) % 40 + (band - 2) * 9);
}

}  // namespace

// Calls hazeLine with the blue deviation, the red deviation and their correlation, without opening
// a window, so a failure here points at the formula and not at the engine.
TEST(HazeLine, FormulaAndFlatBlueBand) {
  // Identical bands: slope 1, alpha 45 degrees, no haze.
  const HazeLine same = hazeLine(12.5, 12.5, 1.0);
  EXPECT_NEAR(same.alpha, std::atan(1.0), 1e-15);
  // At 45 degrees sine and cosine are equal up to rounding, so equal blue and red must cancel to
  // less than one level and be cut to 0.
  for (int v : {0, 1, 77, 255}) EXPECT_EQ(same.haze(v, v), 0) << v;
  // Blue 0 with red above 0 and a positive slope: no haze.
  EXPECT_EQ(hazeLine(10, 20, 0.5).haze(0, 40), 0);
  // A flat blue band has no line: no haze anywhere, and no NaN reaches an int.
  const HazeLine flat = hazeLine(0, 20, 0);
  EXPECT_TRUE(flat.flat);
  EXPECT_EQ(flat.haze(200, 3), 0);
  const HazeLine line = hazeLine(10, 5, 0.8);
  const long double alpha = std::atan(5.0L / 10.0L * 0.8L);
  // The slope is 0.4, so the expected haze is 46.4 cut to 46; a version that rounded up or swapped
  // the bands would differ.
  EXPECT_EQ(line.haze(200, 30), long(std::sin(alpha) * 200 - std::cos(alpha) * 30));
}

// Runs the engine on 8-bit files and compares each byte of the RGB window with the band value less
// the pixel's haze.
TEST(HazePasses, ThreeBandHotMatchesTheFormulaOnEveryPixel) {
  Harness h;
  const int rows = 15, columns = 17;
  const Bands bands = makeBands(3, rows, columns, hazeSample);
  ASSERT_TRUE(h.open(writeTifBands(h.tempDir(), bands, rows, columns)));
  // The request is set after opening and before the run. The engine clears it itself, which is
  // checked at the end.
  h.main()->hotThreeBandMode = true;
  runRequested(h, 1);
  const std::vector<long> haze = naiveHaze(bands[0], bands[2]);
  // Without some real haze the comparison below would also pass for an engine that subtracts
  // nothing.
  ASSERT_GT(*std::max_element(haze.begin(), haze.end()), 10);
  const std::vector<uint8_t> picture = rgbPicture();
  ASSERT_EQ(picture.size(), size_t(rows * columns * 3));
  int off = 0;
  for (size_t i = 0; i < haze.size(); ++i)
    for (int k = 0; k < 3; ++k) {
      // One haze value per pixel is taken from all three bands, and the difference stops at 0: a
      // sample of 40 under haze 46 becomes 0, not a wrapped byte.
      const long expected = std::max(0L, long(bands[size_t(k)][i]) - haze[i]);
      const long got = picture[i * 3 + size_t(k)];
      // Haze close to a whole number may be cut to either neighbour when the precision differs, so
      // one level of difference is allowed.
      ASSERT_LE(std::labs(got - expected), 1) << i << " band " << k;
      off += got != expected;
    }
  // One pixel whose haze falls on the other side of a whole number can put all three of its bands
  // off, hence 3 out of 765 samples.
  EXPECT_LE(off, 3);
  EXPECT_FALSE(h.main()->hotThreeBandMode);
  EXPECT_TRUE(h.logContains("Computing band statistics"));
  EXPECT_TRUE(RGBForm->Visible());
}

// Both cases must give haze 0 everywhere: identical bands because the terms cancel, a flat blue
// band because no line can be fitted. The pictures must therefore equal the input exactly, with no
// tolerance.
TEST(HazePasses, IdenticalOrFlatBandsAreLeftAlone) {
  Harness h;
  const int rows = 6, columns = 9;
  const std::vector<BandSample> samples = {
      [](int, int r, int c) { return unsigned(20 + r * 9 + c); },               // identical
      [](int k, int r, int c) { return k == 0 ? 50u : unsigned(r * 20 + c); },  // flat blue
  };
  int n = 0;
  for (const BandSample& sample : samples) {
    const Bands bands = makeBands(3, rows, columns, sample);
    // Each sample gets its own directory, shared by its TIFF and L1G files. Because n is raised
    // here, a failure message shows 1 for the first sample.
    const std::string dir = h.tempPath("set" + std::to_string(n++));
    std::filesystem::create_directory(dir);
    for (BandFiles type : {BandFiles::tif, BandFiles::l1g}) {
      const auto paths = type == BandFiles::tif ? writeTifBands(dir, bands, rows, columns)
                                                : writeBands(dir, BandFiles::l1g, rows, columns, sample);
      ASSERT_TRUE(h.open(paths));
      h.main()->hotThreeBandMode = true;
      // The steps of runRequested are repeated here because L1G files go through a different
      // engine method.
      h.main()->rgbCheck->setChecked(false);
      if (type == BandFiles::tif)
        h.main()->generateRgbCompositeTif(1);
      else
        h.main()->generateRgbCompositeL1G(1);
      h.main()->rgbCheck->setChecked(true);
      for (size_t i = 0; i < bands[0].size(); ++i)
        for (int k = 0; k < 3; ++k)
          ASSERT_EQ(rgbByte(i, k), bands[size_t(k)][i]) << n << " " << i;
      // The L1G variant keeps its log short.
      EXPECT_EQ(h.logContains("Computing band statistics"), type == BandFiles::tif);
      ASSERT_TRUE(h.click("Close1"));
      // The log must be emptied between runs, or the statistics line of the TIFF run would still
      // be found when the L1G run is checked for its absence.
      h.main()->Memo1->Clear();
    }
  }
}

// Runs the same scene through the dialog with three settings and checks the logged thresholds, the
// picture and the restored dialog.
TEST(HazePasses, DarkAreaThresholdsByBothRules) {
  Harness h;
  const int rows = 20, columns = 20;
  // 150 pixels at 0 and 250 at a band's own level: 30, 60, 90.
  const Bands bands = makeBands(3, rows, columns, [](int k, int r, int c) {
    // The zeros fill rows 0 to 6 and the first ten pixels of row 7. The lambda needs no capture
    // because columns is a const int with a constant initializer; a run-time size would have to be
    // captured.
    return (r * columns + c) < 150 ? 0u : unsigned(30 * (k + 1));
  });
  // In the two cases without the computed rule, the threshold is the level whose pixel count
  // reaches the cutoff. At 200 the 150 zeros are too few and the 250 others suffice, giving 30,
  // 60, 90; at 2000 no level qualifies and the result is 0. The computed case expects one level
  // less than the band's own.
  struct Case {
    bool compute;
    int cutoff;
    unsigned thresholds[3];
  } cases[] = {{true, 500, {29, 59, 89}}, {false, 200, {30, 60, 90}}, {false, 2000, {0, 0, 0}}};
  for (const Case& c : cases) {
    ASSERT_TRUE(h.open(writeTifBands(h.tempDir(), bands, rows, columns)));
    // Registered before the run because the engine opens the dialog modally and waits for its
    // answer. Returning mrOk stands for pressing OK.
    h.onModal("bandRatioForm", [&c](TForm*) {
      EXPECT_EQ(bandRatioForm->Caption(), "Dark Area Data Input");
      EXPECT_EQ(bandRatioForm->TrackBar1->Max(), 2000);
      EXPECT_FALSE(bandRatioForm->Edit1->Visible());
      // The cutoff goes in after the range has been checked: 500 and 2000 lie beyond the usual
      // maximum of 255.
      bandRatioForm->TrackBar1->setPosition(c.cutoff);
      bandRatioForm->CheckBox1->setChecked(c.compute);
      return mrOk;
    });
    h.main()->darkImageMode = true;
    runRequested(h, 1);
    for (int k = 0; k < 3; ++k)
      EXPECT_TRUE(h.logContains("Threshold " + std::to_string(k + 1) + " is:  " +
                                std::to_string(c.thresholds[k])));
    const size_t last = size_t(rows * columns - 1);
    for (int k = 0; k < 3; ++k) {
      // The last pixel has the band's own level, so the three cases leave 1, then 0, then the
      // untouched 30, 60 or 90.
      EXPECT_EQ(rgbByte(last, k), 30u * unsigned(k + 1) - c.thresholds[k]);
      // A zero pixel must stay at 0; subtracting 29 in a byte without a lower limit would give
      // 227.
      EXPECT_EQ(rgbByte(0, k), 0u);
    }
    EXPECT_FALSE(h.main()->darkImageMode);
    EXPECT_TRUE(h.main()->histogramInputShown);
    // The dialog as a fresh start shows it.
    EXPECT_EQ(bandRatioForm->Caption(), "Band Ratio Form");
    EXPECT_EQ(bandRatioForm->Label2->Caption(), "Band Ratio Upper Cutoff Value");
    EXPECT_EQ(bandRatioForm->TrackBar1->Max(), 255);
    EXPECT_EQ(bandRatioForm->TrackBar1->Position(), 1);
    EXPECT_FALSE(bandRatioForm->CheckBox1->Visible());
    EXPECT_FALSE(bandRatioForm->CheckBox1->Checked());
    EXPECT_TRUE(bandRatioForm->Edit1->Visible());
    ASSERT_TRUE(h.click("Close1"));
    h.main()->Memo1->Clear();
  }
}

// Checks that 16-bit input keeps its corrected values as words in the band slots instead of only
// as display bytes, and that the save menus follow.
TEST(HazePasses, SixteenBitThreeBandHotKeepsCorrectedWords) {
  Harness h;
  const int rows = 8, columns = 9;
  const Bands bands = makeBands(3, rows, columns, [](int k, int r, int c) {
    // The largest sample is 199 * 13 = 2587, too large for a byte but below 4096, which agrees
    // with the depth of 12 expected below.
    return unsigned(hazeSample(k, r, c) * 13);
  });
  ASSERT_TRUE(h.open(writeTifBands(h.tempDir(), bands, rows, columns, 16)));
  TMainWindow* w = h.main();
  w->grayscaleCheck->setChecked(true);
  w->hotThreeBandMode = true;
  w->hotThreeBandShown = true;
  runRequested(h, 1);
  EXPECT_EQ(w->dataBitDepth, 12);
  EXPECT_TRUE(h.menuItem("GeoTiff3")->Enabled());
  EXPECT_FALSE(h.menuItem("jpg31")->Enabled());
  EXPECT_FALSE(h.menuItem("bmp2")->Enabled());
  ASSERT_NE(w->bandSlot1Words, nullptr);
  const std::vector<long> haze = naiveHaze(bands[0], bands[2]);
  int off = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      const size_t i = size_t(r * columns + c);
      // Slots count from 1 and bands from 0, so slot 2 is compared with bands[1].
      const long expected = std::max(0L, long(bands[1][i]) - haze[i]);
      ASSERT_LE(std::labs(long(w->bandSlot2Words[r][c]) - expected), 1) << i;
      off += long(w->bandSlot2Words[r][c]) != expected;
    }
  EXPECT_LE(off, 2);
}

// Runs a six-band and then a seven-band scene, checking which window shows which band and that
// saving writes those same pictures.
TEST(HazePasses, MultiBandWindowsAndCaptions) {
  Harness h;
  const int rows = 7, columns = 8;
  for (int count : {6, 7}) {
    const Bands bands = makeBands(count, rows, columns, hazeSample);
    // A directory per count keeps files saved by the six-band run from satisfying the existence
    // checks of the seven-band run.
    const std::string dir = h.tempPath("set" + std::to_string(count));
    std::filesystem::create_directory(dir);
    const auto paths = writeTifBands(dir, bands, rows, columns);
    ASSERT_TRUE(h.open(paths));
    TMainWindow* w = h.main();
    (count == 6 ? w->hotSixBandShown : w->hotSevenBandShown) = true;
    // Puts a known caption in place, so the six-band run can show that it leaves the RGB window
    // alone while the seven-band run renames it.
    RGBForm->setCaption("RGB Form");
    runRequested(h, 5);
    EXPECT_EQ(ImageForm->Caption(), "band 1");
    EXPECT_EQ(ImageForm10->Caption(), "Band 4");
    EXPECT_EQ(ImageForm5->Caption(), "band 5");
    EXPECT_TRUE(ImageForm6->Visible());
    // The fourth file is registered at index 4, and index 3 holds the text "0" instead of a path.
    EXPECT_EQ(w->fileNameSlots[3], "0");
    EXPECT_EQ(w->fileNameSlots[4], paths[3]);
    EXPECT_FALSE(h.menuItem("GeoTiff2")->Enabled());
    EXPECT_TRUE(h.menuItem("GeoTiff3")->Enabled());
    // Every band loses the same haze: the fourth file's band in "Band 4".
    const std::vector<long> haze = naiveHaze(bands[0], bands[2]);
    ASSERT_GT(*std::max_element(haze.begin(), haze.end()), 10);
    TBitmap* band4 = ImageForm10->Image1->Picture()->Bitmap();
    ASSERT_EQ(band4->Width(), columns);
    int off = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const size_t i = size_t(r * columns + c);
        const long expected = std::max(0L, long(bands[3][i]) - haze[i]);
        ASSERT_LE(std::labs(long(band4->ScanLine(r)[c]) - expected), 1);
        off += band4->ScanLine(r)[c] != expected;
      }
    EXPECT_LE(off, 2);
    EXPECT_EQ(RGBForm->Caption(), count == 7 ? "band 7" : "RGB Form");
    // Width 0 means an empty picture: only the seven-band run draws into the RGB window.
    EXPECT_EQ(RGBForm->Image1->Picture()->Bitmap()->Width(), count == 7 ? columns : 0);
    // Save Subset Images | GeoTiff writes every shown band, "Band 4" as band 4.
    h.nextSaveDialog(dir + "/hot.tif");
    // The file name has to be queued before the click, since the command asks for it while it
    // runs.
    ASSERT_TRUE(h.click("GeoTiff3"));
    EXPECT_TRUE(h.logContains("seven files"));
    // Counts past the last band so that a surplus file is noticed as well: after six bands,
    // numbers 7 and 8 must not exist.
    for (int k = 1; k <= 8; ++k)
      EXPECT_EQ(std::filesystem::exists(dir + "/hotband" + std::to_string(k) + ".tif"), k <= count)
          << k;
    const LibTiffSamples saved = readLibTiffSamples(dir + "/hotband4.tif");
    ASSERT_EQ(saved.width, columns);
    int differing = 0;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) differing += saved.at(r, c, 0) != band4->ScanLine(r)[c];
    // No tolerance here: the saved file must hold the very bytes the window shows, whatever
    // rounding produced them.
    EXPECT_EQ(differing, 0);
    ASSERT_TRUE(h.click("Close1"));
  }
}

// The differing file is the fifth, yet the fourth band must not be shown or kept either: one wrong
// size refuses the whole set.
TEST(HazePasses, MultiBandRefusesABandOfAnotherSize) {
  Harness h;
  const int rows = 7, columns = 8;
  const Bands bands = makeBands(6, rows, columns, hazeSample);
  auto paths = writeTifBands(h.tempDir(), bands, rows, columns);
  // Replaces the fifth file with one that is a row taller. Opening still succeeds; the size is
  // refused only when the haze run starts.
  writeTiff(paths[4], {.width = columns, .height = rows + 1}, [](int, int, int) { return 9u; });
  ASSERT_TRUE(h.open(paths));
  h.main()->hotSixBandShown = true;
  runRequested(h, 5);
  EXPECT_EQ(countMessages(h, kSizeMessage), 1);
  EXPECT_TRUE(ImageForm10->Image1->Picture()->Bitmap()->Empty());
  EXPECT_EQ(h.main()->bandSlot4Bytes, nullptr);
}
