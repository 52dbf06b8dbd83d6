// Georeference | North Is Up from the menu: corner, pixel size, datum and
// zone typed into the form; the session, the GeoKey bytes, the log and a
// GeoTIFF save read back by gdalinfo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "geometry/GeoreferencingForm.h"
#include "geometry/UtmCodes.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"

namespace {

// Writes a TIFF that carries no georeference, so any position a test finds later came from the
// form. A failed ASSERT here leaves only this helper: the failure is recorded, but the calling
// test goes on.
void showBand(Harness& h, int width, int height) {
  const std::string path = h.tempPath("band.tif");
  writeTiff(path, {.width = width, .height = height, .georeferenced = false},
            [](int r, int c, int) { return unsigned((r + c) % 200); });
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
}

// Needs the form to be showing already. It returns nothing, so callers judge whether the values
// were taken by whether the form is still visible.
void typeForm(const std::string& ulx, const std::string& uly, const std::string& sx,
              const std::string& sy, const std::string& datum, const std::string& zone) {
  Form36->ULXEditBox->typeText(ulx);
  Form36->ULYEditBox->typeText(uly);
  Form36->scaleXEditBox->typeText(sx);
  Form36->scaleYEditBox->typeText(sy);
  Form36->ComboBox1->typeText(datum);
  Form36->ComboBox2->typeText(zone);
  Form36->Button1->Click();
}

// Standard error is merged in, so a complaint from gdalinfo shows up in the text that failed
// checks print. The path must not contain a single quote.
std::string gdalinfo(const std::string& path) {
  return runCommand("gdalinfo -json '" + path + "' 2>&1");
}

}  // namespace

TEST(Georeference, NorthIsUpExampleIsSavedWhereGdalPlacesIt) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  showBand(h, 1000, 800);
  ASSERT_TRUE(h.click("EnterCornerCoordinatesandScale"));
  EXPECT_TRUE(Form36->Visible());
  typeForm("500000", "4000000", "30", "30", "WGS84", "15");
  EXPECT_FALSE(Form36->Visible());

  TMainWindow& w = *MainWindow;
  EXPECT_EQ(w.projectedCsCode, 32615);
  // Asserted, not expected, because the next statement reads 24 bytes from the raw buffer.
  ASSERT_EQ(w.geoKeyBufferSize, 24);
  const std::vector<unsigned char> keys(w.geoKeyBuffer, w.geoKeyBuffer + 24);
  EXPECT_EQ(keys, (std::vector<unsigned char>{1, 0, 1, 0, 0, 0,  2, 0, 0, 4, 0,   0,
                                              1, 0, 1, 0, 0, 12, 0, 0, 1, 0, 103, 127}));
  EXPECT_TRUE(h.logContains("Northern Hemisphere15"));
  EXPECT_EQ(w.coordinateLabel->Caption(), "Northern Hemisphere15");
  // The corner lies a whole image away: 500000 + 1000 * 30 = 530000 and, as northings fall down
  // the rows, 4000000 - 800 * 30 = 3976000.
  EXPECT_TRUE(h.logContains(" LRX is: 530000"));
  EXPECT_TRUE(h.logContains(" LRY is: 3976000"));
  EXPECT_FALSE(w.findMenuItem("EnterCornerCoordinatesandScale")->Enabled());

  const std::string saved = h.tempPath("georeferenced.tif");
  h.nextSaveDialog(saved);
  ASSERT_TRUE(h.click("GeoTiff1"));
  const std::string info = gdalinfo(saved);
  // The backslashes are part of the text sought: the WKT sits inside a JSON string, where its
  // quotes are escaped.
  EXPECT_NE(info.find(R"(ID[\"EPSG\",32615])"), std::string::npos) << info;
  // Left x, pixel width, rotation, top y, rotation, and a pixel height that is negative for north
  // up. The line breaks and spaces are matched too, so another JSON layout fails here even with
  // the right numbers.
  EXPECT_NE(info.find("500000.0,\n    30.0,\n    0.0,\n    4000000.0,\n    0.0,\n    -30.0"),
            std::string::npos)
      << info;
  EXPECT_NE(info.find("\"size\":[\n    1000,\n    800"), std::string::npos) << info;
}

// A negative northing neither picks a southern code nor gains a false northing: zone 33 gives
// 32600 + 33 = 32633, the top edge stays at -100, and the bottom edge is -100 - 30 * 10 = -400.
TEST(Georeference, SouthernImageKeepsNegativeNorthingsInTheNorthernZone) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  showBand(h, 40, 30);
  ASSERT_TRUE(h.click("EnterCornerCoordinatesandScale"));
  typeForm("300000", "-100", "10", "10", "WGS84", "33");
  EXPECT_EQ(MainWindow->projectedCsCode, 32633);
  EXPECT_TRUE(h.logContains("Souththern Hemisphere33"));
  EXPECT_TRUE(h.logContains(" LRY is: -400"));
  const std::string saved = h.tempPath("south.tif");
  h.nextSaveDialog(saved);
  ASSERT_TRUE(h.click("GeoTiff1"));
  const std::string info = gdalinfo(saved);
  EXPECT_NE(info.find(R"(ID[\"EPSG\",32633])"), std::string::npos) << info;
  EXPECT_NE(info.find("-100.0"), std::string::npos) << info;
}

TEST(Georeference, DatumAndZoneCodes) {
  struct Case {
    const char* datum;
    const char* zone;
    int code;  // 0: refused
  };
  // The code is a base plus the zone: 32600 for WGS84, 32200 for WGS72, 26900 for NAD83 and 26700
  // for NAD27, so NAD27 zone 22 gives 26722. The accepted rows include each datum's last zone. The
  // datum's case must match.
  const Case cases[] = {
      {"WGS84", "5", 32605},  {"WGS84", "60", 32660}, {"WGS72", "5", 32205}, {"WGS72", "60", 32260},
      {"NAD83", "23", 26923}, {"NAD27", "22", 26722}, {"NAD83", "24", 0},    {"NAD27", "23", 0},
      {"WGS84", "61", 0},     {"WGS84", "0", 0},      {"WGS84", "", 0},      {"WGS84", "1.5", 0},
      {"wgs84", "15", 0},     {"ED50", "15", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.datum) + " " + k.zone);
    const std::optional<int> code = geometry::utmProjectedCsCode(k.datum, k.zone);
    EXPECT_EQ(code.value_or(0), k.code);
    // The two functions must agree: there is a refusal text exactly when there is no code.
    EXPECT_EQ(geometry::utmRefusal(k.datum, k.zone).empty(), k.code != 0);
  }
}

TEST(Georeference, RefusedFieldsStoreNothing) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  showBand(h, 40, 30);
  TMainWindow& w = *MainWindow;
  const double ulx = w.upperLeftX;
  struct Case {
    const char* ulx;
    const char* datum;
    const char* zone;
    const char* message;
  };
  // Each row spoils one field and keeps the others valid, so the message can only be about that
  // field.
  const Case cases[] = {
      {"", "WGS84", "15", "'' is not a valid floating point value"},
      {"abc", "WGS84", "15", "'abc' is not a valid floating point value"},
      {"1-2", "WGS84", "15", "'1-2' is not a valid floating point value"},
      {"500000", "WGS84", "", "UTM zone \"\" is not a zone of WGS84.  Enter a whole number from 1 to 60."},
      {"500000", "ED50", "15", "Unknown datum \"ED50\".  Choose NAD27, NAD83, WGS72 or WGS84."},
      {"500000", "NAD83", "40",
       "UTM zone \"40\" is not a zone of NAD83.  Enter a whole number from 1 to 23."},
  };
  // Each is refused with its message; the form stays open.
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.ulx) + " " + k.datum + " " + k.zone);
    ASSERT_TRUE(h.click("EnterCornerCoordinatesandScale"));
    h.messages.clear();
    typeForm(k.ulx, "4000000", "30", "30", k.datum, k.zone);
    EXPECT_TRUE(Form36->Visible());
    ASSERT_EQ(h.messages.size(), 1u);
    EXPECT_EQ(h.messages[0].text, k.message);
    EXPECT_EQ(w.upperLeftX, ulx);
    EXPECT_EQ(w.geoKeyBuffer, nullptr);
    Form36->Close();
  }
  // Image Rotation (an item a person cannot reach) shows the form; its OK
  // changes nothing and leaves it open.
  EXPECT_FALSE(w.findMenuItem("ImageRotation1")->Visible());
  // Called directly, since the menu item is hidden. The values typed next are ones the first test
  // has accepted, so it is not a bad field that keeps them from being stored.
  w.ImageRotation1Click(nullptr);
  typeForm("500000", "4000000", "30", "30", "WGS84", "15");
  EXPECT_TRUE(Form36->Visible());
  EXPECT_EQ(w.upperLeftX, ulx);
}
