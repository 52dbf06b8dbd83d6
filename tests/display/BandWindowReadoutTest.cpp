// The band window's cursor readout through mouse moves: the scaled pixel
// value, the map position (zoom, hemisphere convention, single-precision
// extents), the subset form's empty map fields and the elevation readouts.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "support/Harness.h"
#include "vcl/Bitmap.h"

namespace {

void grayPicture(int columns, int rows, uint8_t level) {
  TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
  picture->setSize(0, 0);
  picture->setPixelFormat(pf8bit);
  picture->setSize(columns, rows);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) picture->ScanLine(r)[c] = level;
}

// A projected image 1000 x 1000 pixels, X 1000 to 4000, Y from upperY down 3000.
void projected(double upperY, bool northern) {
  // The extents span 3000 map units over 1000 pixels, 3 units a pixel, so column 500 lies at 1000
  // + 3 * 500 = 2500.
  Form10->setImageWidth(1000);
  Form10->setImageHeight(1000);
  ImageForm->setModelType(1);
  ImageForm->setUpperLeftX(1000);
  ImageForm->setLowerRightX(4000);
  ImageForm->setUpperLeftY(upperY);
  ImageForm->setLowerRightY(upperY - 3000);
  ImageForm->setNorthernHemisphere(northern);
}

}  // namespace

TEST(BandWindowReadout, PixelValueAndMapPositionByCase) {
  struct Case {
    const char* name;
    float valueScale;
    int zoomFactor;
    double upperY;
    bool northern, utm;
    int x, y;
    const char *red, *mapX, *mapY;
  };
  // The scale divides the pixel value: 200 / 0.5 = 400. The zoom factor multiplies the column: 500
  // * 2 = 1000, hence X = 1000 + 3000 = 4000. In the south, the Landsat convention keeps the
  // negative Y, while UTM adds the false northing of 10000000: -3000000 + 10000000 = 7000000.
  const Case cases[] = {
      {"plain", 1.0f, 0, 5000, true, false, 500, 0, "200", "2500", "5000"},
      {"scaled", 0.5f, 0, 5000, true, false, 500, 0, "400", "2500", "5000"},
      {"zoomed", 1.0f, 2, 5000, true, false, 500, 0, "200", "4000", "5000"},
      {"south landsat", 1.0f, 0, -3000000, false, false, 0, 0, "200", "1000", "-3000000"},
      {"south utm", 1.0f, 0, -3000000, false, true, 0, 0, "200", "1000", "7000000"},
  };
  Harness h;
  // Ten rows are enough because the cases all read row 0.
  grayPicture(1000, 10, 200);
  // The cases share one window, so each sets the extents, scale, zoom and convention anew; a value
  // left out would carry over from the case before.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    projected(c.upperY, c.northern);
    ImageForm->setValueScale(c.valueScale);
    h.main()->zoomFactor = c.zoomFactor;
    (c.utm ? h.main()->UTMRadioButton : h.main()->LandsatRadioButton)->setChecked(true);
    ImageForm->Image1->mouseMove(c.x, c.y);
    EXPECT_EQ(h.main()->redPixelValue->Caption(), c.red);
    EXPECT_EQ(h.main()->longitudeDataLabel->Caption(), c.mapX);
    EXPECT_EQ(h.main()->latitudeDataLabel->Caption(), c.mapY);
    // The position label shows the column in the picture as it is displayed: the zoomed case
    // expects 500 here, although its map X is worked out from column 1000.
    EXPECT_EQ(h.main()->xPositionLabel->Caption(), std::to_string(c.x));
    EXPECT_TRUE(h.main()->latitudeDataLabel->Visible());
  }
}

TEST(BandWindowReadout, EmptySubsetMapFieldsBecomeOneAndFilledOnesStay) {
  Harness h;
  grayPicture(4, 4, 9);
  Form10->UL_CORNER_MAPX_Data->setText("");
  Form10->UL_CORNER_MAPY_Data->setText("");
  // The one field filled beforehand shows that the mouse move replaces empty texts only.
  Form10->LR_CORNER_MAPX_Data->setText("355000");
  Form10->LR_CORNER_MAPY_Data->setText("");
  ImageForm->Image1->mouseMove(1, 1);
  EXPECT_EQ(Form10->UL_CORNER_MAPX_Data->Text(), "1");
  EXPECT_EQ(Form10->UL_CORNER_MAPY_Data->Text(), "1");
  EXPECT_EQ(Form10->LR_CORNER_MAPX_Data->Text(), "355000");
  EXPECT_EQ(Form10->LR_CORNER_MAPY_Data->Text(), "1");
}

TEST(BandWindowReadout, ElevationsFromTheGrayLevelAndFromTheSignedModel) {
  Harness h;
  grayPicture(3, 3, 127);
  Form10->setImageWidth(3);
  Form10->setImageHeight(3);
  ImageForm->setElevationFrom8Bit(true);
  ImageForm->setMaxElevation(1000);
  ImageForm->setMinElevation(0);
  ImageForm->Image1->mouseMove(0, 0);
  // 1000 - 128 / 255 * 1000 = 498.04, truncated.
  EXPECT_EQ(h.main()->elevationTextBox->Caption(), "498");

  // The 8-bit source is switched off so that the next readouts come from the 16-bit model.
  ImageForm->setElevationFrom8Bit(false);
  // The words are stored unsigned but read as signed: 0xFFFB is 65531 - 65536 = -5 and 0x8001 is
  // 32769 - 65536 = -32767. Values below 0x8000, such as 1200, stay as they are.
  uint16_t row0[3] = {0xFFFB, 1200, 0};
  uint16_t row1[3] = {0x8001, 7, 0};
  uint16_t* rows[2] = {row0, row1};
  ImageForm->setBand16Array(rows);
  ImageForm->setDemLoaded(true);
  struct Post {
    int x, y;
    const char* text;
  };
  // The model is indexed by row and then column, so x = 0, y = 1 reads row1[0]. The posts stay
  // within the two rows supplied.
  for (const Post& p : {Post{0, 0, "-5"}, Post{1, 0, "1200"}, Post{0, 1, "-32767"}}) {
    ImageForm->Image1->mouseMove(p.x, p.y);
    EXPECT_EQ(h.main()->elevationTextBox->Caption(), p.text);
  }
  // The rows live on this test's stack while the form is reached through a global pointer, so the
  // model is withdrawn before they go out of scope.
  ImageForm->setDemLoaded(false);
  ImageForm->setBand16Array(nullptr);
}
