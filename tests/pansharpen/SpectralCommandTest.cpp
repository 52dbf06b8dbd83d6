// SPECTRAL single-band sharpening from the Pan Sharpening menu: the band
// spread to the pan size and its new cells filled from band samples whose
// pan level is the cell's own.
#include <gtest/gtest.h>

#include "CommandFixture.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm4.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "formats/l1g/L1gReader.h"
#include "support/LibTiffRead.h"

namespace {

int shown(TImage* image, int row, int column) {
  return int(image->Picture()->Bitmap()->pixel(column, row) & 0xFF);
}
int panWindowAt(int row, int column) { return shown(ImageForm4->Image1, row, column); }

// Left half of the scene at one level, right half at another.
Level halves(unsigned left, unsigned right, int columns) {
  return [=](int, int c) { return c < columns / 2 ? left : right; };
}

// The gap form as the command shows it; answered with OK.
struct GapFormSeen {
  std::string caption;
  int threshold = 0, extents = 0, radiusMax = 0, radius = 0;
  bool renderShown = true;
};
void watchGapForm(Harness& h, GapFormSeen& seen) {
  h.onModal("gapForm", [&seen](TForm*) {
    seen = {gapForm->Caption(), gapForm->gapThresholdTrackBar->Position(),
            gapForm->gapSearchExtentsTrackBar->Position(), gapForm->comparisonRadiusTrackBar->Max(),
            gapForm->comparisonRadiusTrackBar->Position(), gapForm->RenderImageCheckBox->Visible()};
    return mrOk;
  });
}

}  // namespace

// Band 30 | 90 under pan 100 | 200 (radius 4): each new cell inside the scan
// takes its own half's band level; a 0 sample, raised to 1, is not filled;
// new cells within the search extents (8) of the border, which the scan does
// not visit, stay 0 rather than taking the pan level.
TEST(SpectralCommand, NewCellsTakeTheBandLevelOfTheirPanLevel) {
  Harness h;
  const std::string band = h.tempPath("band.tif"), pan = h.tempPath("pan.tif");
  writeBand(band, 16, 16, 30, [](int r, int c) -> unsigned {
    return r == 6 && c == 3 ? 0 : c < 8 ? 30 : 90;
  });
  writeBand(pan, 32, 32, 15, halves(100, 200, 32));
  ASSERT_TRUE(h.open({band, pan}));
  GapFormSeen seen;
  watchGapForm(h, seen);
  ASSERT_TRUE(h.click("Landsat"));

  EXPECT_EQ(seen.caption, "SPECTRAL Pan Sharpening Data Form");
  EXPECT_EQ(seen.threshold, 1);
  EXPECT_EQ(seen.extents, 8);
  EXPECT_FALSE(seen.renderShown);
  TBitmap* picture = ImageForm4->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 32);
  ASSERT_EQ(picture->Height(), 32);
  int wrong = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      const bool sample = y % 2 == 0 && x % 2 == 0;
      const bool scanned = y >= 8 && y < 24 && x >= 8 && x < 24;
      const int expected = y == 12 && x == 6      ? 1
                           : sample || scanned ? (x < 16 ? 30 : 90)
                                               : 0;
      wrong += panWindowAt(y, x) != expected;
    }
  EXPECT_EQ(wrong, 0);

  TMainWindow* w = h.main();
  EXPECT_TRUE(w->panResultDoubled);
  EXPECT_EQ(w->grayscaleResultWindow, 4);
  for (const char* item : {"jpg1", "bmp3", "png2", "GeoTiff1", "Close1", "ComputeRunningAverage1"})
    EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
  EXPECT_FALSE(h.menuItem("Open1")->Enabled());
  EXPECT_EQ(h.log().back().rfind("Elapsed processing time: ", 0), 0u);
  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
  EXPECT_FALSE(gapForm->RenderImageCheckBox->Checked());

  // Saved at the pan size with the pan's pixel size, the window's pixels.
  const std::string out = h.tempPath("sharpened.tif");
  expectSavedAtPanSize(h, "GeoTiff1", out, 32, 32, 1);
  const LibTiffSamples saved = readLibTiffSamples(out);
  int mismatches = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) mismatches += int(saved.at(y, x, 0)) != panWindowAt(y, x);
  EXPECT_EQ(mismatches, 0);
}

// The pan band twice the band's size, or one short, each way.
TEST(SpectralCommand, PanSizesAcceptedAndRefused) {
  struct Case {
    int panRows, panColumns;
    bool accepted;
  };
  Harness h;
  for (const Case& c : {Case{200, 200, true}, Case{199, 199, true}, Case{201, 200, false}}) {
    const std::string band = h.tempPath("band.tif"),
                      pan = h.tempPath("pan" + std::to_string(c.panRows) + ".tif");
    writeBand(band, 100, 100, 30, flat(40));
    writeBand(pan, c.panRows, c.panColumns, 15, flat(80));
    ASSERT_TRUE(h.open({band, pan}));
    h.onModal("gapForm", [](TForm*) { return mrOk; });
    ASSERT_TRUE(h.click("SingleSPOTMultispectralBand1"));
    const bool refused = h.messages.size() > 0 &&
                         h.messages.back().text ==
                             "Unexpected row and column sizes.  Check your input files.";
    EXPECT_EQ(refused, !c.accepted) << c.panRows << " x " << c.panColumns << " "
                                    << (h.messages.empty() ? "" : h.messages.back().text);
    EXPECT_EQ(h.main()->panResultDoubled, c.accepted);
    EXPECT_TRUE(h.menuItem("Close1")->Enabled());
    if (c.accepted) {
      EXPECT_EQ(panWindowAt(100, 101), 40);
    }
    ASSERT_TRUE(h.click("Close1"));
  }
}

// 16-bit bands: the wider radius, the filled band kept for the saves and
// shown stretched in the band window.
TEST(SpectralCommand, SixteenBitBandIsKeptAndShownStretched) {
  Harness h;
  const std::string band = h.tempPath("band.tif"), pan = h.tempPath("pan.tif");
  writeBand(band, 16, 16, 30, flat(1000), 16);
  writeBand(pan, 32, 32, 15, flat(3000), 16);
  ASSERT_TRUE(h.open({band, pan}));
  GapFormSeen seen;
  watchGapForm(h, seen);
  ASSERT_TRUE(h.click("Landsat"));
  EXPECT_EQ(seen.radiusMax, 6000);
  EXPECT_EQ(seen.radius, 1200);
  TMainWindow* w = h.main();
  ASSERT_NE(w->bandSlot1Words, nullptr);
  EXPECT_EQ(w->bandSlot1Rows, 32);
  EXPECT_EQ(w->bandSlot1Words[15][15], 1000);
  EXPECT_EQ(w->bandSlot1Words[2][3], 0);  // outside the scan: left empty
  EXPECT_EQ(w->bandSlot1Words[2][2], 1000);  // a sample
  EXPECT_EQ(w->grayscaleResultWindow, 1);
  EXPECT_EQ(shown(ImageForm->Image1, 15, 15), 255);
  EXPECT_EQ(shown(ImageForm->Image1, 2, 3), 0);
  ASSERT_TRUE(h.click("Close1"));
}

// L1G bands at the metadata's sizes: band 1 against the pan band, and the
// thermal band (digit 6) at its own size against a reflective band.
TEST(SpectralCommand, L1gBandsTakeTheMetadataSizes) {
  struct Case {
    const char* band;
    const char* pan;
    int bandSize, panSize;
  };
  Harness h;
  auto keys = sceneKeys(10, 10);
  keys["PRODUCT_LINES_THM"].value = keys["PRODUCT_SAMPLES_THM"].value = "5";
  writeMetadataFile(metadataFileName(h.tempDir()), keys);
  for (const Case& c : {Case{"10", "80", 10, 20}, Case{"61", "20", 5, 10}}) {
    const std::string band = l1gBandFileName(h.tempDir(), c.band),
                      pan = l1gBandFileName(h.tempDir(), c.pan);
    writeBytes(band, std::vector<uint8_t>(size_t(c.bandSize * c.bandSize), 50));
    writeBytes(pan, std::vector<uint8_t>(size_t(c.panSize * c.panSize), 120));
    ASSERT_TRUE(h.open({band, pan}));
    h.onModal("gapForm", [](TForm*) { return mrOk; });
    ASSERT_TRUE(h.click("Landsat"));
    TBitmap* picture = ImageForm4->Image1->Picture()->Bitmap();
    EXPECT_EQ(picture->Width(), c.panSize) << c.band;
    EXPECT_EQ(picture->Height(), c.panSize) << c.band;
    EXPECT_EQ(panWindowAt(4, 4), 50) << c.band;
    EXPECT_TRUE(h.main()->panResultDoubled);
    EXPECT_EQ(l1gReader, nullptr);
    ASSERT_TRUE(h.click("Close1"));
  }
}

// A BMP band with a JPEG pan band; then the gap form cancelled, which reads
// nothing and puts the form back.
TEST(SpectralCommand, BitmapPairAndCancelledForm) {
  Harness h;
  const std::string band = h.tempPath("band.bmp"), pan = h.tempPath("pan.jpg");
  writeBmp24(band, 10, 10, [](int, int, int) { return 70; });
  writeJpeg(pan, 20, 20, 3, [](int, int, int) { return 140; });
  ASSERT_TRUE(h.open({band, pan}));
  h.onModal("gapForm", [](TForm*) { return mrOk; });
  ASSERT_TRUE(h.click("Landsat"));
  EXPECT_EQ(ImageForm4->Image1->Picture()->Bitmap()->Width(), 20);
  EXPECT_EQ(panWindowAt(10, 10), 70);
  EXPECT_TRUE(h.main()->panResultDoubled);
  ASSERT_TRUE(h.click("Close1"));

  ASSERT_TRUE(h.open({band, pan}));
  h.onModal("gapForm", [](TForm*) {
    gapForm->Button2->Click();
    return mrCancel;
  });
  h.main()->informationMessagesOn = false;
  const size_t shownBefore = h.messages.size();
  const int earlyEnds = Application->earlyEnds();
  ASSERT_TRUE(h.click("Landsat"));
  EXPECT_GT(Application->earlyEnds(), earlyEnds) << "the run is not known to have ended early";
  EXPECT_EQ(h.messages.size(), shownBefore);
  EXPECT_FALSE(h.main()->panResultDoubled);
  EXPECT_TRUE(gapForm->getAccepted());
  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
  EXPECT_EQ(h.log().back().rfind("Elapsed processing time: ", 0), 0u);
}
