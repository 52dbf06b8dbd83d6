// Radiometric corrections of headerless L1G band files from the menu: the
// band and its metadata text written here, the dialog answered; the grey
// image, the float band file, the temperature classes and the band sizes
// checked against the published Landsat 7 constants evaluated here.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "radiometry/RadiometryTestSteps.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"

namespace {

// ETM+ band 1 (low gain LMIN -6.2, LMAX 191.6 over 0..255), ESUN 1997; the
// Earth-Sun distance of day 175; band 6 high gain 0.0372 W/(m2 sr um) per DN
// above LMIN 3.2, K1 666.09, K2 1282.71, emissivity 0.95.
const double kBand1Gain = (191.6 + 6.2) / 255, kBand1Bias = -6.2;
const double kDistance175 = 1.01577;

double band1Reflectance(int dn, double elevationDegrees) {
  const double radiance = dn * kBand1Gain + kBand1Bias;
  const double zenith = (90 - elevationDegrees) * M_PI / 180;
  return M_PI * radiance * kDistance175 * kDistance175 / (1997 * std::cos(zenith));
}

double band6Temperature(int dn) {
  const double radiance = dn * (12.65 - 3.2) / 254 + 3.2;
  return 1282.71 / std::log(0.95 * 666.09 / radiance + 1);
}

// A scene of reflective bands rows x columns, pan and thermal sizes as given,
// and its band file "B<band>.L1G" holding bytes.
std::string writeScene(Harness& h, const std::string& band, int rows, int columns,
                       const std::vector<uint8_t>& bytes, int panRows = 0, int panColumns = 0,
                       int thermalRows = 0, int thermalColumns = 0) {
  auto keys = sceneKeys(rows, columns);
  if (panRows) keys["PRODUCT_LINES_PAN"].value = std::to_string(panRows);
  if (panColumns) keys["PRODUCT_SAMPLES_PAN"].value = std::to_string(panColumns);
  if (thermalRows) keys["PRODUCT_LINES_THM"].value = std::to_string(thermalRows);
  if (thermalColumns) keys["PRODUCT_SAMPLES_THM"].value = std::to_string(thermalColumns);
  writeMetadataFile(metadataFileName(h.tempDir()), keys);
  const std::string path = l1gBandFileName(h.tempDir(), band);
  writeBytes(path, bytes);
  return path;
}

float floatAt(const std::vector<uint8_t>& file, size_t index) {
  float v = 0;
  std::memcpy(&v, file.data() + 8 + 4 * index, 4);
  return v;
}

}  // namespace

TEST(L1gRadiometric, ReflectanceGreyImageAndFloatFile) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  const std::vector<uint8_t> dn = {0, 5, 10, 100, 200, 255};
  ASSERT_TRUE(h.open({writeScene(h, "10", 2, 3, dn)}));
  answerDialog(h, [] {
    gapForm->LandsatETMRadioButton1->setChecked(true);
    gapForm->OutputFloatToFileCheckBox->setChecked(true);
    // Nothing is written as GeoTIFF from L1G bands.
    EXPECT_FALSE(gapForm->writeBand3CheckBox->Visible());
  });
  const std::string floatFile = h.tempPath("reflectance.bin");
  h.nextSaveDialog(floatFile);
  ASSERT_TRUE(h.click("ComputeLandsatTOAReflectance"));

  // Every pixel is written: a negative reflectance gives 0, not its own grey.
  std::vector<int> expected;
  for (uint8_t v : dn)
    expected.push_back(int(std::min(255.0, std::max(0.0, 500 * band1Reflectance(v, 45)))));
  EXPECT_EQ(shownRow(0, 3), std::vector<int>(expected.begin(), expected.begin() + 3));
  EXPECT_EQ(shownRow(1, 3), std::vector<int>(expected.begin() + 3, expected.end()));
  EXPECT_EQ(expected, (std::vector<int>{0, 0, 1, 81, 170, 219}));
  EXPECT_TRUE(h.logContains("Number of negative reflectances computed is:  2"));
  EXPECT_TRUE(h.menuItem("GeoTiff1")->Enabled());
  EXPECT_TRUE(h.menuItem("Close1")->Enabled());
  EXPECT_EQ(MainWindow->bandSlot1Rows, 2);
  EXPECT_EQ(MainWindow->bandSlot1Columns, 3);

  const std::vector<uint8_t> file = readBytes(floatFile);
  ASSERT_EQ(file.size(), 32u);
  EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + 8),
            (std::vector<uint8_t>{2, 0, 0, 0, 3, 0, 0, 0}));
  for (size_t i = 0; i < dn.size(); ++i)
    EXPECT_NEAR(floatAt(file, i), band1Reflectance(dn[i], 45), 2e-5) << i;

  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
  EXPECT_FALSE(gapForm->writeBand3CheckBox->Visible());
}

TEST(L1gRadiometric, BandSizeByTheDigitInTheName) {
  struct Case {
    const char* band;
    int rows, columns;    // the size the band is read at
    size_t bytes;         // the file's length
    const char* message;  // null: none
  } cases[] = {
      {"80", 4, 6, 24, nullptr},                                 // pan
      {"61", 1, 5, 5, nullptr},                                  // thermal
      {"30", 2, 3, 6, nullptr},                                  // reflective
      {"90", 2, 3, 6, "Probably not a valid L1G Landsat file"},  // read as reflective
      {"20", 2, 3, 5, "Unexpected row and column sizes.  Check your input files."},  // short
  };
  Harness h;
  MainWindow->informationMessagesOn = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.band);
    h.click("Close1");
    std::vector<uint8_t> bytes(c.bytes);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = uint8_t(40 + 5 * i);
    ASSERT_TRUE(h.open({writeScene(h, c.band, 2, 3, bytes, 4, 6, 1, 5)}));
    h.messages.clear();
    h.modalForms.clear();
    MainWindow->Memo1->Clear();
    answerDialog(h, [] { gapForm->LandsatETMRadioButton1->setChecked(true); });
    ASSERT_TRUE(h.click("ComputeLandsatTOARadiance"));
    const bool refused = c.bytes < size_t(c.rows * c.columns);
    EXPECT_EQ(h.messages.empty() ? "" : h.messages.front().text, c.message ? c.message : "");
    if (refused) {
      EXPECT_TRUE(h.modalForms.empty());
      EXPECT_FALSE(h.logContains("Computing TOA Reflectance for band number 1"));
      continue;
    }
    EXPECT_EQ(MainWindow->bandSlot1Rows, c.rows);
    EXPECT_EQ(MainWindow->bandSlot1Columns, c.columns);
    // A digit that is told leaves the size the new session had: none since Close.
    EXPECT_EQ(MainWindow->currentRows, c.message ? 0 : c.rows);
    EXPECT_EQ(ImageForm->Image1->Picture()->Bitmap()->Width(), c.columns);
    EXPECT_EQ(ImageForm->Image1->Picture()->Bitmap()->Height(), c.rows);
    // Radiance x 1 of the last pixel read.
    const int last = 40 + 5 * (c.rows * c.columns - 1);
    EXPECT_NEAR(shownRow(c.rows - 1, c.columns).back(), std::min(255.0, last * kBand1Gain + kBand1Bias), 1);
  }
}

TEST(L1gRadiometric, TemperatureInEightClasses) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  const std::vector<uint8_t> dn = {0, 100, 117, 140, 161, 183};
  // "B62": the high-gain thermal band, at the thermal size of the metadata.
  ASSERT_TRUE(h.open({writeScene(h, "62", 2, 3, dn, 4, 6, 1, 6)}));
  RGBForm->legendLabels[9]->setCaption("kept");
  h.onModal("gapForm", [](TForm*) { return mrOk; });
  ASSERT_TRUE(h.click("Landsat71"));
  EXPECT_TRUE(gapForm->getThermalHighGain());

  const double low = band6Temperature(dn[1]), high = band6Temperature(dn.back());
  const double step = (high - low) / 8;
  for (int label = 1; label <= 8; ++label)
    EXPECT_NEAR(std::stoi(RGBForm->legendLabels[size_t(label - 1)]->Caption()),
                std::trunc(low + label * step), 1)
        << label;
  EXPECT_EQ(RGBForm->legendLabels[9]->Caption(), "kept");
  expectLegendReadsDownward(8);

  const TBitmap* colour = RGBForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(colour->Width(), 6);
  const unsigned char* line = colour->ScanLine(0);
  auto bgr = [line](int c) {
    return std::vector<int>{line[3 * c], line[3 * c + 1], line[3 * c + 2]};
  };
  EXPECT_EQ(bgr(0), (std::vector<int>{0, 0, 0}));      // DN 0 stays black
  EXPECT_EQ(bgr(1), (std::vector<int>{255, 0, 131}));  // the coolest class
  EXPECT_EQ(bgr(5), (std::vector<int>{0, 0, 255}));    // the warmest pixel is red
  EXPECT_TRUE(h.menuItem("GeoTiff2")->Enabled());

  // The grey image: temperature x 0.5.
  const std::vector<int> grey = shownRow(0, int(dn.size()));
  ASSERT_EQ(grey.size(), dn.size());
  for (size_t i = 1; i < dn.size(); ++i)
    EXPECT_NEAR(grey[i], std::trunc(band6Temperature(dn[i]) * 0.5), 1) << i;
  EXPECT_TRUE(h.logContains("Number of negative reflectances computed is:  0"));
}

TEST(L1gRadiometric, CommandsThatComputeNothing) {
  struct Case {
    const char* item;
    const char* button;
    bool unrecognized;
  } cases[] = {
      {"Landsat81", "Button1", true},                      // no Landsat 8 band comes as L1G
      {"ComputeLandsatTOAReflectance", "Button2", false},  // cancelled
  };
  Harness h;
  MainWindow->informationMessagesOn = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    h.click("Close1");
    ImageForm->Image1->Picture()->Bitmap()->setSize(0, 0);
    ASSERT_TRUE(h.open({writeScene(h, "10", 2, 3, {1, 2, 3, 4, 5, 6})}));
    MainWindow->Memo1->Clear();
    answerDialog(
        h, [] {}, c.button);
    // File | Open offers only the Landsat 7 items: the engine is called as the item would.
    if (c.unrecognized)
      MainWindow->Landsat81Click(nullptr);
    else
      ASSERT_TRUE(h.click(c.item));
    EXPECT_EQ(h.logContains("Unrecognized Index case."), c.unrecognized);
    EXPECT_FALSE(h.logContains("Computing TOA Reflectance for band number 1"));
    EXPECT_FALSE(h.logContains("Computing Surface Temperature"));
    EXPECT_EQ(ImageForm->Image1->Picture()->Bitmap()->Width(), 0);
    EXPECT_TRUE(h.logContains("Number of negative reflectances computed is:  0"));
    EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
    EXPECT_TRUE(gapForm->getAccepted());
  }
}

TEST(L1gRadiometric, ThermalBandAtTheTypedSizeWithoutMetadata) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  const std::string dir = h.tempPath("alone");
  std::filesystem::create_directory(dir);
  const std::string band = l1gBandFileName(dir, "61");
  writeBytes(band, {90, 100, 110, 120, 130, 140});
  ASSERT_TRUE(h.open({band}));
  h.messages.clear();
  h.onModal("L1GDataEntryForm", [](TForm*) {
    L1GDataEntryForm->widthEditBox->setText("3");
    L1GDataEntryForm->lengthEditBox->setText("2");
    return mrOk;
  });
  h.onModal("gapForm", [](TForm*) { return mrOk; });
  ASSERT_TRUE(h.click("Landsat71"));
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages.front().text,
            "Problem opening or processing metadata file.  Enter data manually.");
  EXPECT_EQ(MainWindow->bandSlot1Rows, 2);
  EXPECT_EQ(MainWindow->bandSlot1Columns, 3);
  EXPECT_TRUE(h.logContains("Computing Surface Temperature"));
}
