// The L1G metadata file: names, key search, values and what loading it
// leaves in the session and the windows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "formats/l1g/L1gMetafileParser.h"
#include "geometry/SubsetDataEntryForm.h"
#include "support/Harness.h"

namespace {

// Exact matches of whole items, counted rather than merely found, so a line logged twice or a form
// shown twice fails a check for 1.
int count(const std::vector<std::string>& items, const std::string& item) {
  return int(std::count(items.begin(), items.end(), item));
}

// Compares the whole message text, so a message that merely contains the text is not counted.
int countMessages(const Harness& h, const std::string& text) {
  int n = 0;
  for (const auto& m : h.messages) n += m.text == text;
  return n;
}

// Opens a scene band with its metadata written from keys; returns the band path.
std::string openScene(Harness& h, const std::map<std::string, MetadataValue>& keys,
                      const std::vector<std::string>& extraLines = {}) {
  // Band "10" gives the digit 1, so the parser takes the scene as not panchromatic.
  const std::string band = l1gBandFileName(h.tempDir(), "10");
  // The 35 bytes fit 7 x 5 samples, but callers also pass keys for rows of 10000 samples and more.
  // That works because these tests load the metadata and never read the band.
  writeBytes(band, std::vector<uint8_t>(35, 1));
  writeMetadataFile(metadataFileName(h.tempDir()), keys, extraLines);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function returning a
  // string cannot do.
  EXPECT_TRUE(h.open({band}));
  return band;
}

}  // namespace

// The metadata name keeps the directory and scene number, turns the leading "L72" into "L71" and
// replaces the part from "_B" on with "_MTL_L1G.mht". The band digit is found separately:
// "/d/x_B10.L1G" is too short for a metadata name and still yields '1', while "B1.L1G" yields
// neither and counts as not pan.
TEST(L1gMetafileParser, MetadataFileNames) {
  struct Case {
    std::string band, metadata;
    char digit;
  } cases[] = {
      {"/d/L72012031_03120000814_B80.L1G", "/d/L71012031_03120000814_MTL_L1G.mht", '8'},
      {"L72012031_03120000814_B10.L1G", "L71012031_03120000814_MTL_L1G.mht", '1'},
      {"/data/scenes/p012r031/L72012031_03120000814_B61.L1G",
       "/data/scenes/p012r031/L71012031_03120000814_MTL_L1G.mht", '6'},
      // Too short for the pattern: no metadata file, the size form follows.
      {"/d/x_B10.L1G", "", '1'},
      {"B1.L1G", "", '\0'},
  };
  for (const Case& c : cases) {
    L1G_METAFILE_PARSER parser;
    EXPECT_EQ(parser.makeMetafileName(c.band), c.metadata) << c.band;
    EXPECT_EQ(parser.bandCharacter, c.digit) << c.band;
    EXPECT_EQ(parser.isNotPanBand(), c.digit != '8');
  }
  // Passing this check does not mean the text is one integer: '-', '.' and '/' are accepted beside
  // digits, and so is an empty string. A plus sign or an exponent letter is refused.
  EXPECT_TRUE(L1G_METAFILE_PARSER::isIntegerString("-12.5/3"));
  EXPECT_TRUE(L1G_METAFILE_PARSER::isIntegerString(""));
  EXPECT_FALSE(L1G_METAFILE_PARSER::isIntegerString("1e5"));
  EXPECT_FALSE(L1G_METAFILE_PARSER::isIntegerString("+1"));
}

// The decoy lines stand ahead of the real key line and carry 77 to 80, so a search that wrongly
// matched one would return its number instead of 13. The value field is three characters wide:
// "13" is written as " 13", "-13" fills it, and " x3" is refused and becomes 1 with a message.
TEST(L1gMetafileParser, KeySearchAndZoneValues) {
  Harness h;
  const std::string path = h.tempPath("meta.mht");
  auto keys = sceneKeys(7, 5);
  struct Case {
    std::string zoneValue;
    std::vector<std::string> before;  // lines ahead of the real key line
    int expected;
    bool box;
  } cases[] = {
      {"13", {}, 13, false},
      {"-13", {}, -13, false},
      {"x3", {}, 1, true},
      // Three and five blanks of indent do not match.
      {"13", {"   ZONE_NUMBER =  77", "     ZONE_NUMBER =  78"}, 13, false},
      // Longer than the key and 80 characters: no match.
      {"13", {"    ZONE_NUMBER" + std::string(90, ' ') + " 79"}, 13, false},
      // A line of more than 255 characters loses its rest: the tail is no line.
      {"13", {std::string(255, 'x') + "    ZONE_NUMBER =  80"}, 13, false},
  };
  for (const Case& c : cases) {
    keys["ZONE_NUMBER"].value = c.zoneValue;
    writeMetadataFile(path, keys, c.before);
    // The harness is shared by the cases, so earlier messages must go before this case's are
    // counted.
    h.messages.clear();
    L1G_METAFILE_PARSER parser;
    ASSERT_TRUE(parser.openMetafile(path));
    EXPECT_EQ(parser.readZoneNumber(), c.expected) << c.zoneValue;
    // Counted here, before the zone is read a second time below.
    EXPECT_EQ(countMessages(h, "Encountered illegal integer string. Assigning default value=1"),
              c.box ? 1 : 0);
    // Each reader searches from the first line again.
    EXPECT_EQ(parser.readProductLinesRef(), 7);
    // The map writes its keys in alphabetical order, so ZONE_NUMBER is the last key line and the
    // product lines stand before it. Reading them in this order works only if the search starts
    // over.
    EXPECT_EQ(parser.readZoneNumber(), c.expected);
    EXPECT_EQ(parser.readReferenceDatum(), "WGS84");
    EXPECT_EQ(parser.readMapProjection(), "UTM");
    EXPECT_DOUBLE_EQ(parser.readUlCornerMapY(), 4200000.0);
    parser.closeMetafile();
  }
}

// For WGS84 the code is 32600 plus the zone in the north and 32700 plus the zone without its sign
// in the south: 13 gives 32613, -5 gives 32705. An unknown datum gives 32767 and a log line.
TEST(L1gMetadata, ProjectedCodesAndGeoKeys) {
  Harness h;
  struct Case {
    std::string datum, zone;
    int code;
    int epsgForGdal;  // 0: no such code to check
  } cases[] = {
      {"WGS84", "13", 32613, 32613}, {"WGS84", "-5", 32705, 32705},
      {"NAD83", "9", 26909, 26909},  {"NAD27", "-2", 32002, 0},
      {"WGS72", "33", 32233, 32233}, {"XYZ12", "13", 32767, 0},
  };
  for (const Case& c : cases) {
    auto keys = sceneKeys(7, 5);
    keys["REFERENCE_DATUM"].value = c.datum;
    keys["ZONE_NUMBER"].value = c.zone;
    openScene(h, keys);
    h.main()->Memo1->Clear();
    EXPECT_TRUE(h.main()->loadL1gMetadata());
    TMainWindow* w = h.main();
    EXPECT_EQ(w->projectedCsCode, c.code) << c.datum << c.zone;
    EXPECT_TRUE(h.logContains("projectedTypeCSGeoKey is: " + std::to_string(c.code)));
    EXPECT_EQ(h.logContains("Not a recognized projection"), c.code == 32767);
    ASSERT_EQ(w->geoKeyBufferSize, 24);
    // A GeoTIFF key directory: a header announcing two keys, then key 1024 with value 1
    // (projected) and key 3072 with the code. Twelve 16-bit values make the 24 bytes, low byte
    // first: 32613 is stored as 101, 127, since 127 * 256 + 101 = 32613.
    const uint16_t expected[12] = {1, 1, 0, 2, 1024, 0, 1, 1, 3072, 0, 1, uint16_t(c.code)};
    for (int i = 0; i < 12; ++i)
      EXPECT_EQ(w->geoKeyBuffer[2 * i] | (w->geoKeyBuffer[2 * i + 1] << 8), expected[i]) << i;
    // GDAL gives an independent check of the expected codes. It writes a southern zone as a
    // positive number with "+south", hence the absolute value: -5 must show as "+zone=5" and
    // "+south".
    if (c.epsgForGdal) {
      const std::string srs = runCommand("gdalsrsinfo -o proj4 EPSG:" +
                                         std::to_string(c.epsgForGdal) + " 2>&1");
      EXPECT_NE(srs.find("+zone=" + std::to_string(std::abs(std::stoi(c.zone)))),
                std::string::npos)
          << srs;
      EXPECT_EQ(srs.find("+south") != std::string::npos, std::stoi(c.zone) < 0) << srs;
    }
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(L1gMetadata, SessionAndWindowsFromTheFile) {
  Harness h;
  // The two widths sit on either side of the limit: 10000 samples keep the 30 m reference cell
  // size, 10001 switch to the 15 m pan size.
  for (int samples : {10000, 10001}) {
    for (const char* zone : {"13", "-13"}) {
      auto keys = sceneKeys(7, samples);
      keys["ZONE_NUMBER"].value = zone;
      openScene(h, keys);
      // The four runs share one harness and log the same pan lines, so without clearing the counts
      // of 1 below would add up.
      h.main()->Memo1->Clear();
      ASSERT_TRUE(h.main()->loadL1gMetadata());
      TMainWindow* w = h.main();
      const bool south = zone[0] == '-';
      // Southern northings are kept as negative distances from the equator: 4199790 - 10000000 =
      // -5800210, the text expected in the subset form.
      const double shift = south ? 10000000.0 : 0.0;
      EXPECT_EQ(w->pixelScaleX, samples > 10000 ? 15.0 : 30.0) << samples;
      EXPECT_EQ(w->pixelScaleY, w->pixelScaleX);
      EXPECT_EQ(w->l1gBandLines, 7);
      EXPECT_EQ(w->l1gBandSamples, samples);
      EXPECT_EQ(w->l1gPanLines, 14);
      EXPECT_EQ(w->l1gPanSamples, 2 * samples);
      EXPECT_EQ(w->bandSlot1Rows, 7);
      EXPECT_EQ(w->bandSlot4Columns, 2 * samples);
      EXPECT_EQ(w->metaThermalLines, 7);
      EXPECT_EQ(Form10->imageWidth, samples);
      EXPECT_EQ(Form10->imageHeight, 7);
      EXPECT_DOUBLE_EQ(w->upperLeftX, 441000.0);
      EXPECT_DOUBLE_EQ(w->upperLeftY, 4200000.0 - shift);
      EXPECT_DOUBLE_EQ(ImageForm->upperLeftY, 4200000.0 - shift);
      EXPECT_DOUBLE_EQ(RGBForm->lowerRightY, 4199790.0 - shift);
      EXPECT_DOUBLE_EQ(RGBForm->lowerRightX, 441150.0);
      EXPECT_EQ(Form10->LR_CORNER_MAPY_Data->Text(), south ? "-5800210" : "4199790");
      EXPECT_EQ(ImageForm->isNorthernHemisphere(), !south);
      EXPECT_EQ(RGBForm->northernHemisphere, south ? 0 : 1);
      EXPECT_EQ(w->coordinateLabel->Caption(),
                std::string(south ? "Southern" : "Northern") + " Hemisphere WGS84 UTM  Zone 13");
      const auto log = h.log();
      EXPECT_EQ(count(log, "panLines is: 14"), 1);
      // The raw five-character field is logged with its leading blanks, whereas the zone and cell
      // size appear as converted numbers ("30" from "30.000").
      EXPECT_EQ(count(log, "tempString is:     14"), 1);
      EXPECT_EQ(count(log, "ZONE_NUMBER is:            " + std::string(zone)), 1);
      EXPECT_EQ(count(log, "REFERENCE_DATUM is:        WGS84"), 1);
      EXPECT_EQ(count(log, "GRID_CELL_SIZE_REF is:     30"), 1);
      ASSERT_TRUE(h.click("Close1"));
    }
  }
}

// Written without openScene, which would create the metadata file too.
TEST(L1gMetadata, MissingFileAsksForTheSizesOnce) {
  Harness h;
  const std::string band = l1gBandFileName(h.tempDir(), "10");
  writeBytes(band, std::vector<uint8_t>(35, 1));
  ASSERT_TRUE(h.open({band}));
  // A leftover value, so that the 0 expected at the end proves a reset.
  ImageForm->setUpperLeftX(5);
  h.onModal("L1GDataEntryForm", [](TForm*) {
    L1GDataEntryForm->lengthEditBox->setText("7");
    L1GDataEntryForm->widthEditBox->setText("5");
    L1GDataEntryForm->panchromaticLinesEditBox->setText("x");
    L1GDataEntryForm->panchromaticSamplesEditBox->setText("10");
    L1GDataEntryForm->Button1->Click();
    return mrNone;
  });
  EXPECT_TRUE(h.main()->loadL1gMetadata());
  EXPECT_EQ(countMessages(h, "Problem opening or processing metadata file.  Enter data manually."),
            1);
  EXPECT_EQ(count(h.modalForms, "L1GDataEntryForm"), 1);
  EXPECT_TRUE(h.logContains("could not open metadata file"));
  TMainWindow* w = h.main();
  EXPECT_EQ(w->l1gBandLines, 7);
  EXPECT_EQ(w->l1gBandSamples, 5);
  EXPECT_EQ(w->l1gPanLines, 0);  // not a number
  EXPECT_EQ(w->l1gPanSamples, 10);
  EXPECT_EQ(ImageForm->upperLeftX, 0);
}

TEST(L1gMetadata, ValueThatDoesNotConvertAsksForTheBandSize) {
  Harness h;
  auto keys = sceneKeys(7, 5);
  keys.erase("GRID_CELL_SIZE_REF");  // missing: no value to convert
  openScene(h, keys);
  // A marker that differs from the file's 14 pan lines. It must survive, as this path takes just
  // the band size from the form.
  h.main()->l1gPanLines = 99;
  h.onModal("L1GDataEntryForm", [](TForm*) {
    L1GDataEntryForm->lengthEditBox->setText("3");
    L1GDataEntryForm->widthEditBox->setText("4");
    return mrOk;
  });
  EXPECT_TRUE(h.main()->loadL1gMetadata());
  EXPECT_EQ(countMessages(h, "Problem opening or processing metadata file.  Enter data manually."),
            1);
  TMainWindow* w = h.main();
  EXPECT_EQ(w->l1gBandLines, 3);
  EXPECT_EQ(w->l1gBandSamples, 4);
  EXPECT_EQ(w->l1gPanLines, 99);
  // The geo keys are there although a value failed to convert.
  EXPECT_EQ(w->geoKeyBufferSize, 24);
}
