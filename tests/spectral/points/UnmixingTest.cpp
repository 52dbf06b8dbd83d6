// Landsat spectral unmixing against the test's own per-pixel solve: the
// reflectances from the published formula in float, dense least squares
// by normal equations in double, negatives to 0.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "PointsFixtures.h"
#include "app/GapForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm6.h"
#include "app/ImageProcessingInputBox.h"
#include "pansharpen/PanSharpen.h"
#include "platform/ScratchFolder.h"
#include "session/AllocationManager.h"
#include "spectral/points/SpectralUnmixingForm.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LibTiffRead.h"

namespace {

// Checks the unmixing at three levels: the solver called directly on byte bands, the end-member
// form's input check, and whole runs from the menu through display, early stops and GeoTiff
// saving. Input samples come from dnOf and the spectra from endMembers, which fillForm also types
// into the form, so program and test start from the same numbers. expectedAbundances turns both
// into the reference values, one vector per pixel in row order. The menu tests go through
// unmixFromMenu, which has to register its dialog handlers before the click that opens the
// dialogs.
constexpr int kRows = 4, kColumns = 5;
constexpr int bandNumbers[6] = {1, 2, 3, 4, 5, 7};

// Five end-member spectra in bands 1, 2, 3, 4, 5, 7 (rows), members (columns).
const double endMembers[6][5] = {{0.08, 0.05, 0.12, 0.03, 0.20}, {0.07, 0.08, 0.14, 0.04, 0.22},
                                 {0.05, 0.06, 0.17, 0.03, 0.25}, {0.30, 0.20, 0.22, 0.02, 0.28},
                                 {0.15, 0.25, 0.30, 0.01, 0.32}, {0.07, 0.18, 0.26, 0.01, 0.30}};

// Here band is the position 1 to 6 in the file list, not the Landsat band number. Position 2, row
// 1, column 3 gives 30 + 34 + 11 + 21 + 6 = 102. The largest sum for these sizes stays below 256,
// so the final modulo does not wrap, and the modulo 13 term keeps the image from being a plain
// ramp.
unsigned dnOf(int band, int row, int column) {
  if (row == 0 && column == 0) return 0;  // background pixel
  return unsigned(30 + 17 * band + 11 * row + 7 * column + (band * row * column) % 13) % 256;
}

// Least squares by the normal equations, negatives to 0.
std::vector<double> solve(const float b[6], int n) {
  // The normal equations as an augmented matrix: columns 0 to n - 1 hold the products of the
  // spectra, column n the right side. Five rows and six columns fit the largest case, n = 5.
  double m[5][6] = {};
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < n; ++j)
      for (int k = 0; k < 6; ++k) m[i][j] += endMembers[k][i] * endMembers[k][j];
    for (int k = 0; k < 6; ++k) m[i][n] += endMembers[k][i] * b[k];
  }
  // Forward elimination without row exchanges. That works because the matrix is symmetric and
  // positive definite as long as the chosen spectra are linearly independent; dependent spectra
  // would bring a zero pivot into the division below.
  for (int p = 0; p < n; ++p)
    for (int i = p + 1; i < n; ++i) {
      const double f = m[i][p] / m[p][p];
      for (int j = p; j <= n; ++j) m[i][j] -= f * m[p][j];
    }
  std::vector<double> x(n);
  // Back substitution from the last member up, since each row needs the unknowns to its right.
  for (int i = n - 1; i >= 0; --i) {
    double s = m[i][n];
    for (int j = i + 1; j < n; ++j) s -= m[i][j] * x[j];
    x[i] = s / m[i][i];
  }
  // Negatives are cut after the solve and the other members are not fitted again, so this is not a
  // non-negative least squares solution.
  for (double& v : x) v = std::max(0.0, v);
  return x;
}

// The count is passed as text, so a test can also enter something that is no number, such as
// "ten".
void imageProcessingInputBoxIterations(const char* text) {
  imageProcessingInputBox->LSQRComboBox->setText(text);
}

// Fills all five columns whatever the number of members in use. std::to_string writes six
// decimals, so the two-decimal spectra reach the form without loss, 0.08 as "0.080000".
void fillForm() {
  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < 5; ++j) Form41->endMemberBox[k][j]->setText(std::to_string(endMembers[k][j]));
}

// Pixel (r, c) lands at index r * kColumns + c, and every vector has n entries.
std::vector<std::vector<double>> expectedAbundances(int n, int sun, int day) {
  std::vector<std::vector<double>> pixels;
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < kColumns; ++c) {
      float b[6];
      // Two numberings meet here: dnOf takes the position k + 1, the reflectance formula the
      // sensor's band number. They differ only for the last band, position 6 being band 7.
      for (int k = 0; k < 6; ++k) b[k] = etmReflectance(dnOf(k + 1, r, c), bandNumbers[k], sun, day);
      // The background pixel is expected to be zero in every member. It bypasses the solve,
      // because a sample of 0 need not give a reflectance of 0.
      pixels.push_back(r == 0 && c == 0 ? std::vector<double>(n, 0.0) : solve(b, n));
    }
  return pixels;
}

// Six bands of dnOf opened and the item run from the menu, the dialogs
// answered with the sun elevation, the day and the form's spectra.
void unmixFromMenu(Harness& h, const std::string& stem, const char* item, int sun, int day) {
  // The ASSERT macros below return from this helper only, so callers wrap it in
  // ASSERT_NO_FATAL_FAILURE to stop their own test as well.
  freshPointSession(h);
  ASSERT_TRUE(h.open(
      writePointBands(h, stem, 6, kRows, kColumns, 8, [](int b, int r, int c) { return dnOf(b, r, c); })));
  fillForm();
  h.onModal("gapForm", [sun, day](TForm*) {
    gapForm->gapSearchExtentsTrackBar->setPosition(sun);
    gapForm->gapThresholdTrackBar->setPosition(day);
    gapForm->Button1->Click();
    return mrNone;
  });
  h.onModal("Form41", [](TForm*) {
    Form41->Button1->Click();
    return mrNone;
  });
  imageProcessingInputBoxIterations("1000");
  h.menuItem(item)->setEnabled(true);
  ASSERT_TRUE(h.click(item));
}

}  // namespace

// Calls the engine without the menu, once per member count, each with its own sun elevation and
// day. The engine is handed neither value, nor the spectra, as arguments: they are set on the two
// forms beforehand.
TEST(SpectralUnmixing, SolverMatchesDenseLeastSquaresForThreeFourAndFiveMembers) {
  Harness h;
  freshPointSession(h);
  fillForm();
  AllocationManager memory;
  unsigned char** bands[6];
  for (int k = 0; k < 6; ++k) {
    bands[k] = memory.allocateByteRows(nullptr, kRows, kColumns);
    for (int r = 0; r < kRows; ++r)
      for (int c = 0; c < kColumns; ++c) bands[k][r][c] = static_cast<unsigned char>(dnOf(k + 1, r, c));
  }
  struct Case { int n, sun, day; };
  for (const Case& t : {Case{3, 45, 15}, Case{4, 60, 16}, Case{5, 30, 365}}) {
    SCOPED_TRACE(t.n);
    // The maximum is set before the position, so that a day such as 365 lies within the range when
    // it is assigned.
    gapForm->gapSearchExtentsTrackBar->setMax(90);
    gapForm->gapSearchExtentsTrackBar->setPosition(t.sun);
    gapForm->gapThresholdTrackBar->setMax(365);
    gapForm->gapThresholdTrackBar->setPosition(t.day);
    const auto expected = expectedAbundances(t.n, t.sun, t.day);
    // Entries without a member stay null: the fourth for three members, and all four for five
    // members, whose results are read from the files instead.
    std::vector<float**> out(4, nullptr);
    std::vector<std::string> paths;
    for (int j = 0; j < 5; ++j) paths.push_back(h.tempPath("abundance" + std::to_string(j + 1) + ".bin"));
    if (t.n < 5)
      for (int j = 0; j < t.n; ++j) out[j] = memory.allocateFloatRowsWithProgress(nullptr, kRows, kColumns);
    PAN_SHARPEN engine;
    // Only log entries from here on belong to this run.
    const size_t logFrom = h.log().size();
    ASSERT_TRUE(engine.unmixEndmembers(kRows, kColumns, 6, t.n, bands[0], bands[1], bands[2], bands[3], bands[4],
                                       bands[5], out[0], out[1], out[2], out[3], 1000, t.n, paths[0].c_str(),
                                       paths[1].c_str(), paths[2].c_str(), paths[3].c_str(), paths[4].c_str()));
    std::vector<std::vector<float>> files;
    if (t.n == 5)
      for (const std::string& path : paths) {
        // Each file is bare 4-byte floats without a header, 4 x 5 x 4 = 80 bytes. Checking the
        // size first also rules out trailing data, which the read would not notice.
        ASSERT_EQ(std::filesystem::file_size(path), size_t(kRows * kColumns * 4));
        std::vector<float> values(kRows * kColumns);
        FILE* f = std::fopen(path.c_str(), "rb");
        ASSERT_EQ(std::fread(values.data(), 4, values.size(), f), values.size());
        std::fclose(f);
        files.push_back(values);
      }
    for (int p = 0; p < kRows * kColumns; ++p)
      for (int j = 0; j < t.n; ++j) {
        // p runs in row order: p = 13 is row 2, column 3.
        const float got = t.n == 5 ? files[j][p] : out[j][p / kColumns][p % kColumns];
        EXPECT_NEAR(got, expected[p][j], 2e-3) << "pixel " << p << " member " << j;
        EXPECT_GE(got, 0.0f);
      }
    const std::vector<std::string> log = h.log();
    // Pixels times members: 60, 80 and 100 for the three cases.
    const std::string total = std::to_string(kRows * kColumns * t.n);
    bool reported = false;
    for (size_t i = logFrom; i < log.size(); ++i)
      reported = reported || log[i] == "Total number of pixels in the endmember images is:  " + total;
    EXPECT_TRUE(reported);
    for (float** band : out)
      if (band) memory.freeFloatRows(band, kRows);
  }
  for (unsigned char** band : bands) memory.freeByteRows(band, kRows);
}

TEST(SpectralUnmixing, ThreeMembersFromTheMenu) {
  Harness h;
  ASSERT_NO_FATAL_FAILURE(unmixFromMenu(h, "etm", "ThreeEndMembers1", 45, 175));
  EXPECT_EQ(MainWindow->fileNameSlots[3], "0");
  const auto expected = expectedAbundances(3, 45, 175);
  TForm* windows[3] = {ImageForm, ImageForm2, ImageForm3};
  TImage* images[3] = {ImageForm->Image1, ImageForm2->Image1, ImageForm3->Image1};
  for (int j = 0; j < 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(windows[j]->Caption(), "Endmember " + std::to_string(j + 1));
    double maximum = 0;
    for (const auto& p : expected) maximum = std::max(maximum, p[j]);
    const TBitmap* picture = images[j]->Picture()->Bitmap();
    ASSERT_EQ(picture->Width(), kColumns);
    for (int p = 0; p < kRows * kColumns; ++p) {
      // Each member is stretched by its own maximum, so its largest abundance becomes 255 and half
      // of that 127, the fraction being cut off. A member that is zero everywhere would divide by
      // zero and is expected black. The tolerance of 1 absorbs a small difference in abundance
      // that crosses a whole number.
      const int want = maximum > 0 ? int(255 * expected[p][j] / maximum) : 0;
      EXPECT_NEAR(int(picture->pixel(p % kColumns, p / kColumns) & 0xFF), want, 1) << p;
    }
  }
  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
}

TEST(SpectralUnmixing, FormChecksEveryActiveBoxAndConvertsIt) {
  Harness h;
  freshPointSession(h);
  TForm41& form = *Form41;
  for (const char* text : {"0.25", "-1.5", "1.2.3", "--", "1e3", " 1", "+1", "1,5", "", "a"}) {
    const std::string t = text;
    // isNumberText looks at the characters alone: digits, point and minus in any order, at least
    // one. So "1.2.3" and "--" pass although neither is a number, while "1e3", "+1" and " 1" fail.
    const bool characters = !t.empty() && t.find_first_not_of("0123456789.-") == std::string::npos;
    EXPECT_EQ(TForm41::isNumberText(t), characters) << t;
  }
  const std::string invalid =
      "All input text box values are not valid numbers.  All your entries must be valid rational numbers.";
  struct Case {
    int caseNumber;
    const char* box04;  // a fifth-member box
    const char* box22;  // a third-member box
    std::vector<std::string> messages;
  };
  // box04 counts only with five members and box22 already with three, so "junk" in the former is
  // accepted for case 3 and refused for case 5.
  const Case cases[] = {
      {3, "junk", "0.3", {}},           // the hidden columns are not tested
      {3, "0.1", "", {invalid}},        // an empty box
      {3, "0.1", "1.2.3", {invalid}},   // passes the characters, does not convert
      {3, "0.1", "-", {invalid}},
      {5, "junk", "0.3", {invalid}},
      {5, "0.5", "0.3", {}},
      {0, "0.5", "0.3", {"Invalid case number"}},
  };
  // Gives every box a valid number once. Each case then overwrites the same two boxes, so nothing
  // carries over from the case before.
  fillForm();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box22);
    form.endMemberBox[0][4]->setText(c.box04);
    form.endMemberBox[2][2]->setText(c.box22);
    form.setCaseNumber(c.caseNumber);
    // Cleared so that an mrOk left by an earlier case cannot pass for this one's result.
    form.setModalResult(mrNone);
    const size_t before = h.messages.size();
    form.Button1->Click();
    EXPECT_EQ(messageTexts(h, before), c.messages);
    EXPECT_EQ(form.ModalResult() == mrOk, c.messages.empty());
  }
}

// Runs the three-member command into five different stops and expects the same state after each:
// the listed messages, no result window, Open enabled and the GeoTiff save disabled.
TEST(SpectralUnmixing, CommandStopsCleanly) {
  Harness h;
  struct Case {
    const char* name;
    bool cancelSun, closeForm;
    const char* iterations;
    const char* extension;
    std::vector<std::string> messages;
  };
  // Each stops before the end members are shown: the menus are given back.
  const Case cases[] = {
      {"sun dialog cancelled", true, false, "100", ".tif", {}},
      // The close box skips OK's check: the command finds the box that holds no number.
      {"form closed by its box with a box empty", false, true, "100", ".tif",
       {"All input text box values are not valid numbers.  All your entries must be valid rational numbers."}},
      {"iteration text", false, false, "ten", ".tif", {"'ten' is not a valid integer value"}},
      {"iteration zero", false, false, "0", ".tif", {"'0' is not a whole number of at least 1"}},
      {"four-letter extension", false, false, "100", ".tiff", {"This utility can only compute TIFF format images."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    freshPointSession(h);
    std::vector<std::string> files;
    for (int band = 1; band <= 6; ++band) {
      const std::string path = h.tempPath(std::string("stop") + std::to_string(band) + c.extension);
      // Writes one single-band file at a time and renames it, which lets the case choose the
      // extension. The lambda ignores its own band argument and uses the captured one, so the six
      // files hold six different bands.
      writePointBands(h, "stop_tmp", 1, kRows, kColumns, 8, [band](int, int r, int col) { return dnOf(band, r, col); });
      std::filesystem::rename(h.tempPath("stop_tmp1.tif"), path);
      files.push_back(path);
    }
    ASSERT_TRUE(h.open(files));
    fillForm();
    h.onModal("gapForm", [c](TForm*) {
      (c.cancelSun ? gapForm->Button2 : gapForm->Button1)->Click();
      return mrNone;
    });
    h.onModal("Form41", [c](TForm* form) {
      if (!c.closeForm) {
        Form41->Button1->Click();
        return mrNone;
      }
      // Band 3 of the second member, a box that is in use with three members.
      Form41->endMemberBox[2][1]->setText("");
      QCloseEvent close;
      QApplication::sendEvent(form->widget(), &close);
      // Hands back whatever result the form itself took on when closed, rather than choosing one
      // here.
      return form->ModalResult();
    });
    imageProcessingInputBoxIterations(c.iterations);
    // A known caption, so that "Endmember 1" left by an earlier run cannot fail the check below.
    ImageForm->setCaption("before");
    const size_t before = h.messages.size();
    h.menuItem("ThreeEndMembers1")->setEnabled(true);
    // Compared before and after the click, since the counter may already have moved in earlier
    // cases.
    const int earlyEnds = Application->earlyEnds();
    ASSERT_TRUE(h.click("ThreeEndMembers1"));
    EXPECT_GT(Application->earlyEnds(), earlyEnds) << "the run is not known to have ended early";
    EXPECT_EQ(messageTexts(h, before), c.messages);
    EXPECT_NE(ImageForm->Caption(), "Endmember 1");
    EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
    EXPECT_TRUE(MainWindow->findMenuItem("Open1")->Enabled());
    EXPECT_FALSE(MainWindow->findMenuItem("GeoTiff3")->Enabled()) << "nothing to save";
  }
}

// Five members go through scratch files on disk, as the log line about reading member 5 shows. The
// run has to delete all five files once the windows are filled.
TEST(SpectralUnmixing, FiveMembersFromTheMenuLeaveNoFiles) {
  Harness h;
  ASSERT_NO_FATAL_FAILURE(unmixFromMenu(h, "etm5", "FiveEndMembers1", 30, 365));
  EXPECT_TRUE(MainWindow->unmixingResultShown);
  EXPECT_TRUE(h.logContains("Reading stored reflectances endmember 5 from disk."));
  EXPECT_TRUE(h.logContains("Total number of pixels in the endmember images is:  100"));
  for (int j = 1; j <= 5; ++j)
    EXPECT_FALSE(std::filesystem::exists(scratchPath("outfile" + std::to_string(j) + "ScratchFile.bin")));
  // The fifth window shows member 5 scaled by its own maximum.
  const auto expected = expectedAbundances(5, 30, 365);
  double maximum = 0;
  for (const auto& p : expected) maximum = std::max(maximum, p[4]);
  const TBitmap* picture = ImageForm6->Image1->Picture()->Bitmap();
  EXPECT_EQ(ImageForm6->Caption(), "Endmember 5");
  for (int p = 0; p < kRows * kColumns; ++p)
    EXPECT_NEAR(int(picture->pixel(p % kColumns, p / kColumns) & 0xFF),
                maximum > 0 ? int(255 * expected[p][4] / maximum) : 0, 1)
        << p;
}

// File | Save Subset Images | GeoTiff after an unmixing run: members 1 to 3
// as band files 1 to 3 and, for four or five members, the fourth as band
// file 4, each the member's scaled abundances with the bands' georeference.
TEST(SpectralUnmixing, SubsetGeoTiffSaveWritesTheFourthMember) {
  Harness h;
  for (const int n : {3, 4, 5}) {
    SCOPED_TRACE(n);
    // The member count is part of every file name. All three runs share one harness, so the checks
    // for a fourth file and its log entry cannot be met by another run's output.
    const std::string stem = "save" + std::to_string(n) + "_";
    const char* item = n == 3 ? "ThreeEndMembers1" : n == 4 ? "FourEndMembers1" : "FiveEndMembers1";
    ASSERT_NO_FATAL_FAILURE(unmixFromMenu(h, stem, item, 45, 175));
    EXPECT_EQ(MainWindow->unmixingResultShown, n > 3);
    // Emptied so that the count of report lines below covers this save only.
    Form20->Memo1->Lines->Clear();
    h.nextSaveDialog(h.tempPath(stem + "out.tif"));
    ASSERT_TRUE(h.click("GeoTiff3"));

    const auto expected = expectedAbundances(n, 45, 175);
    const std::string fourth = h.tempPath(stem + "outband4.tif");
    EXPECT_EQ(std::filesystem::exists(fourth), n > 3);
    // At most four band files are compared; with five members the fifth is not looked for among
    // them.
    for (int j = 0; j < std::min(n, 4); ++j) {
      SCOPED_TRACE(j + 1);
      const std::string saved = h.tempPath(stem + "outband" + std::to_string(j + 1) + ".tif");
      const LibTiffSamples pixels = readLibTiffSamples(saved);
      ASSERT_EQ(pixels.width, kColumns);
      ASSERT_EQ(pixels.height, kRows);
      double maximum = 0;
      for (const auto& p : expected) maximum = std::max(maximum, p[j]);
      for (int p = 0; p < kRows * kColumns; ++p)
        EXPECT_NEAR(int(pixels.at(p / kColumns, p % kColumns, 0)),
                    maximum > 0 ? int(255 * expected[p][j] / maximum) : 0, 1)
            << p;
      // gdalinfo reads the file independently of the program. Its size is given width first, and
      // EPSG 32612 is WGS 84 / UTM zone 12N.
      const std::string info = runCommand("gdalinfo '" + saved + "' 2>/dev/null");
      for (const char* fact : {"Size is 5, 4", "Origin = (500000.000000000000000,4000000.000000000000000)",
                               "Pixel Size = (30.000000000000000,-30.000000000000000)", "ID[\"EPSG\",32612]]"})
        EXPECT_NE(info.find(fact), std::string::npos) << fact << "\n" << info;
    }
    const std::vector<std::string> report = Form20->Memo1->Lines->lines();
    EXPECT_EQ(std::count(report.begin(), report.end(), "Output endmember 4 is:" + fourth), n > 3 ? 1 : 0);
    EXPECT_EQ(h.logContains(fourth), n > 3);
  }
}
