// A save carries a georeference only when the image shown came with one, and
// the hemisphere comes from the projection, not from the sign of a northing.
#include <gtest/gtest.h>

#include "GeoTiffFixture.h"
#include "ReadBack.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace {

// The unused third parameter is the sample index that writeLibtiffFile passes. Within 30 rows of
// 40 columns the value stays at or below 242, so nothing wraps.
unsigned gradient(int r, int c, int) { return unsigned((r * 7 + c) % 256); }

void openAndShow(Harness& h, const std::string& path) {
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("DisplayOneFile"));
  ASSERT_TRUE(ImageForm->Visible());
}

}  // namespace

TEST(SourceGeoreference, PlainTiffIsSavedWithoutGeoreference) {
  Harness h;
  const std::string source = h.tempPath("plain.tif"), saved = h.tempPath("saved.tif");
  // Without a georeference argument the source is a plain TIFF, so any transform or EPSG code in
  // the saved file would have been made up by the program.
  writeLibtiffFile(source, {.width = 40, .height = 30}, std::nullopt, gradient);
  openAndShow(h, source);
  h.nextSaveDialog(saved);
  ASSERT_TRUE(h.click("GeoTiff1"));

  const GdalInfo info = gdalInfo(saved);
  ASSERT_TRUE(info.ok);
  EXPECT_EQ(info.width, 40);
  EXPECT_TRUE(info.geoTransform.empty());
  EXPECT_EQ(info.epsg, 0);
  // The order of the redirections matters: errors go to the captured output first, and only then
  // is the normal report discarded. Reversed, warnings would be lost and the check would always
  // pass.
  EXPECT_EQ(runCommand("gdalinfo '" + saved + "' 2>&1 >/dev/null"), "") << "GDAL warned";
  // The last pixel, 29 * 7 + 39 = 242, shows that the picture was written to its end.
  EXPECT_EQ(readTiff(saved).sample<uint8_t>(29, 39), gradient(29, 39, 0));
}

TEST(SourceGeoreference, GeoTiffKeepsItsGeoreferenceWhenSaved) {
  Harness h;
  const std::string source = h.tempPath("utm.tif"), saved = h.tempPath("saved.tif");
  writeLibtiffFile(source, {.width = 40, .height = 30},
                   LibtiffGeoreference{500000, 4200000, 30, 32633}, gradient);
  openAndShow(h, source);
  h.nextSaveDialog(saved);
  ASSERT_TRUE(h.click("GeoTiff1"));
  const GdalInfo info = gdalInfo(saved);
  EXPECT_EQ(info.geoTransform, (std::vector<double>{500000, 30, 0, 4200000, 0, -30}));
  EXPECT_EQ(info.epsg, 32633);
}

struct HemisphereCase {
  uint16_t epsg;
  double northing;
  bool northern;
};

void PrintTo(const HemisphereCase& test, std::ostream* out) {
  *out << "EPSG " << test.epsg << " northing " << int64_t(test.northing);
}

class Hemisphere : public testing::TestWithParam<HemisphereCase> {};

// No save is needed: the window's answer is read as soon as the file is displayed.
TEST_P(Hemisphere, ComesFromTheProjection) {
  const HemisphereCase test = GetParam();
  Harness h;
  const std::string path = h.tempPath("zone.tif");
  writeLibtiffFile(path, {.width = 20, .height = 10},
                   LibtiffGeoreference{500000, test.northing, 30, test.epsg}, gradient);
  openAndShow(h, path);
  EXPECT_EQ(ImageForm->isNorthernHemisphere(), test.northern);
}

// EPSG codes 326xx are northern UTM zones and 327xx southern ones. Southern northings count up to
// 10000000 at the equator, so all four are positive and their sign cannot tell the hemispheres
// apart.
INSTANTIATE_TEST_SUITE_P(UtmZones, Hemisphere,
                         testing::Values(HemisphereCase{32633, 4200000, true},
                                         HemisphereCase{32733, 8000000, false},
                                         HemisphereCase{32733, 10000000, false},
                                         HemisphereCase{32610, 10000, true}),
                         [](const testing::TestParamInfo<HemisphereCase>& info) {
                           // The northing is part of the name because 32733 occurs twice and test
                           // names must be unique.
                           return "EPSG" + std::to_string(info.param.epsg) + "North" +
                                  std::to_string(int64_t(info.param.northing));
                         });
