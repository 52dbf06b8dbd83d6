// Pre Process | Calibrate Band Files from the menu: the dialog's number
// rules, one mode at a time, and the calibrated band in the band window.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "radiometry/CalibrationDataInputForm.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

std::string bandFile(Harness& h, const std::vector<unsigned>& levels) {
  const std::string path = h.tempPath("band.tif");
  writeLibtiffFile(path, {.width = int(levels.size()), .height = 1}, std::nullopt,
                   [&](int, int c, int) { return levels[size_t(c)]; });
  return path;
}

std::vector<int> shownRow(int columns) {
  const TBitmap* bitmap = ImageForm->Image1->Picture()->Bitmap();
  const unsigned char* line = bitmap->ScanLine(0);
  const int step = bitmap->PixelFormat() == pf8bit ? 1 : 3;
  std::vector<int> levels;
  for (int c = 0; c < columns; ++c) levels.push_back(line[c * step]);
  return levels;
}

// Types the three fields and presses OK; a refused entry is corrected once.
void answer(Harness& h, std::vector<std::vector<std::string>> entries) {
  h.onModal("Form27", [entries](TForm*) {
    for (const auto& texts : entries) {
      Form27->Edit1->typeText(texts[0]);
      Form27->Edit2->typeText(texts[1]);
      Form27->Edit3->typeText(texts[2]);
      Form27->Button1->Click();
      if (Form27->ModalResult() == mrOk) break;
    }
    if (Form27->ModalResult() != mrOk) Form27->Button2->Click();
    return mrNone;
  });
}

}  // namespace

TEST(BandCalibrationCommand, WorldView2AndAliFromTheMenu) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open({bandFile(h, {0, 100, 200})}));
  // "-", "e" and "1.2.3" pass the character rule but are no numbers; a zero
  // bandwidth is refused too.
  answer(h, {{"-", "0.05", "4"}, {"0.01", "e", "4"}, {"0.01", "1.2.3", "4"}, {"0.01", "0", "4"},
             {"0.01", "0.05", "4"}});
  ASSERT_TRUE(h.click("CalibrateWorldView2Band1"));
  EXPECT_EQ(shownRow(3), (std::vector<int>{0, 80, 160}));
  std::vector<std::string> texts;
  for (const auto& m : h.messages) texts.push_back(m.text);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "Please enter valid numbers only!"), 3);
  EXPECT_EQ(std::count(texts.begin(), texts.end(), "The relative bandwidth must not be 0."), 1);
  EXPECT_TRUE(Form27->Edit1->Text().empty());
  EXPECT_EQ(Form27->Edit3->Text(), "4");
  EXPECT_FALSE(Form27->Edit1->Visible());
  EXPECT_TRUE(MainWindow->findMenuItem("GeoTiff1")->Enabled());
  EXPECT_FALSE(MainWindow->calibrateWorldView2);

  // ALI: brightness x (offset + scale x DN), and no data stays 0.
  h.click("Close1");
  ASSERT_TRUE(h.open({bandFile(h, {0, 1, 100})}));
  answer(h, {{"2", "-3", "1"}});
  ASSERT_TRUE(h.click("CalibrateEO1ALIBand1"));
  EXPECT_EQ(shownRow(3), (std::vector<int>{0, 0, 194}));
  EXPECT_TRUE(Form27->aliMode());
  EXPECT_FALSE(Form27->worldView2Mode());
}

TEST(BandCalibrationCommand, CancelDrawsNothing) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open({bandFile(h, {10, 20})}));
  ImageForm->Image1->Picture()->Bitmap()->setSize(0, 0);
  h.onModal("Form27", [](TForm*) {
    Form27->Button2->Click();
    return mrNone;
  });
  ASSERT_TRUE(h.click("CalibrateEO1ALIBand1"));
  EXPECT_EQ(ImageForm->Image1->Picture()->Bitmap()->Width(), 0);
  EXPECT_TRUE(MainWindow->findMenuItem("Open1")->Enabled());  // given back by the Cancel
  EXPECT_EQ(MainWindow->bandSlot1Bytes, nullptr);
}
