// The tasseled cap from the menu on six 2 x 2 GeoTIFFs: the component
// planes and the float band files against the published weights, from the
// digital numbers and from top-of-atmosphere reflectance.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <set>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "enhance/EnhanceFixtures.h"
#include "support/AskedBeforeReplacing.h"
#include "support/FormClosings.h"
#include "support/FilesAndCommands.h"

namespace {

const float weights[3][6] = {{0.3561f, 0.3972f, 0.3904f, 0.6966f, 0.2286f, 0.1596f},
                             {-0.3344f, -0.3544f, -0.4556f, 0.6966f, -0.0242f, -0.2630f},
                             {0.2626f, 0.2141f, 0.0926f, 0.0656f, -0.7629f, -0.5388f}};
const double gains[6] = {0.762824, 1.4425, 1.03988, 0.872588, 0.119882, 0.065294};
const double biases[6] = {-1.52, -2.84, -1.17, -1.51, -0.37, -0.15};
const double esun[6] = {1957, 1826, 1554, 1036, 215.8, 80.7};

std::vector<float> floatFile(const std::string& path) {
  const std::vector<uint8_t> bytes = readBytes(path);
  std::vector<float> values;
  if (bytes.size() < 8) return values;
  for (size_t at = 8; at + 4 <= bytes.size(); at += 4) {
    float v;
    std::memcpy(&v, &bytes[at], 4);
    values.push_back(v);
  }
  return values;
}

// Six one-row bands of two pixels, b0.tif .. b5.tif.
std::vector<std::string> sixSmallBands(Harness& h) {
  std::vector<std::string> paths;
  for (int k = 0; k < 6; ++k)
    paths.push_back(grayTiff(h, "b" + std::to_string(k) + ".tif", {{unsigned(10 + k), 20}}));
  return paths;
}

// The names of the form's controls that would be on screen with it.
std::set<std::string> shownControls(const TForm* form) {
  std::set<std::string> names;
  std::function<void(const TComponent*)> walk = [&](const TComponent* owner) {
    for (const TComponent* child : owner->Components()) {
      bool shown = dynamic_cast<const TControl*>(child) != nullptr;
      for (auto* c = dynamic_cast<const TControl*>(child); c && c != form; c = c->Parent())
        shown &= c->Visible();
      if (shown) names.insert(child->Name());
      walk(child);
    }
  };
  walk(form);
  return names;
}

}  // namespace

TEST(TasseledCap, ComponentsFromDigitalNumbersAndReflectance) {
  Harness h;
  h.main()->informationMessagesOn = false;
  // Pixel (1, 1) is zero in every band and stays out of the scaling.
  std::vector<Grid> bands;
  std::vector<std::string> paths;
  for (int k = 0; k < 6; ++k) {
    bands.push_back({{unsigned(30 + 10 * k), unsigned(60 + 5 * k)}, {unsigned(90 - 7 * k), 0}});
    paths.push_back(grayTiff(h, "b" + std::to_string(k) + ".tif", bands.back()));
  }
  for (bool digitalNumbers : {true, false}) {
    ASSERT_TRUE(h.open(paths));
    h.onModal("gapForm", [digitalNumbers](TForm*) {
      gapForm->LandsatETMRadioButton1->setChecked(digitalNumbers);
      gapForm->LandsatTMRadioButton1->setChecked(!digitalNumbers);
      for (TCheckBox* box :
           {gapForm->writeBand1CheckBox1, gapForm->writeBand2CheckBox, gapForm->writeBand3CheckBox})
        box->setChecked(true);
      gapForm->Button1->Click();
      return mrNone;
    });
    const std::string base = h.tempPath(digitalNumbers ? "dn.bin" : "re.bin");
    h.nextSaveDialog(base);
    ASSERT_TRUE(h.click("TasseledCapTransformation1"));
    const double d = 1.01577, cosz = std::cos((90 - 45) * 6.28318 / 360);
    for (int component = 0; component < 3; ++component) {
      float value[4];
      float lo = 1e6f, hi = -1e6f;
      for (int p = 0; p < 4; ++p) {
        float sum = 0;
        for (int k = 0; k < 6; ++k) {
          const double dn = bands[k][p / 2][p % 2];
          const double input =
              digitalNumbers ? dn
                             : d * d * 3.14159 * (dn * gains[k] + biases[k]) / (esun[k] * cosz);
          sum += weights[component][k] * float(input);
        }
        value[p] = sum;
        if (p != 3) lo = std::min(lo, sum), hi = std::max(hi, sum);
      }
      const std::string file =
          base.substr(0, base.size() - 4) + "band" + std::to_string(component + 1) + ".bin";
      const std::vector<float> written = floatFile(file);
      ASSERT_EQ(written.size(), 4u) << file;
      for (int p = 0; p < 3; ++p) {
        EXPECT_NEAR(written[p], value[p], 1e-4 * (1 + std::fabs(value[p]))) << file << " " << p;
        // Blue holds brightness, green greenness, red wetness.
        const unsigned shown = shownRgb(p / 2, p % 2)[2 - component];
        EXPECT_NEAR(double(shown), std::trunc((value[p] - lo) / (hi - lo) * 255), 1)
            << component << " " << p;
      }
      EXPECT_EQ(shownRgb(1, 1)[2 - component], 0u);
    }
    // The gap form is as it was at start: the run's ticks meant its float files.
    EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
    EXPECT_EQ(gapForm->Label1->Caption(), "        Gap Threshold");
    EXPECT_FALSE(gapForm->writeBand1CheckBox1->Visible());
    EXPECT_FALSE(gapForm->writeBand1CheckBox1->Checked());
    EXPECT_EQ(gapForm->gapSearchExtentsTrackBar->Position(), 8);
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(TasseledCap, CancelledSaveWritesNothingAndOtherSizesAreRefused) {
  Harness h;
  h.main()->informationMessagesOn = false;
  std::vector<std::string> paths = sixSmallBands(h);
  ASSERT_TRUE(h.open(paths));
  h.onModal("gapForm", [](TForm*) {
    gapForm->writeBand1CheckBox1->setChecked(true);
    gapForm->Button1->Click();
    return mrNone;
  });
  h.nextSaveDialog("");
  const auto cwd = std::filesystem::current_path();
  std::filesystem::current_path(h.tempDir());
  ASSERT_TRUE(h.click("TasseledCapTransformation1"));
  EXPECT_FALSE(std::filesystem::exists(h.tempPath("band1.bin")));
  std::filesystem::current_path(cwd);
  ASSERT_TRUE(h.click("Close1"));

  h.main()->fileVerificationOff = true;
  paths[5] = grayTiff(h, "wide.tif", {{1, 2, 3}});
  ASSERT_TRUE(h.open(paths));
  ASSERT_TRUE(h.click("TasseledCapTransformation1"));
  EXPECT_TRUE(h.messageShown("All three files must have the same row and column count"));
  EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
}

// Six L1G band files of a 2 x 2 scene: band files of unequal byte sizes are
// refused with the L1G size message, which gives the session back, and the
// RGB jpg save is offered after the L1G set whatever slot 1's band digit.
TEST(TasseledCap, L1gSetsOfferTheRgbJpgSaveAndRefuseUnequalFiles) {
  Harness h;
  h.main()->informationMessagesOn = false;
  writeMetadataFile(metadataFileName(h.tempDir()), sceneKeys(2, 2));
  const Grid band = {{10, 20}, {30, 40}};
  struct Case {
    const char* name;
    const char* firstBand;  // slot 1's band digits
    bool lastFileLonger;
    bool refused;
  };
  const Case cases[] = {{"unequal files", "10", true, true},
                        {"thermal slot 1", "61", false, false},
                        {"no band digit", "90", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::string> paths = {grayL1g(h, std::string(1, c.firstBand[0]), band,
                                              std::string(1, c.firstBand[1]))};
    for (const char* digit : {"2", "3", "4", "5", "7"}) paths.push_back(grayL1g(h, digit, band));
    if (c.lastFileLonger) writeBytes(paths.back(), std::vector<uint8_t>(5, 10));
    if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
    h.messages.clear();
    ASSERT_TRUE(h.open(paths));
    ASSERT_FALSE(h.menuItem("jpg2")->Enabled());
    bool asked = false;
    h.onModal("gapForm", [&asked](TForm*) {
      asked = true;
      gapForm->Button1->Click();
      return mrNone;
    });
    ASSERT_TRUE(h.click("TasseledCapTransformation1"));
    EXPECT_EQ(h.messageShown("Unexpected row and column sizes.  Check your input files."),
              c.refused);
    EXPECT_FALSE(h.messageShown("All three files must have the same row and column count"));
    EXPECT_EQ(asked, !c.refused);
    EXPECT_EQ(h.menuItem("jpg2")->Enabled(), !c.refused);
    EXPECT_TRUE(h.log().back().starts_with("Elapsed processing time: "));
  }
}

// The form an ASTER command leaves behind (its gain group shown) asks the
// tasseled cap's parameters with the controls of a first run.
TEST(TasseledCap, FormAfterAnAsterCommandShowsOnlyItsOwnControls) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::vector<std::string> paths = sixSmallBands(h);
  auto tasseledCapForm = [&] {
    std::set<std::string> shown;
    h.onModal("gapForm", [&shown](TForm* form) {
      shown = shownControls(form);
      return mrCancel;
    });
    EXPECT_TRUE(h.open(paths));
    EXPECT_TRUE(h.click("TasseledCapTransformation1"));
    EXPECT_TRUE(h.click("Close1"));
    return shown;
  };
  const std::set<std::string> firstRun = tasseledCapForm();
  ASSERT_TRUE(firstRun.contains("writeBand1CheckBox1"));

  ASSERT_TRUE(h.open({paths[0]}));
  bool asterGainShown = false;
  h.onModal("gapForm", [&asterGainShown](TForm*) {
    asterGainShown = gapForm->ASTERGroupBox->Visible();
    return mrCancel;
  });
  ASSERT_TRUE(h.click("ComputeASTERTOAReflectance1"));
  ASSERT_TRUE(asterGainShown);
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_EQ(tasseledCapForm(), firstRun);
}

// The tasseled cap borrows the Landsat type buttons for its DN and
// reflectance choice; the temperature run after it offers the sensors again.
TEST(TasseledCap, TheTemperatureAfterItNamesTheLandsatTypes) {
  Harness h;
  h.main()->informationMessagesOn = false;
  std::vector<std::string> paths;
  for (int k = 0; k < 6; ++k) paths.push_back(grayTiff(h, "b" + std::to_string(k) + ".tif", {{30, 60}, {90, 40}}));
  ASSERT_TRUE(h.open(paths));
  std::string tasseledCapChoices;
  h.onModal("gapForm", [&](TForm*) {
    tasseledCapChoices = gapForm->LandsatETMRadioButton1->Caption() + " / " + gapForm->LandsatTMRadioButton1->Caption();
    gapForm->Button1->Click();
    return mrNone;
  });
  h.nextSaveDialog(h.tempPath("tc.bin"));
  ASSERT_TRUE(h.click("TasseledCapTransformation1"));
  EXPECT_EQ(tasseledCapChoices, "Compute using DNs / Compute using Reflectance");
  ASSERT_TRUE(h.click("Close1"));

  ASSERT_TRUE(h.open({grayTiff(h, "L71_B61.tif", {{100, 120}})}));
  std::string temperatureChoices;
  bool groupShown = false;
  h.onModal("gapForm", [&](TForm*) {
    temperatureChoices = gapForm->LandsatETMRadioButton1->Caption() + " / " + gapForm->LandsatTMRadioButton1->Caption();
    groupShown = gapForm->LandsatGroupBox->Visible();
    return mrCancel;
  });
  ASSERT_TRUE(h.click("Landsat71"));
  EXPECT_EQ(temperatureChoices, "Landsat ETM+ / Landsat TM");
  EXPECT_TRUE(groupShown);
}

// The float band files of a second run onto the same name: asked about first,
// kept when the answer is No, written again when it is Yes.
TEST(TasseledCap, FloatFilesOfAnEarlierRunAreReplacedOnlyWhenThePersonAgrees) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::vector<std::string> paths = sixSmallBands(h);
  h.onModal("gapForm", [](TForm*) {
    gapForm->writeBand1CheckBox1->setChecked(true);
    gapForm->writeBand3CheckBox->setChecked(true);
    gapForm->Button1->Click();
    return mrNone;
  });
  const std::string folder = h.tempPath("out");
  std::filesystem::create_directory(folder);
  expectAskedBeforeReplacing(h, folder, {folder + "/tcband1.bin", folder + "/tcband3.bin"}, [&] {
    h.menuItem("Close1")->setEnabled(true);
    ASSERT_TRUE(h.click("Close1"));
    ASSERT_TRUE(h.open(paths));
    h.nextSaveDialog(folder + "/tc.bin");
    ASSERT_TRUE(h.click("TasseledCapTransformation1"));
  });
}

// Cancel on the form, its closing by the window manager or Escape: the run
// ends there, with "Write Float Band 1" ticked too. No file name is asked,
// nothing is drawn, and the session is as before it. Run again at once
// with OK, it asks for the name and draws the components; the "Render
// Color Image" box a cancelled run left is as a fresh start shows it.
TEST(TasseledCap, CancelEndsTheRunThereAndAsksNoFileName) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::vector<std::string> paths = sixSmallBands(h);
  const struct {
    const char* name;
    std::function<void(TForm*)> close;
  } ways[] = {{"Cancel", [](TForm*) { gapForm->Button2->Click(); }},
              {"the window manager's close", closeWithItsBox},
              {"Escape", [](TForm* form) {
                 form->Show();  // on screen, its Cancel takes Escape
                 pressEscapeIn(form);
               }}};
  int checked = 0;
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
    ASSERT_TRUE(h.open(paths));
    const int earlyEnds = Application->earlyEnds();
    const size_t names = h.saveNamesOffered.size();
    h.onModal("gapForm", [&](TForm* form) {
      gapForm->writeBand1CheckBox1->setChecked(true);
      way.close(form);
      return mrNone;
    });
    ASSERT_TRUE(h.click("TasseledCapTransformation1"));
    EXPECT_EQ(h.saveNamesOffered.size(), names) << "a file name asked after it";
    EXPECT_GT(Application->earlyEnds(), earlyEnds) << "the run is not known to have ended early";
    EXPECT_FALSE(RGBForm->Visible());
    EXPECT_EQ(h.main()->fileNameSlots[4], paths[4]) << "the slots stay as they were";
    EXPECT_TRUE(h.menuItem("TasseledCapTransformation1")->Enabled());

    bool boxShown = true;
    h.onModal("gapForm", [&](TForm* form) {
      boxShown = shownControls(form).contains("colorImageCheckBox");
      gapForm->writeBand1CheckBox1->setChecked(true);
      gapForm->Button1->Click();
      return mrNone;
    });
    h.nextSaveDialog(h.tempPath(std::string("tc") + std::to_string(checked) + ".bin"));
    ASSERT_TRUE(h.click("TasseledCapTransformation1"));
    EXPECT_EQ(h.saveNamesOffered.size(), names + 1);
    EXPECT_TRUE(RGBForm->Visible());
    EXPECT_FALSE(boxShown) << "as a first run";
    EXPECT_EQ(floatFile(h.tempPath("tc" + std::to_string(checked) + "band1.bin")).size(), 2u);
    ++checked;
  }
  std::cout << checked << " of " << std::size(ways) << " endings checked\n";
}

// What a user does next with a result: File | Save RGB Image | GeoTiff, then
// the command again on the same files. It runs, and its form now shows
// "Render Color Image", which its last run left shown: unticked, the second
// run draws no new picture. File | Close hides the box again.
TEST(TasseledCap, RunsAgainAfterItsResultIsSavedAndShowsRenderColorImage) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::vector<std::string> paths = sixSmallBands(h);
  ASSERT_TRUE(h.open(paths));
  std::vector<bool> boxShown;
  bool untick = false;
  h.onModal("gapForm", [&](TForm* form) {
    boxShown.push_back(shownControls(form).contains("colorImageCheckBox"));
    EXPECT_TRUE(gapForm->colorImageCheckBox->Checked());
    if (untick) gapForm->colorImageCheckBox->setChecked(false);
    gapForm->Button1->Click();
    return mrNone;
  });
  ASSERT_TRUE(h.click("TasseledCapTransformation1"));
  ASSERT_TRUE(RGBForm->Visible());
  const std::string saved = h.tempPath("tc.tif");
  h.nextSaveDialog(saved);
  ASSERT_TRUE(h.click("GeoTiff2"));
  ASSERT_TRUE(std::filesystem::exists(saved));
  const uint64_t picture = RGBForm->Image1->Picture()->Bitmap()->changeCount();

  h.messages.clear();
  untick = true;
  ASSERT_TRUE(h.click("TasseledCapTransformation1"));
  EXPECT_TRUE(h.messages.empty()) << h.messages.front().text;
  EXPECT_EQ(RGBForm->Image1->Picture()->Bitmap()->changeCount(), picture) << "drawn with the box unticked";
  ASSERT_TRUE(h.click("Close1"));
  ASSERT_TRUE(h.open(paths));
  untick = false;
  const size_t logged = h.log().size();
  ASSERT_TRUE(h.click("TasseledCapTransformation1"));
  EXPECT_EQ(boxShown, (std::vector<bool>{false, true, false}));
  for (size_t i = logged; i < h.log().size(); ++i)
    EXPECT_NE(h.log()[i], "End TIFF header preview") << "the files read for their layout log nothing";

  // A colour file among the six, though the last one opened is gray.
  ASSERT_TRUE(h.click("Close1"));
  std::vector<std::string> withColour = paths;
  withColour[2] = h.tempPath("colour.tif");
  writeTiff(withColour[2], {.width = 2, .height = 1, .samples = 3}, [](int, int, int) { return 9u; });
  ASSERT_TRUE(h.open(withColour));
  h.messages.clear();
  const size_t asked = boxShown.size();
  ASSERT_TRUE(h.click("TasseledCapTransformation1"));
  EXPECT_TRUE(h.messageShown("Incorrect .tiff file type.  Grayscale image, compressed TIF file (Compression "
                             "must=1), incompatible bit depth, etc."));
  EXPECT_EQ(boxShown.size(), asked) << "the form is shown for a set it refuses";
}
