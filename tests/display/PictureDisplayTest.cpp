// PNG, BMP and JPEG files shown by "Display Single Grayscal Band Image", and
// the BMP and JPEG band loaders of the session.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/Resample.h"
#include "geometry/SubsetDataEntryForm.h"
#include "support/Harness.h"

namespace {

// Writes pictures from a known formula, opens them through the session and compares what reaches
// the band window or a band slot with the same formula, or with a separate decode for JPEG. The
// display tests run the "DisplayOneFile" command and read the window's bitmap, its menu items and
// the log. The loader tests call the slot loaders directly, with the global inputBmpImage created
// beforehand and deleted afterwards. Broken, cut and mislabelled files check that a failure gives
// its message or log line and that the command still logs its elapsed time.
TBitmap* bandPicture() { return ImageForm->Image1->Picture()->Bitmap(); }

// The step of 80 per channel keeps red, green and blue apart at every pixel: (0, 0) gives 0, 80
// and 160, so swapped channels show up as mismatches.
unsigned rgbSample(int r, int c, int k) { return unsigned((r * 31 + c * 7 + k * 80) % 256); }

}  // namespace

struct PngCase {
  const char* name;
  PngSpec spec;
  // What the band window shows at (row, column, byte), or nothing read.
  bool shown;
  TPixelFormat format;
};

// Failures print the case name through this overload, which must stay in the namespace of PngCase
// to be found.
void PrintTo(const PngCase& test, std::ostream* os) { *os << test.name; }

class DisplayPng : public testing::TestWithParam<PngCase> {};

TEST_P(DisplayPng, PictureAsLibpngWroteIt) {
  const PngCase test = GetParam();
  Harness h;
  const std::string path = h.tempPath(std::string(test.name) + ".png");
  const PngSpec spec = test.spec;
  writePng(path, spec, [&](int r, int c, int k) {
    const unsigned v = rgbSample(r, c, k);
    // A 16-bit sample carries v in its high byte and 3 in its low byte: 80 is written as 20483.
    // Keeping the high byte gives 80 again, while taking the wrong byte would show 3 everywhere.
    return spec.bits == 16 ? v * 256 + 3 : v;
  });
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  // Exactly one of the two outcomes is allowed: the refusal message without the "Done" line, or
  // the "Done" line without the message.
  EXPECT_EQ(h.messageShown("Incompatible PNG file type."), !test.shown);
  EXPECT_EQ(h.logContains("Done reading .png file."), test.shown);
  if (!test.shown) {
    // Refused, the run ends early: no empty picture is shown or offered for
    // saving, and nothing more is said.
    EXPECT_FALSE(ImageForm->Visible());
    EXPECT_FALSE(h.menuItem("png2")->Enabled());
    EXPECT_FALSE(h.messageShown("If your image is all black, scroll to the right and down"));
    return;
  }
  TMainWindow* w = h.main();
  EXPECT_EQ(w->bandSlot1Rows, spec.height);
  EXPECT_EQ(w->bandSlot1Columns, spec.width);
  TBitmap* picture = bandPicture();
  ASSERT_EQ(picture->Width(), spec.width);
  ASSERT_EQ(picture->Height(), spec.height);
  EXPECT_EQ(picture->PixelFormat(), test.format);
  int mismatches = 0;
  for (int r = 0; r < spec.height; ++r)
    for (int c = 0; c < spec.width; ++c) {
      const uint8_t* line = picture->ScanLine(r);
      if (test.format == pf8bit) {
        mismatches += line[c] != rgbSample(r, c, 0);
      } else {
        // The 24-bit line holds blue, green, red, so byte 0 is compared with channel 2 and byte 2
        // with channel 0.
        mismatches += line[3 * c] != rgbSample(r, c, 2) || line[3 * c + 1] != rgbSample(r, c, 1) ||
                      line[3 * c + 2] != rgbSample(r, c, 0);
      }
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_TRUE(h.menuItem("png2")->Enabled());
  EXPECT_TRUE(w->imageFormShown[TMainWindow::imageFormIndex]);
}

// The two refused kinds also carry a format, but the test returns before reading it. The names
// become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Files, DisplayPng,
    testing::Values(PngCase{"gray", {33, 21, PNG_COLOR_TYPE_GRAY, 8, false}, true, pf8bit},
                    PngCase{"rgb", {33, 21, PNG_COLOR_TYPE_RGB, 8, false}, true, pf24bit},
                    PngCase{"rgb16", {33, 21, PNG_COLOR_TYPE_RGB, 16, false}, true, pf24bit},
                    PngCase{"gray16", {9, 7, PNG_COLOR_TYPE_GRAY, 16, false}, true, pf8bit},
                    PngCase{"interlaced", {33, 21, PNG_COLOR_TYPE_RGB, 8, true}, true, pf24bit},
                    PngCase{"palette", {33, 21, PNG_COLOR_TYPE_PALETTE, 8, false}, false, pf24bit},
                    PngCase{"rgba", {33, 21, PNG_COLOR_TYPE_RGB_ALPHA, 8, false}, false, pf24bit}),
    [](const testing::TestParamInfo<PngCase>& info) { return std::string(info.param.name); });

TEST(DisplayPngFile, NotAPngIsAbandonedWithItsLogLine) {
  Harness h;
  const std::string path = h.tempPath("fake.png");
  // JPEG bytes under a .png name: the extension leads to the PNG reader, which then has to reject
  // the content by itself.
  writeJpeg(path, 8, 8, 1, [](int, int, int) { return 1u; });
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(h.logContains("[read_png_file] File " + path + " is not recognized as a PNG file"));
  EXPECT_FALSE(h.logContains("Reading .png file"));
  EXPECT_FALSE(ImageForm->Visible());
  EXPECT_FALSE(h.menuItem("png2")->Enabled());
  // The elapsed time is the last log line, so the command ran to its normal end after giving up
  // the file.
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
}

TEST(DisplayPngFile, TruncatedPngStopsAtTheLibpngError) {
  Harness h;
  const std::string whole = h.tempPath("whole.png");
  writePng(whole, {300, 200, PNG_COLOR_TYPE_RGB, 8, false}, rgbSample);
  std::FILE* in = std::fopen(whole.c_str(), "rb");
  std::vector<char> bytes(4096);
  // The buffer is cut to the number of bytes really read, at most 4096. Half of that is written
  // below, so the copy keeps the start of the PNG but loses its end, and the failure comes while
  // rows are read, not at the signature check.
  bytes.resize(std::fread(bytes.data(), 1, bytes.size(), in));
  std::fclose(in);
  const std::string path = h.tempPath("cut.png");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size() / 2, out);
  std::fclose(out);
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(h.logContains("[read_png_file] Error during read_image"));
  EXPECT_FALSE(h.logContains("Done reading .png file."));
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
}

struct BmpJpegCase {
  const char* file;
};

void PrintTo(const BmpJpegCase& test, std::ostream* os) { *os << test.file; }

class DisplayBmpJpeg : public testing::TestWithParam<BmpJpegCase> {};

// A colour picture is shown as its red channel, in an 8-bit gray picture.
TEST_P(DisplayBmpJpeg, RedChannelAsGrayBand) {
  Harness h;
  const std::string path = h.tempPath(GetParam().file);
  const bool jpeg = path.ends_with(".jpg");
  std::vector<std::vector<uint8_t>> decoded;
  if (jpeg) {
    writeJpeg(path, 37, 23, 3, rgbSample);
    // JPEG is lossy, so the formula no longer gives the exact pixels; the file is decoded here and
    // that result is the reference. The BMP keeps its samples and is compared with the formula
    // directly.
    decoded = decodeJpeg(path, 3);
  } else {
    writeBmp24(path, 37, 23, rgbSample);
  }
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  TMainWindow* w = h.main();
  EXPECT_EQ(w->currentRows, 23);
  EXPECT_EQ(w->currentColumns, 37);
  EXPECT_EQ(w->photometric, 1);
  EXPECT_FALSE(w->generateBandImages->Visible());
  TBitmap* picture = bandPicture();
  ASSERT_EQ(picture->PixelFormat(), pf8bit);
  ASSERT_EQ(picture->Width(), 37);
  ASSERT_EQ(picture->Height(), 23);
  EXPECT_EQ(grayMismatches(picture, [&](int r, int c) {
              // A decoded row holds three samples per pixel, so 3 * c is the red one.
              return jpeg ? unsigned(decoded[size_t(r)][size_t(3 * c)]) : rgbSample(r, c, 0);
            }), 0);
  EXPECT_TRUE(ImageForm->Visible());
  EXPECT_TRUE(h.menuItem("GeoTiff1")->Enabled());
}

INSTANTIATE_TEST_SUITE_P(Files, DisplayBmpJpeg,
                         testing::Values(BmpJpegCase{"picture.bmp"}, BmpJpegCase{"picture.jpg"}));

TEST(DisplayBmpJpegFile, BrokenPictureGivesTheLoaderMessage) {
  Harness h;
  const std::string path = h.tempPath("broken.bmp");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  // The text starts with the letters BM of a bitmap signature, but no usable header follows.
  std::fputs("BM not really a bitmap", out);
  std::fclose(out);
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  EXPECT_TRUE(h.messageShown("There was a problem opening the BMP or JPEG file.  Check to see that "
                           "this is a valid file."));
  EXPECT_FALSE(ImageForm->Visible());
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
}

// The slot-1 loader: a 640 x 480 gray JPEG, down-sampled by 5.
TEST(BitmapBandLoaders, SlotOneJpegWithFactorFive) {
  Harness h;
  const std::string path = h.tempPath("gray.jpg");
  writeJpeg(path, 640, 480, 1, [](int r, int c, int) { return unsigned((r + 2 * c) % 256); });
  const auto decoded = decodeJpeg(path, 1);
  ASSERT_TRUE(h.open({path}));
  TMainWindow* w = h.main();
  w->resamplingCheckBox->setChecked(true);
  // The answer must be registered before the loader runs, because the factor dialog opens inside
  // loadBitmapSlot1.
  h.onModal("ResampleInputBox", [](TForm* form) {
    dynamic_cast<TComboBox*>(form->FindComponent("resampleComboBox"))->setText("5");
    return mrOk;
  });
  // The loader works through this global pointer, so it must exist before the call. It is set back
  // to null after the delete, so nothing later finds a dangling pointer.
  inputBmpImage = new CREATE_BMP_IMAGE;
  w->loadBitmapSlot1();
  // 480 / 5 = 96 rows and 640 / 5 = 128 columns; the drawer, the slot and Form10 must all agree on
  // the reduced size.
  EXPECT_EQ(inputBmpImage->getHeight(), 96);
  EXPECT_EQ(inputBmpImage->getWidth(), 128);
  delete inputBmpImage;
  inputBmpImage = nullptr;

  EXPECT_EQ(w->bandSlot1Rows, 96);
  EXPECT_EQ(w->bandSlot1Columns, 128);
  EXPECT_EQ(w->resampleFactor, 5);
  EXPECT_EQ(Form10->imageHeight, 96);
  EXPECT_EQ(Form10->imageWidth, 128);
  ASSERT_NE(w->bandSlot1Bytes, nullptr);
  int mismatches = 0;
  // Slot pixel (r, c) comes from source pixel (5r, 5c) with no averaging; the last one, (95, 127),
  // is source (475, 635).
  for (int r = 0; r < 96; ++r)
    for (int c = 0; c < 128; ++c)
      mismatches += w->bandSlot1Bytes[r][c] != decoded[size_t(5 * r)][size_t(5 * c)];
  EXPECT_EQ(mismatches, 0);
  // The log gives the size before down-sampling, unlike the slot's own fields.
  EXPECT_TRUE(h.logContains("Band1 band Length is: 480"));
  EXPECT_TRUE(h.logContains("Band1 band Width is: 640"));
  // The flag is set although the window itself stays hidden, so it cannot be read as the window's
  // visibility.
  EXPECT_TRUE(w->imageFormShown[TMainWindow::imageFormIndex]);
  EXPECT_FALSE(ImageForm->Visible());
}

TEST(BitmapBandLoaders, NotAPictureLeavesTheSlotAlone) {
  Harness h;
  const std::string path = h.tempPath("text.jpg");
  std::FILE* out = std::fopen(path.c_str(), "wb");
  std::fputs("plain text", out);
  std::fclose(out);
  ASSERT_TRUE(h.open({path}));
  TMainWindow* w = h.main();
  // Taken after the open, so the later comparison covers only what the loader itself logs, which
  // must be nothing.
  const size_t before = h.log().size();
  inputBmpImage = new CREATE_BMP_IMAGE;
  w->loadBitmapSlot2();
  delete inputBmpImage;
  inputBmpImage = nullptr;
  EXPECT_EQ(h.messages.back().text,
            "There was a problem opening the BMP or JPEG file.  Check to see that this is a valid "
            "file.");
  EXPECT_EQ(h.log().size(), before);
  EXPECT_EQ(w->bandSlot2Bytes, nullptr);
  EXPECT_FALSE(w->imageFormShown[TMainWindow::imageForm2Index]);
}
