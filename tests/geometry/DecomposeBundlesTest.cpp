// Decompose Bundles, driven from the menu on libtiff-written bundles: every
// band file read back by libtiff and gdalinfo against the bundle.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <functional>

#include "BundleFixture.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/RGBForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/Harness.h"
#include "support/LibTiffRead.h"

namespace {

// How band k's samples become the band file's.
enum class Conversion { copy, scaled, bandMaximum, shifted };

// One row of the split table: the menu item to click, the bundle to feed it and what its band
// files must hold.
struct SplitCase {
  const char* name;
  const char* item;
  BundleLayout layout;
  // Entry i is the number in the file name of band i, which need not be i + 1: the sixth Landsat
  // band goes to file 7.
  std::vector<int> fileNumbers;
  int outputBits;
  Conversion conversion;
  unsigned divisor = 0;  // scaled: trunc(v x 255 / divisor), at most 255; shifted: the count
  // Kept apart from conversion because asking for a shift does not mean getting one: the last case
  // asks for 4 and still expects scaling. -1 leaves the dialog out.
  int askedShift = -1;   // the options dialog's bit shift, checked with this count
};

std::vector<int> upTo(int n) {
  std::vector<int> numbers;
  for (int k = 1; k <= n; ++k) numbers.push_back(k);
  return numbers;
}

// The callback runs last, so it can override what the arguments set.
BundleLayout bundle(int samples, int bits, bool planar, std::function<void(BundleLayout&)> more = {}) {
  BundleLayout layout;
  layout.samples = samples;
  layout.bits = bits;
  layout.planar = planar;
  if (more) more(layout);
  return layout;
}

const auto bigEndian = [](BundleLayout& l) { l.bigEndian = true; };
const auto gray = [](BundleLayout& l) { l.rgb = false; };

// The divisor decides how a 16-bit sample of 1025 ends up: 2047 gives 127, 1000 gives 261 and so
// 255, and a divisor of 255 keeps values up to 255 and caps the rest.
const SplitCase splitCases[] = {
    {"planar 4 x 8-bit", "DecomposeFourFileGEOEYEBundle1", bundle(4, 8, true), upTo(4), 8,
     Conversion::copy},
    {"planar 6 x 8-bit big-endian", "DecomposeSixFileLandsatBundle",
     bundle(6, 8, true, bigEndian), {1, 2, 3, 4, 5, 7}, 8, Conversion::copy},
    {"planar 8 x 8-bit", "Saveas8Bit2", bundle(8, 8, true), upTo(8), 8, Conversion::copy},
    {"planar 8 x 16-bit, maximum 4095", "Saveas8Bit2",
     bundle(8, 16, true, [](BundleLayout& l) { l.maxSampleValue = 4095; }), upTo(8), 8,
     Conversion::scaled, 2047},
    {"planar 4 x 16-bit, no maximum", "DecomposeFourFileDigitalGlobeBundle", bundle(4, 16, true),
     upTo(4), 8, Conversion::scaled, 255},
    {"chunky 4 x 8-bit", "DecomposeFourFileNAIPData1", bundle(4, 8, false), upTo(4), 8,
     Conversion::copy},
    {"chunky 4 x 16-bit big-endian", "DecomposeFourFileGEOEYEBundle1",
     bundle(4, 16, false, bigEndian), upTo(4), 8, Conversion::scaled, 255},
    {"tiled chunky 4 x 16-bit big-endian", "DecomposeFourFileGEOEYEBundle1",
     bundle(4, 16, false, [](BundleLayout& l) { l.bigEndian = true; l.tile = 16; }), upTo(4), 8,
     Conversion::scaled, 2047},
    {"chunky 8 x 16-bit, maximum 1000", "Saveas8Bit2",
     bundle(8, 16, false, [](BundleLayout& l) { l.maxSampleValue = 1000; }), upTo(8), 8,
     Conversion::scaled, 1000},
    {"chunky gray 5 x 16-bit to 8", "SaveAs8Bit1", bundle(5, 16, false, gray), upTo(5), 8,
     Conversion::bandMaximum},
    {"chunky gray 5 x 16-bit kept", "SaveAs16Bit2", bundle(5, 16, false, gray), upTo(5), 16,
     Conversion::copy},
    {"planar 8 x 16-bit kept", "Saveas16Bit1", bundle(8, 16, true), upTo(8), 16,
     Conversion::copy},
    {"chunky 8 x 16-bit kept", "Saveas16Bit1", bundle(8, 16, false), upTo(8), 16,
     Conversion::copy},
    {"tiled gray 8 x 16-bit kept", "Saveas16Bit1",
     bundle(8, 16, false, [](BundleLayout& l) { l.rgb = false; l.tile = 16; }), upTo(8), 16,
     Conversion::copy},
    {"tiled gray 8 x 16-bit to 8", "Saveas8Bit2",
     bundle(8, 16, false, [](BundleLayout& l) { l.rgb = false; l.tile = 16; }), upTo(8), 8,
     Conversion::scaled, 2047},
    {"planar 4 x 16-bit shifted by 4", "DecomposeFourFileDigitalGlobeBundle", bundle(4, 16, true),
     upTo(4), 8, Conversion::shifted, 4, 4},
    {"chunky 8 x 16-bit shifted by 2", "Saveas8Bit2", bundle(8, 16, false), upTo(8), 8,
     Conversion::shifted, 2, 2},
    {"tiled gray 8 x 16-bit shifted by 4", "Saveas8Bit2",
     bundle(8, 16, false, [](BundleLayout& l) { l.rgb = false; l.tile = 16; }), upTo(8), 8,
     Conversion::shifted, 4, 4},
    {"chunky 4 x 16-bit, shift not offered", "DecomposeFourFileGEOEYEBundle1",
     bundle(4, 16, false, bigEndian), upTo(4), 8, Conversion::scaled, 255, 4},
};

// GoogleTest finds this by argument lookup and shows the case name in messages instead of the
// bytes of the struct.
void PrintTo(const SplitCase& split, std::ostream* out) { *out << split.name; }

// Works out the sample the band file must hold from the formula of the bundle, so neither file is
// read for it. k is the 0-based band, not the number in the file name.
unsigned expected(const SplitCase& split, int r, int c, int k) {
  const BundleLayout& l = split.layout;
  const unsigned v = bundleSample(l, r, c, k);
  unsigned divisor = split.divisor;
  if (split.conversion == Conversion::copy) return v;
  // The divisor is a bit count here: 1025 >> 4 is 64, while 1025 >> 2 is 256 and is capped at 255.
  if (split.conversion == Conversion::shifted) return std::min(255u, v >> divisor);
  // Each band is scaled by its own largest sample. In band 0 of a 37 x 23 bundle that is 22 x 37 +
  // 36 x 11 = 1210, so a sample of 605 becomes 127. The scan is repeated for each sample asked
  // for, which is affordable only at this size.
  if (split.conversion == Conversion::bandMaximum) {
    divisor = 0;
    for (int y = 0; y < l.height; ++y)
      for (int x = 0; x < l.width; ++x) divisor = std::max(divisor, bundleSample(l, y, x, k));
  }
  // Multiplied before dividing to keep the fraction until the truncation. Samples stay below 4000,
  // so the product is at most about a million and fits unsigned.
  return std::min(255u, v * 255u / divisor);
}

// Cuts exactly four characters, so base must end in an extension such as .tif: out.tif with 7
// gives out-7.tif.
std::string bandName(const std::string& base, int k) {
  return base.substr(0, base.size() - 4) + "-" + std::to_string(k) + ".tif";
}

}  // namespace

class DecomposeBundles : public testing::TestWithParam<SplitCase> {};

// Writes the bundle, splits it through the menu and compares each band file with the formula,
// sample by sample.
TEST_P(DecomposeBundles, SplitsIntoItsBandFiles) {
  const SplitCase& split = GetParam();
  Harness h;
  TMainWindow* w = h.main();
  const std::string source = h.tempPath("bundle.tif");
  const std::string base = h.tempPath("out.tif");
  writeBundle(source, split.layout);
  ASSERT_TRUE(h.open({source}));
  if (split.askedShift >= 0) {
    w->imageProcessingCheck->setChecked(true);
    // The answer is registered before the click, because the dialog comes up while the command is
    // running.
    h.onModal("imageProcessingInputBox", [&](TForm*) {
      imageProcessingInputBox->bitShiftCheckBoxa->setChecked(true);
      imageProcessingInputBox->bitShiftComboBox->setText(std::to_string(split.askedShift));
      return mrOk;
    });
  }
  // The save name too must be waiting before the click; the band names are derived from it.
  h.nextSaveDialog(base);
  ASSERT_TRUE(h.click(split.item));
  // A shift left set here would carry over into the next split, which may not ask for one.
  EXPECT_EQ(w->splitBitShift, -1) << "the shift lasts one split";
  EXPECT_FALSE(h.logContains("Strip Offset Error")) << "a well-formed bundle";
  EXPECT_EQ(w->currentRows, split.layout.height);
  EXPECT_EQ(w->currentColumns, split.layout.width);

  const std::string bundleJson = gdalJson(source);
  for (size_t i = 0; i < split.fileNumbers.size(); ++i) {
    // Two indexes are at work: fileNumbers[i] names the file, while i itself picks the band of the
    // bundle it is compared with.
    const std::string name = bandName(base, split.fileNumbers[i]);
    SCOPED_TRACE(name);
    EXPECT_TRUE(h.logContains("Saving " + name));
    const LibTiffSamples band = readLibTiffSamples(name);
    // The sizes are asserted before the loop, which takes its bounds from the file and not from
    // the layout.
    ASSERT_EQ(band.width, split.layout.width);
    ASSERT_EQ(band.height, split.layout.height);
    ASSERT_EQ(band.samples, 1);
    // Mismatches are counted so that a bad band gives one failure and not up to 37 x 23 = 851 of
    // them.
    int wrong = 0;
    for (int r = 0; r < band.height; ++r)
      for (int c = 0; c < band.width; ++c) wrong += band.at(r, c, 0) != expected(split, r, c, int(i));
    EXPECT_EQ(wrong, 0);
    // Georeference and sample type are looked at in the first band file only, which saves a
    // gdalinfo run for each of the others.
    if (i == 0) {
      const std::string json = gdalJson(name);
      // Compared as text with what gdalinfo says of the bundle, so no expected coordinates are
      // written down here.
      EXPECT_EQ(jsonItem(json, "geoTransform"), jsonItem(bundleJson, "geoTransform"));
      EXPECT_EQ(jsonItem(json, "coordinateSystem"), jsonItem(bundleJson, "coordinateSystem"));
      // The search starts at the band list because jsonItem takes the first match, and gdalinfo
      // may use the key "type" earlier. With no band list, substr throws and the test fails.
      EXPECT_EQ(jsonItem(json.substr(json.find("\"bands\"")), "type"),
                split.outputBits == 8 ? "\"Byte\"" : "\"UInt16\"");
    }
  }
  // No file beyond the bundle's bands.
  EXPECT_FALSE(std::ifstream(bandName(base, 9)).good());
  ASSERT_TRUE(h.click("Close1"));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DecomposeBundles, testing::ValuesIn(splitCases),
                         [](const testing::TestParamInfo<SplitCase>& info) {
                           // GoogleTest accepts letters, digits and underscores in a test name, so
                           // "planar 4 x 8-bit" becomes planar_4_x_8_bit. The results must stay
                           // unique, so two case names may not differ in punctuation alone.
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

// What a command refuses writes nothing.
TEST(DecomposeBundlesRefusals, NothingIsWritten) {
  Harness h;
  const std::string source = h.tempPath("bundle.tif");
  writeBundle(source, bundle(4, 8, true));
  ASSERT_TRUE(h.open({source}));
  // Counted after the open, so that only lines added by the command would show.
  const size_t lines = h.log().size();

  // An empty name stands for a cancelled dialog.
  h.nextSaveDialog("");
  // The counter runs on through the whole test, so it is compared with its earlier value and not
  // with a fixed number.
  const int earlyEnds = Application->earlyEnds();
  ASSERT_TRUE(h.click("DecomposeFourFileGEOEYEBundle1"));
  EXPECT_EQ(h.log().size(), lines) << "a cancelled dialog leaves no log lines";
  EXPECT_GT(Application->earlyEnds(), earlyEnds);

  // The cancelled run gave back the one-band menus it had disabled.
  ASSERT_TRUE(h.menuItem("DecomposeFourFileGEOEYEBundle1")->Enabled());
  // Splitting onto the source has to be refused even though the band files would get names of
  // their own.
  h.nextSaveDialog(source);
  ASSERT_TRUE(h.click("DecomposeFourFileGEOEYEBundle1"));
  EXPECT_EQ(h.messages.back().text,
            "The output name is the bundle itself: please choose another name.");

  // A four-band planar bundle is not the six-band layout.
  h.menuItem("DecomposeSixFileLandsatBundle")->setEnabled(true);
  h.nextSaveDialog(h.tempPath("six.tif"));
  ASSERT_TRUE(h.click("DecomposeSixFileLandsatBundle"));
  EXPECT_EQ(h.messages.back().text,
            "Incorrect .tiff file type.  Grayscale image, compressed TIF file (Compression "
            "must=1), incompatible bit depth, etc.");
  EXPECT_FALSE(std::ifstream(h.tempPath("six-1.tif")).good());
}

// A bundle the reader cannot split: said, not silent, and the command ends
// early, the bundle's size not taken.
TEST(DecomposeBundlesRefusals, WhatTheReaderCannotSplitEndsTheCommand) {
  // Each row pairs a menu item with a layout it does not take and the message expected for it.
  const struct {
    const char* item;
    BundleLayout layout;
    const char* said;
  } cases[] = {
      {"Saveas16Bit1", bundle(8, 16, false, gray),
       "Only an uncompressed, stripped, little-endian 16-bit RGB bundle can be saved as 16-bit band "
       "files: nothing was written."},
      {"Saveas8Bit2", bundle(8, 8, true, gray), "Not an acceptable .tiff file."},
  };
  Harness h;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.item);
    // The source is named after the item, so the second case does not write over the first one's
    // bundle.
    const std::string source = h.tempPath(std::string(c.item) + ".tif");
    writeBundle(source, c.layout);
    ASSERT_TRUE(h.open({source}));
    h.menuItem(c.item)->setEnabled(true);
    h.nextSaveDialog(h.tempPath("out.tif"));
    // Both values are read after the open and just before the click, so a later change can only
    // come from the command.
    const int earlyEnds = Application->earlyEnds(), rows = h.main()->bandSlot1Rows;
    ASSERT_TRUE(h.click(c.item));
    EXPECT_EQ(h.messages.back().text, c.said);
    EXPECT_GT(Application->earlyEnds(), earlyEnds);
    EXPECT_EQ(h.main()->bandSlot1Rows, rows);
    // The first file a split would write.
    EXPECT_FALSE(std::ifstream(h.tempPath("out-1.tif")).good());
    // Both cases share one Harness, so the bundle is closed before the next is opened.
    ASSERT_TRUE(h.click("Close1"));
  }
}

// A GeoCover picture that cannot be loaded: its box, then nothing shown or
// offered, and the command ends early.
TEST(DecomposeBundlesRefusals, GeoCoverPictureNotLoadedShowsNothing) {
  Harness h;
  const std::string picture = h.tempPath("cover.jpg");
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // open.
  std::ofstream(picture) << "not a JPEG";
  ASSERT_TRUE(h.open({picture}));
  // The open offers the item for RGB TIFFs; the command takes pictures all the same.
  h.menuItem("DecomposeLandsatGEOCOVER")->setEnabled(true);
  const int earlyEnds = Application->earlyEnds();
  // Taken after the open, so a message shown by the open itself is not counted.
  const size_t told = h.messages.size();
  ASSERT_TRUE(h.click("DecomposeLandsatGEOCOVER"));
  // Asserted before the text is read, so that back() is sure to be this command's message.
  ASSERT_EQ(h.messages.size(), told + 1) << "one box, no thumbnail failure after it";
  EXPECT_EQ(h.messages.back().text,
            "There was a problem opening the BMP or JPEG file.  Check to see that this is a "
            "valid file.");
  EXPECT_GT(Application->earlyEnds(), earlyEnds);
  EXPECT_FALSE(RGBForm->Visible());
  // Saving, colour adjustment and classification need a loaded picture, so their items must stay
  // disabled.
  for (const char* item : {"jpg2", "bmp1", "png1", "GeoTiff2", "ColorAdjust1", "Classify1"})
    EXPECT_FALSE(h.menuItem(item)->Enabled()) << item;
}

// The number goes in before the last four characters of the file name, whatever they are: the
// longer .tiff leaves its dot in front of the number. A name shorter than four characters gets the
// number at its start, and a dot in the directory changes nothing.
TEST(DecomposeBundlesNames, OnlyTheFileNamePartChanges) {
  const std::pair<const char*, const char*> cases[] = {
      {"/data/scene.tif", "/data/scene-3.tif"},
      {"/data/scene.tiff", "/data/scene.-3tiff"},
      {"/data.set/ab", "/data.set/-3ab"},
  };
  for (const auto& [base, name] : cases)
    EXPECT_EQ(GEOTIFF_FILE_CONTROLLER::splitBandFileName(base, 3), name);
}
