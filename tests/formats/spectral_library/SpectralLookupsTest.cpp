// The USGS and ASTER spectral-library lookups on literal files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "formats/spectral_library/NumberFields.h"
#include "formats/spectral_library/SpectralLibraryLookups.h"
#include "formats/spectral_library/SpectrumLineReader.h"
#include "support/Harness.h"

namespace {

using namespace spectral_library;

// Columns 8 to 15 the wavelength, 23 to 30 the reflectance.
std::string usgsLine(const std::string& wavelength, const std::string& reflectance) {
  char line[64];
  std::snprintf(line, sizeof line, "%7s%-8s%7s%-8s", "", wavelength.c_str(), "", reflectance.c_str());
  return line;
}

std::string usgsFile(const std::vector<std::string>& data) {
  std::string text;
  for (int i = 1; i <= 13; ++i) text += "header line " + std::to_string(i) + "\n";
  for (const std::string& line : data) text += line + "\n";
  return text;
}

struct Fixture {
  Harness h;
  SpectrumLineReader reader;
  void open(const std::string& text) {
    const std::string path = h.tempPath("spectrum.txt");
    std::ofstream(path, std::ios::binary) << text;
    reader.closeMetafile();
    reader = {};
    ASSERT_TRUE(reader.openMetafile(path));
    h.messages.clear();
  }
  int messages(const char* text) const {
    return int(std::count_if(h.messages.begin(), h.messages.end(),
                             [&](const RecordedMessage& m) { return m.text == text; }));
  }
};

}  // namespace

TEST(LibraryNumber, Grammar) {
  const struct {
    const char* text;
    bool ok;
    double value;
  } cases[] = {{" 0.4825 ", true, 0.4825}, {"-3.5e-2", true, -0.035}, {"+12", true, 12},
               {".", true, 0},          {"5.", true, 5},         {"1E3", true, 1000},
               {"", false, 0},          {"1.2.3", false, 0},     {"0.4\t", false, 0},
               {"1e", false, 0},        {"12 3", false, 0},      {"abc", false, 0}};
  for (const auto& c : cases) {
    double value = -1;
    EXPECT_EQ(parseLibraryNumber(c.text, value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
  }
}

TEST(SpectralLookups, UsgsLookupsMoveForwardOnly) {
  Fixture f;
  f.open(usgsFile({"a title line", usgsLine("0.480000", "0.111100"), usgsLine("0.490000", "0.222200"),
                   usgsLine("0.4825", "0.333300"), usgsLine("0.66", "0.9"),
                   usgsLine("0.660000", "0.4"), usgsLine("0.670000", "0.5")}));
  skipUsgsHeader(f.reader);
  EXPECT_FLOAT_EQ(usgsReflectanceAt(f.reader, 0.4825f), 0.2222f);
  EXPECT_TRUE(f.h.logContains("Wavelength:  0.490000    Reflectance:  0.222200"));
  // The field spelling the asked wavelength, space-filled, matches.
  EXPECT_FLOAT_EQ(usgsReflectanceAt(f.reader, 0.4825f), 0.3333f);
  // "0.66" filled with blanks is no data line: column 12 must be a digit or point.
  EXPECT_FLOAT_EQ(usgsReflectanceAt(f.reader, 0.66f), 0.4f);
  // Nothing rewinds: 0.56 is answered by the line after the 0.66 match.
  EXPECT_FLOAT_EQ(usgsReflectanceAt(f.reader, 0.56f), 0.5f);
  // Past the end: the empty read gives the message once, then silence.
  EXPECT_EQ(usgsReflectanceAt(f.reader, 0.9f), lookupFailed);
  EXPECT_EQ(f.messages(readProblem), 1);
  EXPECT_EQ(usgsReflectanceAt(f.reader, 0.9f), lookupFailed);
  EXPECT_EQ(f.messages(readProblem), 1);
}

TEST(SpectralLookups, UsgsFailures) {
  Fixture f;
  const struct {
    std::vector<std::string> data;
    float asked;
  } cases[] = {
      {{usgsLine("0.400", "0.1"), "", usgsLine("0.500", "0.2")}, 0.45f},  // blank line first
      {{"short"}, 0.45f},                                              // line 14 under 8 characters
      {{usgsLine("0.5.0", "0.2")}, 0.45f},                             // passes the test, no number
      {{usgsLine("0.500", "x")}, 0.45f},                                // reflectance no number
  };
  for (const auto& c : cases) {
    f.open(usgsFile(c.data));
    skipUsgsHeader(f.reader);
    EXPECT_EQ(usgsReflectanceAt(f.reader, c.asked), lookupFailed);
    EXPECT_EQ(f.messages(readProblem), 1) << c.data[0];
  }
}

TEST(SpectralLookups, AsterFieldsAndOrder) {
  Fixture f;
  f.open("ASTER header\nName: test\n  0.4825\t5.12\n0.490 100.00\n0.500   7\n0.600 12.3456 x\n");
  skipToFirstDataLine(f.reader);
  EXPECT_TRUE(wavelengthsAscend(f.reader, 1, 5));
  // 0.4825 reads as 0.482, below 0.4825: the 0.49 line answers.
  skipToFirstDataLine(f.reader);
  EXPECT_FLOAT_EQ(asterReflectanceAt(f.reader, 0.4825f, 1, 5, true), 1.0f);
  EXPECT_TRUE(f.h.logContains("Wavelength:  0.490    Reflectance:  1"));
  EXPECT_FLOAT_EQ(asterReflectanceAt(f.reader, 0.495f, 1, 5, true), 0.07f);
  EXPECT_FLOAT_EQ(asterReflectanceAt(f.reader, 0.55f, 1, 5, true), 0.1234f);
  // Data line 1 itself answers when it matches.
  skipToFirstDataLine(f.reader);
  EXPECT_FLOAT_EQ(asterReflectanceAt(f.reader, 0.48f, 1, 5, true), 0.0512f);
  EXPECT_TRUE(f.h.logContains("Wavelength:  0.482    Reflectance:  0.0512"));

  // Descending: 2.33 meets 2.5, 2.4 and 2.3.
  f.open("2.5\t30.0\n2.400 20\n2.300 10\n2.200 5\n");
  skipToFirstDataLine(f.reader);
  // The order test does not cut at tabs: its first line does not convert.
  EXPECT_TRUE(wavelengthsAscend(f.reader, 1, 5));
  EXPECT_EQ(f.messages(readProblem), 1);
  skipToFirstDataLine(f.reader);
  EXPECT_FLOAT_EQ(asterReflectanceAt(f.reader, 2.33f, 1, 5, false), 0.1f);
  skipToFirstDataLine(f.reader);
  EXPECT_FLOAT_EQ(asterReflectanceAt(f.reader, 2.5f, 1, 5, false), 0.3f);
  f.open("2.500 1\n2.400 2\n");
  skipToFirstDataLine(f.reader);
  EXPECT_FALSE(wavelengthsAscend(f.reader, 1, 5));
}

TEST(SpectralLookups, AsterEndOfFile) {
  Fixture f;
  const std::string lines = "header\n0.400 10\n0.600 20\n0.800 30\n1.100 40";
  f.open(lines + "\n");
  skipToFirstDataLine(f.reader);
  EXPECT_EQ(asterReflectanceAt(f.reader, 1.65f, 1, 5, true), lookupFailed);
  EXPECT_EQ(f.messages(endOfFileProblem), 1);
  // The rewind clears the end of the file.
  skipToFirstDataLine(f.reader);
  EXPECT_FLOAT_EQ(asterReflectanceAt(f.reader, 0.56f, 1, 5, true), 0.2f);

  f.open(lines);
  skipToFirstDataLine(f.reader);
  EXPECT_EQ(asterReflectanceAt(f.reader, 1.65f, 1, 5, true), lookupFailed);
  EXPECT_TRUE(f.h.messages.empty());

  // No data line at all: the skip stops at the end, the lookup fails.
  f.open("only\ntext\n");
  skipToFirstDataLine(f.reader);
  EXPECT_EQ(asterReflectanceAt(f.reader, 0.5f, 1, 5, true), lookupFailed);

  // A line far over 255 characters loses its rest and the reading goes on.
  f.open("0.400 10" + std::string(600, ' ') + "99\n0.500 20\n");
  skipToFirstDataLine(f.reader);
  EXPECT_FLOAT_EQ(asterReflectanceAt(f.reader, 0.45f, 1, 5, true), 0.2f);
}
