// Presses and releases on the band window: the pixel-mode corner picks and
// their report, the rubber box's release, the running average, the spectral
// picks up to the table's 50 and Spectral Zoom held off while zoomed out.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/Harness.h"
#include "vcl/Bitmap.h"

namespace {

// The bitmap is emptied to 0 x 0 before the format changes, so no old pixels have to be converted,
// and only then takes its new size. The loop then sets each index to 0.
void grayPicture(int columns, int rows) {
  TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
  picture->setSize(0, 0);
  picture->setPixelFormat(pf8bit);
  picture->setSize(columns, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) picture->ScanLine(r)[c] = 0;
}

// Geographic, 1000 x 1000 pixels over map X 0..1000 and Y 1000..0, so the
// map position of pixel (x, y) is (x, 1000 - y).
void geographic() {
  Form10->setImageWidth(1000);
  Form10->setImageHeight(1000);
  // Model type 2 marks the extents as degrees, which is why the report below speaks of longitude
  // and latitude.
  ImageForm->setModelType(2);
  ImageForm->setUpperLeftX(0);
  ImageForm->setUpperLeftY(1000);
  ImageForm->setLowerRightX(1000);
  ImageForm->setLowerRightY(0);
}

// A click without a drag: all three events carry the same position, and the move comes first so
// that whatever the window derives from the cursor belongs to the pressed pixel.
void pressAt(int x, int y) {
  ImageForm->Image1->mouseMove(x, y);
  ImageForm->Image1->mouseDown(x, y);
  ImageForm->Image1->mouseUp(x, y);
}

// Copying the memo into a vector lets one comparison check the texts, their order and their
// number.
std::vector<std::string> reportLines() {
  std::vector<std::string> lines;
  for (int i = 0; i < Form20->Memo1->Lines->Count(); ++i)
    lines.push_back(Form20->Memo1->Lines->Strings(i));
  return lines;
}

}  // namespace

TEST(BandWindowPicks, PixelModeBoxReportsItsFourCorners) {
  Harness h;
  grayPicture(500, 500);
  geographic();
  Form10->pixelsRadioButton1->setChecked(true);
  Form20->Memo1->Clear();
  // nextPickIsUpperLeft starts true, so this press sets the upper left corner and the next one the
  // lower right, after which the flag is true again.
  pressAt(100, 100);
  pressAt(400, 400);
  // Row 100 gives latitude 1000 - 100 = 900 and row 400 gives 600. The UR and LL corners are not
  // picked but combined from the two that are.
  const std::vector<std::string> expected = {
      " UL longitude 100", " UL latitude  900", " LR longitude 400", " LR latitude  600",
      " UR longitude 400", " UR latitude  900", " LL longitude 100", " LL latitude  600",
      " "};
  EXPECT_EQ(reportLines(), expected);
  EXPECT_EQ(Form10->ulX->Text(), "100");
  EXPECT_EQ(Form10->lrY->Text(), "400");
  EXPECT_EQ(Form10->LR_CORNER_MAPX_Data->Text(), "400");
  EXPECT_TRUE(ImageForm->nextPickIsUpperLeft);
}

TEST(BandWindowPicks, RubberBoxReleasedRightOfThePictureTakesItsWidth) {
  Harness h;
  grayPicture(300, 200);
  geographic();
  ImageForm->setDrawBox(true);
  ImageForm->Image1->mouseMove(20, 30);
  ImageForm->Image1->mouseDown(20, 30);
  // Column 350 lies past the 300 columns and comes back as 300, the width itself rather than the
  // last index 299. The row stays as released.
  ImageForm->Image1->mouseMove(350, 250);
  ImageForm->Image1->mouseUp(350, 250);
  EXPECT_EQ(ImageForm->boxLowerRightX[0], 300);
  EXPECT_EQ(ImageForm->boxLowerRightY[0], 250);
  EXPECT_EQ(Form10->lrX->Text(), "300");
  EXPECT_FALSE(ImageForm->drawBox);
}

TEST(BandWindowPicks, RunningAverageCarriesTheTruncatedMean) {
  Harness h;
  grayPicture(3, 1);
  for (int c = 0; c < 3; ++c) ImageForm->Image1->Picture()->Bitmap()->ScanLine(0)[c] =
      uint8_t(c == 0 ? 10 : c == 1 ? 20 : 40);
  ImageForm->setRunningAverage(true);
  // The means are 10 / 1 = 10, 30 / 2 = 15 and 70 / 3 = 23.33, shown without the fraction.
  const char* shown[] = {"10", "15", "23"};
  for (int c = 0; c < 3; ++c) {
    pressAt(c, 0);
    EXPECT_EQ(h.main()->runningAverageValue->Caption(), shown[c]);
  }
}

TEST(BandWindowPicks, SpectralPicksStopAtFiftyAndZoomOutHoldsOffSpectralZoom) {
  Harness h;
  grayPicture(60, 2);
  spectralForm->zoomDisabledRadioButton->setChecked(true);
  // The presses cover columns 0 to 50. The 51st finds the table full, so entry 49, the last, still
  // holds column 49.
  for (int i = 0; i < 51; ++i) pressAt(i, 1);
  EXPECT_EQ(ImageForm->spectralPickCount1, 50);
  EXPECT_EQ(spectralForm->pickCountValue->Caption(), "50");
  ASSERT_TRUE(spectralForm->group1Pick(49).has_value());
  EXPECT_EQ(spectralForm->group1Pick(49)->x, 49);
  EXPECT_TRUE(h.menuItem("SpectralZoom")->Enabled());

  h.main()->zoomFactor = 2;
  // The picks above left the item enabled, so it is disabled by hand to show that a press at zoom
  // factor 2 does not enable it again.
  h.menuItem("SpectralZoom")->setEnabled(false);
  pressAt(1, 1);
  EXPECT_FALSE(h.menuItem("SpectralZoom")->Enabled());
}
