// Display Files | "Display Single Grayscal Band Image" run as a person runs
// it: File | Open, then the menu item, with the dialogs answered.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/ThumbnailForm.h"
#include "display/ThumbnailShot.h"
#include "support/Harness.h"

namespace {

// Searching backwards from position 0 leaves 0 as the sole place to match, so a prefix later in
// the text does not count.
bool startsWith(const std::string& text, const std::string& prefix) {
  return text.rfind(prefix, 0) == 0;
}

TBitmap* bandPicture() { return ImageForm->Image1->Picture()->Bitmap(); }

void expectEnabled(const Harness& h, std::initializer_list<const char*> names, bool enabled) {
  for (const char* name : names) EXPECT_EQ(h.menuItem(name)->Enabled(), enabled) << name;
}

// State after a run that showed a picture. A refused run ends with the same log line but with
// Open1 and DisplayOneFile enabled, so this does not fit it. The ASSERT leaves this function, not
// the test; it guards the back() below.
void expectCommonEnd(const Harness& h) {
  ASSERT_FALSE(h.log().empty());
  EXPECT_TRUE(startsWith(h.log().back(), "Elapsed processing time: ")) << h.log().back();
  expectEnabled(h, {"Close1", "ComputeRunningAverage1"}, true);
  expectEnabled(h, {"Open1", "DisplayOneFile", "DisplayOneColorCompositeImage1"}, false);
  EXPECT_FALSE(MainWindow->resamplingCheckBox->Enabled());
  EXPECT_FALSE(MainWindow->imageProcessingCheck->Visible());
}

}  // namespace

TEST(DisplayOneFile, EightBitGeoTiffShownAsGrayPaletteBand) {
  Harness h;
  const std::string path = h.tempPath("band.tif");
  writeTiff(path, {.width = 700, .height = 600},
            [](int r, int c, int) { return unsigned((r + c) % 256); });
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));

  // The expected samples are read back through libtiff, so the check does not rest on the
  // generating formula.
  const auto expected = readTiff(path);
  TBitmap* picture = bandPicture();
  ASSERT_EQ(picture->PixelFormat(), pf8bit);
  ASSERT_EQ(picture->Width(), 700);
  ASSERT_EQ(picture->Height(), 600);
  EXPECT_EQ(grayMismatches(picture, [&](int r, int c) { return expected[r][c]; }), 0);
  // The indices matched above say nothing of the colours seen; entry 200 has to be the gray C8 C8
  // C8, 0xC8 being 200.
  EXPECT_EQ(picture->paletteEntry(200), TColor(0x00C8C8C8));
  // The client area is held at 500 x 500 while the scroll ranges cover the full picture, so
  // columns up to 700 and rows up to 600 can be reached.
  EXPECT_EQ(ImageForm->HorzScrollBar()->Range(), 700);
  EXPECT_EQ(ImageForm->VertScrollBar()->Range(), 600);
  EXPECT_EQ(ImageForm->ClientWidth(), 500);
  EXPECT_EQ(ImageForm->ClientHeight(), 500);
  EXPECT_TRUE(ImageForm->Visible());

  TMainWindow* w = h.main();
  EXPECT_EQ(w->currentRows, 600);
  EXPECT_EQ(w->currentColumns, 700);
  EXPECT_EQ(w->bandSlot1Rows, 600);
  EXPECT_EQ(w->bandSlot1Columns, 700);
  EXPECT_EQ(w->fileCounter, 0);
  EXPECT_TRUE(w->use8BitDisplayBitmaps);
  EXPECT_FALSE(w->colorImageShown);
  expectCommonEnd(h);
  expectEnabled(h, {"jpg1", "bmp3", "png2", "GeoTiff1", "FlipImageNS1", "RotateImage180Degrees1",
                    "ZoomOut", "EnterCornerCoordinatesandScale"},
                true);
  EXPECT_TRUE(w->zoomFactorValue->Visible());
  EXPECT_TRUE(h.messageShown("This utility wants a single grayscale or color input file"));
  EXPECT_TRUE(h.messageShown("If your image is all black, scroll to the right and down"));

  // The thumbnail: every third row and column.
  TBitmap* thumbnail = thumbnailForm->Image1->Picture()->Bitmap();
  EXPECT_TRUE(thumbnailForm->Visible());
  // Step 3 rounds up: 700 columns give 234, the last being column 699; 600 rows give 200. The
  // thumbnail has three bytes a pixel, so column 20 lies at byte 60, and row 10, column 20 shows
  // band row 30, column 60, value 90.
  EXPECT_EQ(thumbnail->Width(), 234);
  EXPECT_EQ(thumbnail->Height(), 200);
  EXPECT_EQ(thumbnail->ScanLine(10)[3 * 20], (30 + 60) % 256);

  // Run once per session: the item stays disabled.
  EXPECT_FALSE(h.click("DisplayOneFile"));
}

// The thumbnail keeps the band's shape: a landscape band is not drawn
// upright, nor a portrait one squeezed. The window shows every step-th
// sample of the band as libtiff reads it.
TEST(DisplayOneFile, ThumbnailKeepsTheBandsShape) {
  Harness h;
  // Sizes round up after the step: 333 / 2 gives 167 and 217 / 2 gives 109, with the last samples
  // at column 332 and row 216, still inside the band.
  const struct {
    int width, height, step, thumbnailWidth, thumbnailHeight;
  } cases[] = {{333, 217, 2, 167, 109}, {900, 1200, 5, 180, 240}};
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << test.width << " x " << test.height);
    const std::string path = h.tempPath(std::to_string(test.width) + ".tif");
    writeTiff(path, {.width = test.width, .height = test.height},
              [](int r, int c, int) { return unsigned((3 * r + 5 * c) % 256); });
    ASSERT_TRUE(h.open({path}));
    ASSERT_TRUE(h.click("DisplayOneFile"));
    const auto band = readTiff(path);
    EXPECT_EQ(thumbnailShotMismatches(test.thumbnailWidth, test.thumbnailHeight,
                                      [&](int r, int c) {
                                        const int v =
                                            int(band[size_t(test.step * r)][size_t(test.step * c)]);
                                        return RGBColor(v, v, v);
                                      }),
              0);
    // Needed before the next file: a finished run leaves Open1 and DisplayOneFile disabled.
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(DisplayOneFile, ResamplingByFourKeepsEveryFourthPixel) {
  Harness h;
  const std::string path = h.tempPath("big.tif");
  writeTiff(path, {.width = 999, .height = 1000},
            [](int r, int c, int) { return unsigned((r * 3 + c) % 256); });
  ASSERT_TRUE(h.open({path}));
  h.main()->resamplingCheckBox->setChecked(true);
  // Set before the click, because the dialog opens and is answered while the click runs.
  h.onModal("ResampleInputBox", [](TForm* form) {
    auto* combo = dynamic_cast<TComboBox*>(form->FindComponent("resampleComboBox"));
    combo->setText("4");
    return mrOk;
  });
  ASSERT_TRUE(h.click("DisplayOneFile"));

  TMainWindow* w = h.main();
  EXPECT_EQ(w->resampleFactor, 4);
  // Partial steps are dropped here, unlike in the thumbnail: 999 / 4 gives 249 columns.
  EXPECT_EQ(w->currentRows, 250);
  EXPECT_EQ(w->currentColumns, 249);
  EXPECT_EQ(w->bandSlot1Rows, 250);
  EXPECT_EQ(w->bandSlot1Columns, 249);
  // The file's pixel size of 30.0 times the factor 4, so the georeference still fits the reduced
  // picture.
  EXPECT_DOUBLE_EQ(w->pixelScaleX, 120.0);
  EXPECT_DOUBLE_EQ(w->pixelScaleY, 120.0);
  TBitmap* picture = bandPicture();
  ASSERT_EQ(picture->PixelFormat(), pf24bit);
  ASSERT_EQ(picture->Width(), 249);
  ASSERT_EQ(picture->Height(), 250);
  // Reduced row 2, column 3 is file row 8, column 12: 8 * 3 + 12 = 36.
  const auto reduced = [](int r, int c) { return unsigned((4 * r * 3 + 4 * c) % 256); };
  EXPECT_EQ(grayMismatches(picture, reduced), 0);
  // The flag follows the 24-bit picture, so flip and rotate pick the right pass.
  EXPECT_FALSE(w->use8BitDisplayBitmaps);
  expectCommonEnd(h);
}

// The options dialog's linear stretch runs on the whole band before the
// reduction: the extremes 10 and 110 lie on odd rows and columns, which
// resampling by 2 drops.
TEST(DisplayOneFile, ProcessingRunsBeforeResampling) {
  Harness h;
  const std::string path = h.tempPath("band.tif");
  // The other samples lie in 40 to 80, so 10 and 110 are the band's sole extremes.
  auto level = [](int r, int c) -> unsigned {
    if (r == 1 && c == 1) return 10;
    if (r == 1 && c == 3) return 110;
    return unsigned(40 + (r + c) % 41);
  };
  writeTiff(path, {.width = 30, .height = 20}, [&](int r, int c, int) { return level(r, c); });
  ASSERT_TRUE(h.open({path}));
  TMainWindow* w = h.main();
  w->imageProcessingCheck->setChecked(true);
  w->resamplingCheckBox->setChecked(true);
  h.onModal("imageProcessingInputBox", [](TForm*) {
    imageProcessingInputBox->HistogramStretchCheckBox->setChecked(true);
    return mrOk;
  });
  h.onModal("ResampleInputBox", [](TForm* form) {
    dynamic_cast<TComboBox*>(form->FindComponent("resampleComboBox"))->setText("2");
    return mrOk;
  });
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(h.logContains("Linear histogram stretch"));
  TBitmap* picture = bandPicture();
  ASSERT_EQ(picture->Width(), 15);
  ASSERT_EQ(picture->Height(), 10);
  // A kept sample of 40 becomes (40 - 10) * 255 / 100 = 76. Had the reduction run first, the
  // extremes would be 40 and 80 and the same sample would become 0.
  const auto stretched = [&](int r, int c) { return (level(2 * r, 2 * c) - 10) * 255 / 100; };
  EXPECT_EQ(grayMismatches(picture, stretched), 0);
  expectCommonEnd(h);
}

struct SixteenBitCase {
  int maxSampleValue;  // -1: no tag, the file's largest sample counts
  // The divisor the display is expected to use: the tag's value when there is one, else the
  // largest sample.
  unsigned maximum;
};

void PrintTo(const SixteenBitCase& test, std::ostream* os) {
  *os << "MaxSampleValue " << test.maxSampleValue;
}

class DisplayOneFileSixteenBit : public testing::TestWithParam<SixteenBitCase> {};

TEST_P(DisplayOneFileSixteenBit, SamplesScaledByMaximum) {
  const SixteenBitCase test = GetParam();
  Harness h;
  const std::string path = h.tempPath("words.tif");
  // The last pixel, number 29 * 40 + 39 = 1199, holds 4000, which fixes the file's largest sample.
  writeTiff(path, {.width = 40, .height = 30, .bits = 16, .maxSampleValue = test.maxSampleValue},
            [](int r, int c, int) { return unsigned((r * 40 + c) * 4000 / 1199); });
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  const auto samples = readTiff(path);
  TBitmap* picture = bandPicture();
  ASSERT_EQ(picture->Width(), 40);
  ASSERT_EQ(picture->Height(), 30);
  // Without the tag, 2000 becomes 2000 * 255 / 4000 = 127. With the tag at 1000 it would be 510,
  // so samples above the maximum are held at 255.
  const auto scaled = [&](int r, int c) { return std::min(255u, samples[r][c] * 255u / test.maximum); };
  EXPECT_EQ(grayMismatches(picture, scaled), 0);
  expectCommonEnd(h);
}

INSTANTIATE_TEST_SUITE_P(Files, DisplayOneFileSixteenBit,
                         testing::Values(SixteenBitCase{-1, 4000}, SixteenBitCase{1000, 1000}));

struct RefusalCase {
  const char* file;
  const char* message;
};

void PrintTo(const RefusalCase& test, std::ostream* os) { *os << test.file; }

class DisplayOneFileRefusal : public testing::TestWithParam<RefusalCase> {};

TEST_P(DisplayOneFileRefusal, EndsTheCommandAndGivesTheMenusBack) {
  const RefusalCase test = GetParam();
  Harness h;
  const std::string path = h.tempPath(test.file);
  if (std::string(test.file).ends_with(".tif")) {
    writeTiff(path, {.compression = COMPRESSION_PACKBITS}, [](int, int, int) { return 7u; });
  } else {
    writeJpeg(path, 8, 8, 1, [](int, int, int) { return 9u; });
  }
  ASSERT_TRUE(h.open({path}));
  // Read before the click, since the run may change it. The check for true further down keeps the
  // later comparison from passing on a box that was hidden all along.
  const bool boxShown = MainWindow->imageProcessingCheck->Visible();
  // The click counts as done even when the command refuses the file; the refusal shows in the
  // message and the hidden window.
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(h.messageShown(test.message));
  EXPECT_FALSE(ImageForm->Visible());
  ASSERT_FALSE(h.log().empty());
  EXPECT_TRUE(startsWith(h.log().back(), "Elapsed processing time: ")) << h.log().back();
  // Refused: the menus and the main window's boxes as they were before the
  // run, for another file or command.
  expectEnabled(h, {"Close1", "Open1", "DisplayOneFile"}, true);
  EXPECT_TRUE(boxShown);
  EXPECT_EQ(MainWindow->imageProcessingCheck->Visible(), boxShown);
}

// Keep the capitals in picture.JPG: cut.jpg, given to the same command in the corrupt-file tests,
// is expected to bring the BMP or JPEG message instead of this one.
INSTANTIATE_TEST_SUITE_P(
    Files, DisplayOneFileRefusal,
    testing::Values(
        RefusalCase{"packed.tif",
                    "Incorrect .tiff file type.  Possibly incompatible bit depth or did you mean "
                    "to select 'Display One Color Composite Image?'"},
        RefusalCase{"picture.JPG",
                    "You have selected a file type that TESSAVIR does not recognize.  Please make "
                    "sure you have selected the correct file type"}));
