// Pan Sharpening | HSI Based Transforms and Brovey Transform, run from the
// menu on band files written by libtiff.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "CommandFixture.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "pansharpen/PanSharpenForm.h"
#include "support/LibTiffRead.h"
#include "support/TestFolders.h"

namespace {

// The pan-sharpen form answered with the display switch set; the pan band
// is used as it is (a flat band has no histogram to match).
void answerPanForm(Harness& h, bool display) {
  h.onModal("PanSharpenForm", [display](TForm*) {
    PanSharpenForm->panImageCheckBox->setChecked(display);
    imageProcessingInputBox->noHistogramAdjustButton->setChecked(true);
    return mrOk;
  });
}

std::vector<uint8_t> plane(const char* name) { return readBytes(scratchPath(name)); }

}  // namespace

TEST(FourFileCommands, StandardHsiKeepsPanSizePlanesAndSavesThemGeoreferenced) {
  Harness h;
  const auto paths = writeFourBands(h, 8, 8, 16, 16, flat(90), flat(60), flat(30), flat(60));
  ASSERT_TRUE(h.open(paths));
  answerPanForm(h, false);
  ASSERT_TRUE(h.click("fourFiles"));

  TMainWindow* w = h.main();
  const auto r = plane("rArrayScratchFile.bin"), g = plane("gArrayScratchFile.bin"),
             b = plane("bArrayScratchFile.bin");
  ASSERT_EQ(r.size(), 256u);
  ASSERT_EQ(g.size(), 256u);
  ASSERT_EQ(b.size(), 256u);
  // A flat colour with its own intensity as pan comes back as that colour.
  int far = 0;
  for (size_t i = 0; i < 256; ++i)
    far += std::abs(r[i] - 30) > 2 || std::abs(g[i] - 60) > 2 || std::abs(b[i] - 90) > 2;
  EXPECT_EQ(far, 0) << int(r[0]) << " " << int(g[0]) << " " << int(b[0]) << " / " << int(r[255])
                    << " " << int(g[255]) << " " << int(b[255]);
  EXPECT_EQ(w->photometric, 2);
  EXPECT_TRUE(w->panResultDoubled);
  for (const char* item : {"bmp1", "png1", "jpg2", "GeoTiff2", "Close1"})
    EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
  EXPECT_FALSE(h.menuItem("ColorAdjust1")->Enabled());
  EXPECT_FALSE(h.menuItem("Open1")->Enabled());
  EXPECT_EQ(w->currentRows, 16);
  EXPECT_TRUE(h.log().back().rfind("Elapsed processing time: ", 0) == 0) << h.log().back();
  const auto from = h.logFrom("Compute hue array");
  ASSERT_FALSE(from.empty());

  const std::string out = h.tempPath("sharpened.tif");
  expectSavedAtPanSize(h, "GeoTiff2", out, 16, 16, 3);
  const LibTiffSamples saved = readLibTiffSamples(out);
  ASSERT_EQ(saved.samples, 3);
  int mismatches = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const size_t i = size_t(y) * 16 + x;
      mismatches += saved.at(y, x, 0) != r[i] || saved.at(y, x, 1) != g[i] ||
                    saved.at(y, x, 2) != b[i];
    }
  EXPECT_EQ(mismatches, 0);
}

// ELIN on flat bands under a brighter flat pan band: where the local
// regression runs (the cells between the spread samples, 4 or more from the
// border) it predicts the intensity from the pan band, so the colour comes
// back; elsewhere the pan band stays and brightens the colour.
TEST(FourFileCommands, ElinReplacesThePanBandByTheLocalRegression) {
  Harness h;
  ASSERT_TRUE(h.open(writeFourBands(h, 12, 12, 24, 24, flat(90), flat(60), flat(30), flat(200))));
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->panImageCheckBox->setChecked(false);
    PanSharpenForm->localOptimizationCheckBox->setChecked(true);
    return mrOk;
  });
  ASSERT_TRUE(h.click("fourFiles"));
  EXPECT_TRUE(h.logContains("Performing Local Optimization"));
  const std::vector<bool> colour = planesShow(30, 60, 90);
  ASSERT_EQ(colour.size(), 576u);
  int wrong = 0;
  for (int y = 0; y < 24; ++y)
    for (int x = 0; x < 24; ++x) {
      const bool predicted = (y % 2 == 0 && x % 2 == 0) || (y >= 4 && y < 20 && x >= 4 && x < 20);
      wrong += predicted != colour[size_t(y) * 24 + size_t(x)];
    }
  EXPECT_EQ(wrong, 0);
  TimageProcessingInputBox* box = imageProcessingInputBox;
  EXPECT_TRUE(box->noHistogramAdjustButton->Checked());
  EXPECT_FALSE(box->nonlinearHistogramAdjustButton->Checked());
  EXPECT_FALSE(PanSharpenForm->localOptimizationCheckBox->Enabled());
}

TEST(FourFileCommands, DisplayedResultIsDrawnAndItsPlanesRemoved) {
  Harness h;
  // A gradient pan band over gray bands: every pixel takes the pan level.
  const auto paths = writeFourBands(h, 8, 8, 16, 16, flat(100), flat(100), flat(100),
                                    [](int r, int c) { return unsigned(40 + 5 * r + 3 * c); });
  ASSERT_TRUE(h.open(paths));
  answerPanForm(h, true);
  ASSERT_TRUE(h.click("fourFiles"));

  TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 16);
  ASSERT_EQ(picture->Height(), 16);
  int far = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const Rgb p = rgbPixel(y, x);
      const int pan = 40 + 5 * y + 3 * x;
      far += std::abs(p.r - pan) > 1 || std::abs(p.g - pan) > 1 || std::abs(p.b - pan) > 1;
    }
  EXPECT_EQ(far, 0);
  EXPECT_TRUE(RGBForm->Visible());
  EXPECT_TRUE(h.menuItem("ColorAdjust1")->Enabled());
  EXPECT_TRUE(readBytes(scratchPath("rArrayScratchFile.bin")).empty());
  EXPECT_TRUE(h.logContains("Drawing image"));

  TBitmap shot;
  ASSERT_TRUE(RGBForm->grabWindow(&shot));
  ASSERT_TRUE(shot.SaveToFile(testBinaryDir() + "/pansharpen-rgb-window.bmp"));
}

// Brovey: each band's share of the pan value, then the preset post levels
// (40). The command resets the options dialog, so the pan band is matched to
// the intensity first: the level it takes is found from the red result.
TEST(FourFileCommands, BroveyGivesBandSharesOfThePanPlusPresetsThenRestoresThem) {
  Harness h;
  const int blue = 90, green = 60, red = 30;
  const auto paths = writeFourBands(h, 8, 8, 16, 16, flat(blue), flat(green), flat(red), flat(60));
  ASSERT_TRUE(h.open(paths));
  h.onModal("PanSharpenForm", [](TForm*) { return mrOk; });
  ASSERT_TRUE(h.click("BroveyTransform"));

  auto brovey = [&](int pan, int band) {
    return std::min(255, pan * band / (red + green + blue + 1) + 40);
  };
  const Rgb first = rgbPixel(0, 0);
  int matchedPan = -1;
  for (int pan = 0; pan < 256 && matchedPan < 0; ++pan)
    if (Rgb{brovey(pan, red), brovey(pan, green), brovey(pan, blue)} == first) matchedPan = pan;
  ASSERT_GE(matchedPan, 0) << first.r << " " << first.g << " " << first.b;
  int differing = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) differing += !(rgbPixel(y, x) == first);
  EXPECT_EQ(differing, 0);
  TimageProcessingInputBox* box = imageProcessingInputBox;
  EXPECT_EQ(box->sharpnessTrackBar->Position(), 150);
  EXPECT_EQ(box->contrastAdjustTrackBar->Position(), 980);
  EXPECT_EQ(box->postRedTrackBar->Position(), 0);
  EXPECT_FALSE(box->enablePostCheckBox->Checked());
  EXPECT_TRUE(h.main()->panResultDoubled);
  EXPECT_TRUE(h.logContains("Drawing Image"));
  EXPECT_TRUE(h.log().back().rfind("Elapsed processing time: ", 0) == 0);
}

TEST(FourFileCommands, BroveyWithDisplayOffEnablesOnlyTheBitmapSave) {
  Harness h;
  const auto paths = writeFourBands(h, 6, 6, 12, 11, flat(50), flat(70), flat(90), flat(80));
  ASSERT_TRUE(h.open(paths));
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->panImageCheckBox->setChecked(false);
    return mrOk;
  });
  ASSERT_TRUE(h.click("BroveyTransform"));
  EXPECT_TRUE(h.menuItem("bmp1")->Enabled());
  for (const char* item : {"jpg2", "png1", "GeoTiff2", "ColorAdjust1"})
    EXPECT_FALSE(h.menuItem(item)->Enabled()) << item;
  EXPECT_EQ(readBytes(scratchPath("rArrayScratchFile.bin")).size(), 12u * 11u);
  EXPECT_FALSE(h.logContains("Drawing Image"));
}

// Fast HSI: each band plus the pan band's difference from the intensity, on
// the bands' own samples (the cells between them are the fill's).
TEST(FourFileCommands, FastHsiAddsThePanDifferenceAndClipsAt255) {
  Harness h;
  const int blue = 100, green = 250, red = 200, pan = 200;
  ASSERT_TRUE(h.open(
      writeFourBands(h, 8, 8, 16, 16, flat(blue), flat(green), flat(red), flat(pan))));
  answerPanForm(h, true);
  ASSERT_TRUE(h.click("FastHSI1"));
  const int difference = pan - (blue + green + red) / 3;
  const Rgb expected{std::min(255, red + difference), std::min(255, green + difference),
                     std::min(255, blue + difference)};
  int differing = 0;
  for (int y = 0; y < 16; y += 2)
    for (int x = 0; x < 16; x += 2) {
      const Rgb p = rgbPixel(y, x);
      differing += std::abs(p.r - expected.r) > 1 || std::abs(p.g - expected.g) > 1 ||
                   std::abs(p.b - expected.b) > 1;
    }
  EXPECT_EQ(differing, 0) << rgbPixel(3, 3).r << " " << rgbPixel(3, 3).g << " "
                          << rgbPixel(3, 3).b;
  EXPECT_EQ(rgbPixel(4, 4).g, 255);
}

TEST(FourFileCommands, RgbCompositeIsSharpenedWithItsPanBand) {
  Harness h;
  const std::string composite = h.tempPath("composite.tif"), pan = h.tempPath("pan.tif");
  // Stored red, green, blue: a gray composite gives the pan band's levels.
  writeLibtiffFile(composite, {.width = 8, .height = 8, .samples = 3},
                   LibtiffGeoreference{500000.0, 4200000.0, 30, 32633},
                   [](int, int, int) { return 120u; });
  writeBand(pan, 16, 16, 15, [](int r, int c) { return unsigned(60 + 4 * r + 2 * c); });
  ASSERT_TRUE(h.open({composite, pan}));
  answerPanForm(h, true);
  ASSERT_TRUE(h.click("PanSharpenfromRGBComposite1"));
  TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), 16);
  int far = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) far += std::abs(rgbPixel(y, x).g - (60 + 4 * y + 2 * x)) > 1;
  EXPECT_EQ(far, 0);
  EXPECT_TRUE(h.main()->panResultDoubled);
  for (const std::string& line : h.log())
    EXPECT_NE(line.rfind("Elapsed processing time: ", 0), 0u);
}

// Brovey with "Laplacian": the dialog's pass count fills the cells between
// the bands' samples (no passes would leave them 0, and black).
TEST(FourFileCommands, BroveyLaplacianFillTakesTheDialogsPasses) {
  Harness h;
  ASSERT_TRUE(h.open(writeFourBands(h, 8, 8, 16, 16, flat(90), flat(60), flat(30), flat(120))));
  // With the processing routines on, the options dialog keeps its choices.
  h.main()->imageProcessingCheck->setChecked(true);
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->ComboBox1->setText("20");
    PanSharpenForm->Button1->Click();
    return mrNone;
  });
  h.onModal("imageProcessingInputBox", [](TForm*) {
    imageProcessingInputBox->Laplacian->setChecked(true);
    return mrOk;
  });
  ASSERT_TRUE(h.click("BroveyTransform"));
  ASSERT_EQ(imageProcessingInputBox->laplacianComboBox->Text(), "20");
  int black = 0;
  for (int y = 1; y < 15; y += 2)
    for (int x = 1; x < 15; x += 2) black += rgbPixel(y, x) == Rgb{40, 40, 40};
  EXPECT_EQ(black, 0) << "fill cells left at 0 show only the post levels";
  EXPECT_TRUE(h.logContains("Resampling Red Array "));
}
