// Gamma correction from the menu: the grey band at two gammas and its
// preview, a colour picture per channel, and the locked bars of the dialog.
#include <gtest/gtest.h>

#include <cmath>

#include "app/MainWindow.h"
#include "display/ThumbnailForm.h"
#include "enhance/EnhanceFixtures.h"
#include "enhance/GammaForm.h"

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
