// The multi-band analyzer on six L1G band files (Landsat 7 bands 1, 2, 3, 4,
// 5, 7 with their metadata text written here): the criteria form answered,
// each band's reflectance against the published constants evaluated here,
// the coverage line and the red mask over band 1 in the RGB window.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/RGBForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "platform/TextConversions.h"
#include "spectral/analyzer/AnalyzerFixtures.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"

namespace {

// Indexed by file position, not by band number: the last entry, index 5, is band 7. The constants
// table and the scene use the same order.
const char* const kBandCodes[6] = {"10", "20", "30", "40", "50", "70"};

// ETM+ LMIN and LMAX over 0..255 (band 4 high gain) and ESUN; the Earth-Sun
// distance of day 175, the sun 45 degrees up.
struct Published {
  double lmin, lmax, esun;
};
const Published kBands[6] = {{-6.2, 191.6, 1997}, {-6.4, 196.5, 1812},  {-5.0, 152.9, 1533},
                             {-5.1, 157.4, 1039}, {-1.0, 31.06, 230.8}, {-0.35, 10.8, 84.9}};

// Turns the DN into radiance on a straight line from lmin at 0 to lmax at 255, then into
// reflectance. For band 4 and DN 200 the radiance is about 122.35 and the reflectance about 0.540.
// With the sun 45 degrees up, the angle from the vertical is 45 degrees too.
double reflectance(int file, int dn) {
  const Published& b = kBands[file];
  const double radiance = b.lmin + (b.lmax - b.lmin) / 255 * dn;
  return M_PI * radiance * 1.01577 * 1.01577 / (b.esun * std::cos(M_PI / 4));
}

using Scene = std::vector<std::vector<uint8_t>>;  // [file][pixel], 2 x 2

// Band 1 has no data at pixel 0; band 4 rises; the others are flat.
Scene defaultScene() {
  Scene scene(6, std::vector<uint8_t>(4, 80));
  scene[0] = {0, 60, 90, 120};
  scene[3] = {50, 100, 150, 200};
  return scene;
}

std::vector<std::string> writeScene(const std::string& dir, const Scene& scene,
                                    const std::string& extension = ".L1G") {
  std::filesystem::create_directories(dir);
  writeMetadataFile(metadataFileName(dir), sceneKeys(2, 2));
  std::vector<std::string> paths;
  for (int k = 0; k < 6; ++k) {
    std::string path = l1gBandFileName(dir, kBandCodes[k]);
    // Swaps the last four characters for the wanted extension, so the replaced one must be four
    // characters long including its dot. The default puts the same extension back.
    path = path.substr(0, path.size() - 4) + extension;
    writeBytes(path, scene[size_t(k)]);
    paths.push_back(path);
  }
  return paths;
}

// A fresh session with the scene's six files opened.
std::vector<std::string> openScene(Harness& h, const Scene& scene,
                                   const std::string& extension = ".L1G") {
  // Counts across calls so that each scene gets its own directory and never meets files from an
  // earlier case.
  static int sets = 0;
  h.menuItem("Close1")->setEnabled(true);
  EXPECT_TRUE(h.click("Close1"));
  const std::vector<std::string> files =
      writeScene(h.tempPath("s" + std::to_string(sets++)), scene, extension);
  EXPECT_TRUE(h.open(files));
  // Messages from closing and opening are dropped, so the tests see only those of the run that
  // follows.
  h.messages.clear();
  return files;
}

// One included band of a case; bands without an entry are left unticked on the form.
struct Criterion {
  int file;  // 0..5 for bands 1, 2, 3, 4, 5, 7
  bool mustExceed;
  int position;  // reflectance x 10000
};

// Position halfway between the reflectances of two digital numbers.
int between(int file, int dn1, int dn2) {
  // The midpoint leaves room on both sides, so rounding to a whole position cannot move either DN
  // across the limit. For band 1 between 60 and 90 it gives 1193, which 90 and 120 exceed and 60
  // does not.
  return int(std::lround((reflectance(file, dn1) + reflectance(file, dn2)) / 2 * 10000));
}

// Returns the number from the first line with this label, so an older run's line would win if the
// log were not cleared between cases. The -1 means that no such line was found.
double loggedValue(const Harness& h, const std::string& label) {
  for (const std::string& line : h.log())
    if (line.rfind(label, 0) == 0) return std::stod(line.substr(label.size()));
  return -1;
}

// Pixels are numbered 0 to 3 by rows of two. Pixel 3 is therefore row 1, byte offset 3, with the
// bytes stored as blue, green, red.
bool isRed(int pixel) {
  const uint8_t* line = RGBForm->Image1->Picture()->Bitmap()->ScanLine(pixel / 2);
  const uint8_t* bgr = line + 3 * (pixel % 2);
  return bgr[0] == 0 && bgr[1] == 0 && bgr[2] == 255;
}

}  // namespace

TEST(L1gCriteria, CoverageAndMaskAgainstThePublishedReflectances) {
  struct Case {
    const char* name;
    std::vector<Criterion> criteria;  // the rest not included
    bool band1Empty;
    std::vector<bool> passing;  // pixels 0..3
    // Share of the pixels that have band 1 data, not of all four. In the default scene three have
    // data, so two passing pixels give 66.67 percent. With no data at all the expected share is 0.
    float percent;
  } cases[] = {
      {"nothing included", {}, false, {false, true, true, true}, 100},
      {"band 1 must exceed",
       {{0, true, between(0, 60, 90)}},
       false,
       {false, false, true, true},
       float(2) / float(3) * 100},
      {"and band 4 less than",
       {{0, true, between(0, 60, 90)}, {3, false, between(3, 150, 200)}},
       false,
       {false, false, true, false},
       float(1) / float(3) * 100},
      {"band 1 without data", {}, true, {false, false, false, false}, 0},
  };
  Harness h;
  MainWindow->informationMessagesOn = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene = defaultScene();
    if (c.band1Empty) scene[0] = {0, 0, 0, 0};
    const std::vector<std::string> files = openScene(h, scene);
    answer(h, "spectralCriteriaForm", [&c] {
      TspectralCriteriaForm* f = spectralCriteriaForm;
      // The form outlives each case, so earlier ticks are removed before this case's bands are
      // included.
      for (int k = 0; k < 9; ++k) f->includeCheckBoxes[k]->setChecked(false);
      for (const Criterion& criterion : c.criteria) {
        f->includeCheckBoxes[criterion.file]->setChecked(true);
        (criterion.mustExceed ? f->exceedRadioButtons : f->lessThanRadioButtons)[criterion.file]
            ->setChecked(true);
        f->bandTrackBars[criterion.file]->setPosition(criterion.position);
      }
    });
    // Elevation 45, day 175 and the ETM choice are the conditions that reflectance() assumes.
    // Changing one of them here without the other makes the expected numbers wrong.
    answer(h, "gapForm", [] {
      gapForm->gapSearchExtentsTrackBar->setPosition(45);
      gapForm->gapThresholdTrackBar->setPosition(175);
      gapForm->LandsatETMRadioButton1->setChecked(true);
    });
    ASSERT_TRUE(h.click("LandsatManualInput"));

    EXPECT_TRUE(h.messages.empty());
    EXPECT_TRUE(h.logContains("Percent coverage is:  " + FloatToStr(c.percent) + "%"));
    for (int k = 0; k < 6; ++k) EXPECT_TRUE(h.logContains(files[size_t(k)])) << k;
    if (!c.band1Empty) {
      EXPECT_NEAR(loggedValue(h, "Band1 Max Reflectane Value is: "), reflectance(0, 120), 2e-5);
      // The minimum belongs to DN 60 and not 0, which shows that the pixel without data is left
      // out of the range.
      EXPECT_NEAR(loggedValue(h, "Band1 Min Reflectane Value is: "), reflectance(0, 60), 2e-5);
    }
    EXPECT_NEAR(loggedValue(h, "Band4 Max Reflectane Value is: "), reflectance(3, 200), 2e-5);
    EXPECT_NEAR(loggedValue(h, "Band7 Min Reflectane Value is: "), reflectance(5, 80), 2e-5);
    ASSERT_EQ(RGBForm->Image1->Picture()->Bitmap()->Width(), 2);
    // A passing pixel is painted red. Pixel 0 is expected unpainted throughout, as it has no band
    // 1 data.
    for (int p = 0; p < 4; ++p) EXPECT_EQ(isRed(p), c.passing[size_t(p)]) << p;
    EXPECT_TRUE(RGBForm->Visible());
    EXPECT_TRUE(h.menuItem("jpg2")->Enabled());
    // The names moved past the pan slot are back for the next run.
    for (int k = 0; k < 6; ++k) EXPECT_EQ(MainWindow->fileNameSlots[k], files[size_t(k)]);
    // Empties the log so that the next case cannot find this case's lines.
    MainWindow->Memo1->Clear();
  }
}

TEST(L1gCriteria, RefusedSets) {
  const char* const refusal =
      "Input files are not acceptable TIFF or L1G format.  You may have input the wrong format or "
      "the file bit count may be incompatible with your menu selection.";
  struct Case {
    const char* name;
    const char* extension;
    bool shortFile;
    const char* message;  // null: none, the run just ends
  } cases[] = {
      {"lower-case extension", ".l1g", false, refusal},
      {"one file short", ".L1G", true, nullptr},
  };
  Harness h;
  MainWindow->informationMessagesOn = false;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Scene scene = defaultScene();
    // Takes one byte off index 4, the band 5 file, leaving three bytes for the four pixels that
    // the metadata announces.
    if (c.shortFile) scene[4].pop_back();
    openScene(h, scene, c.extension);
    answer(h, "spectralCriteriaForm");
    answer(h, "gapForm");
    ASSERT_TRUE(h.click("LandsatManualInput"));
    std::vector<std::string> shown;
    for (const auto& m : h.messages) shown.push_back(m.text);
    // Compares the whole list, so an extra message fails too. For the short file the list must be
    // empty.
    EXPECT_EQ(shown, c.message ? std::vector<std::string>{c.message} : std::vector<std::string>{});
    // The -1 stands for a missing line: the run must end before band 1 is logged, and the empty
    // picture below shows that nothing was drawn either.
    EXPECT_EQ(loggedValue(h, "Band1 Max Reflectane Value is: "), -1);
    EXPECT_EQ(RGBForm->Image1->Picture()->Bitmap()->Width(), 0);
    if (c.message) {
      EXPECT_TRUE(h.menuItem("Open1")->Enabled());  // given back with the refusal
    }
    // The band buffer must not stay behind after a run that ended early, with or without a
    // message.
    EXPECT_EQ(MainWindow->bandSlot2Bytes, nullptr);
  }
}
