// A picture flipped or rotated in its window is saved where it lies: GDAL
// places each corner pixel of every GeoTIFF save where the source places
// the same ground pixel, whichever way the picture was turned.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ReadBack.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

constexpr int rows = 12, columns = 16;

// Every pixel of a band its own value, so that a saved pixel names the
// source pixel it came from.
unsigned groundPixel(int r, int c) { return unsigned(1 + columns * r + c); }

std::string writeSource(Harness& h, const std::string& name, int samples = 1) {
  const std::string path = h.tempPath(name);
  writeLibtiffFile(path, {.width = columns, .height = rows, .samples = samples},
                   LibtiffGeoreference{500000, 4650000, 30, 32633},
                   [](int r, int c, int) { return groundPixel(r, c); });
  return path;
}

// A float elevation band of the ground pixels. Two inner pixels, 0 and 255,
// make the display's scale 255 / (255 - 0): each gray level its sample.
std::string writeFloatSource(Harness& h, const std::string& name) {
  const std::string path = h.tempPath(name);
  TIFF* tiff = openLibtiffFile(path, {.width = columns, .height = rows, .bits = 32},
                               LibtiffGeoreference{500000, 4650000, 30, 32633});
  TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, uint16_t(SAMPLEFORMAT_IEEEFP));
  for (int r = 0; r < rows; ++r) {
    std::vector<float> line(columns);
    for (int c = 0; c < columns; ++c) line[size_t(c)] = float(groundPixel(r, c));
    if (r == 1) {
      line[1] = 0;
      line[2] = 255;
    }
    EXPECT_EQ(TIFFWriteScanline(tiff, line.data(), uint32_t(r), 0), 1);
  }
  TIFFClose(tiff);
  return path;
}

// Map coordinates of a pixel's centre under a GDAL geotransform.
std::pair<double, double> centre(const std::vector<double>& gt, int r, int c) {
  return {gt[0] + (c + 0.5) * gt[1] + (r + 0.5) * gt[2],
          gt[3] + (c + 0.5) * gt[4] + (r + 0.5) * gt[5]};
}

// Each corner pixel of the saved file stands where GDAL puts the same
// ground pixel of the source (under the source's geotransform). True when
// the file's grid runs north-up.
bool expectCornersWhereTheyLie(const std::string& saved, const std::vector<double>& ground) {
  const GdalInfo file = gdalInfo(saved);
  EXPECT_EQ(file.warnings, "") << saved;
  if (file.geoTransform.size() != 6) {
    ADD_FAILURE() << saved << " has no geotransform";
    return false;
  }
  const TiffImage pixels = readTiff(saved);
  EXPECT_TRUE(pixels.ok) << saved;
  for (int r : {0, int(pixels.height) - 1})
    for (int c : {0, int(pixels.width) - 1}) {
      const int value = pixels.sample<uint8_t>(uint32_t(r), uint32_t(c), 0) - 1;
      const int groundRow = value / columns, groundColumn = value % columns;
      const auto [x, y] = centre(file.geoTransform, r, c);
      const auto [groundX, groundY] = centre(ground, groundRow, groundColumn);
      EXPECT_NEAR(x, groundX, 1e-6) << saved << " pixel " << r << "," << c;
      EXPECT_NEAR(y, groundY, 1e-6) << saved << " pixel " << r << "," << c;
    }
  return file.geoTransform[1] > 0 && file.geoTransform[5] < 0;
}

struct Turns {
  const char* name;
  std::vector<const char*> items;
};

const Turns turnsTable[] = {
    {"flip", {"FlipImageNS1"}},
    {"rotate", {"RotateImage180Degrees1"}},
    {"flip and rotate", {"FlipImageNS1", "RotateImage180Degrees1"}},
};

// A window's picture, shown by its command, and the save that writes it.
struct SaveCase {
  const char* name;
  std::function<void(Harness&)> show;
  const char* saveItem;
  const char* shownFile;  // the file of the picture shown: "" the name chosen, else its band file
};

// How many of the log's lines from index from say that a save placed a
// turned picture as it lies.
long turnedSavesLogged(const Harness& h, size_t from) {
  const std::vector<std::string> log = h.log();
  return std::count(log.begin() + long(from), log.end(),
                    "The picture is saved as it lies, flipped or rotated: its georeference is "
                    "turned with it.");
}

void turn(Harness& h, const Turns& turns) {
  for (const char* item : turns.items) {
    h.menuItem(item)->setEnabled(true);
    ASSERT_TRUE(h.click(item)) << item;
  }
}

}  // namespace

TEST(TurnedPictureSaves, EveryGeoTiffSavePlacesEachPixelWhereItLies) {
  const SaveCase saves[] = {
      {"band window, Save Grayscale Image",
       [](Harness& h) {
         EXPECT_TRUE(h.open({writeSource(h, "gray.tif")}));
         EXPECT_TRUE(h.click("DisplayOneFile"));
       },
       "GeoTiff1", ""},
      {"colour window, Save RGB Image",
       [](Harness& h) {
         EXPECT_TRUE(h.open({writeSource(h, "colour.tif", 3)}));
         EXPECT_TRUE(h.click("DisplayOneColorCompositeImage1"));
       },
       "GeoTiff2", ""},
      {"float elevation window, Save fp32 as 8Bit GeoTiff",
       [](Harness& h) {
         EXPECT_TRUE(h.open({writeFloatSource(h, "heights.tif")}));
         EXPECT_TRUE(h.click("Normal1"));
       },
       "Savefp32", ""},
      // The band window shows band 1 of a three-band subset. (The program
      // offers the turns for no subset: here they are given.)
      {"subset, Save Subset Images",
       [](Harness& h) {
         EXPECT_TRUE(h.open({writeSource(h, "b1.tif"), writeSource(h, "b2.tif"),
                             writeSource(h, "b3.tif")}));
         EXPECT_TRUE(h.click("SubsetThreeBands1"));
         Form10->pixelsRadioButton1Click(nullptr);
         const std::pair<TEdit*, const char*> box[] = {
             {Form10->ulX, "2"}, {Form10->ulY, "1"}, {Form10->lrX, "9"}, {Form10->lrY, "5"}};
         for (const auto& [edit, value] : box) edit->setText(value);
         Form10->updateCoordinateButton1Click(nullptr);
         Form10->EnterButtonClick(nullptr);
         h.main()->colorImageShown = false;
       },
       "GeoTiff3", "band1.tif"},
  };
  Harness h;
  h.main()->informationMessagesOn = false;
  // Every source has the georeference of this one.
  const std::vector<double> ground = gdalInfo(writeSource(h, "source.tif")).geoTransform;
  ASSERT_EQ(ground, (std::vector<double>{500000, 30, 0, 4650000, 0, -30}));
  int run = 0;
  for (const SaveCase& save : saves)
    for (const Turns& turns : turnsTable) {
      SCOPED_TRACE(std::string(save.name) + ", " + turns.name);
      h.menuItem("Close1")->setEnabled(true);
      ASSERT_TRUE(h.click("Close1"));
      save.show(h);
      turn(h, turns);
      const std::string chosen = h.tempPath("saved" + std::to_string(++run) + ".tif");
      h.nextSaveDialog(chosen);
      h.menuItem(save.saveItem)->setEnabled(true);
      const size_t logged = h.log().size();
      ASSERT_TRUE(h.click(save.saveItem));
      const std::string saved =
          *save.shownFile ? chosen.substr(0, chosen.size() - 4) + save.shownFile : chosen;
      EXPECT_FALSE(expectCornersWhereTheyLie(saved, ground)) << "the grid runs north-up";
      EXPECT_EQ(turnedSavesLogged(h, logged), 1);
    }
}

namespace {

// A drag on a window's picture from (x0, y0) to (x1, y1), or a click where
// they are equal.
void drag(TImage* picture, int x0, int y0, int x1, int y1) {
  picture->mouseMove(x0, y0);
  picture->mouseDown(x0, y0);
  picture->mouseMove(x1, y1);
  picture->mouseUp(x1, y1);
}

// Display | Draw Box | On, then a box inside the picture, clear of its
// corner pixels: dragged, or picked by two clicks.
void drawBox(Harness& h, TImage* picture, bool twoClicks) {
  ASSERT_TRUE(h.click("On3"));
  if (twoClicks) {
    drag(picture, 3, 2, 3, 2);
    drag(picture, 11, 9, 11, 9);
  } else {
    drag(picture, 3, 2, 11, 9);
  }
}

}  // namespace

// What is drawn on a turned picture, and its zoomed view, keep the turn: the
// save places each pixel where it lies.
TEST(TurnedPictureSaves, AMarkOrAZoomKeepsTheTurn) {
  const struct {
    const char* name;
    bool colour;
    const char* turn;
    std::function<void(Harness&)> after;
  } cases[] = {
      {"band window flipped, a box dragged", false, "FlipImageNS1",
       [](Harness& h) { drawBox(h, ImageForm->Image1, false); }},
      {"band window rotated, a box of two clicks", false, "RotateImage180Degrees1",
       [](Harness& h) { drawBox(h, ImageForm->Image1, true); }},
      {"band window flipped, zoomed out", false, "FlipImageNS1",
       [](Harness& h) { ASSERT_TRUE(h.click("ZoomOut")); }},
      {"colour window rotated, a box dragged", true, "RotateImage180Degrees1",
       [](Harness& h) { drawBox(h, RGBForm->Image1, false); }},
  };
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::vector<double> ground = gdalInfo(writeSource(h, "source.tif")).geoTransform;
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
    ASSERT_TRUE(h.open({writeSource(h, "shown" + std::to_string(run) + ".tif", c.colour ? 3 : 1)}));
    ASSERT_TRUE(h.click(c.colour ? "DisplayOneColorCompositeImage1" : "DisplayOneFile"));
    ASSERT_TRUE(h.click(c.turn));
    c.after(h);
    const std::string saved = h.tempPath("marked" + std::to_string(++run) + ".tif");
    h.nextSaveDialog(saved);
    const size_t logged = h.log().size();
    ASSERT_TRUE(h.click(c.colour ? "GeoTiff2" : "GeoTiff1"));
    EXPECT_FALSE(expectCornersWhereTheyLie(saved, ground)) << "the grid runs north-up";
    EXPECT_EQ(turnedSavesLogged(h, logged), 1);
  }
}

// A turned picture drawn anew, or turned back, is saved north-up again.
TEST(TurnedPictureSaves, APictureDrawnAnewOrTurnedBackIsSavedNorthUp) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::string band = writeSource(h, "gray.tif");
  const std::vector<double> ground = gdalInfo(band).geoTransform;
  ASSERT_TRUE(h.open({band}));
  const struct {
    const char* name;
    std::vector<const char*> items;
  } cases[] = {{"flipped, then shown again", {"FlipImageNS1", "DisplayOneFile"}},
               {"rotated twice", {"RotateImage180Degrees1", "RotateImage180Degrees1"}}};
  int run = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Drawn anew, here by the display command given again.
    h.menuItem("DisplayOneFile")->setEnabled(true);
    ASSERT_TRUE(h.click("DisplayOneFile"));
    for (const char* item : c.items) {
      h.menuItem(item)->setEnabled(true);
      ASSERT_TRUE(h.click(item)) << item;
    }
    const std::string saved = h.tempPath("again" + std::to_string(++run) + ".tif");
    h.nextSaveDialog(saved);
    ASSERT_TRUE(h.click("GeoTiff1"));
    EXPECT_TRUE(expectCornersWhereTheyLie(saved, ground));
    EXPECT_EQ(gdalInfo(saved).geoTransform, ground);
  }
  EXPECT_FALSE(h.logContains(
      "The picture is saved as it lies, flipped or rotated: its georeference is turned with it."));
}
