// The pan-sharpening commands on Landsat L1G band files: raw bytes at the
// sizes of the scene's metadata file, written by the test.
#include <gtest/gtest.h>

#include <filesystem>

#include "CommandFixture.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/ImageForm4.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "formats/l1g/L1gReader.h"
#include "pansharpen/PanSharpenForm.h"

namespace {

// Blue, green, red (band files 1 to 3), pan (8) and near infrared (4) of an
// 8 x 8 scene with its 16 x 16 pan band; slots in the commands' orders.
struct L1gScene {
  std::string blue, green, red, pan, nir;
};
L1gScene writeScene(const std::string& dir, const std::map<std::string, MetadataValue>& keys,
                    size_t redBytes = 64) {
  std::filesystem::create_directories(dir);
  writeMetadataFile(metadataFileName(dir), keys);
  L1gScene s{l1gBandFileName(dir, "10"), l1gBandFileName(dir, "20"), l1gBandFileName(dir, "30"),
             l1gBandFileName(dir, "80"), l1gBandFileName(dir, "40")};
  writeBytes(s.blue, std::vector<uint8_t>(64, 90));
  writeBytes(s.green, std::vector<uint8_t>(64, 60));
  writeBytes(s.red, std::vector<uint8_t>(redBytes, 30));
  writeBytes(s.pan, std::vector<uint8_t>(256, 60));
  writeBytes(s.nir, std::vector<uint8_t>(64, 40));
  return s;
}

// The result kept in its planes; the pan band used as it is (a flat band has
// no histogram to match).
void keepPlanes(Harness& h) {
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->panImageCheckBox->setChecked(false);
    imageProcessingInputBox->noHistogramAdjustButton->setChecked(true);
    return mrOk;
  });
}

std::vector<uint8_t> plane(const char* name) { return readBytes(scratchPath(name)); }

}  // namespace

// Every command of the Pan Sharpening menu that reads L1G sets: the result
// at the metadata's pan size, marked as doubled for the GeoTIFF save.
TEST(L1gCommands, EachCommandSharpensAtThePanSize) {
  struct Case {
    const char* item;
    int files;  // 4: blue, green, red, pan; 5: and NIR; 2: NIR, pan
  };
  Harness h;
  const L1gScene s = writeScene(h.tempDir(), sceneKeys(8, 8));
  for (const Case& c : {Case{"fourFiles", 4}, Case{"BroveyTransform", 4}, Case{"FiveFiles1", 5},
                        Case{"ENHG1", 5}, Case{"AJISANESimple", 5}, Case{"XIONGAlgorithm", 2}}) {
    std::vector<std::string> files = {s.blue, s.green, s.red, s.pan, s.nir};
    files.resize(size_t(c.files));
    if (c.files == 2) files = {s.nir, s.pan};
    ASSERT_TRUE(h.open(files)) << c.item;
    keepPlanes(h);
    h.messages.clear();
    ASSERT_TRUE(h.click(c.item)) << c.item;
    for (const auto& m : h.messages) EXPECT_EQ(m.text.find("Check your input files"), std::string::npos) << c.item << ": " << m.text;
    if (c.files == 2) {
      // pan - 0.30 x NIR, at the pan size.
      TBitmap* picture = ImageForm4->Image1->Picture()->Bitmap();
      EXPECT_EQ(picture->Width(), 16);
      EXPECT_EQ(int(picture->pixel(7, 9) & 0xFF), int(60.0f - 0.30f * 40.0f));
    } else {
      EXPECT_EQ(plane("rArrayScratchFile.bin").size(), 256u) << c.item;
    }
    EXPECT_TRUE(h.main()->panResultDoubled) << c.item;
    EXPECT_EQ(h.main()->currentRows, 16) << c.item;
    EXPECT_EQ(l1gReader, nullptr) << c.item;
    ASSERT_TRUE(h.click("Close1")) << c.item;
  }
}

// The standard HSI result of a flat colour whose intensity is the pan level
// is that colour.
TEST(L1gCommands, StandardHsiKeepsAFlatColour) {
  Harness h;
  const L1gScene s = writeScene(h.tempDir(), sceneKeys(8, 8));
  ASSERT_TRUE(h.open({s.blue, s.green, s.red, s.pan}));
  keepPlanes(h);
  ASSERT_TRUE(h.click("fourFiles"));
  const std::vector<bool> colour = planesShow(30, 60, 90);
  ASSERT_EQ(colour.size(), 256u);
  EXPECT_EQ(std::count(colour.begin(), colour.end(), false), 0);
}

// Sets the engine cannot take: band files of different sizes, and a pan size
// in the metadata that is not twice the band size.
TEST(L1gCommands, SetsOfTheWrongSizesAreRefused) {
  struct Case {
    const char* what;
    int panLines;
    size_t redBytes;
  };
  Harness h;
  for (const Case& c : {Case{"red band longer", 16, 72}, Case{"pan three times", 24, 64}}) {
    auto keys = sceneKeys(8, 8);
    keys["PRODUCT_LINES_PAN"].value = std::to_string(c.panLines);
    const L1gScene s = writeScene(h.tempDir() + "/" + std::to_string(c.panLines), keys, c.redBytes);
    h.messages.clear();
    ASSERT_TRUE(h.open({s.blue, s.green, s.red, s.pan}));
    keepPlanes(h);
    ASSERT_TRUE(h.click("fourFiles"));
    EXPECT_TRUE(h.messageShown("Unexpected row and column sizes.  Check your input files."))
        << c.what;
    EXPECT_FALSE(std::filesystem::exists(scratchPath("rArrayScratchFile.bin"))) << c.what;
    EXPECT_FALSE(h.main()->panResultDoubled) << c.what;
    EXPECT_TRUE(h.menuItem("Open1")->Enabled());
    ASSERT_TRUE(h.click("Close1"));
  }
}
