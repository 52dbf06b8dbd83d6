// The spectrum items run through the menu on a library file opened as slot 1.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>

#include "formats/l1g/L1gMetafileParser.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"

namespace {

const char* const spectrumItems[] = {
    "LandsatSixBand",      "LandsatSevenBand",         "Landsat8EightBands1",
    "ASTERSixSWIRBands",   "ASTERNineVNIRplusSWIRBands", "SPOTFourBands",
    "EO1ALINineBands",     "WorldView2NineBands",      "LandsatETMSixBands1",
    "LandsatETMSevenBands1", "Landsat8EightBands2",    "ASTERSixSWIRBands1",
    "ASTERNineVNIRPlusSWIRBands1", "SPOTFourBands1",   "EO1ALINineBands1",
    "WorldView2EightBands1"};
const int barNumbers[] = {1, 2, 3, 4, 5, 7, 8, 9, 10};

// Tests compare the whole map, so a bar that moved by mistake shows as well as one that stayed.
std::map<int, int> barPositions() {
  std::map<int, int> positions;
  for (int number : barNumbers) positions[number] = spectralCriteriaForm->trackBar(number)->Position();
  return positions;
}

// The tests start from 11, a position that no reflectance in their files gives, so an untouched
// bar can be recognized.
void setAllBars(int position) {
  for (int number : barNumbers) spectralCriteriaForm->trackBar(number)->setPosition(position);
}

// Opens the file, runs the item, and checks what every run leaves behind.
void runItem(Harness& h, const std::string& file, const char* item) {
  // A failed ASSERT_TRUE leaves this helper but not the calling test, whose own checks still run.
  ASSERT_TRUE(h.open({file}));
  ASSERT_TRUE(h.click(item));
  EXPECT_EQ(h.log().back(), "Spectrial Criteria form is populated.");
  EXPECT_TRUE(h.logContains("Spectrum file is: " + file));
  for (const char* name : spectrumItems) EXPECT_FALSE(h.menuItem(name)->Enabled()) << name;
  EXPECT_FALSE(h.menuItem("Open1")->Enabled());
}

}  // namespace

TEST(SpectrumCommand, UsgsSevenBandsMoveTheirBarsAndDisableTheItems) {
  Harness h;
  const std::string path = h.tempPath("usgs.txt");
  {
    // The inner block closes the stream, so the file is complete before the menu item reads it.
    std::ofstream out(path);
    for (int i = 0; i < 13; ++i) out << "USGS header line\n";
    // The first band's wavelength lies above 0.48, so that line is passed over and 0.49 answers:
    // 0.2 * 10000 is 2000. In single precision 0.7 is stored just under its value, so its position
    // is truncated to 6999.
    const std::pair<const char*, const char*> lines[] = {
        {"0.480000", "0.100000"}, {"0.490000", "0.200000"}, {"0.565000", "0.300000"},
        {"0.700000", "0.700000"}, {"0.900000", "0.400000"}, {"1.700000", "1.500000"},
        {"2.300000", "0.300000"}};
    // The lookup takes fixed columns: seven blanks, eight characters of wavelength, seven blanks,
    // eight of reflectance.
    for (auto [wavelength, reflectance] : lines)
      out << "       " << wavelength << "       " << reflectance << "\n";
  }
  setAllBars(11);
  runItem(h, path, "LandsatSevenBand");
  // 2.215 goes to TrackBar8; TrackBar7 keeps its place.
  EXPECT_EQ(barPositions(), (std::map<int, int>{{1, 2000}, {2, 3000}, {3, 6999}, {4, 4000}, {5, 15000},
                                                {7, 11}, {8, 3000}, {9, 11}, {10, 11}}));
  EXPECT_TRUE(h.logContains("File opened successfully"));
  EXPECT_TRUE(h.logContains("Wavelength:  0.490000    Reflectance:  0.200000"));
  EXPECT_EQ(spectralCriteriaForm->bandValueLabels[2]->Caption(), "0.6999");
}

TEST(SpectrumCommand, AsterWorldViewReadsFromTheFirstDataLine) {
  Harness h;
  const std::string path = h.tempPath("aster.txt");
  // Data lines 0.42, 0.43, ... 0.99 um; line i holds (i % 50) + 0.5 percent.
  {
    std::ofstream out(path);
    // Three lines here, not the 13 of a USGS file: the first data line is found by its content,
    // not by a count.
    out << "Name: sample\nWavelength (micrometers)   Reflectance (percent)\n\n";
    for (int i = 0; i < 58; ++i) {
      char line[64];
      std::snprintf(line, sizeof line, "  %.4f\t%05.2f\n", (42 + i) / 100.0, (i % 50) + 0.5);
      out << line;
    }
  }
  const auto positionOfLine = [](int hundredths) {
    const double percent = ((hundredths - 42) % 50) + 0.5;
    return int(std::trunc(double(float(percent * 0.01)) * 10000));
  };
  setAllBars(11);
  runItem(h, path, "WorldView2EightBands1");
  // 0.427 takes data line 1 (0.43); 0.9495 the 0.95 line.
  EXPECT_EQ(barPositions(),
            (std::map<int, int>{{1, positionOfLine(43)}, {2, positionOfLine(48)}, {3, positionOfLine(55)},
                                {4, positionOfLine(61)}, {5, positionOfLine(66)}, {7, positionOfLine(73)},
                                {8, positionOfLine(84)}, {9, positionOfLine(95)}, {10, 11}}));
}

// Read to its end without a value at the set's first wavelength: the log
// still closes with the line, nothing moves, and the run, which set no
// target, says why once (the lookup's word) and gives the session back.
TEST(SpectrumCommand, AFileWithNothingAtTheFirstWavelengthIsStillRead) {
  Harness h;
  const std::string path = h.tempPath("short.txt");
  {
    std::ofstream out(path);
    for (int i = 0; i < 13; ++i) out << "USGS header line\n";
    // The one value lies below the set's first wavelength, so the lookup runs to the end of the
    // file.
    out << "       0.400000       0.500000\n";
  }
  ASSERT_TRUE(h.open({path}));
  setAllBars(11);
  h.messages.clear();
  ASSERT_TRUE(h.click("LandsatSixBand"));
  EXPECT_EQ(h.log().back(), "Spectrial Criteria form is populated.");
  for (const auto& [number, position] : barPositions()) EXPECT_EQ(position, 11) << "TrackBar" << number;
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages[0].text,
            "Problem reading reflectance value.  Make sure you are reading a valid USGS ASCII spectral file.");
  EXPECT_TRUE(h.menuItem("Open1")->Enabled());
}

TEST(SpectrumCommand, AFileGoneBeforeTheRunGivesTheMessageAndMovesNothing) {
  Harness h;
  const std::string path = h.tempPath("gone.txt");
  std::ofstream(path) << "text\n";
  ASSERT_TRUE(h.open({path}));
  // The file has to exist for the open and be gone for the click, so it is removed in between.
  std::filesystem::remove(path);
  setAllBars(11);
  h.messages.clear();
  ASSERT_TRUE(h.click("SPOTFourBands1"));
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages[0].text, "Problem opening or processing spectrum file.  Enter data manually.");
  EXPECT_TRUE(h.logContains("could not open metadata file"));
  EXPECT_FALSE(h.logContains("Spectrial Criteria form is populated."));
  EXPECT_EQ(barPositions()[1], 11);
  EXPECT_TRUE(h.menuItem("Open1")->Enabled()) << "an early end gives the menus back";
}

// The parser's own lookups are the library ones over its line reader.
TEST(SpectrumCommand, MetadataParserAnswersTheLookups) {
  Harness h;
  const std::string usgs = h.tempPath("usgs.txt"), aster = h.tempPath("aster.txt");
  {
    std::ofstream u(usgs), a(aster);
    // Lines end in CR LF here, and the carriage return must not end up in the reflectance field.
    for (int i = 0; i < 13; ++i) u << "header\r\n";
    u << "       0.480000       0.100000\r\n       0.490000       0.200000\r\n";
    a << "Name\n0.5000\t10.00\n0.6000\t20.00\n0.7000\t30.00\n";
  }
  L1G_METAFILE_PARSER parser;
  ASSERT_TRUE(parser.openMetafile(usgs));
  parser.skipUsgsHeader();
  // The 0.48 line is below 0.4825, so the 0.49 line answers. The next lookup goes on from there,
  // finds no line left and returns the failure value -1000.
  EXPECT_EQ(parser.usgsReflectanceAt(0.4825f), 0.2f);
  EXPECT_EQ(parser.usgsReflectanceAt(0.5f), -1000.0f);
  parser.closeMetafile();
  ASSERT_TRUE(parser.openMetafile(aster));
  parser.skipToFirstDataLine();
  EXPECT_TRUE(parser.wavelengthsAscend(1, 5));
  // The order test reads lines, so the parser goes back to the first data line before the lookup.
  parser.skipToFirstDataLine();
  EXPECT_EQ(parser.asterReflectanceAt(0.45f, 1, 5, true), 0.1f);
  parser.skipToFirstDataLine();
  // With false the lookup wants the first wavelength at or below 0.65, which is the very first
  // line, 0.5, and gives 10 percent. With true it would pass on to 0.7 and give 0.3.
  EXPECT_EQ(parser.asterReflectanceAt(0.65f, 1, 5, false), 0.1f);
  parser.closeMetafile();
}
