// Every command that takes Landsat L1G band files, run with "Resample
// Grayscale Image" checked (factor 2) under the sanitizers: each reads its
// files whole and works on the arrays at the size they were loaded with, so
// its picture is the reduced size where the command keeps the down-sampling
// and the full size where it turns it off.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ResampleInputBox.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "fourier/FftScaleFactorForm.h"
#include "geometry/ResizeDataInputForm.h"
#include "support/Harness.h"

namespace {

constexpr int kRows = 24, kColumns = 20;

// Bands 10 to 50 of kRows x kColumns, the thermal band 60 at half that
// size, the pan band 80 at twice it, with the metadata beside them.
std::string writeScene(Harness& h) {
  const std::string dir = h.tempPath("scene");
  std::filesystem::create_directory(dir);
  auto keys = sceneKeys(kRows, kColumns);
  keys["PRODUCT_LINES_THM"].value = std::to_string(kRows / 2);
  keys["PRODUCT_SAMPLES_THM"].value = std::to_string(kColumns / 2);
  writeMetadataFile(metadataFileName(dir), keys);
  const struct {
    const char* band;
    int scale;  // size against the reflective bands: 1, half (thermal) or twice (pan)
    bool half;
  } files[] = {{"10", 1, false}, {"20", 1, false}, {"30", 1, false}, {"40", 1, false},
               {"50", 1, false}, {"60", 1, true},  {"80", 2, false}};
  for (const auto& f : files) {
    const int rows = f.half ? kRows / 2 : kRows * f.scale, columns = f.half ? kColumns / 2 : kColumns * f.scale;
    std::vector<uint8_t> bytes;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) bytes.push_back(uint8_t(40 + (5 * r + 3 * c + 17 * f.band[0]) % 150));
    writeBytes(l1gBandFileName(dir, f.band), bytes);
  }
  return dir;
}

}  // namespace

TEST(L1gResampling, EveryL1gCommandWorksAtTheLoadedSize) {
  struct Case {
    const char* item;
    std::vector<const char*> bands;
    const char* window;
    int width, height;  // of the result picture
  };
  constexpr int halfWidth = kColumns / 2, halfHeight = kRows / 2;
  const Case cases[] = {
      {"DisplayOneFile", {"10"}, "ImageForm", halfWidth, halfHeight},
      {"N8Bitor16Bitto8Bit", {"10"}, "ImageForm", kColumns, kRows},
      {"N2DImageTransform1", {"10"}, "ImageForm", halfWidth, halfHeight},
      {"ComputeLandsatTOAReflectance", {"10"}, "ImageForm", kColumns, kRows},
      {"TwoFiles", {"10", "20"}, "ImageForm", halfWidth, halfHeight},
      {"NDVI", {"40", "20", "30"}, "ImageForm", kColumns, kRows},
      {"XIONGAlgorithm", {"10", "80"}, "ImageForm4", 2 * kColumns, 2 * kRows},
      {"LandsatBandCombination", {"10", "20", "30"}, "RGBForm", halfWidth, halfHeight},
      {"SubsetThreeBands1", {"10", "20", "30"}, "ImageForm", kColumns, kRows},
      {"ResizeThreeImages1", {"10", "20", "30"}, "ImageForm", kColumns, kRows},
      {"TwoFileMethod1", {"10", "20", "60"}, "ImageForm", halfWidth, halfHeight},
  };
  Harness h;
  const std::string dir = writeScene(h);
  h.onModal("ResampleInputBox", [](TForm*) {
    ResampleInputBox->resampleComboBox->setText("2");
    return mrOk;
  });
  h.onModal("gapForm", [](TForm*) { return mrOk; });
  h.onModal("Form43", [](TForm*) { return mrOk; });
  h.onModal("Form39", [](TForm*) {
    Form39->scaleFactorComboBox->setText("1");
    return mrOk;
  });
  h.onModal("Form23", [](TForm*) {  // the size as offered
    Form23->Button1Click(nullptr);
    return mrNone;
  });
  TMainWindow* w = h.main();
  w->informationMessagesOn = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    h.menuItem("Close1")->setEnabled(true);
    ASSERT_TRUE(h.click("Close1"));
    // The box is offered with one file; the files opened after keep it checked.
    ASSERT_TRUE(h.open({l1gBandFileName(dir, c.bands[0])}));
    ASSERT_TRUE(w->resamplingCheckBox->Enabled());
    w->resamplingCheckBox->setChecked(true);
    for (size_t k = 1; k < c.bands.size(); ++k) ASSERT_TRUE(h.open({l1gBandFileName(dir, c.bands[k])}));
    // The factor as chosen earlier in the session: a command that reduces
    // another band before slot 1's takes it (Close forgets it, as a fresh start has none).
    ResampleInputBox->resampleComboBox->pickItem(0);
    h.messages.clear();
    TBitmap* picture = h.get<TImage>(c.window, "Image1")->Picture()->Bitmap();
    picture->setSize(0, 0);
    ASSERT_TRUE(h.click(c.item));
    for (const RecordedMessage& m : h.messages) ADD_FAILURE() << m.text;
    EXPECT_EQ(picture->Width(), c.width);
    EXPECT_EQ(picture->Height(), c.height);
  }
}

// A resize whose size form is cancelled keeps none of the bands it loaded.
TEST(L1gResampling, CancelledResizeKeepsNoBand) {
  Harness h;
  const std::string dir = writeScene(h);
  h.main()->informationMessagesOn = false;
  ASSERT_TRUE(h.open({l1gBandFileName(dir, "10"), l1gBandFileName(dir, "20"), l1gBandFileName(dir, "30")}));
  h.onModal("Form23", [](TForm*) { return mrCancel; });
  ASSERT_TRUE(h.click("ResizeThreeImages1"));
  EXPECT_EQ(h.modalForms, std::vector<std::string>{"Form23"});
  for (unsigned char** band : {h.main()->bandSlot1Bytes, h.main()->bandSlot2Bytes, h.main()->bandSlot3Bytes})
    EXPECT_EQ(band, nullptr);
}
