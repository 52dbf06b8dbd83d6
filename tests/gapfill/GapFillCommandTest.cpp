// Gap Fill from the menu: two band files opened, the command clicked, the gap
// form answered, and the filled band window, the log, the menus and the
// dialogs' state checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "enhance/HistogramForm.h"
#include "batch/BatchForm.h"
#include "support/Harness.h"
#include "support/TestFolders.h"

namespace {

const int kRows = 60, kColumns = 70;
unsigned predictor(int r, int c) { return 10 + unsigned(3 * r + 2 * c) % 61; }
bool inStripe(int r, int c) { return (r + c) % 16 < 3; }
// Outside the stripes the band is exactly twice the predictor, so the value a regression should
// put into a gap can be calculated.
unsigned gapBand(int r, int c) { return inStripe(r, c) ? 0 : 2 * predictor(r, c); }

// The gap file must be opened first and the fill file second; both have the same size.
void writePair(Harness& h, const std::string& gapName, const std::string& fillName) {
  writeTiff(h.tempPath(gapName), {.width = kColumns, .height = kRows},
            [](int r, int c, int) { return gapBand(r, c); });
  writeTiff(h.tempPath(fillName), {.width = kColumns, .height = kRows},
            [](int r, int c, int) { return predictor(r, c); });
}

// Accepts the values the form opens with. It has to be called before the menu click, because the
// dialog runs inside that click.
void answerGapFormOk(Harness& h) {
  h.onModal("gapForm", [](TForm*) {
    gapForm->Button1->Click();
    return mrNone;
  });
}

const TBitmap* shownBand() { return ImageForm->Image1->Picture()->Bitmap(); }

}  // namespace

TEST(GapFillCommand, TerasOnAGeoTiffPairFillsTheBandWindow) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  writePair(h, "gap.tif", "nogap.tif");
  ASSERT_TRUE(h.open({h.tempPath("gap.tif"), h.tempPath("nogap.tif")}));
  int extents = 0, cutoff = 0;
  std::string label3;
  // The label and the settings are read inside the handler, since the run puts the form's texts
  // back before the click returns.
  h.onModal("gapForm", [&](TForm*) {
    extents = gapForm->gapSearchExtentsTrackBar->Position();
    cutoff = gapForm->comparisonRadiusTrackBar->Position();
    label3 = gapForm->Label3->Caption();
    gapForm->Button1->Click();
    return mrNone;
  });
  ASSERT_TRUE(h.click("TwoFile1"));
  EXPECT_EQ(extents, 10);
  // This command uses the comparison radius track bar for its cutoff, which is why the label over
  // it changes during the run and is checked again afterwards.
  EXPECT_EQ(cutoff, 150);
  EXPECT_EQ(label3, "Cloud Saturation Cutoff");

  ASSERT_EQ(shownBand()->Width(), kColumns);
  // Inside the search extents the regression restores Y = 2X; at the border X.
  EXPECT_EQ(grayMismatches(shownBand(),
                           [](int r, int c) {
                             const bool border =
                                 r < 10 || c < 10 || r >= kRows - 10 || c >= kColumns - 10;
                             return inStripe(r, c) && border ? predictor(r, c)
                                                             : 2 * predictor(r, c);
                           }),
            0);
  EXPECT_TRUE(h.logContains("Performing Local Optimization"));
  EXPECT_FALSE(h.logFrom("Performing Local Optimization").empty());
  bool timed = false;
  // Only the start of the line is compared, as the time itself differs from run to run.
  for (const std::string& line : h.log()) timed |= line.rfind("Elapsed processing time: ", 0) == 0;
  EXPECT_TRUE(timed);
  for (const char* item : {"jpg1", "bmp3", "png2", "GeoTiff1", "Close1"})
    EXPECT_TRUE(MainWindow->findMenuItem(item)->Enabled()) << item;
  EXPECT_FALSE(MainWindow->findMenuItem("Open1")->Enabled());
  // A finished run lets go of its files; a refused one keeps them, as the refusal test checks.
  EXPECT_EQ(MainWindow->fileCounter, 0);
  EXPECT_EQ(gapForm->Label3->Caption(), "Comparison Radius");
  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
  EXPECT_TRUE(gapForm->getAccepted());

  // The window has to be shown and its pending events handled before its picture can be grabbed.
  ImageForm->Show();
  Application->ProcessMessages();
  TBitmap shot;
  ASSERT_TRUE(ImageForm->grabWindow(&shot));
  ASSERT_TRUE(shot.SaveToFile(testBinaryDir() + "/gap-filled-band.bmp"));
}

TEST(GapFillCommand, HayesOnABitmapPair) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  // A smooth ramp from 30 to 30 + 128 / 2 = 94. Both files hold this same picture, one with the
  // stripes set to 0, so a good fill must come back close to it.
  auto original = [](int r, int c) { return unsigned(30 + (r + c) / 2); };
  writeBmp24(h.tempPath("gap.bmp"), kColumns, kRows,
             [&](int r, int c, int) { return inStripe(r, c) ? 0u : original(r, c); });
  writeBmp24(h.tempPath("nogap.bmp"), kColumns, kRows,
             [&](int r, int c, int) { return original(r, c); });
  ASSERT_TRUE(h.open({h.tempPath("gap.bmp"), h.tempPath("nogap.bmp")}));
  answerGapFormOk(h);
  ASSERT_TRUE(h.click("TwoFiles"));
  ASSERT_EQ(shownBand()->Height(), kRows);
  // Counts the pixels more than 3 levels away from the ramp, good pixels as well as filled ones.
  // The tolerance is there because this fill is not expected to be exact.
  int far = 0;
  const bool eightBit = shownBand()->PixelFormat() == pf8bit;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c)
      far +=
          std::abs(int(shownBand()->ScanLine(r)[eightBit ? c : 3 * c]) - int(original(r, c))) > 3;
  EXPECT_EQ(far, 0);
  EXPECT_TRUE(h.logContains("Scanning Image"));
  EXPECT_TRUE(MainWindow->findMenuItem("png2")->Enabled());
}

// The no-gap band's levels run from 10 to 70. With "Clip Tail" and the lower
// cutoff of 20 the match leaves the levels below 20 out; without it the gap
// band's own 0s draw the darkest levels to 0. Either way every gap pixel is
// filled: levels the match would send to 0 keep their own value.
TEST(GapFillCommand, TransferMatchesHistogramsAndFillsEveryGap) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  // The second extension is in upper case on purpose: this command has to accept it.
  writePair(h, "gap.tif", "nogap.TIF");
  for (const bool clipTail : {true, false}) {
    SCOPED_TRACE(clipTail ? "clip tail" : "no clip tail");
    h.click("Close1");
    ASSERT_TRUE(h.open({h.tempPath("gap.tif"), h.tempPath("nogap.TIF")}));
    // Set anew in each pass and before the click, because the previous run has put the dialog's
    // defaults back.
    imageProcessingInputBox->ClipTailCheckBox->setChecked(clipTail);
    // A run's end puts the options dialog's defaults back (threshold 30).
    imageProcessingInputBox->gapFillThresholdTrackBar->setPosition(4);
    h.modalForms.clear();
    ASSERT_TRUE(h.click("GapFillETM1"));
    EXPECT_TRUE(h.logContains("Conducting histogram match"));
    EXPECT_TRUE(h.logContains("Filling gaps"));
    EXPECT_TRUE(histogramForm->Visible());
    // Good pixels that were altered, gap pixels left at 0, gap pixels whose predictor is below the
    // cutoff of 20, and how many of those kept the predictor's value.
    int changed = 0, zeros = 0, dark = 0, darkKept = 0;
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) {
        // One byte per pixel is read here, so this holds only for an 8-bit band window.
        const unsigned v = shownBand()->ScanLine(r)[c];
        if (!inStripe(r, c)) {
          changed += v != gapBand(r, c);
          continue;
        }
        zeros += v == 0;
        if (predictor(r, c) < 20) {
          ++dark;
          darkKept += v == predictor(r, c);
        }
      }
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(zeros, 0);
    // Without any dark gap pixel the next check would compare 0 with 0 and prove nothing.
    ASSERT_GT(dark, 0);
    if (clipTail) EXPECT_EQ(darkKept, dark);
    // Unlike the other two fill commands, this one leaves the PNG item disabled while the GeoTIFF
    // item is enabled.
    EXPECT_FALSE(MainWindow->findMenuItem("png2")->Enabled());
    EXPECT_TRUE(MainWindow->findMenuItem("GeoTiff1")->Enabled());
    EXPECT_FALSE(MainWindow->findMenuItem("Open1")->Enabled());
  }
}

TEST(GapFillCommand, BatchItemsSetTheBatchFormModes) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  std::vector<std::string> files;
  for (int k = 0; k < 6; ++k) {
    files.push_back(h.tempPath("b" + std::to_string(k) + ".tif"));
    writeTiff(files.back(), {}, [](int, int, int) { return 9u; });
  }
  ASSERT_TRUE(h.open(files));
  h.modalForms.clear();
  ASSERT_TRUE(h.click("BatchProcess2"));
  EXPECT_TRUE(Form11->terasGapFillMode);
  EXPECT_FALSE(Form11->hayesGapFillMode);
  ASSERT_TRUE(h.click("BatchProcess1"));
  // The first flag is still set after the second command, so it cannot tell the two modes apart;
  // the Hayes flag does.
  EXPECT_TRUE(Form11->terasGapFillMode);
  EXPECT_TRUE(Form11->hayesGapFillMode);
  EXPECT_FALSE(Form11->rgbCompositeMode);
  // The form was shown modally once per click, and by nothing else since the list was cleared.
  EXPECT_EQ(h.modalForms, (std::vector<std::string>{"Form11", "Form11"}));
  EXPECT_FALSE(MainWindow->findMenuItem("BatchProcess1")->Enabled());
  EXPECT_FALSE(MainWindow->findMenuItem("BatchProcess2")->Enabled());
  EXPECT_FALSE(MainWindow->findMenuItem("Open1")->Enabled());
  EXPECT_TRUE(Form11->AddFileButton->Enabled());
}

// Every case must end early, leave the window empty and give back the menus and files, whether a
// message was shown or not.
TEST(GapFillCommand, RefusalsEndWithTheEndSteps) {
  struct Case {
    const char* name;
    std::string first, second;
    int compression;
    int secondRows;
    bool cancel;
    const char* message;  // null: none
  };
  const char* const kType =
      "You have selected a file type that TESSAVIR does not recognize.  Please make sure you "
      "have selected the correct file type";
  // In the upper-case case both files are valid bitmaps, so the refusal comes from the spelling of
  // the extension alone.
  const Case cases[] = {
      {"mixed types", "a.tif", "b.bmp", COMPRESSION_NONE, kRows, false, kType},
      {"upper-case BMP", "a.BMP", "b.bmp", COMPRESSION_NONE, kRows, false, kType},
      {"compressed", "a.tif", "b.tif", COMPRESSION_LZW, kRows, false,
       "The grayscale images are not acceptable TIF format! Check your input files."},
      {"unequal sizes", "a.tif", "b.tif", COMPRESSION_NONE, kRows - 1, false,
       "Unexpected row and column sizes.  Check your input files."},
      {"cancel", "a.tif", "b.tif", COMPRESSION_NONE, kRows, true, nullptr},
  };
  Harness h;
  MainWindow->informationMessagesOn = false;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    h.click("Close1");
    // The case name goes in front of the file name, so that cases sharing "a.tif" do not write
    // over each other's files.
    const std::string first = h.tempPath(std::string(k.name) + k.first);
    const std::string second = h.tempPath(std::string(k.name) + k.second);
    // Picks the format by the extension, in either case of letters. The length test comes first
    // because the subtraction would wrap around on a shorter path.
    auto write = [&](const std::string& path, int rows, int compression) {
      if (path.size() > 4 &&
          (path.substr(path.size() - 4) == ".bmp" || path.substr(path.size() - 4) == ".BMP"))
        writeBmp24(path, kColumns, rows, [](int, int, int) { return 50u; });
      else
        writeTiff(path, {.width = kColumns, .height = rows, .compression = compression},
                  [](int r, int c, int) { return gapBand(r, c); });
    };
    write(first, kRows, k.compression);
    // Only the second file takes the case's own line count: 59 against 60 is already refused.
    write(second, k.secondRows, k.compression);
    ASSERT_TRUE(h.open({first, second}));
    h.messages.clear();
    if (k.cancel)
      h.onModal("gapForm", [](TForm*) {
        gapForm->Button2->Click();
        return mrNone;
      });
    else
      answerGapFormOk(h);
    // Emptied before the click, so that a width of 0 afterwards means no band was shown.
    ImageForm->Image1->Picture()->Bitmap()->setWidth(0);
    const int earlyEnds = Application->earlyEnds();
    ASSERT_TRUE(h.click("TwoFile1"));
    EXPECT_GT(Application->earlyEnds(), earlyEnds) << "the run is not known to have ended early";
    if (k.message) {
      ASSERT_EQ(h.messages.size(), 1u);
      EXPECT_EQ(h.messages[0].text, k.message);
    } else {
      EXPECT_TRUE(h.messages.empty());
    }
    EXPECT_FALSE(h.logContains("Performing Local Optimization"));
    EXPECT_EQ(shownBand()->Width(), 0);
    // Refused or cancelled before any result: the menus and the two files
    // held are given back.
    EXPECT_TRUE(MainWindow->findMenuItem("Open1")->Enabled());
    // The counter is the index of the last file held, so 1 stands for two files, with the second
    // in slot 1.
    EXPECT_EQ(MainWindow->fileCounter, 1);
    EXPECT_EQ(MainWindow->fileNameSlots[1], second);
    EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
    EXPECT_TRUE(gapForm->getAccepted());
  }
}

// With "Resample Grayscale Image" on, the fill runs over the reduced bands
// the loaders left, not over the files' size.
TEST(GapFillCommand, ResampledPairIsFilledAtItsReducedSize) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  writePair(h, "gap.tif", "nogap.tif");
  ASSERT_TRUE(h.open({h.tempPath("gap.tif"), h.tempPath("nogap.tif")}));
  // Resampling brings up a dialog of its own, so this run needs two handlers, one for each form
  // name, and both must be in place before the click.
  MainWindow->resamplingCheckBox->setChecked(true);
  h.onModal("ResampleInputBox", [](TForm* form) {
    // The first item reduces by 2, which turns 60 x 70 into 30 x 35.
    dynamic_cast<TComboBox*>(form->FindComponent("resampleComboBox"))->pickItem(0);  // "2"
    dynamic_cast<TButton*>(form->FindComponent("Button1"))->Click();
    return mrNone;
  });
  answerGapFormOk(h);
  ASSERT_TRUE(h.click("TwoFile1"));
  EXPECT_EQ(shownBand()->Height(), kRows / 2);
  EXPECT_EQ(shownBand()->Width(), kColumns / 2);
  // The program's own line count has to follow the reduced size as well as the window does.
  EXPECT_EQ(MainWindow->currentRows, kRows / 2);
  EXPECT_TRUE(h.logContains("Performing Local Optimization"));
}

// A 16-bit pair is read as the 8-bit bands the loaders deliver, and filled.
TEST(GapFillCommand, SixteenBitPairIsAccepted) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  for (const char* name : {"gap16.tif", "nogap16.tif"})
    writeTiff(h.tempPath(name), {.width = kColumns, .height = kRows, .bits = 16},
              [name](int r, int c, int) {
                // The values run from 3000 to 21000: too large for a byte, yet well within 16
                // bits.
                const unsigned v = 300 * predictor(r, c);
                // The first letter of the name tells the two files apart: only "gap16.tif" gets
                // the stripes.
                return name[0] == 'g' && inStripe(r, c) ? 0u : v;
              });
  ASSERT_TRUE(h.open({h.tempPath("gap16.tif"), h.tempPath("nogap16.tif")}));
  answerGapFormOk(h);
  h.messages.clear();
  ASSERT_TRUE(h.click("TwoFiles"));
  // Acceptance is what is tested here: no message, a scan in the log and a band of full width. The
  // filled values are not compared.
  EXPECT_TRUE(h.messages.empty());
  EXPECT_TRUE(h.logContains("Scanning Image"));
  EXPECT_EQ(shownBand()->Width(), kColumns);
}
