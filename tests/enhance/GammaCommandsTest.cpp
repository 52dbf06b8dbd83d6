// Gamma correction from the menu: the grey band at two gammas and its
// preview, a colour picture per channel, and the locked bars of the dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <iostream>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ThumbnailForm.h"
#include "display/ThumbnailShot.h"
#include "enhance/EnhanceFixtures.h"
#include "enhance/GammaForm.h"
#include "support/FormClosings.h"

TEST(GammaCommands, GrayBandAtTwoGammas) {
  Harness h;
  const std::string path = grayTiff(h, "g.tif", {{0, 128, 254, 255}});
  const struct {
    int position;
    Grid expected;
  } cases[] = {{200, {{0, 180, 254, 255}}}, {10, {{0, 0, 245, 255}}}};
  for (const auto& c : cases) {
    ASSERT_TRUE(h.open({path}));
    h.onModal("gammaForm", [&c](TForm*) {
      EXPECT_FALSE(gammaForm->greenChannelTrackBar->Visible());
      gammaForm->blueChannelTrackBar->setPosition(c.position);
      // The live preview in the thumbnail follows the bar.
      const TBitmap* preview = thumbnailForm->Image1->Picture()->Bitmap();
      EXPECT_TRUE(thumbnailForm->Visible());
      EXPECT_EQ(unsigned(preview->ScanLine(0)[3 * (preview->Width() - 1)]), c.expected[0][3]);
      EXPECT_EQ(unsigned(preview->ScanLine(0)[0]), 0u);
      gammaForm->Button1->Click();
      return mrNone;
    });
    ASSERT_TRUE(h.click("GrayscaleImage2"));
    EXPECT_EQ(shownGray(), c.expected) << c.position;
    EXPECT_TRUE(gammaForm->greenChannelTrackBar->Visible());  // OK restores the layout
    EXPECT_FALSE(thumbnailForm->Visible());
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(GammaCommands, ColourChannelsEachTheirGammaAndLockedShiftClamps) {
  Harness h;
  const std::string path = h.tempPath("c.bmp");
  writeBmp24(path, 2, 1, [](int, int, int) { return 128u; });
  ASSERT_TRUE(h.open({path}));
  h.onModal("gammaForm", [](TForm*) {
    gammaForm->lockChannels->setChecked(false);
    gammaForm->blueChannelTrackBar->setPosition(200);   // 180
    gammaForm->greenChannelTrackBar->setPosition(100);  // 128
    gammaForm->redChannelTrackBar->setPosition(50);     // 64
    gammaForm->Button1->Click();
    return mrNone;
  });
  ASSERT_TRUE(h.click("ColorImage2"));
  EXPECT_EQ(shownRgb(0, 1), (std::vector<unsigned>{64, 128, 180}));
  EXPECT_TRUE(h.menuItem("ColorAdjust1")->Enabled());

  // Locked, a green step of +50 moves red and blue too, each held at 800.
  gammaForm->lockChannels->setChecked(true);
  gammaForm->redChannelTrackBar->setPosition(790);
  gammaForm->blueChannelTrackBar->setPosition(700);
  gammaForm->greenChannelTrackBarEnter(nullptr);
  gammaForm->greenChannelTrackBar->setPosition(150);
  EXPECT_EQ(gammaForm->redChannelTrackBar->Position(), 800);
  EXPECT_EQ(gammaForm->blueChannelTrackBar->Position(), 750);
  EXPECT_EQ(gammaForm->Label4->Caption(), "8");
}

// The grey preview is the band OK makes, in all three bytes of every pixel,
// whatever the hidden lock and the hidden bars a colour run left behind.
TEST(GammaCommands, GrayPreviewIsTheBandOkMakes) {
  Harness h;
  const Grid band = {{0, 40, 128, 200, 254, 255}, {17, 90, 131, 160, 230, 3}};
  const std::string path = grayTiff(h, "g.tif", band);
  const auto corrected = [](unsigned v, float gamma) {
    return unsigned(std::trunc(255.0 * std::pow(v / 255.0, double(1.0f / gamma))));
  };
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "lock ticked" : "lock clear");
    gammaForm->lockChannels->setChecked(locked);
    gammaForm->blueChannelTrackBar->setPosition(100);
    gammaForm->greenChannelTrackBar->setPosition(400);
    gammaForm->redChannelTrackBar->setPosition(30);
    ASSERT_TRUE(h.open({path}));
    std::vector<Grid> preview(3, Grid(band.size()));
    h.onModal("gammaForm", [&](TForm*) {
      gammaForm->blueChannelTrackBarEnter(nullptr);
      gammaForm->blueChannelTrackBar->setPosition(250);
      const TBitmap* thumbnail = thumbnailForm->Image1->Picture()->Bitmap();
      for (size_t r = 0; r < band.size(); ++r)
        for (size_t c = 0; c < band[r].size(); ++c)
          for (int k = 0; k < 3; ++k)
            preview[size_t(k)][r].push_back(thumbnail->ScanLine(int(r))[3 * c + size_t(k)]);
      gammaForm->Button1->Click();
      return mrNone;
    });
    ASSERT_TRUE(h.click("GrayscaleImage2"));
    Grid expected = band;
    for (auto& row : expected)
      for (unsigned& v : row) v = corrected(v, 2.5f);
    EXPECT_EQ(shownGray(), expected);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(preview[size_t(k)], expected) << "byte " << k;
    ASSERT_TRUE(h.click("Close1"));
  }
}

namespace {

// A 333 x 217 picture: its thumbnail takes every second row and column,
// 167 x 109 pixels.
constexpr int width = 333, height = 217, step = 2, previewWidth = 167, previewHeight = 109;

// Channel 0 red, 1 green, 2 blue; the grey band is channel 0.
unsigned level(int r, int c, int k) { return unsigned(r * 7 + c * 3 + k * 50) % 256; }

unsigned corrected(unsigned v, int position) {
  const float gamma = float(position / 100.0);
  return unsigned(std::trunc(255.0 * std::pow(v / 255.0, double(1.0f / gamma))));
}

// Bytes of the thumbnail's picture other than expected(row, column, byte),
// bytes in the order blue, green, red; -1 when its size is not the preview's.
int previewMismatches(const std::function<unsigned(int, int, int)>& expected) {
  const TBitmap* preview = thumbnailForm->Image1->Picture()->Bitmap();
  if (preview->Width() != previewWidth || preview->Height() != previewHeight) return -1;
  int mismatches = 0;
  for (int r = 0; r < previewHeight; ++r)
    for (int c = 0; c < previewWidth; ++c)
      for (int b = 0; b < 3; ++b)
        mismatches += preview->ScanLine(r)[3 * c + b] != expected(r, c, b);
  return mismatches;
}

// The preview against the grey band at full size, sampled, corrected with the one bar.
int grayPreviewMismatches() {
  const int position = gammaForm->blueChannelTrackBar->Position();
  return previewMismatches(
      [position](int r, int c, int) { return corrected(level(step * r, step * c, 0), position); });
}

// Each byte of the colour picture sampled, corrected with its own bar.
unsigned colorCorrected(int r, int c, int byte) {
  const TTrackBar* bars[3] = {gammaForm->blueChannelTrackBar, gammaForm->greenChannelTrackBar,
                              gammaForm->redChannelTrackBar};
  return corrected(level(r, c, 2 - byte), bars[byte]->Position());
}

int colorPreviewMismatches() {
  return previewMismatches(
      [](int r, int c, int byte) { return colorCorrected(step * r, step * c, byte); });
}

}  // namespace

// The preview is what OK makes: drawn with the bars' gammas at its first
// showing (the designed 0.1 darkens it at once), after every move, locked
// or not, also when a locked move leaves the blue bar at its limit. A grey
// run closed with the close box corrects the band as OK would, and leaves
// the colour run its three channels.
TEST(GammaCommands, PreviewIsWhatOkMakes) {
  Harness h;
  const std::string grayPath = h.tempPath("g.tif");
  writeTiff(grayPath, {.width = width, .height = height},
            [](int r, int c, int) { return level(r, c, 0); });
  const std::string colorPath = h.tempPath("c.bmp");
  writeBmp24(colorPath, width, height, level);
  ASSERT_EQ(gammaForm->blueChannelTrackBar->Position(), 10);

  ASSERT_TRUE(h.open({grayPath}));
  h.onModal("gammaForm", [](TForm* form) {
    EXPECT_EQ(grayPreviewMismatches(), 0) << "first showing";
    EXPECT_EQ(thumbnailShotMismatches(previewWidth, previewHeight,
                                      [](int r, int c) {
                                        const int v =
                                            int(corrected(level(step * r, step * c, 0), 10));
                                        return RGBColor(v, v, v);
                                      }),
              0);
    gammaForm->blueChannelTrackBarEnter(nullptr);
    gammaForm->blueChannelTrackBar->setPosition(250);
    EXPECT_EQ(grayPreviewMismatches(), 0) << "moved";
    form->Close();  // the close box
    return mrNone;
  });
  ASSERT_TRUE(h.click("GrayscaleImage2"));
  EXPECT_TRUE(ImageForm->Visible());
  EXPECT_TRUE(thumbnailForm->Visible());
  // Once the command has ended the dialog is as it was at start.
  EXPECT_TRUE(gammaForm->greenChannelTrackBar->Visible());
  ASSERT_TRUE(h.click("Close1"));

  // Close put the bars back to their start: the blue gamma is set again.
  gammaForm->blueChannelTrackBar->setPosition(250);
  gammaForm->greenChannelTrackBar->setPosition(120);
  gammaForm->redChannelTrackBar->setPosition(60);
  ASSERT_TRUE(h.open({colorPath}));
  h.onModal("gammaForm", [](TForm*) {
    EXPECT_TRUE(gammaForm->greenChannelTrackBar->Visible());
    EXPECT_EQ(gammaForm->Label2->Caption(), "Blue Gamma Value");
    EXPECT_EQ(colorPreviewMismatches(), 0) << "first showing";
    EXPECT_TRUE(gammaForm->lockChannels->Checked());
    const struct {
      void (TgammaForm::*enter)(TObject*);
      TTrackBar* bar;
      int position;
    } moves[] = {{&TgammaForm::redChannelTrackBarEnter, gammaForm->redChannelTrackBar, 90},
                 {&TgammaForm::blueChannelTrackBarEnter, gammaForm->blueChannelTrackBar, 800},
                 // Blue is held at 800: only green and red move.
                 {&TgammaForm::redChannelTrackBarEnter, gammaForm->redChannelTrackBar, 700}};
    for (const auto& move : moves) {
      (gammaForm->*move.enter)(nullptr);
      move.bar->setPosition(move.position);
      EXPECT_EQ(colorPreviewMismatches(), 0) << "locked, moved to " << move.position;
    }
    EXPECT_EQ(gammaForm->blueChannelTrackBar->Position(), 800);
    gammaForm->lockChannels->setChecked(false);
    gammaForm->greenChannelTrackBarEnter(nullptr);
    gammaForm->greenChannelTrackBar->setPosition(300);
    EXPECT_EQ(colorPreviewMismatches(), 0) << "unlocked";
    gammaForm->Button1->Click();
    return mrNone;
  });
  ASSERT_TRUE(h.click("ColorImage2"));
  const TBitmap* result = RGBForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(result->Width(), width);
  ASSERT_EQ(result->Height(), height);
  int mismatches = 0;
  for (int r = 0; r < height; ++r)
    for (int c = 0; c < width; ++c)
      for (int b = 0; b < 3; ++b)
        mismatches += result->ScanLine(r)[3 * c + b] != colorCorrected(r, c, b);
  EXPECT_EQ(mismatches, 0);
  gammaForm->lockChannels->setChecked(true);
}

// Gamma Adjust has no Cancel: closed by its close box or by Escape, it
// applies its positions as OK does. The band is corrected and can be saved,
// the thumbnail stays on screen, the run did not end early, and bars moved
// later (as the large RGB JPEG save puts them back) leave the thumbnail and
// the freed preview planes alone. Run again, the command asks again.
TEST(GammaCommands, ClosedWithoutOkAppliesThePositions) {
  Harness h;
  const Grid band = {{0, 128, 254, 255}, {3, 60, 90, 200}};
  const std::string path = grayTiff(h, "g.tif", band);
  Grid expected = band;
  for (auto& row : expected)
    for (unsigned& v : row) v = corrected(v, 200);
  const struct {
    const char* name;
    std::function<void(TForm*)> close;
  } ways[] = {{"its close box", closeWithItsBox}, {"Escape", pressEscapeIn}};
  int checked = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
    ASSERT_TRUE(h.open({path}));
    bool closed = false;
    h.onModal("gammaForm", [&](TForm* form) {
      gammaForm->blueChannelTrackBarEnter(nullptr);
      gammaForm->blueChannelTrackBar->setPosition(200);
      way.close(form);
      closed = !form->Visible();
      return mrNone;
    });
    const int earlyEnds = Application->earlyEnds();
    ASSERT_TRUE(h.click("GrayscaleImage2"));
    ASSERT_TRUE(closed);
    EXPECT_EQ(Application->earlyEnds(), earlyEnds) << "the run ended early";
    EXPECT_EQ(shownGray(), expected);
    EXPECT_TRUE(ImageForm->Visible());
    EXPECT_TRUE(h.menuItem("GeoTiff1")->Enabled());
    EXPECT_TRUE(thumbnailForm->Visible());
    const TBitmap* thumbnail = thumbnailForm->Image1->Picture()->Bitmap();
    const uint64_t before = thumbnail->changeCount();
    gammaForm->blueChannelTrackBar->setPosition(10);
    EXPECT_EQ(thumbnail->changeCount(), before);

    // The same band again: the dialog asks again, and OK corrects at 0.1.
    ASSERT_TRUE(h.click("Close1"));
    ASSERT_TRUE(h.open({path}));
    bool asked = false;
    h.onModal("gammaForm", [&](TForm*) {
      asked = true;
      gammaForm->Button1->Click();
      return mrNone;
    });
    ASSERT_TRUE(h.click("GrayscaleImage2"));
    EXPECT_TRUE(asked);
    EXPECT_EQ(shownGray()[0], (std::vector<unsigned>{0, 0, 245, 255}));
    ++checked;
  }
  std::cout << checked << " of " << std::size(ways) << " closings checked\n";
}
