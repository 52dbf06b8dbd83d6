// A point-spectrum run end to end: picks on a 16-bit reflectance set, OK,
// the statistics, the criteria dialog's targets, the plots and the log.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "PointsFixtures.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm2.h"
#include "display/ImageForm5.h"
#include "enhance/XyScatterPlotForm.h"
#include "spectral/analyzer/SequoiaInputForm.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/DrawnTexts.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"
#include "support/LibjpegDecode.h"
#include "support/TestFolders.h"

namespace {

// Stored product reflectance x 10000.
unsigned stored(int band, int row, int column) { return unsigned(500 * band + 1000 * row + 10 * column); }

void press(int x, int y) {
  ImageForm5->Image1->mouseDown(x, y);
  ImageForm5->Image1->mouseUp(x, y);
}

int plotY(double r) { return std::max(0, int(530.0 - 510.0 * r)); }

// Pixels (1, 1) and (4, 3) picked, and OK with the sun at 50 degrees on the day.
void pickTwoAndRun(Harness& h, int day) {
  press(1, 1);
  press(4, 3);
  answerLandsatSunAndDay(h, 50, day);
  spectralForm->Button1->Click();
}

// The set's files opened and its generator run, band n shown.
void armSet(Harness& h, const std::vector<std::string>& files, const char* command, int shownBand) {
  ASSERT_TRUE(h.open(files));
  answerBandDialog(h, shownBand);
  h.menuItem(command)->setEnabled(true);
  ASSERT_TRUE(h.click(command));
}

std::vector<std::string> blockOf(const std::vector<std::string>& log, const std::string& head) {
  const auto at = std::find(log.begin(), log.end(), head);
  if (at == log.end() || log.end() - at < 5) return {};
  return {at, at + 5};
}

}  // namespace

TEST(PointSpectra, ReflectanceSetSamplesSendsAndPlotsBothGroups) {
  Harness h;
  freshPointSession(h);
  const std::vector<std::string> files = writePointBands(h, "refl", 6, 6, 8, 16, stored);
  armSet(h, files, "SixReflectanceBands", 1);
  ASSERT_EQ(spectralForm->getSpectrumMode(), 3);

  // Group 1: three picks and one outside the band; group 2: two picks.
  const int g1[][2] = {{1, 0}, {3, 2}, {7, 4}, {8, 5}};
  const int g2[][2] = {{0, 5}, {2, 3}};
  for (auto& p : g1) press(p[0], p[1]);
  spectralForm->group2RadioButton->setChecked(true);
  for (auto& p : g2) press(p[0], p[1]);
  spectralForm->group1RadioButton->setChecked(true);
  spectralForm->Button1->Click();
  EXPECT_FALSE(spectralForm->Visible());

  // Landsat band k's statistics at position k (band 7, the sixth file, at 7).
  const std::vector<std::string> log = h.log();
  const int positions[] = {1, 2, 3, 4, 5, 7};
  EXPECT_TRUE(blockOf(log, "Band 6:").empty());
  const TBitmap* plot1 = xyScatterPlotForm->Image1->Picture()->Bitmap();
  const TBitmap* plot3 = xyScatterPlotForm->Image3->Picture()->Bitmap();
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    std::vector<double> v1, v2;
    for (int i = 0; i < 3; ++i) v1.push_back(stored(k, g1[i][1], g1[i][0]) * 1e-4);
    for (auto& p : g2) v2.push_back(stored(k, p[1], p[0]) * 1e-4);
    const BandSamples& band = spectralForm->group1Band(k);
    ASSERT_EQ(band.samples.size(), 3u);
    const double mean = (v1[0] + v1[1] + v1[2]) / 3;
    EXPECT_NEAR(band.mean, mean, 1e-6);
    EXPECT_NEAR(band.maximum, *std::max_element(v1.begin(), v1.end()), 1e-6);
    EXPECT_NEAR(band.minimum, *std::min_element(v1.begin(), v1.end()), 1e-6);
    EXPECT_NEAR(spectralForm->group2Band(k).mean, (v2[0] + v2[1]) / 2, 1e-6);

    const int group = k <= 5 ? k : 7;
    EXPECT_NEAR(spectralCriteriaForm->getTargetReflectance(group), mean, 1e-6);
    const int bar = spectralCriteriaForm->bandTrackBars[k <= 5 ? k - 1 : 5]->Position();
    EXPECT_NEAR(bar, mean * 10000, 1.0);
    EXPECT_LE(bar, mean * 10000 + 1e-3);

    const std::vector<std::string> block = blockOf(log, "Band " + std::to_string(positions[k - 1]) + ":");
    ASSERT_EQ(block.size(), 5u);
    EXPECT_EQ(block[4], "  ");

    // Blue sample crosses (arm beside the centre), the green range bar
    // between the extremes, and the red average cross.
    const int x = 20 + 70 * positions[k - 1];
    // (The middle pick lies on the average's row here.)
    for (double v : {v1[0], v1[2]}) EXPECT_EQ(plot1->pixel(x + 4, plotY(v)), clBlue) << v;
    EXPECT_EQ(plot1->pixel(x, (plotY(v1[0]) + plotY(v1[2])) / 2 + 9), clGreen);
    EXPECT_EQ(plot1->pixel(x + 3, plotY(mean)), clRed);
    EXPECT_EQ(plot3->pixel(x + 4, plotY(v2[0])), clBlue);
  }
  EXPECT_EQ(spectralCriteriaForm->getSecondSpectrumCount(), 6);
  plot1->SaveToFile(testBinaryDir() + "/point_spectrum_group1.bmp");
  plot3->SaveToFile(testBinaryDir() + "/point_spectrum_group2.bmp");

  // The picks are used up: the next run starts at slot 0.
  EXPECT_EQ(spectralForm->getGroup1PickIndex(), 0);
  EXPECT_FALSE(spectralForm->group1Pick(0).has_value());
  press(4, 4);
  EXPECT_TRUE(h.logContains("4  4  0"));

  // The plot drawn, File | Save RGB Image | jpg writes it.
  ASSERT_TRUE(h.menuItem("jpg2")->Enabled());
  h.nextSaveDialog(h.tempPath("spectrum"));
  ASSERT_TRUE(h.click("jpg2"));
  const LibjpegImage saved = decodeWithLibjpeg(h.tempPath("spectrum.jpg"));
  ASSERT_TRUE(saved.ok);
  EXPECT_EQ(saved.width, plot1->Width());
  EXPECT_EQ(saved.height, plot1->Height());
}

TEST(PointSpectra, OkWantsTwoGroupOnePicks) {
  Harness h;
  freshPointSession(h);
  spectralForm->Show();
  ImageForm5->Image1->mouseDown(1, 1);
  const size_t before = h.messages.size();
  spectralForm->Button1->Click();
  EXPECT_EQ(messageTexts(h, before),
            std::vector<std::string>{
                "You have not selected any data points! Make sure that 'Zoom Enabled' is unselected."});
  EXPECT_TRUE(spectralForm->Visible());
}

TEST(PointSpectra, LandsatDnSetConvertsEachBandWithItsOwnNumber) {
  Harness h;
  freshPointSession(h);
  auto dn = [](int band, int row, int column) { return unsigned(40 + 20 * band + 9 * row + 3 * column); };
  const std::vector<std::string> files = writePointBands(h, "dn", 6, 5, 6, 8, dn);
  armSet(h, files, "SixDNBands", 4);
  ASSERT_EQ(spectralForm->getSpectrumMode(), 1);
  pickTwoAndRun(h, 20);
  const int bandNumbers[6] = {1, 2, 3, 4, 5, 7};
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    const float a = etmReflectance(dn(k, 1, 1), bandNumbers[k - 1], 50, 20);
    const float b = etmReflectance(dn(k, 3, 4), bandNumbers[k - 1], 50, 20);
    const BandSamples& band = spectralForm->group1Band(k);
    ASSERT_EQ(band.samples.size(), 2u);
    EXPECT_NEAR(band.samples[0], a, 1e-5);
    EXPECT_NEAR(band.samples[1], b, 1e-5);
    EXPECT_NEAR(band.mean, (a + b) / 2, 1e-5);
  }
  // The DN arrays are used up by the run.
  EXPECT_EQ(MainWindow->bandSlot1Bytes, nullptr);
  EXPECT_EQ(spectralForm->byteBand(1), nullptr);
}

TEST(PointSpectra, SequoiaPanelCalibration) {
  Harness h;
  freshPointSession(h);
  // Raw camera values: factor 1.0 gives value / 65536. Green picks 0.125 and
  // 0.375 (mean 0.25); NIR all 0; red and red edge 0.5.
  auto raw = [](int band, int, int column) -> unsigned {
    if (band == 2) return 0;
    if (band == 1) return column == 0 ? 8192 : 24576;
    return 32768;
  };
  const std::vector<std::string> files = writePointBands(h, "seq", 4, 3, 3, 16, raw);
  armSet(h, files, "Four12BitBands1", 1);
  ASSERT_EQ(spectralForm->getSpectrumMode(), 301);
  press(0, 1);
  press(2, 1);
  h.onModal("Form52", [](TForm*) {
    Form52->RadioButton1->setChecked(true);
    Form52->TrackBar1->setPosition(500);  // green panel 0.5
    Form52->TrackBar2->setPosition(400);
    for (TTrackBar* coefficient : {Form52->TrackBar4, Form52->TrackBar5, Form52->TrackBar6, Form52->TrackBar7})
      coefficient->setPosition(1000);
    return mrOk;
  });
  spectralForm->Button1->Click();
  const BandSamples& green = spectralForm->group1Band(1);
  ASSERT_EQ(green.samples.size(), 2u);
  EXPECT_FLOAT_EQ(green.samples[0], 0.25f);
  EXPECT_FLOAT_EQ(green.samples[1], 0.75f);
  EXPECT_FLOAT_EQ(green.mean, 0.5f);
  EXPECT_FLOAT_EQ(green.maximum, 0.75f);
  EXPECT_FLOAT_EQ(green.minimum, 0.25f);
  EXPECT_EQ(spectralCriteriaForm->bandTrackBars[0]->Position(), 5000);
  EXPECT_FLOAT_EQ(spectralCriteriaForm->getTargetReflectance(1), 0.5f);
  EXPECT_EQ(Form52->TrackBar4->Position(), 2000);
  // A NIR mean of 0 leaves that band uncalibrated, with a line.
  EXPECT_TRUE(h.logContains("Band 2 not calibrated: its group 1 mean is 0."));
  EXPECT_EQ(Form52->TrackBar5->Position(), 1000);
}

TEST(PointSpectra, ZoomWindowPicksFeedBothGroupsAtTheirSourcePixels) {
  Harness h;
  freshPointSession(h);
  const std::vector<std::string> files = writePointBands(h, "zoom", 6, 6, 8, 16, stored);
  armSet(h, files, "SixReflectanceBands", 1);
  // The zoom point at (4, 2): a view magnified twice from source (2, 1).
  spectralForm->zoomEnabledRadioButton->Click();
  press(4, 2);
  h.menuItem("SpectralZoom")->setEnabled(true);
  ASSERT_TRUE(h.click("SpectralZoom"));
  ASSERT_EQ(ImageForm2->getZoomOriginX(), 2);
  ASSERT_EQ(ImageForm2->getZoomOriginY(), 1);
  spectralForm->zoomDisabledRadioButton->Click();

  // View clicks map to source pixel click / 2 + origin.
  auto zoomPress = [](int x, int y) {
    ImageForm2->Image1->mouseDown(x, y);
    ImageForm2->Image1->mouseUp(x, y);
  };
  spectralForm->group2RadioButton->setChecked(true);
  zoomPress(1, 8);   // (2, 5)
  zoomPress(9, 3);   // (6, 2)
  spectralForm->group1RadioButton->setChecked(true);
  zoomPress(3, 2);   // (3, 2)
  zoomPress(10, 7);  // (7, 4)
  EXPECT_EQ(spectralForm->getGroup1PickIndex(), 1);
  EXPECT_EQ(spectralForm->getGroup2PickIndex(), 1);  // not moved by the group-1 picks
  EXPECT_TRUE(h.logContains("7  4  1"));

  spectralForm->Button1->Click();
  for (int k = 1; k <= 6; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(spectralForm->group1Band(k).mean, (stored(k, 2, 3) + stored(k, 4, 7)) * 1e-4 / 2, 1e-6);
    EXPECT_NEAR(spectralForm->group2Band(k).mean, (stored(k, 5, 2) + stored(k, 2, 6)) * 1e-4 / 2, 1e-6);
  }
}

TEST(PointSpectra, UnreadableBandFileStopsTheRunWithNothingSampled) {
  Harness h;
  struct Case {
    const char* name;
    int rows, bits;  // of the file put in band 3's place; 0 rows: no file
  };
  for (const Case& c : {Case{"eight", 6, 8}, Case{"taller", 9, 16}, Case{"gone", 0, 16}}) {
    SCOPED_TRACE(c.name);
    freshPointSession(h);
    const std::vector<std::string> files = writePointBands(h, std::string("bad") + c.name, 6, 6, 8, 16, stored);
    armSet(h, files, "SixReflectanceBands", 1);
    ASSERT_EQ(spectralForm->getSpectrumMode(), 3);
    std::filesystem::remove(files[2]);
    if (c.rows > 0)
      writeLibtiffFile(files[2], {.width = 8, .height = c.rows, .bits = c.bits}, std::nullopt,
                       [](int r, int col, int) { return unsigned(r + col); });
    press(1, 1);
    press(3, 2);
    xyScatterPlotForm->Hide();
    const size_t before = h.messages.size();
    spectralForm->Button1->Click();
    const std::vector<std::string> shown = messageTexts(h, before);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), "Unable to read a 16-bit band file.  Check your input files.");
    for (int k = 1; k <= 6; ++k) EXPECT_TRUE(spectralForm->group1Band(k).samples.empty()) << k;
    EXPECT_FALSE(xyScatterPlotForm->Visible());
    EXPECT_FALSE(spectralForm->Visible());
    // The session goes on: the next pick starts a fresh group.
    press(4, 4);
    EXPECT_TRUE(h.logContains("4  4  0"));
  }
}

// The ALI set converts each band's DN to reflectance: the samples of two
// bands stand as their radiances over their solar irradiances.
TEST(PointSpectra, AliSetSamplesReflectanceNotDn) {
  Harness h;
  freshPointSession(h);
  auto dn = [](int band, int, int) { return unsigned(1000 + 300 * band); };
  const std::vector<std::string> files = writePointBands(h, "ali", 9, 4, 5, 16, dn);
  armSet(h, files, "NineDNBandFiles", 2);
  ASSERT_EQ(spectralForm->getSpectrumMode(), 5);
  pickTwoAndRun(h, 10);
  // ALI bands 2 to 10: radiance = DN x gain + offset, over ESUN.
  const double table[9][3] = {{0.045, -3.4, 1857},   {0.043, -4.4, 1996},     {0.028, -1.9, 1807},
                              {0.018, -1.3, 1536},   {0.011, -0.85, 1145},    {0.0091, -0.65, 955.8},
                              {0.0083, -1.3, 452.3}, {0.0028, -0.6, 235.1},   {0.00091, -0.21, 82.38}};
  auto perIrradiance = [&](int k) { return (dn(k, 0, 0) * table[k - 1][0] + table[k - 1][1]) / table[k - 1][2]; };
  const float first = spectralForm->group1Band(1).mean;
  ASSERT_GT(first, 0.0f);
  for (int k = 2; k <= 9; ++k) {
    SCOPED_TRACE(k);
    ASSERT_EQ(spectralForm->group1Band(k).samples.size(), 2u);
    EXPECT_NEAR(spectralForm->group1Band(k).mean / first, perIrradiance(k) / perIrradiance(1), 1e-5);
  }
}

// Averages at the axis, on one row, above the plot and long in digits: the
// plot still shows every text whole and apart.
TEST(PointSpectra, PlotTextsStayWholeAndApartWhateverTheAverages) {
  Harness h;
  freshPointSession(h);
  // Stored reflectance x 10000 per band (Landsat 1-5, 7, 6): the two picks average these.
  const unsigned picks[7][2] = {{0, 0}, {1, 2}, {5000, 5000}, {5000, 5001}, {5001, 5002}, {12000, 13000}, {9900, 9931}};
  auto stored = [&](int band, int, int column) { return picks[band - 1][column == 0 ? 0 : 1]; };
  const std::vector<std::string> files = writePointBands(h, "texts", 7, 2, 2, 16, stored);
  armSet(h, files, "SixReflectanceBands", 1);
  ASSERT_EQ(spectralForm->getSpectrumMode(), 20);
  press(0, 0);
  press(1, 1);
  spectralForm->Button1->Click();
  ASSERT_TRUE(xyScatterPlotForm->Visible());
  std::set<std::string> faults;
  checkDrawnTexts("", xyScatterPlotForm, faults);
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
  // Each band's average is on the plot, at its band's column.
  const std::vector<TDrawnText>& drawn = xyScatterPlotForm->Image1->Picture()->Bitmap()->drawnTexts();
  for (int position = 1; position <= 7; ++position)
    EXPECT_EQ(std::count_if(drawn.begin(), drawn.end(),
                            [&](const TDrawnText& t) {
                              return t.rect.Left == 20 + 70 * position && t.text.rfind("avg= ", 0) == 0;
                            }),
              1)
        << position;
}

namespace {

// What a camera analyzer run showed: its messages, the log from the band
// ranges on and the result's pixels.
struct AnalyzerResult {
  std::vector<std::string> messages, log;
  std::vector<TColor> pixels;
  bool operator==(const AnalyzerResult&) const = default;
};

AnalyzerResult analyzerRun(Harness& h, const char* item) {
  const size_t messagesBefore = h.messages.size(), logBefore = h.log().size();
  EXPECT_TRUE(h.click(item)) << item;
  AnalyzerResult r;
  r.messages = messageTexts(h, messagesBefore);
  const std::vector<std::string>& log = h.log();
  for (size_t i = logBefore; i < log.size(); ++i)
    if (log[i].find("Value is") != std::string::npos || log[i].find("coverage") != std::string::npos)
      r.log.push_back(log[i]);
  const TBitmap* picture = Form44->Image1->Picture()->Bitmap();
  for (int y = 0; y < picture->Height(); ++y)
    for (int x = 0; x < picture->Width(); ++x) r.pixels.push_back(picture->pixel(x, y));
  return r;
}

}  // namespace

// The Red Edge analyzer, offered right after the Red Edge point spectrum,
// reads the files as they were opened: each method gives what it gives
// after File | Close and the same files opened again, run after run, and
// after the point spectrum run again.
TEST(PointSpectra, RedEdgeAnalyzerRightAfterItsPointSpectrum) {
  Harness h;
  freshPointSession(h);
  auto raw = [](int band, int row, int column) { return unsigned(4096 * band + 2000 * row + 300 * column); };
  const std::vector<std::string> files = writePointBands(h, "rededge", 5, 3, 4, 16, raw);
  h.onModal("Form52", [](TForm*) { return mrOk; });
  h.onModal("gapForm", [](TForm*) { return mrOk; });
  h.onModal("spectralCriteriaForm", [](TForm*) {
    for (int band = 1; band <= 5; ++band) spectralCriteriaForm->trackBar(band)->setPosition(2000 + 500 * band);
    spectralCriteriaForm->Button1->Click();
    return mrNone;
  });
  for (const char* item : {"Manual3", "Euclidian1", "SpectralAngle6"}) {
    SCOPED_TRACE(item);
    freshPointSession(h);
    auto pointSpectrum = [] {
      press(0, 0);
      press(3, 2);
      spectralForm->Button1->Click();
    };
    armSet(h, files, "Five12BitBands1", 1);
    pointSpectrum();
    const AnalyzerResult first = analyzerRun(h, item), again = analyzerRun(h, item);
    ASSERT_TRUE(h.click("Five12BitBands1"));
    pointSpectrum();
    const AnalyzerResult afterSecondSpectrum = analyzerRun(h, item);
    freshPointSession(h);
    ASSERT_TRUE(h.open(files));
    const AnalyzerResult afterClose = analyzerRun(h, item);
    EXPECT_EQ(first.messages, afterClose.messages);
    EXPECT_EQ(first.log, afterClose.log);
    EXPECT_FALSE(afterClose.log.empty());
    EXPECT_TRUE(first.pixels == afterClose.pixels);
    EXPECT_TRUE(again == first);
    EXPECT_TRUE(afterSecondSpectrum == first);
  }
}
