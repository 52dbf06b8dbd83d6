// A library spectrum into the criteria track bars, over the sixteen modes.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>

#include "formats/spectral_library/SpectrumLineReader.h"
#include "formats/spectral_library/SpectrumModes.h"
#include "spectral/analyzer/SpectrumToCriteria.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"

namespace {

const int barNumbers[] = {1, 2, 3, 4, 5, 7, 8, 9, 10};

// Wavelength k / 1000 um for k = 400 .. 2500 with reflectance (k % 89) / 100.
std::string reflectanceText(int k) {
  char text[16];
  std::snprintf(text, sizeof text, "%.6f", (k % 89) / 100.0);
  return text;
}

void writeLibraries(const std::string& usgs, const std::string& aster) {
  std::ofstream u(usgs), a(aster);
  for (int i = 0; i < 13; ++i) u << "USGS header\n";
  a << "Name: sample\nUnits: micrometers\n\n";
  for (int k = 400; k <= 2500; ++k) {
    char line[64];
    std::snprintf(line, sizeof line, "%7s%.6f%7s%s\n", "", k / 1000.0, "", reflectanceText(k).c_str());
    u << line;
    // The ASTER file gives percent.
    std::snprintf(line, sizeof line, "%.4f\t%05.2f\n", k / 1000.0, (k % 89) * 1.0);
    a << line;
  }
}

// The first wavelength at or above the one asked, compared in single precision.
int firstAtOrAbove(float wavelength) {
  for (int k = 400; k <= 2500; ++k)
    if (float(k / 1000.0) >= wavelength) return k;
  return -1;
}

int positionOf(int k, bool aster) {
  const double reflectance = aster ? (k % 89) * 0.01 : std::stod(reflectanceText(k));
  return int(std::trunc(double(float(reflectance)) * 10000));
}

std::map<int, int> barPositions() {
  std::map<int, int> positions;
  for (int number : barNumbers) positions[number] = spectralCriteriaForm->trackBar(number)->Position();
  return positions;
}

// A USGS file: 13 header lines, then the lines given.
void writeUsgs(const std::string& path, std::initializer_list<std::pair<const char*, const char*>> lines) {
  std::ofstream out(path);
  for (int i = 0; i < 13; ++i) out << "header\n";
  for (auto [wavelength, reflectance] : lines) out << "       " << wavelength << "       " << reflectance << "\n";
}

// The form is said to be populated whenever the file was read, also when
// no bar was set.
void runMode(Harness& h, unsigned mode, const std::string& path, bool setsBars = true, bool read = true) {
  SpectrumLineReader reader;
  EXPECT_EQ(spectral_library::readSpectrumIntoCriteria(reader, *spectrumMode(mode), path), setsBars);
  EXPECT_EQ(reader.opens, 1);
  EXPECT_EQ(reader.closes, 1);
  EXPECT_EQ(h.log().back() == "Spectrial Criteria form is populated.", read) << h.log().back();
}

}  // namespace

TEST(SpectrumToCriteria, EveryModeMovesItsBarsFromItsFormat) {
  Harness h;
  const std::string usgs = h.tempPath("usgs.txt"), aster = h.tempPath("aster.txt");
  writeLibraries(usgs, aster);
  for (unsigned mode = 1; mode <= 16; ++mode) {
    for (int number : barNumbers) spectralCriteriaForm->trackBar(number)->setPosition(-5);
    const SpectrumMode& m = *spectrumMode(mode);
    runMode(h, mode, m.asterFormat ? aster : usgs);
    std::map<int, int> expected;
    for (int number : barNumbers) expected[number] = -5;
    for (const SpectrumBand& band : m.bands)
      expected[band.trackBar] = positionOf(firstAtOrAbove(band.wavelength), m.asterFormat);
    EXPECT_EQ(barPositions(), expected) << "mode " << mode;
  }
  EXPECT_EQ(spectrumMode(0), nullptr);
  EXPECT_EQ(spectrumMode(17), nullptr);
  // The sets' own bars: mode 2 puts 2.215 on TrackBar8, 15 and 16 1.37 on TrackBar9.
  EXPECT_EQ(spectrumMode(2)->bands.back().trackBar, 8);
  EXPECT_EQ(spectrumMode(16)->bands[5].trackBar, 9);
  EXPECT_TRUE(h.messages.size() <= 1);  // the start-up hint only
}

TEST(SpectrumToCriteria, PositionsAreTruncatedAndHeldByTheBars) {
  Harness h;
  const std::string path = h.tempPath("spot.txt");
  writeUsgs(path, {{"0.550000", "0.7"}, {"0.650000", "1.5"}, {"0.840000", "2.5"}, {"1.700000", "-0.0003"}});
  for (int number : barNumbers) spectralCriteriaForm->trackBar(number)->setPosition(1234);
  runMode(h, 5, path);
  EXPECT_EQ(barPositions(), (std::map<int, int>{{1, 6999}, {2, 15000}, {3, 20000}, {4, -3}, {5, 1234},
                                                {7, 1234}, {8, 1234}, {9, 1234}, {10, 1234}}));
  EXPECT_EQ(spectralCriteriaForm->bandValueLabels[0]->Caption(), "0.6999");
  EXPECT_EQ(trackBarPosition(-0.01f), -99);  // the bar holds it at -5
  EXPECT_EQ(trackBarPosition(3e9f), INT_MAX);
  EXPECT_EQ(trackBarPosition(-1000), -10000000);
}

TEST(SpectrumToCriteria, FailuresLeaveTheBarsOrGiveTheFloor) {
  Harness h;
  for (int number : barNumbers) spectralCriteriaForm->trackBar(number)->setPosition(77);
  // Nothing at 0.4825 or above: the first lookup fails, no bar moves.
  const std::string low = h.tempPath("low.txt");
  writeUsgs(low, {{"0.400000", "0.5"}});
  runMode(h, 1, low, false);
  EXPECT_EQ(spectralCriteriaForm->trackBar(1)->Position(), 77);
  // A later band that fails gets -5.
  const std::string partial = h.tempPath("partial.txt");
  writeUsgs(partial, {{"0.600000", "0.5"}});
  runMode(h, 5, partial);
  EXPECT_EQ(spectralCriteriaForm->trackBar(1)->Position(), 5000);
  EXPECT_EQ(spectralCriteriaForm->trackBar(2)->Position(), -5);
  // A file that cannot be opened.
  h.messages.clear();
  runMode(h, 8, h.tempPath("missing.txt"), false, false);
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages[0].text, spectral_library::openProblem);
}

TEST(SpectralCriteriaForm, LockedBarsKeepTheirOffsetsFromTheEnteredOne) {
  Harness h;
  TspectralCriteriaForm& form = *spectralCriteriaForm;
  form.trackBar(1)->setPosition(1000);
  form.trackBar(2)->setPosition(2000);
  form.trackBar(3)->setPosition(3000);
  form.trackBar(10)->setPosition(19000);
  form.CheckBox8->setChecked(true);
  form.bandTrackBarEnter(2);  // TrackBar3
  form.trackBar(3)->setPosition(3500);
  EXPECT_EQ(form.trackBar(1)->Position(), 1500);
  EXPECT_EQ(form.trackBar(2)->Position(), 2500);
  EXPECT_EQ(form.trackBar(10)->Position(), 19500);
  EXPECT_EQ(form.bandValueLabels[0]->Caption(), "0.15");
  // Past the end the bar stays at the limit, and moving back restores it.
  form.trackBar(3)->setPosition(5000);
  EXPECT_EQ(form.trackBar(10)->Position(), 20000);
  form.trackBar(3)->setPosition(3000);
  EXPECT_EQ(form.trackBar(10)->Position(), 19000);
  // A bar not entered, or unlocked bars, move alone.
  form.trackBar(1)->setPosition(100);
  EXPECT_EQ(form.trackBar(2)->Position(), 2000);
  form.CheckBox8->setChecked(false);
  form.trackBar(3)->setPosition(100);
  EXPECT_EQ(form.trackBar(2)->Position(), 2000);
}
