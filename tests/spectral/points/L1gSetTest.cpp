// Six Landsat L1G band files through "Six/Seven 8-Bit DN Bands": sized by
// the scene's metadata text, read into slots 1-3 and 5-7, shown, armed and
// converted; and the ways such a set is refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "PointsFixtures.h"
#include "app/MainWindow.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "display/ResampleInputBox.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "formats/l1g/L1gReader.h"
#include "spectral/points/SpectralForm.h"
#include "support/Harness.h"

namespace {

unsigned dn(int band, int row, int column) { return unsigned(40 + 20 * band + 9 * row + 3 * column); }

// Bands 1-5 and 7 of a rows x columns scene, with the metadata beside them.
std::vector<std::string> writeL1gSet(Harness& h, const std::string& name, int rows, int columns) {
  const std::string dir = h.tempPath(name);
  std::filesystem::create_directory(dir);
  std::vector<std::string> paths;
  int file = 0;
  for (const char* band : {"10", "20", "30", "40", "50", "70"}) {
    ++file;
    std::vector<uint8_t> bytes;
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) bytes.push_back(uint8_t(dn(file, r, c)));
    paths.push_back(l1gBandFileName(dir, band));
    writeBytes(paths.back(), bytes);
  }
  writeMetadataFile(metadataFileName(dir), sceneKeys(rows, columns));
  return paths;
}

void press(int x, int y) {
  ImageForm5->Image1->mouseDown(x, y);
  ImageForm5->Image1->mouseUp(x, y);
}

}  // namespace

TEST(PointSpectrumL1g, SixBandFilesLoadShowArmAndConvert) {
  Harness h;
  freshPointSession(h);
  const std::vector<std::string> files = writeL1gSet(h, "scene", 5, 6);
  ASSERT_TRUE(h.open(files));
  answerBandDialog(h, 7);
  const size_t before = h.messages.size();
  h.menuItem("SixDNBands")->setEnabled(true);
  ASSERT_TRUE(h.click("SixDNBands"));
  EXPECT_EQ(messageTexts(h, before), std::vector<std::string>{});
  EXPECT_EQ(l1gReader, nullptr);

  TMainWindow& w = *MainWindow;
  TspectralForm& form = *spectralForm;
  EXPECT_EQ(form.getSpectrumMode(), 1);
  EXPECT_EQ(form.Caption(), "Point Spectrum Form");
  EXPECT_EQ(form.getRows(), 5);
  EXPECT_EQ(form.getColumns(), 6);
  EXPECT_EQ(w.photometric, 1);
  EXPECT_EQ(w.zoomSourceForm, 5);
  // Files 4 to 6 moved past the pan slot, whose name stays.
  EXPECT_EQ(w.fileNameSlots[3], files[3]);
  EXPECT_EQ(w.fileNameSlots[4], files[3]);
  EXPECT_EQ(w.fileNameSlots[6], files[5]);
  for (const std::string& file : files) EXPECT_TRUE(h.logContains(file)) << file;
  // Band 7 (the sixth file) shown, byte for byte.
  EXPECT_EQ(ImageForm5->Caption(), "Band7 Image");
  const TBitmap* picture = ImageForm5->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 6);
  ASSERT_EQ(picture->Height(), 5);
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(picture->pixel(c, r) & 0xFF, dn(6, r, c)) << r << "," << c;
  for (int k = 1; k <= 6; ++k) {
    ASSERT_NE(form.byteBand(k), nullptr);
    EXPECT_EQ(form.byteBand(k)[4][5], dn(k, 4, 5)) << k;
  }

  // Two picks and OK: each band converted with its own Landsat band number.
  press(1, 1);
  press(5, 3);
  answerLandsatSunAndDay(h, 50, 20);
  form.Button1->Click();
  const int bandNumbers[6] = {1, 2, 3, 4, 5, 7};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const BandSamples& band = form.group1Band(k);
    ASSERT_EQ(band.samples.size(), 2u);
    EXPECT_NEAR(band.samples[0], etmReflectance(dn(k, 1, 1), bandNumbers[k - 1], 50, 20), 1e-5);
    EXPECT_NEAR(band.samples[1], etmReflectance(dn(k, 3, 5), bandNumbers[k - 1], 50, 20), 1e-5);
  }
  EXPECT_EQ(w.bandSlot1Bytes, nullptr);
}

TEST(PointSpectrumL1g, RefusedSetsArmNothingAndKeepNoBand) {
  Harness h;
  struct Case {
    const char* name;
    const char* command;
    bool cutLastFile, resampling;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      // Only the DN command reads L1G files.
      {"other", "SixReflectanceBands", false, false, {"Not an acceptable file type."}},
      {"ali", "SixASTERDNBands", false, false, {"Not an acceptable file type."}},
      // A file shorter than the metadata's size: the reader logs it.
      {"cut", "SixDNBands", true, false, {}},
      // Bands 1-3 reduced, the others not: never drawn or armed together.
      {"reduced", "SixDNBands", false, true, {"Row or column count mismatch"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshPointSession(h);
    const std::vector<std::string> files = writeL1gSet(h, c.name, 8, 6);
    if (c.cutLastFile) std::filesystem::resize_file(files[5], 8 * 6 - 7);
    ASSERT_TRUE(h.open(files));
    h.main()->resamplingCheckBox->setChecked(c.resampling);
    h.onModal("ResampleInputBox", [](TForm*) {
      ResampleInputBox->resampleComboBox->setText("2");
      return mrOk;
    });
    answerBandDialog(h, 0, {1, 2, 3});
    spectralForm->setSpectrumMode(0);
    const size_t before = h.messages.size();
    h.menuItem(c.command)->setEnabled(true);
    ASSERT_TRUE(h.click(c.command));
    EXPECT_EQ(messageTexts(h, before), c.messages);
    EXPECT_EQ(spectralForm->getSpectrumMode(), 0);
    EXPECT_FALSE(RGBForm->Visible());
    for (unsigned char** band : {MainWindow->bandSlot1Bytes, MainWindow->bandSlot3Bytes, MainWindow->bandSlot7Bytes})
      EXPECT_EQ(band, nullptr);
    EXPECT_EQ(l1gReader, nullptr);
    h.main()->resamplingCheckBox->setChecked(false);
  }
}
