// The georeference step: corners, pixel sizes, the projection line, the
// GeoKey buffer and the hand-over to the session, windows and batch form,
// checked against the rules and against gdalinfo's corner coordinates.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>

#include "TiffFixtures.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm5.h"
#include "display/RGBComparisonForm.h"
#include "display/RGBForm.h"
#include "batch/BatchForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/Harness.h"

namespace {

// Upper left and lower right in map units, in the order that the braced lists below rely on.
// Corners from the controller, from gdalinfo and from the windows all take this shape, so one
// function compares them.
struct Corners {
  double ulx = 0, uly = 0, lrx = 0, lry = 0;
};

// Runs gdalinfo on the file and takes two corners out of its JSON. The path stands in single
// quotes, so it must not contain one itself.
Corners gdalCorners(const std::string& path) {
  const std::string json = runCommand("gdalinfo -json '" + path + "' 2>/dev/null");
  Corners corners;
  auto grab = [&](const char* key, double& x, double& y) {
    // Matches a key followed by a bracketed pair, such as "upperLeft": [ 100.0, 900.0 ], and lets
    // line breaks stand between the parts.
    const std::regex pattern(std::string("\"") + key + "\":\\s*\\[\\s*([-+0-9.eE]+),\\s*([-+0-9.eE]+)");
    std::smatch match;
    // Error output is discarded, so a gdalinfo that cannot run gives empty text and ends here,
    // instead of leaving zero corners to be compared.
    if (!std::regex_search(json, match, pattern)) throw std::runtime_error("gdalinfo gave no " + std::string(key));
    x = std::stod(match[1]);
    y = std::stod(match[2]);
  };
  grab("upperLeft", corners.ulx, corners.uly);
  grab("lowerRight", corners.lrx, corners.lry);
  return corners;
}

Corners controllerCorners(const GEOTIFF_FILE_CONTROLLER& c) {
  return {c.upperLeftX, c.upperLeftY, c.lowerRightX, c.lowerRightY};
}

// The tolerance is absolute, in map units: the same number is far stricter for metres than for
// degrees.
void expectCorners(const Corners& actual, const Corners& expected, double tolerance = 1e-9) {
  EXPECT_NEAR(actual.ulx, expected.ulx, tolerance);
  EXPECT_NEAR(actual.uly, expected.uly, tolerance);
  EXPECT_NEAR(actual.lrx, expected.lrx, tolerance);
  EXPECT_NEAR(actual.lry, expected.lry, tolerance);
}

Corners windowCorners(const TImageForm* f) { return {f->upperLeftX, f->upperLeftY, f->lowerRightX, f->lowerRightY}; }

// One sample makes a gray file (photometric 1), any other number a colour file (2).
TiffSpec geoSpec(int width, int height, const GeoTags& geo, bool mm, int samples = 1) {
  return {.width = width,
          .height = height,
          .samples = samples,
          .photometric = samples == 1 ? 1 : 2,
          .bigEndian = mm,
          .geo = geo};
}

// The log lines after the line equal to marker, up to the next " ".
std::vector<std::string> linesAfter(const Harness& h, const std::string& marker) {
  auto lines = h.logFrom(marker);
  // Without this, begin() + 1 on an empty list would be undefined. The marker's own line is
  // dropped, so index 0 is the line after it.
  if (lines.empty()) return {};
  return {lines.begin() + 1, lines.end()};
}

}  // namespace

// Previews a 50 x 40 file for each code in both byte orders, with a new controller each time but
// the same main window. The label therefore still shows the previous case's line when a code
// outside the table has to empty it.
TEST(Georeference, ProjectionLinesAndCornersInBothByteOrders) {
  Harness h;
  struct Case {
    uint16_t epsg;  // 0: no ProjectedCSTypeGeoKey
    double tieY;
    const char* line;  // "" for a code outside the table
    // From the code where it names a hemisphere, else from the northing.
    bool north = true;
  };
  // In 326zz and 327zz the last two digits are the zone and the third tells north from south:
  // 32733 is southern although its northing of 800 is positive. The zone is printed with two
  // digits, as in 05.
  const Case cases[] = {
      {32612, 900, " WGS84 UTM Northern Hemisphere Zone 12"},
      {32733, 800, " WGS84 UTM Southern Hemisphere Zone 33", false},
      {32605, 900, " WGS84 UTM Northern Hemisphere Zone 05"},
      {26912, 900, " NAD83 UTM Northern Hemisphere Zone 12"},
      {26712, -50, " NAD27 UTM Southern Hemisphere Zone 12"},
      {32212, 900, " WGS72 UTM Northern Hemisphere Zone 12"},
      {32012, 900, ""},  // State Plane, not UTM
      {32112, 900, ""},
      {4326, 900, ""},
      {0, 900, ""},
  };
  const std::string path = h.tempPath("projected.tif");
  for (bool mm : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(c.epsg) + (mm ? " MM" : " II"));
      // Code 0 leaves a directory with only the model type key, so the file still counts as
      // projected but names no projection.
      const GeoTags geo{.pixelScale = {2, 2, 0},
                        .tiepoints = {0, 0, 0, 100, c.tieY, 0},
                        .keyDirectory = c.epsg ? projectedKeys(c.epsg) : geoKeyDirectory({{1024, 0, 1, 1}})};
      writeWithLibTiff(path, geoSpec(50, 40, geo, mm));
      MainWindow->Memo1->Clear();
      GEOTIFF_FILE_CONTROLLER controller;
      controller.previewTiffHeader(path.c_str(), 1);
      // 11111 is what the member holds when the file gives no projected code.
      EXPECT_EQ(controller.projectedCsType, c.epsg ? c.epsg : 11111);
      // Fifty columns of 2 units lead from 100 to 200, and forty rows of 2 take 80 off the
      // northing, 900 becoming 820.
      expectCorners(controllerCorners(controller), {100, c.tieY, 200, c.tieY - 80});
      EXPECT_EQ(controller.northernHemisphere, c.north ? 1 : 0);
      EXPECT_EQ(MainWindow->coordinateLabel->Caption(), c.line);
      if (*c.line) {
        EXPECT_TRUE(h.logContains(c.line));
        EXPECT_FALSE(h.logContains("Not a recognized projection"));
      } else {
        auto after = linesAfter(h, "Not a recognized projection");
        ASSERT_GE(after.size(), 3u);
        EXPECT_EQ(after[0], " ");
        EXPECT_EQ(after[1], "");
        EXPECT_EQ(after[2], " ");
      }
      // One code per byte order is also checked against gdalinfo, which starts a process each
      // time.
      if (c.epsg == 32612) expectCorners(controllerCorners(controller), gdalCorners(path));
    }
}

// One preview must leave the same georeference in the main window, five image windows and the
// batch form, and log it in a fixed order.
TEST(Georeference, HandOverToSessionWindowsAndBatchForm) {
  Harness h;
  const GeoTags geo{
      .pixelScale = {2, 2, 0}, .tiepoints = {0, 0, 0, 100, 900, 0}, .keyDirectory = projectedKeys(32612)};
  const std::string path = h.tempPath("handover.tif");
  writeWithLibTiff(path, geoSpec(50, 40, geo, false));
  MainWindow->Memo1->Clear();
  GEOTIFF_FILE_CONTROLLER controller;
  controller.previewTiffHeader(path.c_str(), 1);

  EXPECT_EQ(MainWindow->pixelScaleX, 2.0);
  EXPECT_EQ(MainWindow->pixelScaleY, 2.0);
  EXPECT_EQ(MainWindow->upperLeftX, 100.0);
  EXPECT_EQ(MainWindow->upperLeftY, 900.0);
  EXPECT_EQ(MainWindow->tiePointI, 0.0);
  EXPECT_EQ(MainWindow->tiePointJ, 0.0);
  EXPECT_EQ(MainWindow->tiePointCount, 6);
  EXPECT_TRUE(MainWindow->tiePointsHeld);
  // Checked before the six doubles are read through the pointer.
  ASSERT_NE(MainWindow->tiePoints, nullptr);
  EXPECT_EQ(std::vector<double>(MainWindow->tiePoints, MainWindow->tiePoints + 6), geo.tiepoints);
  const Corners expected{100, 900, 200, 820};
  expectCorners(windowCorners(ImageForm), expected);
  expectCorners({RGBForm->upperLeftX, RGBForm->upperLeftY, RGBForm->lowerRightX, RGBForm->lowerRightY}, expected);
  expectCorners({ImageForm2->upperLeftX, ImageForm2->upperLeftY, ImageForm2->lowerRightX, ImageForm2->lowerRightY},
                expected);
  expectCorners({ImageForm5->upperLeftX, ImageForm5->upperLeftY, ImageForm5->lowerRightX, ImageForm5->lowerRightY},
                expected);
  expectCorners({RGBComparisonForm->upperLeftX, RGBComparisonForm->upperLeftY, RGBComparisonForm->lowerRightX,
                 RGBComparisonForm->lowerRightY},
                expected);
  // This window is compared as a float, the main window above as a double; 2 is exact in both.
  EXPECT_EQ(ImageForm2->pixelScaleX, 2.0f);
  EXPECT_EQ(ImageForm->northernHemisphere, 1);
  EXPECT_EQ(RGBComparisonForm->northernHemisphere, 1);
  EXPECT_EQ(Form11->pixelScaleX, 2);
  EXPECT_EQ(Form11->upperLeftX, 100);
  EXPECT_EQ(Form11->upperLeftY, 900);
  // The tie point lines start right after the Y scale. Only as many lines as expected are
  // compared, since the log goes on after them.
  auto tail = linesAfter(h, " YScale is:  2");
  const std::vector<std::string> expectedTail = {
      " ", " Tiepoint[0] is:  0", " Tiepoint[1] is:  0", " Tiepoint[2] is:  0", " Tiepoint[3] is:  100",
      " Tiepoint[4] is:  900", " Tiepoint[5] is:  0", " "};
  ASSERT_GE(tail.size(), expectedTail.size());
  EXPECT_EQ(std::vector<std::string>(tail.begin(), tail.begin() + long(expectedTail.size())), expectedTail);
  auto corners = linesAfter(h, " WGS84 UTM Northern Hemisphere Zone 12");
  const std::vector<std::string> cornerLines = {" ", " ULX is: 100", " ULY is: 900", " LRX is: 200", " LRY is: 820",
                                                " "};
  ASSERT_GE(corners.size(), cornerLines.size());
  EXPECT_EQ(std::vector<std::string>(corners.begin(), corners.begin() + long(cornerLines.size())), cornerLines);
}

// With model type 2 the pixel size is a small fraction of a degree and must come through
// unrounded. Fifty columns of 0.00027 add 0.0135, giving -120.4865, and forty rows take off
// 0.0108, giving 45.4892.
TEST(Georeference, GeographicPixelSizesAreKept) {
  Harness h;
  const GeoTags geo{.pixelScale = {0.00027, 0.00027, 0},
                    .tiepoints = {0, 0, 0, -120.5, 45.5, 0},
                    .keyDirectory = geographicKeys()};
  const std::string path = h.tempPath("geographic.tif");
  for (bool mm : {false, true}) {
    writeWithLibTiff(path, geoSpec(50, 40, geo, mm));
    MainWindow->Memo1->Clear();
    // A marker text: if the preview wrote to the label at all, the last check of the loop would
    // see it.
    MainWindow->coordinateLabel->setCaption("kept");
    GEOTIFF_FILE_CONTROLLER controller;
    controller.previewTiffHeader(path.c_str(), 1);
    EXPECT_EQ(controller.getModelType(), 2);
    EXPECT_EQ(MainWindow->pixelScaleX, 0.00027);
    const Corners expected{-120.5, 45.5, -120.5 + 50 * 0.00027, 45.5 - 40 * 0.00027};
    expectCorners(windowCorners(ImageForm), expected, 1e-12);
    expectCorners(controllerCorners(controller), gdalCorners(path), 1e-9);
    // 0.00027 has no exact binary form, so the window's value is compared at float precision.
    EXPECT_FLOAT_EQ(ImageForm2->pixelScaleX, 0.00027f);
    EXPECT_EQ(MainWindow->coordinateLabel->Caption(), "kept");  // no projection line for model type 2
  }
}

// The files have a 4 x 4 matrix instead of pixel scale and tie points. Read by rows, x is m[0] *
// column + m[1] * row + m[3] and y is m[4] * column + m[5] * row + m[7].
TEST(Georeference, Transformation) {
  Harness h;
  const std::string path = h.tempPath("affine.tif");
  struct Case {
    const char* name;
    int width, height;
    std::vector<double> matrix;
    Corners corners;
    double scaleX, scaleY;
  };
  // In "metres" 3 * 50 + 100 gives 250 and 900 - 3 * 40 gives 780. In the second case the extent
  // 1.239 * 100 = 123.9 is cut to 123 for the pixel size, 1.23, while the corner keeps 123.9. In
  // "degrees" the extent of 0.1 would be cut to nothing, yet the size stays 0.001.
  const Case cases[] = {
      {"metres", 50, 40, {3, 0, 0, 100, 0, -3, 0, 900, 0, 0, 0, 0, 0, 0, 0, 1}, {100, 900, 250, 780}, 3, 3},
      {"extent cut to whole units", 100, 10, {1.239, 0, 0, 0, 0, -1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1},
       {0, 0, 123.9, -10}, 1.23, 1},
      {"degrees", 100, 100, {0.001, 0, 0, 10, 0, -0.001, 0, 50, 0, 0, 0, 0, 0, 0, 0, 1}, {10, 50, 10.1, 49.9},
       0.001, 0.001},
  };
  for (bool mm : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mm ? " MM" : " II"));
      const GeoTags geo{.transformation = c.matrix, .keyDirectory = projectedKeys(32612)};
      writeWithLibTiff(path, geoSpec(c.width, c.height, geo, mm));
      // A value no case produces, so that any write to this window by the preview would show.
      ImageForm2->setUpperLeftX(-7);
      MainWindow->Memo1->Clear();
      GEOTIFF_FILE_CONTROLLER controller;
      controller.previewTiffHeader(path.c_str(), 1);
      EXPECT_EQ(controller.transformationPresent, 1);
      EXPECT_EQ(controller.getTransformationCount(), 16);
      expectCorners(controllerCorners(controller), c.corners, 1e-9);
      expectCorners(controllerCorners(controller), gdalCorners(path), 1e-9);
      expectCorners(windowCorners(ImageForm), c.corners, 1e-9);
      EXPECT_NEAR(controller.pixelScaleX, c.scaleX, 1e-12);
      EXPECT_NEAR(controller.pixelScaleY, c.scaleY, 1e-12);
      EXPECT_EQ(MainWindow->pixelScaleX, controller.pixelScaleX);
      EXPECT_EQ(MainWindow->tiePointI, 0.0);
      // The flag and the sixteen doubles go together: the matrix is handed to the main window as
      // the file gives it.
      EXPECT_TRUE(MainWindow->modelTransformationHeld);
      EXPECT_EQ(std::vector<double>(MainWindow->modelTransformation, MainWindow->modelTransformation + 16), c.matrix);
      EXPECT_EQ(ImageForm2->upperLeftX, -7);  // the corners are not propagated
      EXPECT_TRUE(h.logContains("Affine transformation "));
      // The cast drops the decimals of to_string; the entry is a whole number in each case (100, 0
      // and 10).
      EXPECT_TRUE(h.logContains(" affine[3] is:  " + std::to_string(int(c.matrix[3]))));
    }
}

// Without a pixel scale the size has to come from the tie points, six numbers each: column, row,
// 0, then x, y, 0. With two of them, 100 units over 50 columns and 80 units over 40 rows both give
// 2.
TEST(Georeference, SeveralTiePoints) {
  Harness h;
  const std::string path = h.tempPath("tiepoints.tif");
  struct Case {
    const char* name;
    int samples;
    std::vector<double> tiepoints;
    Corners corners;
    double scale;
  };
  const Case cases[] = {
      {"four corners of a four-band file", 4,
       {0, 0, 0, 100, 900, 0, 50, 0, 0, 200, 900, 0, 50, 40, 0, 200, 820, 0, 0, 40, 0, 100, 820, 0},
       {100, 900, 200, 820}, 8.0},
      {"two tie points", 3, {0, 0, 0, 100, 900, 0, 50, 40, 0, 200, 820, 0}, {100, 900, 200, 820}, 2.0},
  };
  for (bool mm : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mm ? " MM" : " II"));
      const GeoTags geo{.tiepoints = c.tiepoints, .keyDirectory = projectedKeys(32612)};
      writeWithLibTiff(path, geoSpec(50, 40, geo, mm, c.samples));
      GEOTIFF_FILE_CONTROLLER controller;
      controller.previewTiffHeader(path.c_str(), 1);
      expectCorners(controllerCorners(controller), c.corners);
      expectCorners(windowCorners(ImageForm), c.corners);
      EXPECT_EQ(controller.pixelScaleX, c.scale);
      EXPECT_EQ(MainWindow->pixelScaleY, c.scale);
    }
}

// Keys whose value lies in another tag are dropped from the buffer kept for output, and the rest
// move up behind a header that counts only them. The projected code must still be found after the
// dropped keys.
TEST(Georeference, GeoKeysPointingIntoParameterTagsAreLeftOut) {
  Harness h;
  const std::string path = h.tempPath("keys.tif");
  struct Case {
    const char* name;
    std::vector<std::vector<uint16_t>> keys;
    std::vector<std::vector<uint16_t>> kept;
  };
  // A key is four shorts: id, location, count, value. Location 0 means the value is in the key
  // itself; 34737 and 34736 are the ASCII and double parameter tags.
  const std::vector<uint16_t> model = {1024, 0, 1, 1}, code = {3072, 0, 1, 32612},
                              citation = {1026, 34737, 8, 0}, axis = {2057, 34736, 1, 0};
  const Case cases[] = {
      {"an ASCII key", {model, citation, code}, {model, code}},
      {"an ASCII and a double key", {model, citation, axis, code}, {model, code}},
  };
  for (bool mm : {false, true})
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (mm ? " MM" : " II"));
      const GeoTags geo{.pixelScale = {2, 2, 0},
                        .tiepoints = {0, 0, 0, 100, 900, 0},
                        .keyDirectory = geoKeyDirectory(c.keys),
                        .doubleParams = {6378137.0},
                        .asciiParams = "WGS 84|"};
      writeWithLibTiff(path, geoSpec(50, 40, geo, mm));
      GEOTIFF_FILE_CONTROLLER controller;
      controller.previewTiffHeader(path.c_str(), 1);
      EXPECT_EQ(controller.projectedCsType, 32612);
      const std::vector<uint16_t> expected = geoKeyDirectory(c.kept);
      // Stops before the copy below if the sizes differ. Header and two keys make 12 shorts, 24
      // bytes.
      ASSERT_EQ(MainWindow->geoKeyBufferSize, int(expected.size() * 2));
      std::vector<uint16_t> buffer(expected.size());
      std::memcpy(buffer.data(), MainWindow->geoKeyBuffer, buffer.size() * 2);  // little-endian host
      EXPECT_EQ(buffer, expected);
    }
}

// Shows which faulty or absent tags leave the shared windows as they were and which are replaced
// by a default.
TEST(Georeference, UnusableValues) {
  Harness h;
  const std::string path = h.tempPath("unusable.tif");
  // The controller is gone when this returns, so the checks look at the main window and the image
  // window. Both get -7 first: a corner that was not computed leaves it standing.
  auto open = [&](const GeoTags& geo) {
    writeWithLibTiff(path, geoSpec(50, 40, geo, false));
    MainWindow->Memo1->Clear();
    MainWindow->setUpperLeftX(-7);
    ImageForm->setLowerRightX(-7);
    GEOTIFF_FILE_CONTROLLER controller;
    controller.previewTiffHeader(path.c_str(), 1);
  };
  // A tie point needs six numbers and this file has three, so no corner may be written.
  open({.pixelScale = {2, 2, 0}, .tiepoints = {0, 0, 0}, .keyDirectory = projectedKeys(32612)});
  EXPECT_TRUE(h.logContains("No complete tie point: the corners are not computed."));
  EXPECT_EQ(MainWindow->upperLeftX, -7);
  EXPECT_EQ(ImageForm->lowerRightX, -7);

  open({.pixelScale = {0, 0, 0}, .tiepoints = {0, 0, 0, 100, 900, 0}, .keyDirectory = projectedKeys(32612)});
  EXPECT_EQ(MainWindow->pixelScaleX, 0.0);  // as the file gives it
  // The zero scale reaches the main window unchanged, but the corners are computed with a pixel
  // size of 10: 100 + 50 * 10 = 600.
  EXPECT_EQ(ImageForm->lowerRightX, 100 + 50 * 10.0);

  // Scale and tie point are complete here, yet without GeoKeys no corner is handed over or logged.
  open({.pixelScale = {2, 2, 0}, .tiepoints = {0, 0, 0, 100, 900, 0}});  // no GeoKeys
  EXPECT_EQ(MainWindow->upperLeftX, -7);
  EXPECT_FALSE(h.logContains(" ULX is: 100"));

  open({.pixelScale = {2, 2, 0}, .keyDirectory = projectedKeys(32612)});  // no tie point
  EXPECT_EQ(MainWindow->upperLeftX, -7);
}
