// "Display Single Color Composite Image" and "Compute Color Coverage" on
// colour files, and a screenshot of the band and RGB windows.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/RGBForm.h"
#include "display/ThumbnailForm.h"
#include "support/Harness.h"
#include "support/TestFolders.h"

namespace {

TBitmap* pictureOf(TImage* image) { return image->Picture()->Bitmap(); }

unsigned rgbSample(int r, int c, int k) { return unsigned((r * 31 + c * 7 + k * 80) % 256); }

// Bytes blue, green, red of the RGB window equal the file's third, second,
// first sample (first, second, third when reversed).
int rgbMismatches(int width, int height, bool reversed = false) {
  const TBitmap* picture = pictureOf(RGBForm->Image1);
  if (picture->Width() != width || picture->Height() != height) return -1;
  int mismatches = 0;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c) {
      const uint8_t* px = picture->ScanLine(r) + 3 * c;
      for (int k = 0; k < 3; ++k) mismatches += px[k] != rgbSample(r, c, reversed ? k : 2 - k);
    }
  return mismatches;
}

// The three band windows hold the blue, green and red planes.
int planeMismatches(int width, int height, bool reversed = false) {
  TImage* images[3] = {ImageForm->Image1, ImageForm2->Image1, ImageForm3->Image1};
  int mismatches = 0;
  for (int i = 0; i < 3; ++i) {
    const TBitmap* plane = pictureOf(images[i]);
    if (plane->PixelFormat() != pf8bit || plane->Width() != width || plane->Height() != height)
      return -1;
    const int channel = reversed ? i : 2 - i;
    mismatches += grayMismatches(plane, [&](int r, int c) { return rgbSample(r, c, channel); });
  }
  return mismatches;
}

void writeColourFile(const std::string& path, int width, int height) {
  if (path.ends_with(".tif")) {
    writeTiff(path, {.width = width, .height = height, .samples = 3}, rgbSample);
  } else if (path.ends_with(".png")) {
    writePng(path, {width, height, PNG_COLOR_TYPE_RGB, 8, false}, rgbSample);
  } else {
    writeBmp24(path, width, height, rgbSample);
  }
}

}  // namespace

struct ColorCase {
  const char* file;
  bool bands;     // "Generate Band Images"
  bool rgb;       // "Generate RGB Color Composite Image"
  bool reversed;  // "Reverse Band Order RGB=BGR": only TIFF bands are swapped
};

void PrintTo(const ColorCase& test, std::ostream* os) {
  *os << test.file << (test.bands ? " bands" : "") << (test.rgb ? " rgb" : "")
      << (test.reversed ? " reversed" : "");
}

class DisplayColorImage : public testing::TestWithParam<ColorCase> {};

TEST_P(DisplayColorImage, RgbWindowAndBandPlanes) {
  const ColorCase test = GetParam();
  Harness h;
  const std::string path = h.tempPath(test.file);
  writeColourFile(path, 45, 27);
  ASSERT_TRUE(h.open({path}));
  TMainWindow* w = h.main();
  w->generateBandImages->setChecked(test.bands);
  w->rgbCheck->setChecked(test.rgb);
  w->reverseBandOrder->setChecked(test.reversed);
  ASSERT_TRUE(h.click("DisplayOneColorCompositeImage1"));
  const bool swapped = test.reversed && std::string(test.file).ends_with(".tif");
  // The RGB picture only counts together with the band images.
  const bool rgbWindow = !test.bands || test.rgb;
  EXPECT_EQ(RGBForm->Visible(), rgbWindow);
  if (rgbWindow) {
    EXPECT_EQ(rgbMismatches(45, 27, swapped), 0);
    EXPECT_TRUE(thumbnailForm->Visible());
    EXPECT_TRUE(h.menuItem("ColorAdjust1")->Enabled());
  } else if (!std::string(test.file).ends_with(".png")) {
    // The PNG path leaves the window it does not draw as it was.
    EXPECT_EQ(RGBForm->ClientWidth(), 0);
    EXPECT_EQ(RGBForm->ClientHeight(), 0);
  }
  EXPECT_EQ(w->bandSlot1Rows, 27);
  EXPECT_EQ(w->bandSlot1Columns, 45);
  EXPECT_TRUE(w->colorImageShown);
  for (const char* item : {"jpg2", "bmp1", "png1", "GeoTiff2", "Classify1", "Close1"})
    EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
  EXPECT_FALSE(h.menuItem("Open1")->Enabled());
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
  if (test.bands) {
    EXPECT_EQ(planeMismatches(45, 27, swapped), 0);
    EXPECT_TRUE(ImageForm3->Visible());
    EXPECT_TRUE(w->grayscaleCheck->Checked());
    EXPECT_TRUE(w->use8BitDisplayBitmaps);
  } else {
    EXPECT_FALSE(ImageForm->Visible());
  }
}

INSTANTIATE_TEST_SUITE_P(Files, DisplayColorImage,
                         testing::Values(ColorCase{"rgb.tif", false, false, false},
                                         ColorCase{"rgb.tif", true, true, false},
                                         ColorCase{"rgb.tif", true, false, true},
                                         ColorCase{"rgb.tif", false, true, true},
                                         ColorCase{"rgb.png", false, false, false},
                                         ColorCase{"rgb.png", true, true, true},
                                         ColorCase{"rgb.png", true, false, false},
                                         ColorCase{"rgb.BMP", false, false, false},
                                         ColorCase{"rgb.bmp", true, true, true},
                                         ColorCase{"rgb.bmp", true, false, false}));

// A file beyond the large-file threshold: its bands stay in the session for
// File | Save Grayscale Image | GeoTiff instead of opening band windows.
TEST(DisplayColorImageFile, LargeFileKeepsItsBandsForTheGeoTiffSave) {
  Harness h;
  const std::string path = h.tempPath("large.tif");
  writeColourFile(path, 45, 27);
  ASSERT_TRUE(h.open({path}));
  TMainWindow* w = h.main();
  w->largeFileOpened = true;
  w->generateBandImages->setChecked(true);
  w->rgbCheck->setChecked(false);
  ASSERT_TRUE(h.click("DisplayOneColorCompositeImage1"));
  EXPECT_FALSE(ImageForm->Visible());
  EXPECT_FALSE(RGBForm->Visible());
  ASSERT_NE(w->bandSlot3Bytes, nullptr);
  // In the order the RGB picture takes them: blue, green, red.
  EXPECT_EQ(w->bandSlot1Bytes[20][30], rgbSample(20, 30, 2));
  EXPECT_EQ(w->bandSlot3Bytes[20][30], rgbSample(20, 30, 0));
  EXPECT_TRUE(h.menuItem("GeoTiff1")->Enabled());
  EXPECT_FALSE(h.menuItem("jpg1")->Enabled());
  EXPECT_TRUE(w->grayscaleCheck->Checked());
}

// Black (0,0,0) counts in neither part, gray and white are not coloured.
TEST(ComputeColorCoverage, FractionOfFourPixels) {
  Harness h;
  const std::string path = h.tempPath("four.tif");
  const unsigned pixels[4][3] = {{0, 0, 0}, {50, 50, 50}, {10, 20, 30}, {255, 255, 255}};
  writeTiff(path, {.width = 2, .height = 2, .samples = 3},
            [&](int r, int c, int k) { return pixels[r * 2 + c][k]; });
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("ComputeColorCoverage"));
  EXPECT_TRUE(h.logContains("Total colored area fraction is:  0.333333343267441"));
  EXPECT_FALSE(h.menuItem("ComputeColorCoverage")->Enabled());
  const TBitmap* picture = pictureOf(RGBForm->Image1);
  ASSERT_EQ(picture->Width(), 2);
  // Drawn as the plain display draws it: blue from the file's third sample.
  EXPECT_EQ(picture->ScanLine(1)[0], 30);
  EXPECT_EQ(picture->ScanLine(1)[2], 10);
  bool hint = false;
  for (const auto& m : h.messages) hint |= m.text == "This utility wants one RGB GeoTiff format file.";
  EXPECT_TRUE(hint);
}

TEST(DisplayColorImageFile, CompressedTiffIsRefused) {
  Harness h;
  const std::string path = h.tempPath("packed.tif");
  writeTiff(path, {.samples = 3, .compression = COMPRESSION_PACKBITS},
            [](int, int, int) { return 3u; });
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneColorCompositeImage1"));
  EXPECT_EQ(h.messages.back().text,
            "Incorrect .tiff file type.  Grayscale image, compressed TIF file (Compression must=1), "
            "incompatible bit depth, etc.");
  EXPECT_FALSE(RGBForm->Visible());
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
}

// Both windows as a person sees them, written beside the tests for a look.
TEST(DisplayScreenshots, BandWindowAndRgbWindow) {
  Harness h;
  const std::string gray = h.tempPath("gray.tif");
  writeTiff(gray, {.width = 300, .height = 200},
            [](int r, int c, int) { return unsigned((r + c) % 256); });
  ASSERT_TRUE(h.open({gray}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  TBitmap shot;
  ASSERT_TRUE(ImageForm->grabWindow(&shot));
  EXPECT_GE(shot.Width(), 300);
  EXPECT_TRUE(shot.SaveToFile(testBinaryDir() + "/display_band_window.bmp"));

  ASSERT_TRUE(h.click("Close1"));
  const std::string colour = h.tempPath("colour.png");
  writePng(colour, {320, 240, PNG_COLOR_TYPE_RGB, 8, false}, rgbSample);
  ASSERT_TRUE(h.open({colour}));
  ASSERT_TRUE(h.click("DisplayOneColorCompositeImage1"));
  TBitmap rgbShot;
  ASSERT_TRUE(RGBForm->grabWindow(&rgbShot));
  EXPECT_TRUE(rgbShot.SaveToFile(testBinaryDir() + "/display_rgb_window.bmp"));
  EXPECT_EQ(rgbMismatches(320, 240), 0);
}
