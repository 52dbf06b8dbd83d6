// Resize Images through the menu: the shown band against the index rules
// computed here, the session's size and pixel scale, the dialog's refusals.
#include <gtest/gtest.h>

#include "BundleFixture.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "geometry/ResizeDataInputForm.h"
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/PanSharpenForm.h"
#include "session/AllocationManager.h"
#include "support/Harness.h"
#include "support/Keyboard.h"
#include "support/ResampleFactor.h"

namespace {

unsigned source(int r, int c) { return unsigned(r * 5 + c * 3) % 251; }

std::string writeBand(Harness& h, int rows, int columns,
                      const std::function<unsigned(int, int)>& value = source) {
  return writeGrayBand(h.tempPath("band.tif"), rows, columns, 8, value);
}

void answerSize(Harness& h, const std::string& rows, const std::string& columns,
                bool aspect = false) {
  h.onModal("Form23", [=](TForm*) {
    Form23->rowsInputBox->setText(rows);
    Form23->columnsInputBox->setText(columns);
    Form23->CheckBox1->setChecked(aspect);
    Form23->Button1Click(nullptr);
    return mrNone;
  });
}

TBitmap* shownBand() { return ImageForm->Image1->Picture()->Bitmap(); }

// The nearest-neighbour index: trunc(i x (size / newSize)), the ratio a double.
int nearest(int i, int size, int newSize) {
  return int((long double)i * (double(size) / double(newSize)));
}

}  // namespace

// Nothing was shown before: the one-band commands show their result.
TEST(Resize, ScaleAndTruncateOneBand) {
  Harness h;
  TMainWindow* w = h.main();
  ASSERT_TRUE(h.open({writeBand(h, 40, 60)}));
  answerSize(h, "20", "45");
  ASSERT_TRUE(h.click("Scale2"));
  EXPECT_TRUE(ImageForm->Visible());
  EXPECT_TRUE(h.logContains("newRows is: 20"));
  EXPECT_TRUE(h.logContains("newColumns is: 45"));
  ASSERT_EQ(shownBand()->Height(), 20);
  ASSERT_EQ(shownBand()->Width(), 45);
  EXPECT_EQ(grayMismatches(shownBand(),
                           [](int r, int c) { return source(nearest(r, 40, 20), nearest(c, 60, 45)); }),
            0);
  EXPECT_DOUBLE_EQ(w->pixelScaleY, 60.0);
  EXPECT_DOUBLE_EQ(w->pixelScaleX, 40.0);
  EXPECT_EQ(w->bandSlot1Rows, 20);
  EXPECT_EQ(w->currentColumns, 45);
  ASSERT_TRUE(h.click("Close1"));

  ASSERT_TRUE(h.open({writeBand(h, 40, 60)}));
  answerSize(h, "15", "25");
  ASSERT_FALSE(ImageForm->Visible());
  ASSERT_TRUE(h.click("Truncate"));
  EXPECT_TRUE(ImageForm->Visible());
  ASSERT_EQ(shownBand()->Height(), 15);
  ASSERT_EQ(shownBand()->Width(), 25);
  EXPECT_EQ(grayMismatches(shownBand(), source), 0);
  EXPECT_DOUBLE_EQ(w->pixelScaleX, 30.0) << "truncation keeps the pixel size";
}

// The dialog as a person meets it: digits typed as it opens replace the
// rows, and OK (clicked) truncates to them; so again when it is shown again.
TEST(Resize, DigitsTypedAsTheDialogOpensAreTheNewRows) {
  Harness h;
  for (const char* rows : {"25", "15"}) {
    SCOPED_TRACE(rows);
    ASSERT_TRUE(h.open({writeBand(h, 40, 60)}));
    h.onModal("Form23", [rows](TForm* form) { return typeAndClick(form, rows, Form23->Button1); });
    ASSERT_TRUE(h.click("Truncate"));
    EXPECT_EQ(Form23->rowsInputBox->Text(), rows);
    ASSERT_EQ(shownBand()->Height(), std::stoi(rows));
    EXPECT_EQ(shownBand()->Width(), 60);
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(Resize, AspectRatioTakesColumnsFromRows) {
  Harness h;
  ASSERT_TRUE(h.open({writeBand(h, 100, 150)}));
  answerSize(h, "50", "140", true);
  ASSERT_TRUE(h.click("Scale2"));
  EXPECT_EQ(shownBand()->Width(), 75);
  EXPECT_EQ(shownBand()->Height(), 50);
  EXPECT_FALSE(Form23->CheckBox1->Checked());
}

TEST(Resize, DialogTakesOnlyWholeSizesWithinTheImage) {
  Harness h;
  const struct {
    const char* rows;
    const char* message;  // nullptr: accepted
  } cases[] = {
      {"-5", "Please enter a valid numerical value"},
      {"5 ", "Please enter a valid numerical value"},
      {"5.0", "Please enter a valid numerical value"},
      {"", "Please enter a valid numerical value"},
      {"0", "Please enter a valid numerical value"},
      {"41", "Resize rows and columns values must be less than image rows and columns"},
      {"007", nullptr},
      {"40", nullptr},
  };
  for (const auto& item : cases) {
    SCOPED_TRACE(item.rows);
    answerSize(h, item.rows, "10");
    const size_t messages = h.messages.size();
    EXPECT_EQ(Form23->askNewSize(40, 60), item.message == nullptr);
    if (item.message != nullptr) {
      EXPECT_EQ(h.messages.back().text, item.message);
    } else {
      EXPECT_EQ(h.messages.size(), messages);
    }
  }
  EXPECT_EQ(Form23->newRows(), 40);
  // The close box is a Cancel, whatever the last resize accepted.
  h.onModal("Form23", [](TForm*) { return mrCancel; });
  EXPECT_FALSE(Form23->askNewSize(40, 60));
}

// A size the dialog refuses gives its box the keyboard, its text selected:
// what is typed next replaces it, and Return truncates to it.
TEST(Resize, RefusedSizeGivesItsBoxTheKeyboard) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const char* const notNumber = "Please enter a valid numerical value";
  const char* const tooLarge = "Resize rows and columns values must be less than image rows and columns";
  const struct {
    TEdit* TForm23::*box;
    const char* refused;
    const char* message;
    const char* next;
    int rows, columns;  // of the result
  } cases[] = {
      {&TForm23::rowsInputBox, "abc", notNumber, "9", 9, 60},
      {&TForm23::rowsInputBox, "41", tooLarge, "12", 12, 60},
      {&TForm23::columnsInputBox, "abc", notNumber, "7", 40, 7},
      {&TForm23::columnsInputBox, "61", tooLarge, "33", 40, 33},
  };
  for (const auto& c : cases) {
    TEdit* box = Form23->*c.box;
    SCOPED_TRACE(box->Name() + " \"" + c.refused + "\"");
    ASSERT_TRUE(h.open({writeBand(h, 40, 60)}));
    bool inTheBox = false;
    h.onModal("Form23", [&](TForm* form) {
      // Typing goes to the rows box as the dialog opens; the columns text
      // is put in its box.
      const bool rows = box == Form23->rowsInputBox;
      if (!rows) box->setText(c.refused);
      return retypeAfterRefusal(form, box, Form23->Button1, rows ? c.refused : "", c.next, inTheBox);
    });
    const size_t messages = h.messages.size();
    ASSERT_TRUE(h.click("Truncate"));
    ASSERT_EQ(h.messages.size(), messages + 1);
    EXPECT_EQ(h.messages.back().text, c.message);
    EXPECT_TRUE(inTheBox);
    EXPECT_EQ(box->Text(), c.next);
    EXPECT_EQ(shownBand()->Height(), c.rows);
    EXPECT_EQ(shownBand()->Width(), c.columns);
    ASSERT_TRUE(h.click("Close1"));
  }
}

// A resize whose size dialog is cancelled keeps none of the arrays it
// loaded, the 16-bit band of a 16-bit file included.
TEST(Resize, ACancelledResizeKeepsNoBand) {
  Harness h;
  for (int bits : {8, 16})
    for (const char* item : {"Scale2", "Truncate"}) {
      SCOPED_TRACE(std::string(item) + " " + std::to_string(bits) + "-bit");
      ASSERT_TRUE(h.open({writeGrayBand(h.tempPath("band" + std::to_string(bits) + ".tif"), 30,
                                        40, bits, source)}));
      const int64_t held = AllocationManager::liveRowArrays();
      h.onModal("Form23", [](TForm*) { return mrCancel; });
      ASSERT_TRUE(h.click(item));
      EXPECT_EQ(AllocationManager::liveRowArrays(), held);
      ASSERT_TRUE(h.click("Close1"));
    }
}

// Cancelled, the picture path logs the size the boxes hold; the TIFF path
// logs nothing of it.
TEST(Resize, ACancelledPictureResizeLogsTheSizeItHeld) {
  Harness h;
  for (const bool picture : {true, false}) {
    SCOPED_TRACE(picture ? "bmp" : "tif");
    const std::string path = h.tempPath(picture ? "band.bmp" : "band.tif");
    if (picture)
      writeBmp24(path, 40, 30, [](int r, int c, int) { return unsigned(r + c); });
    else
      writeGrayBand(path, 30, 40, 8, source);
    ASSERT_TRUE(h.open({path}));
    h.onModal("Form23", [](TForm*) {
      Form23->rowsInputBox->setText("12");
      return mrCancel;
    });
    const int logged = h.main()->Memo1->Lines->Count();
    ASSERT_TRUE(h.click("Scale2"));
    std::vector<std::string> sizes;
    for (int i = logged; i < h.main()->Memo1->Lines->Count(); ++i)
      if ((*h.main()->Memo1->Lines)[i].starts_with("new")) sizes.push_back((*h.main()->Memo1->Lines)[i]);
    const std::vector<std::string> logsOnCancel = {"newRows is: 12", "newColumns is: 40"};
    EXPECT_EQ(sizes, picture ? logsOnCancel : std::vector<std::string>());
    EXPECT_TRUE(ImageForm->Image1->Picture()->Bitmap()->Empty() || !ImageForm->Visible());
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(Resize, LandsatRescaleByNineteenTwentieths) {
  Harness h;
  TMainWindow* w = h.main();
  ASSERT_TRUE(h.open({writeBand(h, 7001, 20)}));
  ASSERT_TRUE(h.click("Scale285to30"));
  EXPECT_TRUE(h.logContains("newRows is: 6650"));
  EXPECT_TRUE(h.logContains("newColumns is: 19"));
  ASSERT_EQ(shownBand()->Height(), 6650);
  EXPECT_EQ(grayMismatches(shownBand(),
                           [](int r, int c) { return source(nearest(r, 7001, 6650), nearest(c, 20, 19)); }),
            0);
  EXPECT_EQ(w->bandSlot1Rows, 6650);
  EXPECT_DOUBLE_EQ(w->pixelScaleX, 30.0);
}

TEST(Resize, DoublingHalvesThePixelAndKeepsTheGrid) {
  Harness h;
  TMainWindow* w = h.main();
  ASSERT_TRUE(h.open({writeBand(h, 12, 16, [](int r, int c) { return (r + c) % 2 ? 7u : 0u; })}));
  ASSERT_TRUE(h.click("ScaleLandsatThermalImage"));
  ASSERT_EQ(shownBand()->Height(), 24);
  ASSERT_EQ(shownBand()->Width(), 32);
  int wrong = 0;
  for (int r = 0; r < 24; r += 2) {
    const uint8_t* line = shownBand()->ScanLine(r);
    for (int c = 0; c < 32; c += 2) wrong += line[3 * c] != ((r / 2 + c / 2) % 2 ? 7 : 1);
  }
  EXPECT_EQ(wrong, 0) << "the source on the even grid, its 0 samples as 1";
  EXPECT_DOUBLE_EQ(w->pixelScaleX, 15.0);
  EXPECT_EQ(w->bandSlot1Rows, 24);
  EXPECT_EQ(w->bandSlot2Columns, 32);
}

// With "Resample Grayscale Image" ticked (factor 2) the band is doubled as
// its loader left it: 41 x 31 gives 20 x 15, doubled to 40 x 30, the
// picture of doubling a 20 x 15 band of every second sample.
TEST(Resize, DoublingTakesTheBandAsItsLoaderLeftIt) {
  Harness h;
  TMainWindow* w = h.main();
  ASSERT_TRUE(h.open({writeGrayBand(h.tempPath("half.tif"), 15, 20, 8,
                                    [](int r, int c) { return source(2 * r, 2 * c); })}));
  ASSERT_TRUE(h.click("ScaleLandsatThermalImage"));
  ASSERT_EQ(shownBand()->Height(), 30);
  std::vector<std::vector<uint8_t>> expected;
  for (int r = 0; r < 30; ++r)
    expected.emplace_back(shownBand()->ScanLine(r), shownBand()->ScanLine(r) + 3 * 40);
  ASSERT_TRUE(h.click("Close1"));

  ASSERT_TRUE(h.open({writeGrayBand(h.tempPath("wide.tif"), 31, 41, 8, source)}));
  w->resamplingCheckBox->setChecked(true);
  answerResampleFactor(h, 0);  // "2"
  ASSERT_TRUE(h.click("ScaleLandsatThermalImage"));
  ASSERT_EQ(shownBand()->Height(), 30);
  ASSERT_EQ(shownBand()->Width(), 40);
  EXPECT_EQ(grayMismatches(shownBand(), [&](int r, int c) { return expected[size_t(r)][size_t(3 * c)]; }),
            0);
  EXPECT_EQ(w->bandSlot1Rows, 30);
  EXPECT_EQ(w->bandSlot1Columns, 40);
}

// With "Resample Grayscale Image" ticked (factor 2) the 16-bit band of a
// 16-bit file is resized from the grid its picture was reduced to: a 31 x 41
// file scaled to 10 x 12 takes every second sample of the nearest index.
TEST(Resize, SixteenBitBandTakesTheReducedGrid) {
  Harness h;
  TMainWindow* w = h.main();
  const auto value = [](int r, int c) { return 1000u + unsigned(r) * 41u + unsigned(c); };
  ASSERT_TRUE(h.open({writeGrayBand(h.tempPath("words.tif"), 31, 41, 16, value)}));
  w->resamplingCheckBox->setChecked(true);
  answerResampleFactor(h, 0);  // "2"
  answerSize(h, "10", "12");
  ASSERT_TRUE(h.click("Scale2"));
  ASSERT_EQ(w->bandSlot1Rows, 10);
  ASSERT_EQ(w->bandSlot1Columns, 12);
  ASSERT_NE(w->bandSlot1Words, nullptr);
  int mismatches = 0;
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 12; ++c)
      mismatches += w->bandSlot1Words[r][c] !=
                    value(2 * nearest(r, 15, 10), 2 * nearest(c, 20, 12));
  EXPECT_EQ(mismatches, 0);
}

// The offsets are typed into the options dialog the command shows, also
// after Close has hidden its groups; the pan-sharpen options dialog's Cancel
// keeps the band from being shifted.
TEST(Resize, PixelShiftMovesByTheArrayOffsets) {
  Harness h;
  auto answerOffsets = [&] {
    h.onModal("imageProcessingInputBox", [](TForm* form) {
      EXPECT_TRUE(imageProcessingInputBox->ArrayOffsetsCheckBox->Checked());
      EXPECT_FALSE(imageProcessingInputBox->xiongTrackBar->Visible());
      for (TComboBox* box : {imageProcessingInputBox->rowOffsetComboBox,
                             imageProcessingInputBox->columnOffsetComboBox})
        for (TControl* c = box; c != form; c = c->Parent())
          EXPECT_TRUE(c->Visible() && c->Enabled()) << c->Name() << " hides " << box->Name();
      imageProcessingInputBox->rowOffsetComboBox->typeText("2");
      imageProcessingInputBox->columnOffsetComboBox->typeText("-3");
      return mrOk;
    });
  };
  ASSERT_TRUE(h.open({writeBand(h, 20, 30)}));
  answerOffsets();
  ASSERT_TRUE(h.click("pixelShift"));
  EXPECT_TRUE(h.logContains("Shifting the input array"));
  EXPECT_EQ(grayMismatches(shownBand(),
                           [](int r, int c) {
                             return r < 2 || c >= 27 ? 0u : source(r - 2, c + 3);
                           }),
            0);
  EXPECT_EQ(imageProcessingInputBox->rowOffsetComboBox->Text(), "0") << "the dialog is reset";
  ASSERT_TRUE(h.click("Close1"));

  PanSharpenForm->setProceedFlag(false);
  ASSERT_TRUE(h.open({writeBand(h, 20, 30)}));
  answerOffsets();
  const size_t logged = h.log().size();
  ASSERT_TRUE(h.click("pixelShift"));
  const std::vector<std::string> log = h.log();
  EXPECT_EQ(std::find(log.begin() + std::ptrdiff_t(logged), log.end(), "Shifting the input array"),
            log.end());
  PanSharpenForm->setProceedFlag(true);
}

// The index rule on enlargement, which no dialog asks for: a product just
// below a whole number stays below it.
TEST(Resize, NearestIndexIsTruncatedInExtendedPrecision) {
  AllocationManager allocator;
  unsigned char** band = allocator.allocateByteRows(nullptr, 3, 1);
  for (int r = 0; r < 3; ++r) band[r][0] = uint8_t(r);
  graphicsProcessor processor;
  unsigned char** nine = processor.scaleNearest8(band, 3, 1, 9, 1);
  std::vector<int> rows;
  for (int r = 0; r < 9; ++r) rows.push_back(nine[r][0]);
  EXPECT_EQ(rows, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 2, 2}));
  allocator.freeByteRows(nine, 9);
}
