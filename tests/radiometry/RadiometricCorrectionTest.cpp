// The radiometric correction commands from the menu: a one-band GeoTIFF
// written by libtiff is opened, the command clicked, the parameter dialog
// answered as a person would, and the grey image, the log, the 16-bit
// GeoTIFF (read back by libtiff and gdalinfo) and the dialog's state checked.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "radiometry/RadiometryTestSteps.h"
#include "session/AllocationManager.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffRead.h"
#include "support/LibTiffWrite.h"
#include "support/TestFolders.h"

namespace {

// Writes a single row whose width is the number of levels, so column c of the file holds levels[c]
// and the expected grey values can be listed in the same order. The last georeference value,
// 32612, is the code the reflectance test later looks for in the gdalinfo output.
std::string oneBandFile(Harness& h, const std::string& name, const std::vector<unsigned>& levels,
                        int bits = 8, int compression = COMPRESSION_NONE) {
  const std::string path = h.tempPath(name);
  writeLibtiffFile(path,
                   {.width = int(levels.size()), .height = 1, .bits = bits,
                    .compression = compression},
                   LibtiffGeoreference{500000, 4000000, 30, 32612},
                   [&](int, int c, int) { return levels[size_t(c)]; });
  return path;
}

}  // namespace

// One run is checked through three outputs: the grey image, the log and the saved 16-bit file. The
// two images treat negative reflectance differently: DN 5 stays grey 5 on screen, while a negative
// pixel is 0 in the GeoTIFF.
TEST(RadiometricCorrection, LandsatReflectanceGreyImageAndSixteenBitFile) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  // With gain 0.775683 and bias -6.199997 the first two levels fall below zero radiance (DN 5
  // gives about -2.32) and DN 10 is the first above it (about 1.56), hence the count of 2 in the
  // log.
  const std::string path = oneBandFile(h, "b1.tif", {0, 5, 10, 100, 200, 255});
  ASSERT_TRUE(h.open({path}));
  const std::string geoTiff = h.tempPath("reflectance.tif");
  answerDialog(h, [] {
    gapForm->LandsatETMRadioButton1->setChecked(true);
    gapForm->writeBand3CheckBox->setChecked(true);
  });
  // Queued before the click, because the click runs the whole command, dialogs included, before it
  // returns.
  h.nextSaveDialog(geoTiff);
  ASSERT_TRUE(h.click("ComputeLandsatTOAReflectance"));

  // Negative reflectances keep their own grey; the rest is reflectance x 500.
  EXPECT_EQ(shownRow(0, 6), (std::vector<int>{0, 5, 1, 81, 170, 219}));
  EXPECT_TRUE(h.logContains("Number of negative reflectances computed is:  2"));
  EXPECT_TRUE(h.logContains("Computing TOA Reflectance for band number 1"));
  EXPECT_TRUE(MainWindow->findMenuItem("GeoTiff1")->Enabled());

  // Reflectance x 10000 in 16 bits, georeferenced as the source.
  const LibTiffSamples written = readLibTiffSamples(geoTiff);
  const double d = 1.01577, c = std::cos(M_PI / 4);
  // Column 3 holds DN 100: radiance 71.37, reflectance about 0.1638, so about 1638 in the file and
  // 81 (500 times, fraction dropped) in the grey image. The cosine is that of a 45 degree sun
  // zenith angle.
  const double expected = M_PI * (100 * 0.775683 - 6.199997) * d * d / (1997 * c) * 10000;
  EXPECT_NEAR(written.at(0, 3, 0), expected, 2);
  EXPECT_EQ(written.at(0, 0, 0), 0u);  // negative
  // 2>&1 folds the error stream into the text, so the check for "Warning" below also covers what
  // gdalinfo reports there.
  const std::string info = runCommand("gdalinfo -json '" + geoTiff + "' 2>&1");
  EXPECT_NE(info.find("\"UInt16\""), std::string::npos);
  EXPECT_NE(info.find("32612"), std::string::npos);
  EXPECT_EQ(info.find("Warning"), std::string::npos);

  // The dialog is the gap data form again.
  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
  EXPECT_EQ(gapForm->Label3->Caption(), "Comparison Radius");
  EXPECT_FALSE(gapForm->writeBand3CheckBox->Visible());
}

// The log still gets its closing count of negative reflectances after a cancel, so that line is no
// sign of a computation; the missing "Computing TOA Reflectance" line is.
TEST(RadiometricCorrection, CancelComputesAndWritesNothing) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open({oneBandFile(h, "b1.tif", {10, 20, 30})}));
  answerDialog(h, [] { gapForm->OutputFloatToFileCheckBox->setChecked(true); }, "Button2");
  h.nextSaveDialog("");  // the float file's name is not given either
  // Counted after the file is opened and before the command, so that only arrays the run itself
  // takes can change the number.
  const int64_t held = AllocationManager::liveRowArrays();
  ASSERT_TRUE(h.click("ComputeLandsatTOARadiance"));
  EXPECT_EQ(AllocationManager::liveRowArrays(), held) << "the band loaded for the run is let go";
  EXPECT_FALSE(h.logContains("Computing TOA Reflectance for band number 1"));
  EXPECT_TRUE(h.logContains("Number of negative reflectances computed is:  0"));
  EXPECT_TRUE(readBytes("temp").empty());
  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
  EXPECT_TRUE(gapForm->getAccepted());
}

// Each command sets up the same shared form in its own way, so the table lists per command the
// band range, the starting scale factor and whether the gapSearchExtentsTrackBar is shown. Where
// band is nullopt only the track bar's hidden state is checked, not the caption or range behind
// it.
TEST(RadiometricCorrection, DialogLayoutPerMode) {
  struct Band {
    const char* caption;
    int min, max, position;
  };
  struct Case {
    const char* item;
    int bits;
    std::optional<Band> band;  // none: the band number is hidden
    const char* scaleLabel;
    bool sunShown;
  };
  const Case cases[] = {
      {"ComputeLandsatTOAReflectance", 8, Band{"Landsat Band Number", 1, 8, 1}, "500", true},
      {"ComputeLandsatTOARadiance", 8, Band{"Landsat Band Number", 1, 8, 1}, "1", false},
      {"ComputeSPOTTOAReflectance1", 8, Band{"SPOT Band Number", 1, 4, 1}, "500", true},
      {"ComputeSPOTTOARadiance1", 8, Band{"SPOT Band Number", 1, 4, 1}, "2", false},
      {"ComputeASTERTOARadiance1", 8, Band{"ASTER Band Number", 1, 9, 1}, "5", false},
      {"EO1ALIReflectance", 16, Band{"EO-1 ALI Band Number", 2, 10, 2}, "1", true},
      {"Landsat8TOARadiance1", 16, std::nullopt, "1", true},
      {"Landsat8TOAReflectance1", 16, std::nullopt, "500", true},
      {"RapidEyeReflectance1", 16, Band{"RapidEye Band Number", 1, 5, 1}, "500", true},
      {"RapidEyeRadiance1", 16, std::nullopt, "1", false},
  };
  Harness h;
  MainWindow->informationMessagesOn = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    // The result is ignored on purpose: on the first pass no file is open yet.
    h.click("Close1");
    ASSERT_TRUE(h.open({oneBandFile(h, std::string(c.item) + ".tif", {500, 600}, c.bits)}));
    std::string caption, bandCaption, scaleLabel;
    int bandMin = 0, bandMax = 0, bandPosition = 0;
    bool bandShown = false, sunShown = false;
    // The form's state has to be copied while the dialog is up. By the time the click returns, the
    // form is the gap data form again, as the last check of the loop confirms.
    h.onModal("gapForm", [&](TForm*) {
      caption = gapForm->Caption();
      bandCaption = gapForm->Label3->Caption();
      scaleLabel = gapForm->ScaleFactorLabel->Caption();
      bandMin = gapForm->comparisonRadiusTrackBar->Min();
      bandMax = gapForm->comparisonRadiusTrackBar->Max();
      bandPosition = gapForm->comparisonRadiusTrackBar->Position();
      bandShown = gapForm->comparisonRadiusTrackBar->Visible();
      sunShown = gapForm->gapSearchExtentsTrackBar->Visible();
      return mrCancel;
    });
    h.messages.clear();
    ASSERT_TRUE(h.click(c.item));
    // The streamed front() is evaluated only when the expectation fails, that is, when there is a
    // message to show.
    EXPECT_TRUE(h.messages.empty()) << h.messages.front().text;
    EXPECT_EQ(caption, "TOA Reflectance Data Form");
    EXPECT_EQ(scaleLabel, c.scaleLabel);
    EXPECT_EQ(sunShown, c.sunShown);
    EXPECT_EQ(bandShown, c.band.has_value());
    if (c.band) {
      EXPECT_EQ(bandCaption, c.band->caption);
      EXPECT_EQ(bandMin, c.band->min);
      EXPECT_EQ(bandMax, c.band->max);
      EXPECT_EQ(bandPosition, c.band->position);
    }
    EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
  }
}

// The file differs from those of the other tests in its LZW compression. The handler would accept
// the dialog if it came up, so a late refusal shows as a set flag.
TEST(RadiometricCorrection, CompressedFileIsRefusedBeforeTheDialog) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open({oneBandFile(h, "lzw.tif", {10, 20}, 8, COMPRESSION_LZW)}));
  h.messages.clear();
  bool shown = false;
  h.onModal("gapForm", [&](TForm*) {
    shown = true;
    return mrOk;
  });
  ASSERT_TRUE(h.click("ComputeLandsatTOAReflectance"));
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.front().text, "This utility can only compute TIFF format images.");
  EXPECT_FALSE(shown);
  EXPECT_EQ(MainWindow->fileCounter, 0);
  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
  EXPECT_TRUE(MainWindow->findMenuItem("Close1")->Enabled());
}

// The digit after "B6" decides: B61 is low gain, B62 is high gain, and a plain B6 falls back to
// high gain with a message.
TEST(RadiometricCorrection, ThermalGainFromTheFileName) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  const struct {
    const char* name;
    bool highGain;
    bool told;
  } cases[] = {{"L71_B61.tif", false, false}, {"L71_B62.tif", true, false}, {"L71_B6.tif", true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    h.click("Close1");
    ASSERT_TRUE(h.open({oneBandFile(h, c.name, {100, 120})}));
    h.messages.clear();
    // Starting from the opposite gain proves that the run set it; a value left by the previous
    // case could otherwise pass.
    gapForm->setThermalHighGain(!c.highGain);
    // The run reaches its end: a Cancel would give the gain back as it found it.
    h.onModal("gapForm", [](TForm*) { return mrOk; });
    ASSERT_TRUE(h.click("Landsat71"));
    EXPECT_EQ(gapForm->getThermalHighGain(), c.highGain);
    EXPECT_EQ(!h.messages.empty() && h.messages.front().text ==
                  "Difficulty reading thermal band file.  Setting gain='high' as default",
              c.told);
  }
}

TEST(RadiometricCorrection, Landsat8TemperatureClassesAndLegend) {
  Harness h;
  MainWindow->informationMessagesOn = false;
  // DN giving 280 .. 325 K (or a hair above) in ten steps of 5 K under RADIANCE_MULT 0.0005 and
  // RADIANCE_ADD 0.5: L = K1 / (exp(K2 / T) - 1), DN = (L - 0.5) / 0.0005.
  std::vector<unsigned> levels{0};
  // Gives ten levels after the leading 0, eleven columns in all. For 325 K the radiance is about
  // 13.534 and the DN 26067.2, rounded up to 26068; rounding down would put the pixel slightly
  // under its temperature.
  for (int t = 280; t <= 325; t += 5) {
    const double radiance = 774.89 / (std::exp(1321.08 / t) - 1);
    levels.push_back(unsigned(std::ceil((radiance - 0.5) / 0.0005)));  // at or just above t
  }
  ASSERT_TRUE(h.open({oneBandFile(h, "b10.tif", levels, 16)}));
  h.onModal("gapForm", [](TForm*) { return mrOk; });
  ASSERT_TRUE(h.click("Landsat81"));
  // The range 280 to 325 K splits into nine classes of 5 K, each label giving its class's upper
  // end: index 0 is 280 + 5, index 7 is 280 + 40. Index 8 is the legend's title, so the ninth
  // value stands at index 9.
  EXPECT_EQ(RGBForm->legendLabels[0]->Caption(), "285");
  EXPECT_EQ(RGBForm->legendLabels[7]->Caption(), "320");
  EXPECT_EQ(RGBForm->legendLabels[9]->Caption(), "325");
  expectLegendReadsDownward(9);
  const TBitmap* colour = RGBForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(colour->Width(), int(levels.size()));
  const unsigned char* line = colour->ScanLine(0);
  // Blue, green, red bytes: DN 0 black, the warmest pixel red.
  EXPECT_EQ(line[0] + line[1] + line[2], 0);
  const int last = int(levels.size()) - 1;
  // Each pixel takes three bytes, blue first, so the red byte of column 10 is at offset 32.
  EXPECT_EQ(line[3 * last + 2], 255);
  EXPECT_EQ(line[3 * last + 1], 0);
  EXPECT_TRUE(MainWindow->findMenuItem("GeoTiff2")->Enabled());
  // Only the grabbing and saving are checked here, not the pictures' content; the files stay in
  // the test binary folder, where they can be looked at.
  for (auto [window, name] : {std::pair<TForm*, const char*>{RGBForm, "temperature-classes.bmp"},
                              {ImageForm, "temperature-grey.bmp"}}) {
    TBitmap shot;
    ASSERT_TRUE(window->grabWindow(&shot));
    EXPECT_TRUE(shot.SaveToFile(testBinaryDir() + "/" + name));
  }
}
