// Vegetation indices, band ratio, subtraction, Boolean AND and the linear
// combination from the menu, on GeoTIFF and BMP fixtures, against the
// formulas computed here.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include "app/MainWindow.h"
#include "enhance/BandRatioForm.h"
#include "enhance/DataEntryForm.h"
#include "enhance/EnhanceFixtures.h"
#include "enhance/VegetationIndexInputForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "platform/TextConversions.h"
#include "support/FilesAndCommands.h"
#include "support/Keyboard.h"

namespace {

// The boost g a mode adds to its carrier B, in single precision as the
// operations hold it; nan where the pixel stays as it is.
float boost(int mode, float x, float first, float second, float carrier) {
  const float nan = std::nanf("");
  switch (mode) {
    case 1:
      return first > second ? x * (first - second) : nan;  // NIR, red
    case 2:
      return second != 0 && carrier != 0 ? x * (first / second + 1) : nan;
    case 3:
    case 4: {
      if (first + second == 0 || carrier == 0) return nan;
      const float g = x * ((first - second) / (first + second) + 1);
      return g > 0 ? g : nan;
    }
    case 5:
      return first != 0 && carrier != 0 ? x * second / first : nan;  // NIR, MIR
    case 6: {
      if (first + second == 0 || carrier == 0) return nan;
      const float g =
          x *
          ((first + 1) * 2 - std::sqrt((2 * first + 1) * (2 * first + 1) - 8 * (first - second))) /
          2;
      return g > 0 ? g : nan;
    }
    case 7: {
      if (first + second == 0 || carrier == 0) return nan;
      const float g = x * (first - second) / (first + second);
      return g > 0 ? g : nan;
    }
  }
  return nan;
}

const Grid nir = {{200, 200}, {200, 250}};  // (1, 1): ENHG and NBR clip at 255
const Grid green = {{100, 0}, {100, 250}};
const Grid red = {{50, 50}, {0, 10}};

}  // namespace

TEST(VegetationIndices, SevenModesOnTiffBmpAndL1g) {
  Harness h;
  h.main()->informationMessagesOn = false;
  writeMetadataFile(metadataFileName(h.tempDir()), sceneKeys(2, 2));
  const char* items[] = {"ENHG", "VI1", "NDVI", "NDWI", "MSI", "MSAVI2", "NBR1"};
  const float k[] = {0.005f, 0.1f, 0.25f, 0.125f, 0.2f, 0.25f, 0.25f};
  // What the dialog's value label reads at position 100: the scale used.
  const char* const shownScales[] = {"0.5", "10", "25", "12.5", "20", "25", "25"};
  for (const char* ext : {".tif", ".bmp", ".L1G"}) {
    const std::string e = ext;
    auto file = [&](const std::string& name, const std::string& band, const Grid& g) {
      return e == ".tif"   ? grayTiff(h, name + e, g)
             : e == ".bmp" ? grayBmp(h, name + e, g)
                           : grayL1g(h, band, g);
    };
    const std::vector<std::string> paths = {file("nir", "4", nir), file("green", "2", green),
                                            file("red", "3", red)};
    for (int mode = 1; mode <= 7; ++mode) {
      ASSERT_TRUE(h.open(paths)) << mode;
      std::string shownScale;
      answer<TForm43>(h, "Form43", Form43, [&shownScale](TForm43& f) {
        f.VITrackBar->setPosition(100);
        shownScale = f.VIValue->Visible() ? f.VIValue->Caption() : "(hidden)";
      });
      ASSERT_TRUE(h.click(items[mode - 1])) << items[mode - 1];
      EXPECT_EQ(shownScale, shownScales[mode - 1]) << items[mode - 1];
      const float x = float(100 * (long double)k[mode - 1]);
      Grid expected(2);
      for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 2; ++c) {
          // NBR boosts slot 1 from slots 2 and 3; the others slot 2 from slots 1 and 3.
          const bool nbr = mode == 7;
          const unsigned carrier = nbr ? nir[r][c] : green[r][c];
          const float g = nbr                      ? boost(7, x, green[r][c], red[r][c], carrier)
                          : mode == 4 || mode == 5 ? boost(mode, x, nir[r][c], red[r][c], carrier)
                                                   : boost(mode, x, nir[r][c], red[r][c], carrier);
          expected[r].push_back(
              std::isnan(g) ? carrier : unsigned(std::min(255.0f, std::trunc(carrier + g))));
        }
      EXPECT_EQ(shownGray(), expected) << items[mode - 1] << e;
      EXPECT_FALSE(h.menuItem("Open1")->Enabled());
      EXPECT_TRUE(h.menuItem("GeoTiff1")->Enabled());
      EXPECT_EQ(h.main()->vegetationIndexSizePending, e == ".tif");
      h.main()->vegetationIndexSizePending = false;
      ASSERT_TRUE(h.click("Close1"));
    }
  }
  // L1G band files of different lengths are not read.
  writeBytes(l1gBandFileName(h.tempDir(), "30"), std::vector<uint8_t>(5, 10));
  ASSERT_TRUE(h.open({l1gBandFileName(h.tempDir(), "40"), l1gBandFileName(h.tempDir(), "20"),
                      l1gBandFileName(h.tempDir(), "30")}));
  answer<TForm43>(h, "Form43", Form43, [](TForm43&) {});
  ASSERT_TRUE(h.click("NDVI"));
  EXPECT_TRUE(h.messageShown("Unexpected row and column sizes.  Check your input files."));
  // NDVI of NIR 200 and red 50 on a carrier of 100 at position 100.
  EXPECT_EQ(unsigned(100 + boost(3, 25, 200, 50, 100)), 140u);
}

TEST(BandMath, RatioCasesAndUpperClip) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::string a = grayTiff(h, "a.tif", {{100, 5, 0, 7}});
  const std::string b = grayTiff(h, "b.tif", {{50, 0, 0, 0}});
  for (int clip : {0, 100}) {
    ASSERT_TRUE(h.open({a, b}));
    answer<TbandRatioForm>(h, "bandRatioForm", bandRatioForm, [clip](TbandRatioForm& f) {
      f.CheckBox2->setChecked(false);
      f.TrackBar1->setPosition(clip);
    });
    ASSERT_TRUE(h.click("BandRatio"));
    EXPECT_EQ(shownGray(), (Grid{{2, 254, 0, 254}}));
    EXPECT_TRUE(h.logContains(clip == 0 ? "Upper Clip Value is: 254" : "Upper Clip Value is: 2"));
    // The dialog is put back in its default state.
    EXPECT_FALSE(bandRatioForm->CheckBox2->Visible());
    EXPECT_EQ(bandRatioForm->TrackBar1->Max(), 255);
    ASSERT_TRUE(h.click("Close1"));
  }
  EXPECT_DOUBLE_EQ(bandRatioForm->ratioScaleFactor, 1.0);
  for (const char* good : {"1.0", "-2.5", "1.5"})
    EXPECT_TRUE(TbandRatioForm::isNumberText(good)) << good;
  for (const char* bad : {"", "1e3", "1,5"}) EXPECT_FALSE(TbandRatioForm::isNumberText(bad)) << bad;
}

// On a fresh start the value beside "Upper Clipping Percent" is the
// percent the run clips at: the label reads the bar, and the clip value in
// the log is the one for that percent.
TEST(BandMath, RatioClipsAtThePercentItsLabelShows) {
  Harness h;
  h.main()->informationMessagesOn = false;
  ASSERT_TRUE(h.open({grayTiff(h, "a.tif", {{10, 20, 30, 90}}), grayTiff(h, "b.tif", {{40, 40, 40, 40}})}));
  std::string shown;
  int position = -1;
  h.onModal("bandRatioForm", [&](TForm*) {
    EXPECT_EQ(bandRatioForm->Label2->Caption(), "Upper Clipping Percent");
    shown = bandRatioForm->Label1->Caption();
    position = bandRatioForm->TrackBar1->Position();
    bandRatioForm->Button1->Click();
    return mrNone;
  });
  ASSERT_TRUE(h.click("BandRatio"));
  EXPECT_EQ(shown, std::to_string(position));
  // The ratios 0.25 .. 2.25: the clip lies the shown percent of the span below the top.
  const float lo = 0.25f, hi = 2.25f;
  EXPECT_TRUE(h.logContains("Upper Clip Value is: " + FloatToStr(hi - (hi - lo) * float(std::stoi(shown) * 0.01))));
}

// The scale typed as the ratio form opens replaces its text, also when the
// form is shown again after its OK was clicked.
TEST(BandMath, ScaleTypedAsTheRatioFormOpensEachTime) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::string a = grayTiff(h, "a.tif", {{100, 60}}), b = grayTiff(h, "b.tif", {{50, 60}});
  for (const char* scale : {"2", "3"}) {
    SCOPED_TRACE(scale);
    ASSERT_TRUE(h.open({a, b}));
    h.onModal("bandRatioForm",
              [scale](TForm* form) { return typeAndClick(form, scale, bandRatioForm->Button1); });
    ASSERT_TRUE(h.click("BandRatio"));
    EXPECT_EQ(bandRatioForm->Edit1->Text(), scale);
    ASSERT_TRUE(h.click("Close1"));
  }
}

// A scale typed and the form closed with its close box is not taken: the run
// keeps the factor in force, and the box shows that factor again.
TEST(BandMath, RatioFormClosedWithoutOkShowsTheFactorKept) {
  Harness h;
  h.main()->informationMessagesOn = false;
  ASSERT_TRUE(h.open({grayTiff(h, "a.tif", {{100, 60}}), grayTiff(h, "b.tif", {{50, 60}})}));
  h.onModal("bandRatioForm", [](TForm* form) {
    bandRatioForm->Edit1->setText("2");
    form->Close();  // the close box
    return mrNone;
  });
  ASSERT_TRUE(h.click("BandRatio"));
  EXPECT_DOUBLE_EQ(bandRatioForm->ratioScaleFactor, 1.0);
  EXPECT_EQ(bandRatioForm->Edit1->Text(), "1");
}

// "abc" refused by OK: the box has the keyboard again with its text
// selected, so the number typed next replaces it and Return takes it.
TEST(BandMath, RefusedScaleGivesTheBoxTheKeyboardAgain) {
  Harness h;
  h.main()->informationMessagesOn = false;
  ASSERT_TRUE(h.open({grayTiff(h, "a.tif", {{100, 60}}), grayTiff(h, "b.tif", {{50, 60}})}));
  bool inTheBox = false;
  h.onModal("bandRatioForm", [&](TForm* form) {
    return retypeAfterRefusal(form, bandRatioForm->Edit1, bandRatioForm->Button1, "abc", "3", inTheBox);
  });
  ASSERT_TRUE(h.click("BandRatio"));
  EXPECT_EQ(std::count_if(h.messages.begin(), h.messages.end(),
                          [](const auto& m) { return m.text == "Please enter valid numbers only!"; }),
            1);
  EXPECT_TRUE(inTheBox);
  EXPECT_EQ(bandRatioForm->Edit1->Text(), "3");
  EXPECT_DOUBLE_EQ(bandRatioForm->ratioScaleFactor, 3.0);
}

// Every showing of the Band Ratio Form offers what its command starts it
// with, whatever an earlier showing in the session did to it: Band Ratio
// the upper clipping percent OK took last (the start's 1 until then, and
// again after Close; a showing closed without OK, the bar moved, does not
// change it), the dark-area passes their cutoff 500. A finished Band Ratio
// leaves itself disabled until Close; a dark-area pass and the approximate
// reflectance after it show the form twice in one session.
TEST(BandMath, RatioFormOffersThePercentOkTookLast) {
  Harness h;
  h.main()->informationMessagesOn = false;
  // Ratios 1 and 1.5: at 40 percent the clip is 1.3.
  const std::vector<std::string> bands = {grayTiff(h, "a.tif", {{90, 60}, {30, 120}}),
                                          grayTiff(h, "b.tif", {{60, 60}, {30, 80}}),
                                          grayTiff(h, "c.tif", {{20, 70}, {50, 110}})};
  const std::vector<std::string> pair = {bands[0], bands[1]};
  std::vector<std::string> offered;  // the bar's position and the label beside it
  auto clipLogged = [&h](int percent) {
    return h.logContains("Upper Clip Value is: " + FloatToStr(1.5f - (1.5f - 1) * float(percent * 0.01)));
  };
  auto showWith = [&](const char* item, int moveTo, bool ok) {
    h.onModal("bandRatioForm", [&offered, moveTo, ok](TForm* form) {
      offered.push_back(IntToStr(bandRatioForm->TrackBar1->Position()) + "/" + bandRatioForm->Label1->Caption());
      bandRatioForm->TrackBar1->setPosition(moveTo);
      if (ok) {
        bandRatioForm->Button1->Click();
        return mrNone;
      }
      QCloseEvent closeBox;
      QApplication::sendEvent(form->widget(), &closeBox);
      return form->ModalResult();
    });
    ASSERT_TRUE(h.click(item)) << item;
  };
  auto session = [&h](const std::vector<std::string>& files) {
    if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
    ASSERT_TRUE(h.open(files));
  };
  // Closed by its close box, the form goes on with the percent it shows.
  session(pair);
  showWith("BandRatio", 30, false);
  EXPECT_TRUE(clipLogged(30));
  EXPECT_FALSE(h.menuItem("BandRatio")->Enabled()) << "a finished Band Ratio runs again in its session";
  session(pair);
  showWith("BandRatio", 40, true);
  ASSERT_TRUE(clipLogged(40));
  EXPECT_EQ(bandRatioForm->clipPercent, 40);
  // Two showings in one session, the bar moved: the second offers its own start.
  session(bands);
  showWith("DarkAreaTechnique2", 900, true);
  showWith("SPOTApproximateSurfaceReflectance", 800, true);
  session(pair);
  showWith("BandRatio", 40, true);
  EXPECT_EQ(offered, (std::vector<std::string>{"1/1", "1/1", "500/500", "500/500", "1/1"}));
}

TEST(BandMath, SubtractionAndMask) {
  Harness h;
  h.main()->informationMessagesOn = false;
  ASSERT_TRUE(h.open({grayTiff(h, "a.tif", {{10, 50, 30}}), grayTiff(h, "b.tif", {{5, 20, 30}})}));
  ASSERT_TRUE(h.click("SubtractTwoBands"));
  // (first - second - 5) / 25 x 255, negatives shown as 0.
  EXPECT_EQ(shownGray(), (Grid{{0, 255, 0}}));
  EXPECT_TRUE(h.logContains("Subtracting two arrays"));
  ASSERT_TRUE(h.click("Close1"));

  ASSERT_TRUE(
      h.open({grayTiff(h, "c.tif", {{10, 20, 30, 40}}), grayTiff(h, "m.tif", {{0, 1, 0, 5}})}));
  ASSERT_TRUE(h.click("BooleanANDTwoBands"));
  EXPECT_EQ(shownGray(), (Grid{{0, 20, 0, 40}}));
  EXPECT_TRUE(h.menuItem("Close1")->Enabled());
}

// A BMP band, and a thermal L1G band (band digit 6) read at the scene's
// thermal size rather than its reflective size.
TEST(BandMath, OneBandCombinationClipsBelowZero) {
  Harness h;
  h.main()->informationMessagesOn = false;
  auto keys = sceneKeys(3, 3);
  keys["PRODUCT_LINES_THM"].value = "1";
  keys["PRODUCT_SAMPLES_THM"].value = "4";
  writeMetadataFile(metadataFileName(h.tempDir()), keys);
  const Grid band = {{5, 10, 11, 200}};
  for (const std::string& file : {grayBmp(h, "a.bmp", band), grayL1g(h, "6", band)}) {
    ASSERT_TRUE(h.open({file})) << file;
    answer<TDataEntryForm>(h, "DataEntryForm", DataEntryForm, [](TDataEntryForm& f) {
      f.Edit1->setText("-10");
      f.Edit2->setText("1");
    });
    ASSERT_TRUE(h.click("OneBand"));
    EXPECT_EQ(shownGray(), (Grid{{0, 0, 1, 190}})) << file;
    EXPECT_DOUBLE_EQ(DataEntryForm->getA(), -10);
    EXPECT_FALSE(DataEntryForm->Edit1->Visible());
    EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
    ASSERT_TRUE(h.click("Close1"));
  }
}

// The next grayscale GeoTIFF save after an index pads its file to the band
// files' size, and gdalinfo reads what was written.
TEST(VegetationIndices, NextGeoTiffSaveIsPaddedToThePendingSize) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::string nirPath = grayTiff(h, "nir.tif", nir);
  ASSERT_TRUE(h.open({nirPath, grayTiff(h, "green.tif", green), grayTiff(h, "red.tif", red)}));
  answer<TForm43>(h, "Form43", Form43, {});
  ASSERT_TRUE(h.click("NDVI"));
  ASSERT_TRUE(h.main()->vegetationIndexSizePending);
  const int pending = h.main()->vegetationIndexFileSize;
  EXPECT_EQ(pending, int(std::filesystem::file_size(nirPath)));
  const std::string out = h.tempPath("ndvi.tif");
  h.nextSaveDialog(out);
  ASSERT_TRUE(h.click("GeoTiff1"));
  EXPECT_GE(std::filesystem::file_size(out), size_t(pending));
  EXPECT_FALSE(h.main()->vegetationIndexSizePending);
  EXPECT_NE(runCommand("gdalinfo '" + out + "' 2>&1").find("Size is 2, 2"), std::string::npos);
}

// A 16-bit combination is kept as slot 1's words, held to the sample range.
TEST(BandMath, SixteenBitCombinationIsHeldToTheRange) {
  Harness h;
  h.main()->informationMessagesOn = false;
  ASSERT_TRUE(h.open({grayTiff(h, "w.tif", {{100, 40000}}, 16)}));
  answer<TDataEntryForm>(h, "DataEntryForm", DataEntryForm, [](TDataEntryForm& f) {
    f.Edit1->setText("5");
    f.Edit2->setText("2");
  });
  ASSERT_TRUE(h.click("OneBand"));
  ASSERT_NE(h.main()->bandSlot1Words, nullptr);
  EXPECT_EQ(h.main()->bandSlot1Words[0][0], 205);
  EXPECT_EQ(h.main()->bandSlot1Words[0][1], 65535);
  EXPECT_EQ(shownGray(), (Grid{{0, 255}}));
}
