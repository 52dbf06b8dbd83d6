// Gap Fill | Mask Clouds from the menu on a 40 x 40 band set: the cloud and
// its buffer become 0, the thermal band at half or full size; and the
// resolution classes, Cancel and the size refusals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "gapfill/ThermalResolution.h"
#include "support/Harness.h"

namespace {

const int kSize = 40;
// A 5 x 5 square, 25 pixels, both ends included; the five-band test counts exactly that many
// zeros.
bool blueCloud(int r, int c) { return r >= 10 && r <= 14 && c >= 10 && c <= 14; }
bool cold(int r, int c) { return r >= 6 && r <= 19 && c >= 6 && c <= 19; }

std::string writeBand(Harness& h, const std::string& name, int size, const SampleFn& f) {
  const std::string path = h.tempPath(name);
  // The extension alone picks the format, and the compare is case-sensitive. The name needs at
  // least four characters, or the subtraction wraps around and substr throws.
  if (name.substr(name.size() - 4) == ".bmp")
    writeBmp24(path, size, size, f);
  else
    writeTiff(path, {.width = size, .height = size}, f);
  return path;
}

// Band to be masked, blue, thermal (half or full size).
std::vector<std::string> threeBandSet(Harness& h, const std::string& tag, bool halfThermal,
                                      const char* extension = ".tif") {
  // The half-size band has 20 x 20 pixels, and pixel (r, c) takes its value from (2r, 2c) of the
  // full scene, so both sizes describe the same cold area.
  const int thermalSize = halfThermal ? kSize / 2 : kSize;
  const int scale = halfThermal ? 2 : 1;
  // The order of the files is what gives them their roles, so it must stay band, blue, thermal.
  return {writeBand(h, tag + "band" + extension, kSize, [](int, int, int) { return 100u; }),
          writeBand(h, tag + "blue" + extension, kSize,
                    [](int r, int c, int) { return blueCloud(r, c) ? 200u : 50u; }),
          writeBand(h, tag + "tir" + extension, thermalSize, [scale](int r, int c, int) {
            return cold(r * scale, c * scale) ? 30u : 150u;
          })};
}

// Registers the answer before the command is clicked, since the click runs the dialog. The handler
// outlives this call, hence the captures by value, and it answers again if the dialog is shown a
// second time. The button must name a TButton on the form.
void answerThresholds(Harness& h, int buffer, const char* button = "Button1") {
  h.onModal("gapForm", [buffer, button](TForm*) {
    gapForm->gapSearchExtentsTrackBar->setPosition(100);
    gapForm->gapThresholdTrackBar->setPosition(100);
    gapForm->comparisonRadiusTrackBar->setPosition(buffer);
    dynamic_cast<TButton*>(gapForm->FindComponent(button))->Click();
    return mrNone;
  });
}

const TBitmap* shown() { return ImageForm->Image1->Picture()->Bitmap(); }

}  // namespace

TEST(CloudMask, ThreeBandsMaskTheCloudAndItsBuffer) {
  struct Case {
    const char* name;
    bool halfThermal;
    int buffer;
    // First and last line of the square, both included, and the same for the samples.
    int low, high;  // the zeroed square
  };
  // A buffer of 2 widens the square by two lines upwards but only one downwards: 10 - 2 = 8, while
  // 14 grows to 15 and not 16. The same holds for the samples.
  const Case cases[] = {{"half-size thermal", true, 0, 10, 14},
                        {"full-size thermal", false, 0, 10, 14},
                        {"buffer 2", true, 2, 8, 15}};
  Harness h;
  MainWindow->informationMessagesOn = false;
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // A finished run leaves Open1 disabled, as checked at the end of this loop, so the next case
    // has to close first.
    h.click("Close1");
    ASSERT_TRUE(h.open(threeBandSet(h, k.name, k.halfThermal)));
    answerThresholds(h, k.buffer);
    h.messages.clear();
    // The log keeps growing from case to case. Without this mark the "Expanding TIR array" line of
    // the half-size case would be found again in the full-size one.
    const size_t before = h.log().size();
    ASSERT_TRUE(h.click("TwoFileMethod1"));
    EXPECT_TRUE(h.messages.empty());
    const std::vector<std::string> log = h.log();
    // Both iterators must come from the one copy held in log; two calls of h.log() could give
    // iterators of different vectors.
    const std::vector<std::string> lines(log.begin() + long(before), log.end());
    auto logged = [&](const std::string& line) {
      return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    // The size is asserted first because the comparison below describes a band of exactly this
    // size.
    ASSERT_EQ(shown()->Width(), kSize);
    EXPECT_EQ(grayMismatches(shown(),
                             [&](int r, int c) {
                               const bool in =
                                   r >= k.low && r <= k.high && c >= k.low && c <= k.high;
                               return in ? 0u : 100u;
                             }),
              0);
    // Only a half-size thermal band has to be expanded to the size of the others.
    EXPECT_EQ(logged("Expanding TIR array"), k.halfThermal);
    EXPECT_TRUE(logged("Computing cloud mask"));
    for (const char* item : {"jpg1", "bmp3", "png2", "GeoTiff1", "Close1"})
      EXPECT_TRUE(MainWindow->findMenuItem(item)->Enabled()) << item;
    EXPECT_FALSE(MainWindow->findMenuItem("Open1")->Enabled());
    EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
  }
}

TEST(CloudMask, ThermalResolutionClasses) {
  struct Case {
    // Lines and samples of the band to be masked, the blue band and the thermal band, in that
    // order.
    int r1, c1, r2, c2, r3, c3;
    ThermalClass expected;
    // Rows that leave this value out are classified without the L1G allowance.
    bool l1g = false;
  };
  // Half size is judged on the doubled thermal band: 21 lines become 42, one more than the 41 of
  // the band, which still counts as half. At 39 x 39 the doubled 20 x 20 is one over in both
  // directions, which passes only with the L1G flag.
  const Case cases[] = {
      {40, 40, 40, 40, 20, 20, ThermalClass::half},
      {40, 40, 40, 40, 40, 40, ThermalClass::full},
      {41, 40, 41, 40, 21, 20, ThermalClass::half},  // doubled thermal one line longer
      {40, 40, 40, 40, 41, 40, ThermalClass::full},  // thermal one line longer
      {40, 40, 40, 40, 15, 15, ThermalClass::none},
      {40, 40, 39, 40, 20, 20, ThermalClass::none},  // blue does not cover
      {50, 50, 40, 40, 20, 20, ThermalClass::none},  // first half test ignores slot 1
      {50, 50, 40, 40, 40, 40, ThermalClass::none},  // first full test ignores slot 1
      {0, 0, 0, 0, 0, 0, ThermalClass::none},
      // L1G: where one line is allowed, one sample is too, instead of none.
      {39, 39, 39, 39, 20, 20, ThermalClass::none},
      {39, 39, 39, 39, 20, 20, ThermalClass::half, true},
      {39, 40, 39, 40, 20, 20, ThermalClass::none, true},
  };
  for (const Case& k : cases)
    EXPECT_EQ(classifyThermalResolution(k.r1, k.c1, k.r2, k.c2, k.r3, k.c3, k.l1g), k.expected)
        << k.l1g << " " << k.r1 << "x" << k.c1 << " " << k.r2 << "x" << k.c2 << " " << k.r3 << "x" << k.c3;
}

TEST(CloudMask, RefusalsAndCancel) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  // An empty window beforehand lets the width check after the run show that nothing was displayed.
  ImageForm->Image1->Picture()->Bitmap()->setWidth(0);

  // A thermal band of no known resolution.
  std::vector<std::string> files = threeBandSet(h, "odd", true);
  // 15 lines match neither class: doubled they make 30, not 40.
  files[2] = writeBand(h, "oddtir.tif", 15, [](int, int, int) { return 30u; });
  ASSERT_TRUE(h.open(files));
  answerThresholds(h, 0);
  h.messages.clear();
  ASSERT_TRUE(h.click("TwoFileMethod1"));
  // Asserted, not just expected, because the next line reads the first message.
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages[0].text, "Unexpected row and column sizes.  Did you input a TIR band?");
  EXPECT_FALSE(h.logContains("Computing cloud mask"));
  EXPECT_EQ(shown()->Width(), 0);

  // Cancel in the first dialog loads nothing.
  h.click("Close1");
  ASSERT_TRUE(h.open(threeBandSet(h, "c1", true)));
  answerThresholds(h, 0, "Button2");
  h.messages.clear();
  const size_t before = h.log().size();
  // The counter only has meaning as a difference, so it is read just before the click and must
  // have risen afterwards.
  int earlyEnds = Application->earlyEnds();
  ASSERT_TRUE(h.click("TwoFileMethod1"));
  EXPECT_GT(Application->earlyEnds(), earlyEnds) << "the run is not known to have ended early";
  EXPECT_TRUE(h.messages.empty());
  // An unchanged log length shows that no step logged anything before the Cancel took effect.
  EXPECT_EQ(h.log().size(), before);
  // Cancelled before any result: the menus are given back.
  EXPECT_TRUE(MainWindow->findMenuItem("Open1")->Enabled());

  // Bitmaps: Cancel in the second dialog ends without a mask.
  h.click("Close1");
  ASSERT_TRUE(h.open(threeBandSet(h, "bm", false, ".bmp")));
  int shows = 0;
  // One handler serves both dialogs and tells them apart by counting: OK the first time, Cancel
  // the second. The count is captured by reference so that the test can check that both were
  // shown.
  h.onModal("gapForm", [&](TForm*) {
    gapForm->gapSearchExtentsTrackBar->setPosition(100);
    gapForm->gapThresholdTrackBar->setPosition(100);
    (++shows == 1 ? gapForm->Button1 : gapForm->Button2)->Click();
    return mrNone;
  });
  earlyEnds = Application->earlyEnds();
  ASSERT_TRUE(h.click("TwoFileMethod1"));
  EXPECT_GT(Application->earlyEnds(), earlyEnds) << "the second dialog's Cancel is not known to have ended the run";
  EXPECT_EQ(shows, 2);
  EXPECT_FALSE(h.logContains("Computing cloud mask"));
  EXPECT_FALSE(MainWindow->findMenuItem("png2")->Enabled());
  // The accepted flag reads true again after a Cancel, so the cancelled state does not carry over
  // into the next run.
  EXPECT_TRUE(gapForm->getAccepted());

  // The same bitmaps answered OK twice are masked.
  h.click("Close1");
  // The run that succeeds comes last, so its "Computing cloud mask" line cannot be in the log
  // while the runs above are checked for its absence.
  ASSERT_TRUE(h.open(threeBandSet(h, "bm2", false, ".bmp")));
  answerThresholds(h, 0);
  ASSERT_TRUE(h.click("TwoFileMethod1"));
  EXPECT_TRUE(h.logContains("Computing cloud mask"));
  EXPECT_EQ(shown()->Width(), kSize);
}

TEST(CloudMask, FiveBandsMaskBrightPixelsAndRefuseOtherSizes) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  // Writes the band to be masked, a flat 100, and four bands that are 250 in the cloud and 15
  // elsewhere. Only the fifth can differ in size, and the tag keeps the file names of the three
  // sets apart.
  auto set = [&](const std::string& tag, int fifthSize) {
    std::vector<std::string> files = {
        writeBand(h, tag + "1.tif", kSize, [](int, int, int) { return 100u; })};
    for (int k = 2; k <= 5; ++k)
      files.push_back(writeBand(h, tag + std::to_string(k) + ".tif", k == 5 ? fifthSize : kSize,
                                [](int r, int c, int) { return blueCloud(r, c) ? 250u : 15u; }));
    return files;
  };
  ASSERT_TRUE(h.open(set("ok", kSize)));
  std::string caption;
  h.onModal("gapForm", [&](TForm*) {
    // The caption is read while the dialog is open, as it may be different once the run is over.
    caption = gapForm->Caption();
    gapForm->Button1->Click();
    return mrNone;
  });
  ASSERT_TRUE(h.click("FiveFileMethod1"));
  EXPECT_EQ(caption, "Cloud Mask Data Form");
  EXPECT_TRUE(h.logContains("Computing cloud mask"));
  ASSERT_EQ(shown()->Width(), kSize);
  int cloudZeros = 0, clearChanged = 0;
  for (int r = 0; r < kSize; ++r)
    for (int c = 0; c < kSize; ++c) {
      // The window may hold 8-bit or 24-bit pixels. Column 10 is byte 10 in the first case and
      // byte 30 in the second, where one channel is enough for a gray image.
      const unsigned v = shown()->ScanLine(r)[shown()->PixelFormat() == pf8bit ? c : 3 * c];
      // Two counts keep the failures apart: cloud pixels that were missed, and clear pixels that
      // were altered.
      if (blueCloud(r, c))
        cloudZeros += v == 0;
      else
        clearChanged += v != 100;
    }
  EXPECT_EQ(cloudZeros, 25);
  EXPECT_EQ(clearChanged, 0);
  EXPECT_TRUE(MainWindow->findMenuItem("GeoTiff1")->Enabled());

  // Cancel: no mask, and no save items.
  h.click("Close1");
  ASSERT_TRUE(h.open(set("cancel", kSize)));
  h.onModal("gapForm", [](TForm*) {
    gapForm->Button2->Click();
    return mrNone;
  });
  const int earlyEnds = Application->earlyEnds();
  ASSERT_TRUE(h.click("FiveFileMethod1"));
  EXPECT_GT(Application->earlyEnds(), earlyEnds) << "the run is not known to have ended early";
  // The successful run above had enabled this item, so the check also needs Close1 to have turned
  // it off.
  EXPECT_FALSE(MainWindow->findMenuItem("GeoTiff1")->Enabled());
  EXPECT_TRUE(gapForm->getAccepted());

  h.click("Close1");
  // Four bands of 40 x 40 and a fifth of 38 x 38: one odd band is enough for the refusal.
  ASSERT_TRUE(h.open(set("size", kSize - 2)));
  h.messages.clear();
  ASSERT_TRUE(h.click("FiveFileMethod1"));
  // The text is searched for among the messages, so others beside it do not fail the test.
  bool refused = false;
  for (const RecordedMessage& m : h.messages)
    refused |= m.text ==
               "Unexpected row and column sizes.  (All five bands must be the same size.)  Check "
               "your input files.";
  EXPECT_TRUE(refused);
}
