// The classifier commands run from the menu on band files written by
// libtiff: the class image in the RGB window, the log, the menus, and every
// way a run ends early.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>

#include "app/MainWindow.h"
#include "classify/ClassifyFixtures.h"
#include "display/RGBForm.h"
#include "support/FilesAndCommands.h"
#include "support/ResampleFactor.h"

namespace {

TBitmap* rgbPicture() { return RGBForm->Image1->Picture()->Bitmap(); }

}  // namespace

// Halves of means (10.7, 200.2, 55.9) and (3.0, 0.99, 254.5): the class
// image holds their truncated means as two flat colours.
TEST(ClassifierCommands, ThreeBandDnShowsTheTruncatedClassMeans) {
  Harness h;
  FixedClusterSeed seed;
  // 100 pixels a half; the first `many` of a half take the upper value.
  auto split = [](int index, int many, unsigned upper) { return index < many ? upper : upper - 1; };
  const auto paths = writeBandFiles(h, 3, 10, 20, 8, [&](int b, int r, int c) {
    const int index = r * 10 + c % 10;
    if (c < 10) {
      const unsigned left[3] = {split(index, 70, 11), split(index, 20, 201), split(index, 90, 56)};
      return left[b];
    }
    const unsigned right[3] = {3u, split(index, 99, 1), split(index, 50, 255)};
    return right[b];
  });
  ASSERT_TRUE(h.open(paths));
  answerClassification(h, "Cluster Mean", "Euclidian Distance", "2", "1");
  ASSERT_TRUE(h.click("ThreeBandDN2"));

  const TBitmap* picture = rgbPicture();
  ASSERT_EQ(picture->Width(), 20);
  ASSERT_EQ(picture->Height(), 10);
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 20; ++c)
      ASSERT_EQ(pixelOf(picture, r, c), c < 10 ? (Bgr{10, 200, 55}) : (Bgr{3, 0, 254}))
          << r << " " << c;
  EXPECT_TRUE(RGBForm->Visible());
  EXPECT_TRUE(h.logContains("Solution found with 1 replicates"));
  EXPECT_TRUE(h.logContains("Fraction of total image area of cluster 0 is: 0.5"));
  EXPECT_TRUE(h.logContains("Fraction of total image area of cluster 1 is: 0.5"));
  const std::vector<std::string> centroids = h.logFrom("Pixel cluster centroids:");
  ASSERT_GE(centroids.size(), 12u);
  // Either cluster may hold either half.
  const std::vector<std::string> left{"10", "200", "55"}, right{"3", "0", "254"};
  EXPECT_EQ(centroids[2], "Cluster0");
  EXPECT_EQ(centroids[7], "Cluster1");
  const std::vector<std::string> first(centroids.begin() + 3, centroids.begin() + 6);
  const std::vector<std::string> second(centroids.begin() + 8, centroids.begin() + 11);
  EXPECT_TRUE((first == left && second == right) || (first == right && second == left));
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
  EXPECT_EQ(h.beeps, 1);

  for (const char* item : {"jpg2", "bmp1", "png1", "GeoTiff2", "ColorAdjust1", "FlipImageNS1",
                           "RotateImage180Degrees1", "ZoomOut"})
    EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
  // Every three-band classifier with it: none runs again on these files.
  for (const char* item : {"Classify1", "Open1", "ThreeBandDN2", "FourBand1", "ThreeDNBands1", "ThreeBandDN3",
                           "ThreeBandDN1", "ThreeBandDN4", "ThreeBandLandsat8DN1"})
    EXPECT_FALSE(h.menuItem(item)->Enabled()) << item;
  EXPECT_TRUE(RGBForm->HighlightSelectedPixels1->Enabled());
  EXPECT_TRUE(RGBForm->Outline2->Enabled());
  EXPECT_TRUE(RGBForm->OutlineAllRegions1->Enabled());
  TMainWindow* w = h.main();
  EXPECT_TRUE(w->colorImageShown);
  EXPECT_EQ(w->fileCounter, 0);
  EXPECT_FALSE(w->grayscaleCheck->Checked());
  ASSERT_NE(w->bandSlot1Bytes, nullptr);
  EXPECT_EQ(w->bandSlot1Bytes[0][0], 10);
  EXPECT_EQ(w->bandSlot3Bytes[0][19], 254);
}

// Three classes of band-1 means 1000, 2000 and 3000 and a band constant
// over all of them: the first plane spans 0 .. 255, the constant one is 0.
TEST(ClassifierCommands, SixteenBitClassMeansAreScaledOverTheImage) {
  Harness h;
  FixedClusterSeed seed;
  const auto paths = writeBandFiles(h, 3, 6, 9, 16, [](int b, int, int c) {
    const int stripe = c / 3;
    const unsigned values[3][3] = {{1000, 2000, 3000}, {700, 700, 700}, {9000, 100, 4000}};
    return values[b][stripe];
  });
  ASSERT_TRUE(h.open(paths));
  answerClassification(h, "Cluster Median", "City Block Distance", "3", "2");
  ASSERT_TRUE(h.click("ThreeBandLandsat8DN1"));
  const TBitmap* picture = rgbPicture();
  ASSERT_EQ(picture->Width(), 9);
  const Bgr stripes[3] = {{0, 0, 255}, {127, 0, 0}, {255, 0, 111}};
  for (int r = 0; r < 6; ++r)
    for (int c = 0; c < 9; ++c) EXPECT_EQ(pixelOf(picture, r, c), stripes[c / 3]) << r << c;
  EXPECT_TRUE(h.logContains("Cluster 0 max value is:  3000"));
  EXPECT_TRUE(h.logContains("Cluster 0 min value is:  1000"));
  EXPECT_TRUE(h.logContains("Cluster 1 max value is:  700"));
  EXPECT_EQ(h.main()->dataBitDepth, 12);
  EXPECT_EQ(h.main()->bandSlot1Words, nullptr);
}

// "Resample Grayscale Image" ticked, factor 2: three bands of 41 x 31 are
// classified at the 20 x 15 their loaders left, as bands of every second
// sample are; six bands, whose last one the slot-7 loader keeps whole, are
// refused and not kept.
TEST(ClassifierCommands, ResampledBandsAreClassifiedAtTheirLoadedSize) {
  Harness h;
  FixedClusterSeed seed;
  TMainWindow* w = h.main();
  w->informationMessagesOn = false;
  auto sample = [](int b, int r, int c) { return unsigned(r * 7 + c * 5 + 40 * b) % 256; };
  answerClassification(h, "Cluster Mean", "Euclidian Distance", "4", "1");
  ASSERT_TRUE(h.open(writeBandFiles(h, 3, 15, 20, 8, [&](int b, int r, int c) {
    return sample(b, 2 * r, 2 * c);
  }, "half")));
  ASSERT_TRUE(h.click("ThreeBandDN2"));
  ASSERT_EQ(rgbPicture()->Height(), 15);
  std::vector<Bgr> expected;
  for (int r = 0; r < 15; ++r)
    for (int c = 0; c < 20; ++c) expected.push_back(pixelOf(rgbPicture(), r, c));
  ASSERT_TRUE(h.click("Close1"));

  answerResampleFactor(h, 0);  // "2"
  for (int bands : {3, 6}) {
    ASSERT_TRUE(h.open(writeBandFiles(h, bands, 31, 41, 8, sample, "wide")));
    w->resamplingCheckBox->setChecked(true);
    h.messages.clear();
    ASSERT_TRUE(h.click(bands == 3 ? "ThreeBandDN2" : "SixBandDN2"));
    if (bands == 3) {
      ASSERT_EQ(rgbPicture()->Height(), 15);
      ASSERT_EQ(rgbPicture()->Width(), 20);
      int differ = 0;
      for (int r = 0; r < 15; ++r)
        for (int c = 0; c < 20; ++c) differ += pixelOf(rgbPicture(), r, c) != expected[size_t(r * 20 + c)];
      EXPECT_EQ(differ, 0);
    } else {
      ASSERT_FALSE(h.messages.empty());
      EXPECT_EQ(h.messages.back().text, "Unexpected row and column sizes.  Check your input files.");
      for (unsigned char** band : {w->bandSlot5Bytes, w->bandSlot6Bytes, w->bandSlot7Bytes})
        EXPECT_EQ(band, nullptr);
    }
    ASSERT_TRUE(h.click("Close1"));
  }
}

namespace {

struct DriverCase {
  const char* item;
  int bands;
  int bits;
  long long pixelLimit;
};

void PrintTo(const DriverCase& c, std::ostream* os) { *os << c.item; }

// Two classes: the first two columns low, the others high, in every band,
// with a little variation by row.
unsigned twoClasses(int bits, int b, int r, int c) {
  const unsigned scale = bits == 16 ? 100 : 1;
  return (c < 2 ? 20 + 3 * b + r : 200 + b + 2 * (r % 2)) * scale;
}

class DriverPaths : public testing::TestWithParam<DriverCase> {
 protected:
  Harness h;
  FixedClusterSeed seed;
  const DriverCase d = GetParam();

  std::vector<std::string> files(const std::string& prefix, int rows = 4, int columns = 6,
                                 int bits = 0) {
    const int width = bits ? bits : d.bits;
    return writeBandFiles(h, d.bands, rows, columns, width,
                          [=](int b, int r, int c) { return twoClasses(width, b, r, c); },
                          prefix);
  }
  // Opens the files (after a Close) and runs the item with the answers given.
  void run(const std::vector<std::string>& paths, const std::string& clusters = "2",
           bool ok = true) {
    if (h.menuItem("Close1")->Enabled()) {
      ASSERT_TRUE(h.click("Close1"));
    }
    ASSERT_TRUE(h.open(paths));
    h.messages.clear();
    mark = h.log().size();
    answerClassification(h, "Cluster Mean", "Euclidian Distance", clusters, "1", ok);
    ASSERT_TRUE(h.click(d.item));
  }
  size_t mark = 0;
  // Whether the run logged this line.
  bool logged(const std::string& line) const {
    const std::vector<std::string> all = h.log();
    return std::find(all.begin() + long(mark), all.end(), line) != all.end();
  }
  bool loggedPrefix(const std::string& prefix) const {
    const std::vector<std::string> all = h.log();
    return std::any_of(all.begin() + long(mark), all.end(),
                       [&](const std::string& line) { return line.starts_with(prefix); });
  }
  bool nothingLoaded() const {
    TMainWindow* w = h.main();
    return !w->bandSlot1Bytes && !w->bandSlot1Words && !w->bandSlot2Bytes && !w->bandSlot2Words;
  }
  std::vector<std::string> messageTexts() const {
    std::vector<std::string> texts;
    for (const RecordedMessage& m : h.messages) texts.push_back(m.text);
    return texts;
  }
};

}  // namespace

TEST_P(DriverPaths, RunsAndEndsAsTheDriverSays) {
  TMainWindow* w = h.main();
  w->informationMessagesOn = false;

  // A full run: the class image, and for four bands and more the paths moved up.
  const auto good = files("good");
  run(good);
  const TBitmap* picture = rgbPicture();
  ASSERT_EQ(picture->Width(), 6);
  EXPECT_NE(pixelOf(picture, 0, 0), pixelOf(picture, 0, 5));
  EXPECT_EQ(pixelOf(picture, 3, 1), pixelOf(picture, 0, 0));
  EXPECT_EQ(pixelOf(picture, 1, 2), pixelOf(picture, 2, 5));
  EXPECT_TRUE(logged(good[0]));
  if (d.bands >= 4) {
    EXPECT_EQ(w->fileNameSlots[3], "0");
    EXPECT_EQ(w->fileNameSlots[4], good[3]);
    EXPECT_EQ(w->fileNameSlots[d.bands], good[d.bands - 1]);
    EXPECT_TRUE(logged(good[d.bands - 1]));
  }
  EXPECT_TRUE(messageTexts().empty());

  // Cancel: nothing is loaded, and the menus are given back as they were.
  run(good, "2", false);
  EXPECT_TRUE(h.menuItem(d.item)->Enabled());
  EXPECT_TRUE(h.menuItem("Open1")->Enabled());
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
  EXPECT_FALSE(logged(good[0]));
  EXPECT_TRUE(nothingLoaded());

  // One row over the pixel limit, as the newest file's probe left the size.
  ASSERT_TRUE(h.click("Close1"));
  ASSERT_TRUE(h.open(good));
  w->currentColumns = 4000;
  w->currentRows = int(d.pixelLimit / 4000) + 1;
  answerClassification(h, "Cluster Mean", "Euclidian Distance", "2", "1");
  h.messages.clear();
  mark = h.log().size();
  ASSERT_TRUE(h.click(d.item));
  EXPECT_EQ(messageTexts(),
            std::vector<std::string>{"Memory resource requirements exceed those available."});
  EXPECT_FALSE(logged(good[0]));
  EXPECT_TRUE(nothingLoaded());

  // The last file named ".tiff": refused with the reason, the group enabled again.
  auto tiff = files("tiff");
  std::filesystem::rename(tiff.back(), tiff.back() + "f");
  tiff.back() += "f";
  run(tiff);
  EXPECT_EQ(messageTexts(), std::vector<std::string>{"This utility can only compute TIFF format images."});
  EXPECT_TRUE(h.menuItem(d.item)->Enabled());
  EXPECT_FALSE(logged(tiff[0]));
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));

  // The probed file (the first chosen) of the other sample width; for the
  // eight-band driver, which takes both, a compressed one.
  auto wrong = files("wrong");
  if (d.item == std::string("EightBandLandsat8DN1") || d.item == std::string("EightBandLandsat71")) {
    LibtiffLayout layout;
    layout.width = 6;
    layout.height = 4;
    layout.bits = d.bits;
    layout.compression = COMPRESSION_LZW;
    writeLibtiffFile(wrong.front(), layout, std::nullopt, [](int, int, int) { return 1u; });
  } else {
    wrong.front() = writeBandFiles(h, 1, 4, 6, d.bits == 8 ? 16 : 8,
                                  [](int, int, int) { return 1u; }, "other")[0];
  }
  w->fileVerificationOff = true;
  run(wrong);
  // (The three-file size check only warns, first.)
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back().text, d.bits == 8 && d.bands < 8
                                        ? "Wrong file type.  This utility needs 8-bit input data."
                                        : "Wrong file type.  This utility needs 16-bit input data.");
  EXPECT_TRUE(nothingLoaded());

  // A cut file in the last slot: the loader says why, the run ends, nothing is shown.
  auto cut = files("cut");
  std::filesystem::resize_file(cut.back(), 60);
  RGBForm->Hide();
  run(cut);
  EXPECT_FALSE(RGBForm->Visible());
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
  // An early end gives back what it read: the session is as before the run.
  EXPECT_TRUE(nothingLoaded());

  // Bands of different sizes.
  auto mixed = files("mixed");
  mixed[d.bands - 2] = writeBandFiles(h, 1, 5, 6, d.bits,
                                      [&](int b, int r, int c) { return twoClasses(d.bits, b, r, c); },
                                      "taller")[0];
  run(mixed);
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back().text, "Unexpected row and column sizes.  Check your input files.");
  EXPECT_FALSE(RGBForm->Visible());

  // More clusters than pixels: no solution, no class image, empty class slots.
  run(good, "25");
  EXPECT_EQ(messageTexts(),
            std::vector<std::string>{"Fewer pixels than clusters.  Choose fewer clusters."});
  EXPECT_TRUE(h.logContains("Solution found with 0 replicates"));
  EXPECT_FALSE(loggedPrefix("Sum of distances is "));
  EXPECT_FALSE(RGBForm->Visible());
  EXPECT_EQ(w->bandSlot1Bytes, nullptr);
  EXPECT_EQ(w->bandSlot3Bytes, nullptr);
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
}

INSTANTIATE_TEST_SUITE_P(
    Drivers, DriverPaths,
    testing::Values(DriverCase{"ThreeBandDN2", 3, 8, 16000000},
                    DriverCase{"ThreeBandLandsat8DN1", 3, 16, 16000000},
                    DriverCase{"FourBandDN1", 4, 8, 12000000},
                    DriverCase{"SixBandDN2", 6, 8, 8000000},
                    DriverCase{"SixBandReflectance1", 6, 16, 6000000},
                    DriverCase{"EightBandLandsat71", 8, 8, 6000000},
                    DriverCase{"EightBandLandsat8DN1", 8, 16, 6000000},
                    DriverCase{"NineBandDN1", 9, 16, 6000000}),
    [](const testing::TestParamInfo<DriverCase>& info) { return std::string(info.param.item); });
