// The cursor readouts of the five image windows that have one, through
// mouse moves: which window scales the value, obeys the model type, the
// zoom counter and the "UTM" convention, shows the map labels and fills the
// subset form's empty fields; and the zoom window's zoomed view.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm5.h"
#include "display/RGBComparisonForm.h"
#include "display/RGBForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/Harness.h"
#include "vcl/Bitmap.h"

namespace {

// Gives the five forms one face, so that a single loop can drive them all.
struct Window {
  const char* name;
  TImage* image;
  MapCorners* corners;
  std::function<void(int)> setModelType;  // does nothing where the window has none
  std::function<void(bool)> setNorthern;
};

// Reads the global forms at the moment of the call, so call it once the Harness exists. The order
// is fixed: the expectation arrays of the tests are indexed by it.
std::vector<Window> windows() {
  return {
      {"band", ImageForm->Image1, ImageForm, [](int t) { ImageForm->setModelType(t); },
       [](bool n) { ImageForm->setNorthernHemisphere(n); }},
      {"second", ImageForm2->Image1, ImageForm2, [](int) {},
       [](bool n) { ImageForm2->setNorthernHemisphere(n); }},
      {"nir", ImageForm5->Image1, ImageForm5, [](int t) { ImageForm5->setModelType(t); },
       [](bool n) { ImageForm5->setNorthernHemisphere(n); }},
      {"rgb", RGBForm->Image1, RGBForm, [](int t) { RGBForm->setModelType(t); },
       [](bool n) { RGBForm->setNorthernHemisphere(n); }},
      {"comparison", RGBComparisonForm->Image1, RGBComparisonForm,
       [](int t) { RGBComparisonForm->setModelType(t); },
       [](bool n) { RGBComparisonForm->setNorthernHemisphere(n); }},
  };
}

// The picture is emptied first, so that the pixel format changes while there are no pixels to
// convert. All three bytes of a pixel get the same level.
void grayPicture(TImage* image, int columns, int rows, uint8_t level) {
  TBitmap* picture = image->Picture()->Bitmap();
  picture->setSize(0, 0);
  picture->setPixelFormat(pf24bit);
  picture->setSize(columns, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < 3 * columns; ++c) picture->ScanLine(r)[c] = level;
}

}  // namespace

// Sends one mouse move to every window for every case and compares the texts with the table. The
// windows share the main window's labels, so everything a readout depends on is set again before
// each move.
TEST(WindowReadouts, OneTableAcrossTheWindows) {
  Harness h;
  TMainWindow& w = *h.main();
  struct Case {
    const char* name;
    int modelType;
    double upperLeftX, upperY;
    bool northern, utm;
    int zoomCounter;
    int x;
    // Expected texts per window: band, second, nir, rgb, comparison.
    const char* red[5];
    // Projected, 3000 units over 1000 columns make 3 a pixel, so x = 500 reads 1000 + 1500 = 2500.
    // A zoom counter of 2 doubles the offset in the band and RGB windows only: 1000 + 3000 = 4000.
    // Geographic, one degree over 1000 columns puts x = 250 at -122.5 + 0.25 = -122.25.
    const char* mapX[5];
    // The cursor stays in row 0, so this is the upper corner itself. For the south with UTM
    // chosen, the band and RGB windows add 10000000: -3000000 becomes 7000000.
    const char* mapY[5];
  };
  const Case cases[] = {
      {"projected", 1, 1000, 5000, true, false, 0, 500,
       {"400", "200", "200", "200", "200"},
       {"2500", "2500", "2500", "2500", "2500"},
       {"5000", "5000", "5000", "5000", "5000"}},
      {"zoom counter 2", 1, 1000, 5000, true, false, 2, 500,
       {"400", "200", "200", "200", "200"},
       {"4000", "2500", "2500", "4000", "2500"},
       {"5000", "5000", "5000", "5000", "5000"}},
      {"south, Landsat", 1, 1000, -3000000, false, false, 0, 0,
       {"400", "200", "200", "200", "200"},
       {"1000", "1000", "1000", "1000", "1000"},
       {"-3000000", "-3000000", "-3000000", "-3000000", "-3000000"}},
      {"south, UTM", 1, 1000, -3000000, false, true, 0, 0,
       {"400", "200", "200", "200", "200"},
       {"1000", "1000", "1000", "1000", "1000"},
       {"7000000", "-3000000", "-3000000", "7000000", "-3000000"}},
      // Half units: truncated by the projected windows, real in the second.
      {"projected, half units", 1, 1000.5, 5000.5, true, false, 0, 500,
       {"400", "200", "200", "200", "200"},
       {"2500", "2500.5", "2500", "2500", "2500"},
       {"5000", "5000.5", "5000", "5000", "5000"}},
      // Geographic: real texts; the second window needs positive X corners.
      {"geographic", 2, -122.5, 37.5, true, false, 0, 250,
       {"400", "200", "200", "200", "200"},
       {"-122.25", "-", "-122.25", "-122.25", "-122.25"},
       {"37.5", "-", "37.5", "37.5", "37.5"}},
  };
  // Only the band window's red value obeys this scale: 200 / 0.5 = 400. Its green value stays at
  // 200 like everywhere else.
  ImageForm->setValueScale(0.5f);
  for (const Window& window : windows()) grayPicture(window.image, 1000, 4, 200);
  Form10->setImageWidth(1000);
  Form10->setImageHeight(1000);
  const std::vector<Window> all = windows();
  for (const Case& c : cases) {
    for (size_t k = 0; k < all.size(); ++k) {
      const Window& window = all[k];
      SCOPED_TRACE(std::string(c.name) + " in " + window.name);
      // The map extent of the picture, 3000 units for the projected model and one degree for the
      // geographic one.
      const double width = c.modelType == 1 ? 3000 : 1;
      window.setModelType(c.modelType);
      window.corners->setUpperLeftX(c.upperLeftX);
      window.corners->setLowerRightX(c.upperLeftX + width);
      window.corners->setUpperLeftY(c.upperY);
      window.corners->setLowerRightY(c.upperY - width);
      window.setNorthern(c.northern);
      w.zoomFactor = c.zoomCounter;
      (c.utm ? w.UTMRadioButton : w.LandsatRadioButton)->setChecked(true);
      // The dash marks a label that was not written, which is what the second window must leave in
      // the geographic case.
      w.longitudeDataLabel->setCaption("-");
      w.latitudeDataLabel->setCaption("-");
      w.xPositionLabel->setCaption("");
      window.image->mouseMove(c.x, 0);
      EXPECT_EQ(w.redPixelValue->Caption(), c.red[k]);
      EXPECT_EQ(w.greenPixelValue->Caption(), "200");
      EXPECT_EQ(w.longitudeDataLabel->Caption(), c.mapX[k]);
      EXPECT_EQ(w.latitudeDataLabel->Caption(), c.mapY[k]);
      // The column shown is the cursor's own, even with a zoom counter of 2.
      EXPECT_EQ(w.xPositionLabel->Caption(), std::to_string(c.x));
    }
  }
}

TEST(WindowReadouts, MapLabelsSubsetFieldsAndZeroSize) {
  Harness h;
  TMainWindow& w = *h.main();
  // Both arrays follow the order of windows(): band, second, nir, rgb, comparison.
  const bool showsLabels[] = {true, true, true, false, false};
  const bool fillsFields[] = {true, false, false, false, false};
  const std::vector<Window> all = windows();
  for (size_t k = 0; k < all.size(); ++k) {
    const Window& window = all[k];
    SCOPED_TRACE(window.name);
    grayPicture(window.image, 8, 8, 9);
    window.setModelType(2);
    // Eight units over eight columns, one a pixel, so the cursor at x = 4 reads 10 + 4 = 14 below.
    window.corners->setUpperLeftX(10);
    window.corners->setLowerRightX(18);
    // Hidden and emptied again for each window, so that what one window showed or filled in cannot
    // pass for the work of the next.
    w.latitudeDataLabel->Hide();
    w.longitudeDataLabel->Hide();
    Form10->UL_CORNER_MAPX_Data->setText("");
    Form10->LR_CORNER_MAPY_Data->setText("");
    // No size in the subset form: no map readout.
    Form10->setImageWidth(0);
    // Without a size the labels still appear and the fields are still filled; only the map
    // position is left out, so the dash stays.
    Form10->setImageHeight(0);
    w.longitudeDataLabel->setCaption("-");
    window.image->mouseMove(4, 4);
    EXPECT_EQ(w.latitudeDataLabel->Visible(), showsLabels[k]);
    EXPECT_EQ(w.longitudeDataLabel->Visible(), showsLabels[k]);
    EXPECT_EQ(Form10->UL_CORNER_MAPX_Data->Text(), fillsFields[k] ? "1" : "");
    EXPECT_EQ(Form10->LR_CORNER_MAPY_Data->Text(), fillsFields[k] ? "1" : "");
    EXPECT_EQ(w.longitudeDataLabel->Caption(), "-");
    // The same move once more, now with a size, shows that the size alone held the readout back.
    Form10->setImageWidth(8);
    Form10->setImageHeight(8);
    window.image->mouseMove(4, 4);
    EXPECT_EQ(w.longitudeDataLabel->Caption(), "14");
  }
}

TEST(WindowReadouts, ZoomedViewOfTheSecondWindow) {
  Harness h;
  TMainWindow& w = *h.main();
  TImageForm2& zoom = *ImageForm2;
  // Spectral Zoom's picture has the source's size.
  grayPicture(zoom.Image1, 400, 300, 7);
  // Source image 400 x 300 pixels of 30 m from (500000, 4000000).
  zoom.setUpperLeftX(500000);
  zoom.setLowerRightX(500000 + 400 * 30);
  zoom.setUpperLeftY(4000000);
  zoom.setLowerRightY(4000000 - 300 * 30);
  zoom.setPixelScaleX(30);
  zoom.setPixelScaleY(30);
  zoom.setZoomFactor(2);
  zoom.setZoomOriginX(100);
  zoom.setZoomOriginY(50);
  zoom.setZoomedView(true);
  // Comes after all the setters: it works out the view's extent from the source corners, scale,
  // factor and origin, and puts it in the same corner fields. From here on upperLeftX is 503000
  // and no longer 500000.
  zoom.updateZoomExtent();
  // The view's map extent: window pixels of 15 m from the origin's corner.
  EXPECT_EQ(zoom.imageColumns, 400);
  EXPECT_DOUBLE_EQ(zoom.upperLeftX, 500000 + 100 * 30);
  EXPECT_DOUBLE_EQ(zoom.lowerRightX - zoom.upperLeftX, 400 * 15.0);
  EXPECT_DOUBLE_EQ(zoom.upperLeftY, 4000000 - 50 * 30);
  EXPECT_DOUBLE_EQ(zoom.upperLeftY - zoom.lowerRightY, 300 * 15.0);

  Form10->setImageWidth(0);  // the zoomed view does not need the subset form
  // At factor 2 the source pixel is the origin plus half the cursor position, rounded down: 100 +
  // 30 / 2 = 115 and 50 + 31 / 2 = 65.
  zoom.Image1->mouseMove(30, 31);
  EXPECT_EQ(w.xPositionLabel->Caption(), "115");
  EXPECT_EQ(w.yPositionLabel->Caption(), "65");
  EXPECT_EQ(w.redPixelValue->Caption(), "7");
  EXPECT_EQ(w.longitudeDataLabel->Caption(), "503450");  // 30 window pixels of 15 m
  // The map position keeps the half pixel that the row number drops: 3998500 - 31 * 15 = 3998035.
  EXPECT_EQ(w.latitudeDataLabel->Caption(), "3998035");
  // Set before the click, so that it counts as a zoom click. The window then keeps both the source
  // pixel (115, 65) and its own pixel, 30.
  spectralForm->zoomEnabledRadioButton->setChecked(true);
  zoom.Image1->mouseDown(30, 31);
  zoom.Image1->mouseUp(30, 31);
  EXPECT_EQ(zoom.getSourceClickX(), 115);
  EXPECT_EQ(zoom.getSourceClickY(), 65);
  EXPECT_EQ(zoom.getZoomClickX(), 30);

  // Closing the window empties its picture; closing the red band's keeps it.
  zoom.Close();
  EXPECT_TRUE(zoom.Image1->Picture()->Bitmap()->Empty());
}
