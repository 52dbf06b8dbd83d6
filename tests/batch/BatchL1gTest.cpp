// L1G groups: the scene's metadata file gives the band size, the corners
// and the projected coordinate system that the outputs carry.
#include <gtest/gtest.h>

#include <filesystem>

#include "batch/BatchFixture.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "writers/ReadBack.h"

using namespace batch;

namespace {

constexpr int kLines = 6, kSamples = 8;

// Byte i of a band is band * 60 + i: 60-107, 120-167 and 180-227. The ranges do not overlap, so a
// sample tells which band it came from. shortBy shortens band 3 alone: 1 leaves it 47 of its 48
// bytes.
std::vector<std::string> writeL1gScene(const std::string& dir, int shortBy) {
  std::filesystem::create_directories(dir);
  std::vector<std::string> files;
  for (int band = 1; band <= 3; ++band) {
    files.push_back(l1gBandFileName(dir, std::to_string(band) + "0"));
    std::vector<uint8_t> bytes;
    for (int i = 0; i < kLines * kSamples - (band == 3 ? shortBy : 0); ++i)
      bytes.push_back(uint8_t(band * 60 + i));
    writeBytes(files.back(), bytes);
  }
  return files;
}

}  // namespace

TEST(BatchL1g, TheMetadataGivesSizeOriginAndCode) {
  Harness h;
  struct Case {
    const char* name;
    const char* zone;
    const char* datum;
    bool metadata;
    int epsg;  // 0: no projected coordinate system
    double originY;
    int shortBy = 0;  // bytes missing from the blue band's file
  } cases[] = {
      {"north", "33", "WGS84", true, 32633, 4200000},
      {"south", "-33", "WGS84", true, 32733, 4200000 - 10000000.0},
      {"nad27", "13", "NAD27", true, 26713, 4200000},
      {"ed50", "33", "ED50", true, 0, 4200000},
      {"none", "33", "WGS84", false, 0, 0},
      {"short", "33", "WGS84", true, 0, 0, 1},
  };
  for (const Case& c : cases) {
    // A folder for each case keeps its metadata file away from the others; the "none" case depends
    // on finding none.
    const std::string dir = h.tempPath(c.name);
    const std::vector<std::string> files = writeL1gScene(dir, c.shortBy);
    if (c.metadata) {
      auto keys = sceneKeys(kLines, kSamples);
      keys["ZONE_NUMBER"].value = c.zone;
      keys["REFERENCE_DATUM"].value = c.datum;
      writeMetadataFile(metadataFileName(dir), keys);
    }
    h.modalForms.clear();
    // Answers the size form with the true band size. Where there is metadata the form must not
    // come up, which the count of modalForms below checks.
    h.onModal("L1GDataEntryForm", [](TForm*) {
      L1GDataEntryForm->widthEditBox->setText(std::to_string(kSamples));
      L1GDataEntryForm->lengthEditBox->setText(std::to_string(kLines));
      return mrOk;
    });
    bool refused = false;
    withBatchForm(h, "BatchProcessRGBTrueColorCompositeETM1", [&](TForm11& form) {
      addFiles(h, form, files);
      saveAndRun(h, form, dir + "/rgb.tif");
      // The size in this text is written out, so it has to change along with kLines and kSamples.
      refused = formLogHas(form, "Error with run number 1 (" + files[2] + " holds less than 6 x 8 bytes)");
      form.CancelButton->Click();
    });
    EXPECT_EQ(refused, c.shortBy > 0) << c.name;
    // A refused group leaves no output, so the checks that read the file are skipped.
    if (c.shortBy) {
      EXPECT_FALSE(fileExists(dir + "/rgb-1.tif"));
      continue;
    }
    EXPECT_EQ(std::count(h.modalForms.begin(), h.modalForms.end(), "L1GDataEntryForm"),
              c.metadata ? 0 : 1)
        << c.name;
    const std::string out = dir + "/rgb-1.tif";
    const TiffImage tiff = readTiff(out);
    ASSERT_TRUE(tiff.ok) << c.name;
    EXPECT_EQ(tiff.width, uint32_t(kSamples));
    EXPECT_EQ(tiff.height, uint32_t(kLines));
    // Row 1, column 2 is byte 1 * 8 + 2 = 10 of each band, so red is 70 and blue is 190.
    EXPECT_EQ(tiff.sample<uint8_t>(1, 2, 0), uint8_t(60 + kSamples + 2)) << c.name;  // red: band 1
    EXPECT_EQ(tiff.sample<uint8_t>(1, 2, 2), uint8_t(180 + kSamples + 2)) << c.name;
    const GdalInfo info = gdalInfo(out);
    if (c.epsg)
      EXPECT_EQ(info.epsg, c.epsg) << c.name;
    else
      EXPECT_EQ(info.json.find("PROJCRS"), std::string::npos) << c.name;  // no projected system
    // This depends on the metadata and not on epsg: the ED50 case expects no projected system, yet
    // still its origin and pixel size.
    if (c.metadata) {
      ASSERT_EQ(info.geoTransform.size(), 6u) << c.name;
      EXPECT_EQ(info.geoTransform[0], 441000) << c.name;
      // The negative zone expects an origin 10000000 lower, 4200000 - 10000000 = -5800000; the
      // other zones keep 4200000.
      EXPECT_EQ(info.geoTransform[3], c.originY) << c.name;
      EXPECT_EQ(info.geoTransform[1], 30) << c.name;
    }
  }
}
