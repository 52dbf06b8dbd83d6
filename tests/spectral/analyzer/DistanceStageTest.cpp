// The distance stage from the menu: six 8-bit Landsat bands written by
// libtiff, the forms answered by script, the colour map, the coverage lines,
// the mask and the saved 8-bit GeoTIFF checked against distances computed
// here from the published formula.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "imageops/SensorConstants.h"
#include "platform/TextConversions.h"
#include "spectral/analyzer/AnalyzerFixtures.h"
#include "spectral/analyzer/DistanceClasses.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"
#include "support/LibTiffRead.h"
#include "support/LibTiffWrite.h"
#include "support/TestFolders.h"

namespace {

// Side of the square test scene in pixels. Nine pixels less the one collar pixel leave eight
// classified, and the coverage checks below divide by that 8, so a new side means changing them
// and the size text expected from gdalinfo.
constexpr int kSide = 3;
// Pixel (0, 0) is the collar: bands 1 to 3 are 0 there.
unsigned sample(int band, int r, int c) {
  // Bands 4 to 6 stay at 90 here, so the collar is not black in the 4, 3, 2 composite: it shows as
  // (90, 0, 0).
  if (r == 0 && c == 0) return band <= 3 ? 0 : 90;
  // Outside the collar the values run from 64 (band 1 at row 1, column 0) to 207 (band 6 at row 2,
  // column 2), so they fit 8 bits and are never 0, which would look like collar. The remainder
  // term keeps the bands from being plain shifted copies of each other.
  return unsigned(30 + band * 9 + r * 25 + c * 31 + (band * r * c) % 13);
}

// The paths are returned in band order, and that order matters: the sixth file stands for Landsat
// band 7, as in referenceMap().
std::vector<std::string> writeScene(Harness& h) {
  std::vector<std::string> paths;
  for (int band = 1; band <= 6; ++band) {
    paths.push_back(h.tempPath("scene" + std::to_string(band) + ".tif"));
    // The 30 is the pixel size behind the 30 * 30 in the area check, and 500000 is looked for in
    // gdalinfo's output.
    writeLibtiffFile(paths.back(), {.width = kSide, .height = kSide}, LibtiffGeoreference{500000, 4000000, 30, 32612},
                     [band](int r, int c, int) { return sample(band, r, c); });
  }
  return paths;
}

// Reflectances for the first showing of the criteria form. Each is a multiple of 0.0001, the step
// of the form's track bars, so the bars can hold them.
const std::array<float, 6> kTarget = {0.1f, 0.08f, 0.07f, 0.2f, 0.15f, 0.1f};
const std::array<float, 6> kSecondTarget = {0.2f, 0.2f, 0.25f, 0.1f, 0.3f, 0.2f};

// Distance (mode 5) or angle (500) of each pixel, in double precision.
using Target = std::array<float, 6>;
// Turns each sample into reflectance, pi * (gain * DN + bias) * d^2 / (esun * cos(zenith)), then
// compares the six values with the target. Gains, biases and the sun distance come from imageops,
// so a wrong constant there would shift both sides alike; what this checks is the arithmetic built
// on them.
std::array<std::array<double, kSide>, kSide> referenceMap(bool angle, const Target& target = kTarget) {
  std::array<std::array<double, kSide>, kSide> map{};
  // The sixth file is band 7: band 6 is thermal and has no reflectance. setTargets() skips bar 6
  // for the same reason.
  const int landsat[6] = {1, 2, 3, 4, 5, 7};
  // Day 175 and 45 degrees must match what runMode() enters in gapForm; changing only one side
  // breaks every comparison.
  const double d = imageops::earthSunDistance(175), cosZenith = std::cos(45 * M_PI / 180);
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      double sum = 0, dot = 0, xx = 0, tt = 0;
      for (int k = 0; k < 6; ++k) {
        const auto band = *imageops::landsatBand(imageops::LandsatSensor::etmPlus, landsat[k]);
        const unsigned dn = sample(k + 1, r, c);
        // In angle mode a sample of 0 counts as zero reflectance, while in distance mode it still
        // gets the bias. Only the collar has such samples, but its result still feeds the extremes
        // used for scaling.
        const double x = angle && dn == 0 ? 0 : M_PI * (dn * double(band.gain) + band.bias) * d * d / (*band.esun * cosZenith);
        sum += (x - target[size_t(k)]) * (x - target[size_t(k)]);
        dot += x * target[size_t(k)];
        xx += x * x;
        tt += double(target[size_t(k)]) * target[size_t(k)];
      }
      // Rounding can push the cosine of nearly parallel spectra just above 1, where acos gives
      // NaN, hence the min. An all-zero spectrum would divide by zero and gets angle 0 instead.
      map[size_t(r)][size_t(c)] = angle ? (xx == 0 ? 0 : std::acos(std::min(1.0, dot / std::sqrt(xx * tt)))) : std::sqrt(sum);
    }
  return map;
}

// Indexed by class - 1, from the nearest pixels (class 1, red) to the farthest (class 9, purple).
const TColor kTargetColours[9] = {RGBColor(255, 0, 0),   RGBColor(205, 0, 0),    RGBColor(255, 165, 0),
                                  RGBColor(255, 255, 0), RGBColor(0, 255, 0),    RGBColor(0, 128, 0),
                                  RGBColor(56, 172, 236), RGBColor(0, 0, 255),   RGBColor(128, 0, 128)};

// What a run changes from a plain one. The cutoff position is in hundredths, so 250 means 2.5, and
// it has effect only with cutoff set.
struct Options {
  bool save = false, mask = false, cutoff = false;
  int cutoffPosition = 250;
  int fraction = 0;  // 1..9: the radio button of "Distance Fraction"
  bool twoSpectra = false;
};

void setTargets(const std::array<float, 6>& target) {
  const int bars[6] = {1, 2, 3, 4, 5, 7};
  // Rounded, not truncated, because a float product may land just under the whole number: 0.07
  // must give position 700, not 699.
  for (int k = 0; k < 6; ++k) spectralCriteriaForm->trackBar(bars[k])->setPosition(int(std::lround(target[size_t(k)] * 10000)));
}

// Starts from a closed session, opens a new scene and scripts both forms before the click, since
// the click itself runs the forms to their end. A failed ASSERT here leaves only this function;
// the calling test goes on.
void runMode(Harness& h, const std::string& item, const Options& o) {
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open(writeScene(h)));
  // Counts the showings of the criteria form. It is shared through a pointer because the script is
  // stored as a copy and its captures are const.
  auto shown = std::make_shared<int>(0);
  answer(h, "spectralCriteriaForm", [o, shown] {
    // A second showing happens only with two spectra. It changes just the targets and leaves the
    // other options as the first showing set them.
    if (++*shown == 2) return setTargets(kSecondTarget);
    setTargets(kTarget);
    spectralCriteriaForm->TwoSpectraCheckBox->setChecked(o.twoSpectra);
    spectralCriteriaForm->createMaskCheckBox->setChecked(o.mask);
    spectralCriteriaForm->positiveMaskRadioButton->setChecked(true);
    spectralCriteriaForm->setCutoffCheckBox->setChecked(o.cutoff);
    spectralCriteriaForm->upperCutoffTrackBar->setPosition(o.cutoffPosition);
    spectralCriteriaForm->closeEuclidean->setChecked(o.fraction != 0);
    // fraction counts from 1 and the buttons from 0, so 3 picks button 2, "Include 33%".
    if (o.fraction) spectralCriteriaForm->fractionRadioButtons[o.fraction - 1]->setChecked(true);
    spectralCriteriaForm->euclidianDistanceCheckBox->setChecked(true);
  });
  // The sun's values, 45 and 175, go in through the gap form's own track bars; referenceMap() uses
  // the same two.
  answer(h, "gapForm", [o] {
    gapForm->gapSearchExtentsTrackBar->setPosition(45);
    gapForm->gapThresholdTrackBar->setPosition(175);
    gapForm->LandsatETMRadioButton1->setChecked(true);
    gapForm->writeBand3CheckBox->setChecked(o.save);
  });
  ASSERT_TRUE(h.click(item));
}

// Each non-collar pixel of the picture has the target colour of its reference class.
void expectClasses(const TBitmap* picture, const std::array<std::array<double, kSide>, kSide>& reference) {
  // The collar takes part in these extremes although it is never classified: its distance is above
  // 0 like the others. Leaving it out could shift the scale for all the other pixels.
  double high = -1, low = 1e9;
  for (const auto& row : reference)
    for (double d : row)
      if (d > 0) {
        high = std::max(high, d);
        low = std::min(low, d);
      }
  ASSERT_EQ(picture->Width(), kSide);
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      if (r == 0 && c == 0) continue;
      // Scaled to 0..255 and truncated. With low 0.2 and high 1.2, a distance of 0.7 gives 127.5,
      // so 127, which is class 5 (97 to 128), green.
      const int s = int((reference[size_t(r)][size_t(c)] - low) / (high - low) * 255);
      EXPECT_EQ(picture->pixel(c, r), kTargetColours[analyzer::distanceClass(s) - 1]) << r << "," << c;
    }
}

// Returns the command's standard output, or an empty string when it can't be started. A missing
// tool thus fails the text searches that follow instead of passing unnoticed.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

}  // namespace

TEST(DistanceClasses, ScalingClassesAndLevels) {
  using namespace analyzer;
  // The highest scaled value of each class, inclusive: 10 is still class 1 and 11 is class 2. The
  // last class ends at 255, so it has no next value to try.
  const int tops[9] = {10, 32, 64, 96, 128, 160, 192, 224, 255};
  for (int k = 0; k < 9; ++k) {
    EXPECT_EQ(distanceClass(tops[k]), k + 1);
    if (k < 8) {
      EXPECT_EQ(distanceClass(tops[k] + 1), k + 2);
    }
  }
  // Largest first, then smallest. The range of 1 makes the expected levels easy to read.
  const DistanceExtremes e{1.2f, 0.2f};
  EXPECT_EQ(scaledDistance(1.2f, e), 255);
  EXPECT_EQ(scaledDistance(0.2f, e), 0);
  EXPECT_EQ(scaledDistance(0.0f, e), 0);  // an exact match stays class 1, not 255 - 50
  // Extremes still at their starting values, the largest below the smallest. The plain formula
  // would give 0.5 * 255, so 127, but a distance of 0 has to stay 0.
  EXPECT_EQ(scaledDistance(0.0f, {-1000000, 1000000}), 0);
  const auto levels = colorBarLevels(e);
  // The first level is 0.039 of the range above the smallest distance, about 10 / 255, where class
  // 1 ends.
  EXPECT_NEAR(levels[0], 0.2 + 0.039, 1e-6);
  EXPECT_NEAR(levels[8], 1.2, 1e-6);
}

TEST(DistanceStage, LandsatDistanceMapCoverageMaskAndSavedBand) {
  Harness h;
  const std::string saved = h.tempPath("distance.tif");
  // Queued before the run because the save dialog comes up inside the menu click.
  h.nextSaveDialog(saved);
  runMode(h, "LandsatDNEuclidianDistance", {.save = true, .mask = true});

  const auto reference = referenceMap(false);
  // Over all nine pixels, collar included, as in expectClasses().
  double high = -1, low = 1e9;
  for (const auto& row : reference)
    for (double d : row) {
      high = std::max(high, d);
      low = std::min(low, d);
    }
  const std::vector<std::string> extremes = h.log();
  bool maxLogged = false, minLogged = false;
  for (const std::string& line : extremes) {
    const std::string maxText = "Max Euclidean Distance Value is: ", minText = "Min Euclidean Distance Value is: ";
    // rfind from position 0 is a starts-with test. The tolerance allows for the few digits of a
    // single-precision value written as text.
    if (line.rfind(maxText, 0) == 0) maxLogged = std::fabs(std::stod(line.substr(maxText.size())) - high) < 1e-5;
    if (line.rfind(minText, 0) == 0) minLogged = std::fabs(std::stod(line.substr(minText.size())) - low) < 1e-5;
    EXPECT_NE(line.rfind("Max Euclidian", 0), 0u);  // the cutoff's lines only with the cutoff
  }
  EXPECT_TRUE(maxLogged);
  EXPECT_TRUE(minLogged);

  const TBitmap* picture = Form44->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), kSide);
  EXPECT_EQ(Form44->Caption(), "Color Distance Form");
  EXPECT_TRUE(Form44->Visible());
  // The collar keeps bands 4, 3, 2 as red, green, blue.
  EXPECT_EQ(picture->pixel(0, 0), RGBColor(90, 0, 0));
  const LibTiffSamples written = readLibTiffSamples(saved);
  ASSERT_EQ(written.width, kSide);
  std::array<int, 9> counts{};
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      if (r == 0 && c == 0) {
        EXPECT_EQ(written.at(r, c, 0), 0u);
        continue;
      }
      // The program may differ from this double-precision value by 1 after truncation, but not in
      // class, so a changed scene must not put a pixel on a class border.
      const int s = int((reference[size_t(r)][size_t(c)] - low) / (high - low) * 255);
      EXPECT_NEAR(int(written.at(r, c, 0)), s, 1) << r << "," << c;
      // Taken from the saved value, so that the counts follow the program's own rounding.
      const int k = analyzer::distanceClass(int(written.at(r, c, 0)));
      EXPECT_EQ(analyzer::distanceClass(s), k);
      EXPECT_EQ(picture->pixel(c, r), kTargetColours[k - 1]) << r << "," << c;
      ++counts[size_t(k - 1)];
    }
  // Eight non-collar pixels; yellow is listed before orange.
  const std::vector<std::string> lines = h.logFrom("Percent coverage Image 1 by Bands is:");
  // Nine band lines sit at 2 to 10, a blank one at 11 and the total at 12; the size check guards
  // these indexes.
  ASSERT_GE(lines.size(), 13u);
  const int order[9] = {1, 2, 4, 3, 5, 6, 7, 8, 9};
  // The logged names do not follow the shades: "blue" is class 7, drawn light blue, and "violet"
  // is class 8, drawn pure blue.
  const char* names[9] = {"red", "dark red", "yellow", "orange", "limeGreen", "darkGreen", "blue", "violet", "purple"};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(lines[size_t(2 + i)], std::string("Percent coverage ") + names[i] + " band is:  " +
                                        FloatToStr(float(counts[size_t(order[i] - 1)]) / 8.0f * 100) + "%");
  EXPECT_EQ(lines[11], " ");
  EXPECT_EQ(lines[12], "Total non-collar area is:  " + FloatToStr(8.0f * 30 * 30) + " square meters");

  // The mask: band 1 with classes 1 and 2 (level 1) at 0.
  EXPECT_EQ(ImageForm->Caption(), "Grayscale Mask Form");
  const TBitmap* mask = ImageForm->Image1->Picture()->Bitmap();
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      if (r == 0 && c == 0) continue;
      const int k = analyzer::distanceClass(int(written.at(r, c, 0)));
      // Mask pixels outside the chosen classes keep their band 1 value. The check reads only the
      // low byte, enough for a grey pixel.
      const int grey = k <= 2 ? 0 : int(sample(1, r, c));
      EXPECT_EQ(mask->pixel(c, r) & 0xFF, TColor(grey)) << r << "," << c;
    }

  const std::string info = run("gdalinfo -json '" + saved + "' 2>/dev/null");
  EXPECT_NE(info.find("\"size\":[\n    3,\n    3\n  ]"), std::string::npos) << info;
  EXPECT_NE(info.find("\"type\":\"Byte\""), std::string::npos);
  EXPECT_NE(info.find("500000.0"), std::string::npos);
  EXPECT_TRUE(h.menuItem("jpg2")->Enabled());
  EXPECT_TRUE(h.menuItem("GeoTiff2")->Enabled());

  // The bar's labels: the 0.039 level at the top (Label10), the largest at the bottom (Label1).
  EXPECT_TRUE(Form44->colorBar->Visible());
  // The labels run opposite to colorBarLevels(): label 8 has the smallest level and label 0 the
  // largest.
  EXPECT_NEAR(std::stod(Form44->levelLabels[8]->Caption()), low + (high - low) * 0.039, 1e-5);
  EXPECT_NEAR(std::stod(Form44->levelLabels[0]->Caption()), high, 1e-5);
  // Each to the six significant digits a single-precision level holds.
  for (const TLabel* label : Form44->levelLabels) {
    const std::string text = label->Caption();
    const size_t digits = size_t(std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }));
    const size_t leading = text.find_first_not_of("0.-");
    // Zeros before the first significant digit do not count: "0.0523" has five digits less two
    // zeros, so three. A text of zeros only counts as none.
    EXPECT_LE(digits - (leading == std::string::npos ? digits : std::count(text.begin(), text.begin() + long(leading), '0')), 6u) << text;
  }
  TBitmap shot;
  ASSERT_TRUE(Form44->grabWindow(&shot));
  EXPECT_TRUE(shot.SaveToFile(testBinaryDir() + "/color_distance_form.bmp"));
}

TEST(DistanceStage, CutoffAboveTheLargestDistanceAndInclude33) {
  Harness h;
  // A cutoff above the largest distance changes nothing; both spellings logged.
  runMode(h, "LandsatDNEuclidianDistance", {.cutoff = true, .cutoffPosition = 250, .fraction = 3});
  const std::vector<std::string> log = h.log();
  // Gives the first line with this beginning, or end(), so each result is asserted before it is
  // read. The iterators point into the local copy of the log.
  const auto starting = [&](const std::string& text) {
    return std::find_if(log.begin(), log.end(), [&](const std::string& l) { return l.rfind(text, 0) == 0; });
  };
  const auto euclidian = starting("Max Euclidian Distance Value is: ");
  const auto euclidean = starting("Max Euclidean Distance Value is: ");
  ASSERT_NE(euclidian, log.end());
  ASSERT_NE(euclidean, log.end());
  // Both beginnings are 33 characters long, so this compares just the numbers.
  EXPECT_EQ(euclidian->substr(33), euclidean->substr(33));
  // "Include 33%": classes 4 to 9 grey and uncounted, the coloured share logged.
  for (const char* name : {"yellow", "limeGreen", "darkGreen", "blue", "violet", "purple"})
    EXPECT_TRUE(h.logContains(std::string("Percent coverage ") + name + " band is:  0%")) << name;
  ASSERT_NE(starting("Percent coverage Image 1 is:  "), log.end());
  const TBitmap* picture = Form44->Image1->Picture()->Bitmap();
  int grey = 0, coloured = 0;
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c) {
      if (r == 0 && c == 0) continue;
      const TColor p = picture->pixel(c, r);
      const unsigned g = sample(1, r, c);
      // Dropped classes show band 1 as grey. No class colour is grey, so the two can't be
      // confused.
      if (p == RGBColor(int(g), int(g), int(g)))
        ++grey;
      else
        ++coloured;
    }
  EXPECT_GT(grey, 0);
  EXPECT_EQ(*starting("Percent coverage Image 1 is:  "),
            "Percent coverage Image 1 is:  " + FloatToStr(float(coloured) / 8.0f * 100) + "%");
}

TEST(DistanceStage, AngleModeMatchesTheReferenceClasses) {
  Harness h;
  runMode(h, "SpectralAngleMapper1", {});
  expectClasses(Form44->Image1->Picture()->Bitmap(), referenceMap(true));
}

TEST(DistanceStage, SecondSpectrumPassDrawsImage2) {
  Harness h;
  runMode(h, "LandsatDNEuclidianDistance", {.twoSpectra = true});
  // One showing for each spectrum, the first drawn in Image1 and the second in Image2.
  EXPECT_EQ(std::count(h.modalForms.begin(), h.modalForms.end(), "spectralCriteriaForm"), 2);
  expectClasses(Form44->Image1->Picture()->Bitmap(), referenceMap(false));
  expectClasses(Form44->Image2->Picture()->Bitmap(), referenceMap(false, kSecondTarget));
  EXPECT_TRUE(h.logContains("Percent coverage Image 2 by Bands is:"));
  EXPECT_TRUE(Form44->SpectralAnalyzerImage21->Enabled());
  EXPECT_FALSE(spectralCriteriaForm->TwoSpectraCheckBox->Checked());
}

namespace {

// Twelve band files: scene 2 is scene 1 plus offset (clamped), band 12 rows tall.
std::vector<std::string> writeScenes(Harness& h, int offset, int lastRows) {
  std::vector<std::string> paths;
  for (int file = 1; file <= 12; ++file) {
    // Files 7 to 12 repeat bands 1 to 6: file 7 gives band 1 and file 12 band 6.
    const int band = (file - 1) % 6 + 1;
    const int add = file > 6 ? offset : 0;
    paths.push_back(h.tempPath("change" + std::to_string(file) + ".tif"));
    writeLibtiffFile(paths.back(), {.width = kSide, .height = file == 12 ? lastRows : kSide},
                     LibtiffGeoreference{500000, 4000000, 30, 32612},
                     [band, add](int r, int c, int) { return std::min(255u, sample(band, r, c) + unsigned(add)); });
  }
  return paths;
}

// Only gapForm is scripted, and the one script serves both of its showings. Saving is off, so no
// save dialog needs an answer.
void runChange(Harness& h, int offset, int lastRows) {
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  MainWindow->informationMessagesOn = false;
  ASSERT_TRUE(h.open(writeScenes(h, offset, lastRows)));
  answer(h, "gapForm", [] {
    gapForm->gapSearchExtentsTrackBar->setPosition(45);
    gapForm->gapThresholdTrackBar->setPosition(175);
    gapForm->LandsatETMRadioButton1->setChecked(true);
    gapForm->writeBand3CheckBox->setChecked(false);
  });
  ASSERT_TRUE(h.click("N12FileEuclideanDistance1"));
}

}  // namespace

TEST(ChangeStage, IdenticalScenesAreOneClassWithBothSceneImages) {
  Harness h;
  // With no offset every distance is 0 and there is no range to scale over. The expected picture
  // is then all class 9, purple, with nothing counted as red.
  runChange(h, 0, kSide);
  EXPECT_EQ(std::count(h.modalForms.begin(), h.modalForms.end(), "gapForm"), 2);
  const TBitmap* picture = Form44->Image1->Picture()->Bitmap();
  ASSERT_EQ(picture->Width(), kSide);
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c)
      if (r || c) {
        EXPECT_EQ(picture->pixel(c, r), RGBColor(128, 0, 128)) << r << "," << c;
      }
  EXPECT_TRUE(h.logContains("Percent coverage red band is:  0%"));
  EXPECT_EQ(Form44->SpectralAnalyzerImage21->Caption(), "Scene 2 Band Image");
  EXPECT_EQ(Form44->BaseImage2->Caption(), "Scene 1 Band Image");
  const TBitmap* scene2 = Form44->Image2->Picture()->Bitmap();
  ASSERT_EQ(scene2->Width(), kSide);
  EXPECT_EQ(scene2->pixel(2, 1) & 0xFF, TColor(sample(1, 1, 2)));
}

TEST(ChangeStage, SceneTwoOfAnotherSizeIsRefused) {
  Harness h;
  // Only the twelfth file is shorter, two rows against three, so the mismatch lies in the last
  // band of scene 2.
  runChange(h, 10, 2);
  // Refused by the loading's own check or by scene 2's: no result either way.
  ASSERT_FALSE(h.messages.empty());
  EXPECT_FALSE(h.logContains("Percent coverage Image 1 by Bands is:"));
}

TEST(DistanceStage, CutoffZeroLeavesEveryPixelUnclassified) {
  Harness h;
  // The cutoff rises to the smallest distance, so every distance equals it.
  runMode(h, "LandsatDNEuclidianDistance", {.cutoff = true, .cutoffPosition = 0});
  EXPECT_TRUE(h.logContains("Percent coverage red band is:  0%"));
  const TBitmap* picture = Form44->Image1->Picture()->Bitmap();
  // The collar needs no exception here: unclassified pixels show bands 4, 3, 2 just as it does.
  for (int r = 0; r < kSide; ++r)
    for (int c = 0; c < kSide; ++c)
      EXPECT_EQ(picture->pixel(c, r), RGBColor(int(sample(4, r, c)), int(sample(3, r, c)), int(sample(2, r, c))));
}
