// Display Files | "Display DT1 DEM Image" through the whole program: the
// cell's origin from its header, the grid in the session, the picture and
// its elevation readout, the index save it offers, and the cells it refuses.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ResampleInputBox.h"
#include "formats/dted/DtedFixtures.h"
#include "session/AllocationManager.h"
#include "support/Harness.h"
#include "support/TestFolders.h"
#include "vcl/Bitmap.h"

namespace {

// Overwrites the header's origin: longitude degrees at 274, its letter at
// 283, latitude degrees at 284, its letter at 290.
void writeOrigin(const std::string& path, const std::string& longitude, char east,
                 const std::string& latitude, char north) {
  std::fstream cell(path, std::ios::binary | std::ios::in | std::ios::out);
  cell.seekp(274).write(longitude.data(), std::streamsize(longitude.size()));
  cell.seekp(283).put(east);
  cell.seekp(284).write(latitude.data(), std::streamsize(latitude.size()));
  cell.seekp(290).put(north);
}

// A 1201 cell: 0 everywhere but 500 in the middle, 1000 at the north-west
// post, and the two sign-magnitude patterns 0x8005 and 0xFFFF of the
// eastmost profile's two southern posts.
void writeTestCell(const std::string& path) {
  writeDtedCell(path, '1', 1201, [](int i, int k) {
    if (i == 600 && k == 600) return 500;
    if (i == 0 && k == 1200) return 1000;
    if (i == 1200 && k == 0) return -5;
    if (i == 1200 && k == 1) return -32767;
    return 0;
  });
}

const char* const saveItems[] = {"jpg1", "bmp3", "png2", "SRTMDTED1File1"};

}  // namespace

TEST(DemDisplay, CellOriginGridPictureReadoutAndIndex) {
  Harness h;
  TMainWindow& w = *h.main();
  const std::string cell = h.tempPath("n37w122.dt1");
  writeTestCell(cell);
  writeOrigin(cell, "122", 'W', "37", 'N');
  ASSERT_TRUE(h.open({cell}));
  ASSERT_TRUE(h.click("DisplayDT1DEMImage1"));

  EXPECT_TRUE(h.logContains("longitudeProfiles is:  1201"));
  EXPECT_TRUE(h.logContains("Maximum elevation is:  1000"));
  EXPECT_TRUE(h.logContains("Minimum elevation is:  -32767"));
  EXPECT_EQ(w.demLongitude, -122.0);
  EXPECT_EQ(w.demLatitude, 37.0);
  EXPECT_EQ(w.demLongitudeHemisphere, 'W');
  EXPECT_EQ(w.demLatitudeHemisphere, 'N');
  EXPECT_EQ(w.demLongitudeSign, -1);
  EXPECT_EQ(w.demLatitudeSign, 1);
  ASSERT_EQ(w.demRows, 1201);
  ASSERT_EQ(w.demColumns, 1201);
  ASSERT_NE(w.demElevations, nullptr);
  // North-up: row 0 the north edge, column 0 the west edge.
  EXPECT_EQ(w.demElevations[600][600], 500);
  EXPECT_EQ(w.demElevations[0][0], 1000);
  EXPECT_EQ(w.demElevations[1200][1200], -5);
  EXPECT_EQ(w.demElevations[1199][1200], -32767);
  for (const char* item : saveItems) EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
  EXPECT_TRUE(w.redPixelValue->Visible());
  const std::vector<std::string> log = h.log();
  EXPECT_EQ(log.back().rfind("Elapsed processing time: ", 0), 0u) << log.back();

  // The readout turns the gray level back into metres.
  ImageForm->Image1MouseMove(nullptr, {}, 600, 600);
  const long double span = 1000 + 32767;
  const int gray = int(255 - (1000 - 500) * 255.0L / span);
  EXPECT_EQ(w.redPixelValue->Caption(), std::to_string(gray));
  const int metres = int(1000 - (255 - gray) * (1.0 / 255) * span);
  EXPECT_EQ(w.elevationTextBox->Caption(), std::to_string(metres));

  // File | Save Index File | SRTM DTED File writes the index at the origin.
  const std::string index = h.tempPath("cell.dat");
  h.nextSaveDialog(index);
  h.onModal("ResampleInputBox", [](TForm*) {
    ResampleInputBox->startRowsEdit->setText("0");
    ResampleInputBox->endRowsEdit->setText("2");
    ResampleInputBox->startColumnsEdit->setText("0");
    ResampleInputBox->endColumnsEdit->setText("2");
    ResampleInputBox->Button1->Click();
    return mrNone;
  });
  ASSERT_TRUE(h.click("SRTMDTED1File1"));
  std::ifstream in(index);
  std::string first, second;
  std::getline(in, first);
  std::getline(in, second);
  EXPECT_EQ(second, "SW Corner Coordinates: 37 degrees Latitude -122 degrees Longitude");
  EXPECT_EQ(w.demElevations, nullptr);
}

TEST(DemDisplay, HemispheresRefusalsAndConversionErrors) {
  Harness h;
  TMainWindow& w = *h.main();
  struct Case {
    const char* name;
    const char* longitude;
    char east;
    const char* latitude;
    char north;
    int64_t cut;  // bytes taken off the end
    double expectedLongitude, expectedLatitude;
    const char* message;  // the box shown, if any
    bool drawn;
  } cases[] = {
      {"e010s33.dt1", "010", 'E', "33", 'S', 0, 10, -33, nullptr, true},
      {"x010n33.DT2", "010", 'x', "33", 'n', 0, -10, -33, nullptr, true},
      {"badlon.dt1", "1a2", 'E', "33", 'N', 0, 0, 33,
       "Failed to parse longitude string.  Using default longitude", true},
      {"badlat.dt1", "012", 'E', "3?", 'N', 0, 12, 0,
       "Failed to parse latitude string.  Using default latitude.", true},
      {"mixed.Dt1", "001", 'E', "01", 'N', 0, 0, 0,
       "Apprently not a .dt1 DEM.  Check your input files.", false},
      {"short.dt1", "002", 'E', "02", 'N', 1, 0, 0, nullptr, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string cell = h.tempPath(c.name);
    writeTestCell(cell);
    writeOrigin(cell, c.longitude, c.east, c.latitude, c.north);
    if (c.cut) {
      ASSERT_EQ(truncate(cell.c_str(), 3436 + int64_t(1201) * 2414 - 12 - c.cut), 0);
    }
    int32_t** before = w.demElevations;
    const double longitudeBefore = w.demLongitude, latitudeBefore = w.demLatitude;
    for (const char* item : saveItems) h.menuItem(item)->setEnabled(false);
    ImageForm->Image1->Picture()->Bitmap()->setSize(0, 0);
    h.messages.clear();
    // Each display leaves File | Open disabled; the next cell comes in as
    // the only file, over the grid of the last one.
    h.menuItem("Open1")->setEnabled(true);
    w.fileCounter = -1;
    ASSERT_TRUE(h.open({cell}));
    ASSERT_TRUE(h.click("DisplayDT1DEMImage1"));
    if (c.message) {
      ASSERT_EQ(h.messages.size(), 1u);
      EXPECT_EQ(h.messages[0].text, c.message);
      if (c.drawn) {
        EXPECT_EQ(h.messages[0].caption, "Conversion Error");
      }
    } else {
      EXPECT_TRUE(h.messages.empty());
    }
    EXPECT_EQ(!ImageForm->Image1->Picture()->Bitmap()->Empty(), c.drawn);
    for (const char* item : saveItems) EXPECT_EQ(h.menuItem(item)->Enabled(), c.drawn) << item;
    if (c.drawn) {
      EXPECT_EQ(w.demLongitude, c.expectedLongitude);
      EXPECT_EQ(w.demLatitude, c.expectedLatitude);
      EXPECT_EQ(w.demRows, 1201);
    } else {
      // The previous grid stays, with its origin.
      ASSERT_NE(before, nullptr);
      EXPECT_EQ(w.demElevations, before);
      EXPECT_EQ(w.demLongitude, longitudeBefore);
      EXPECT_EQ(w.demLatitude, latitudeBefore);
    }
  }
  // Close frees the grid and disarms the elevation readout.
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_EQ(w.demElevations, nullptr);
  EXPECT_EQ(w.demRows, 0);
  EXPECT_FALSE(ImageForm->elevationFrom8Bit);
}

TEST(DemDisplay, CellOfAnIndependentWriterGivesItsElevations) {
  Harness h;
  TMainWindow& w = *h.main();
  const std::string grid = h.tempPath("in.asc"), cell = h.tempPath("w121n36.dt1");
  writeIndependentDtedCell(cell, grid, -121, 36,
                           [](int r, int c) { return (r * 11 + c * 5) % 3000 - 400; });
  ASSERT_TRUE(h.open({cell}));
  ASSERT_TRUE(h.click("DisplayDT1DEMImage1"));
  EXPECT_EQ(w.demLongitude, -121.0);
  EXPECT_EQ(w.demLatitude, 36.0);
  ASSERT_EQ(w.demRows, 1201);
  // What a person sees: the cell in the band window, written to the build folder.
  Application->ProcessMessages();
  TBitmap shot;
  ASSERT_TRUE(ImageForm->grabWindow(&shot));
  ASSERT_TRUE(shot.SaveToFile(testBinaryDir() + "/dted-cell-window.bmp"));
  EXPECT_EQ(shot.Width(), 500);
  for (const int origin : {0, 1170}) {
    int count = 0;
    EXPECT_EQ(xyzMismatches(cell, origin, 31, w.demElevations, count), 0) << origin;
    EXPECT_EQ(count, 31 * 31) << origin;
  }
}
