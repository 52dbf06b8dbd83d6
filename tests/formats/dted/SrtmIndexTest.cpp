// File | Save Index File | "SRTM DTED File" on a loaded cell, and the index
// file's layout and numbers from the writer.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <map>
#include <set>
#include <vector>

#include "app/MainWindow.h"
#include "display/ResampleInputBox.h"
#include "formats/dted/DtedFixtures.h"
#include "formats/dted/IODataManager.h"
#include "formats/dted/LoadGraphicImage.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/RecordingFeedback.h"

namespace {

std::vector<std::string> fileLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines whose indices are asked for, and the number of lines.
std::map<size_t, std::string> someLines(const std::string& path, std::set<size_t> wanted,
                                        size_t& count) {
  // Read line by line, since a whole cell's index has over 1.4 million lines; only the wanted ones
  // are kept, and an index past the end gets no entry.
  std::ifstream in(path, std::ios::binary);
  std::map<size_t, std::string> lines;
  count = 0;
  for (std::string line; std::getline(in, line); ++count)
    if (wanted.count(count)) lines[count] = line;
  return lines;
}

bool endsWith(const std::string& text, const std::string& tail) {
  // The length is compared first, because the unsigned subtraction would wrap for a text shorter
  // than the tail.
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

std::vector<std::string> fields(const std::string& line) {
  std::vector<std::string> out;
  // Fields are 16 characters wide and padded on the left; each must hold something other than
  // blanks. A shorter rest of the line is left out.
  for (size_t at = 0; at + 16 <= line.size(); at += 16) {
    std::string field = line.substr(at, 16);
    out.push_back(field.substr(field.find_first_not_of(' ')));
  }
  return out;
}

// A 1201 cell at 34 N 120 W in the session, as the DEM display leaves it.
void loadCell(Harness& h) {
  const std::string cell = h.tempPath("n34w120.dt1");
  writeDtedCell(cell, '1', 1201, [](int i, int k) { return i + k; });
  LOAD_GRAPHIC_IMAGE loader;
  TMainWindow& w = *h.main();
  // The window's present grid goes in and the result replaces it, so the window holds the grid
  // after the local loader is gone.
  w.demElevations = loader.loadDtedImage(cell, w.demElevations);
  w.demRows = loader.getRows();
  w.demColumns = loader.getColumns();
  w.demLatitude = 34;
  w.demLongitude = -120;
  w.demLatitudeSign = 1;
  w.demLongitudeSign = -1;
  h.menuItem("SRTMDTED1File1")->setEnabled(true);
}

void answerLimits(Harness& h, const char* startRow, const char* endRow, const char* startColumn,
                  const char* endColumn) {
  // The handler runs later, when the form opens, so it copies the four pointers; the texts must
  // live until then, as literals do. A null end limit leaves the form's preset.
  h.onModal("ResampleInputBox", [=](TForm*) {
    TResampleInputBox* box = ResampleInputBox;
    EXPECT_EQ(box->Caption(), "Index File Limits");
    box->startRowsEdit->setText(startRow);
    if (endRow) box->endRowsEdit->setText(endRow);
    box->startColumnsEdit->setText(startColumn);
    if (endColumn) box->endColumnsEdit->setText(endColumn);
    box->Button1->Click();
    return mrNone;
  });
}

}  // namespace

TEST(SrtmIndex, WholeCellAtItsPresetLimits) {
  Harness h;
  loadCell(h);
  const std::string index = h.tempPath("cell.dat");
  h.nextSaveDialog(index);
  answerLimits(h, "0", nullptr, "0", nullptr);
  h.messages.clear();
  ASSERT_TRUE(h.click("SRTMDTED1File1"));
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages[0].text,
            "Warning: writing an entire dted 2 inded file will consume at least 600MB of hard disk "
            "space. Consider subsetting.");
  EXPECT_EQ(h.modalForms.back(), "ResampleInputBox");

  size_t count = 0;
  auto lines = someLines(index, {0, 1, 4, 5, 8, 9, 10, 11 + 1202, 11 + 600 * 1201}, count);
  ASSERT_EQ(count, 11u + 1201u * 1201u);
  EXPECT_EQ(lines[0], "ASCII Data File for SRTM DTED1 Format 1-Degree Quadrangle");
  EXPECT_EQ(lines[1], "SW Corner Coordinates: 34 degrees Latitude -120 degrees Longitude");
  EXPECT_TRUE(endsWith(lines[4], "at SW corner is: 92.4327")) << lines[4];
  EXPECT_TRUE(endsWith(lines[5], "at SW corner is: 76.9891")) << lines[5];
  EXPECT_EQ(lines[8], "    X Coordinate    Y Coordinate   Elevation (m)        Latitude       Longitude");
  EXPECT_EQ(lines[9], "    ____________    ____________   _____________        ________       _________");
  EXPECT_EQ(lines[10], "");
  // Row 1, column 1: profile 1, post 1199 from the south.
  EXPECT_EQ(fields(lines[11 + 1202]),
            (std::vector<std::string>{"1", "1", "1200", "34.9992", "-119.999"}));
  EXPECT_EQ(fields(lines[11 + 600 * 1201])[3], "34.5");
  EXPECT_TRUE(h.logContains("Done writing DTED File"));
  // A finished save gives up the grid and turns its menu item off, so another save needs a cell
  // loaded again.
  EXPECT_EQ(h.main()->demElevations, nullptr);
  EXPECT_FALSE(h.menuItem("SRTMDTED1File1")->Enabled());
  // The form also serves resampling, so it must get its caption and combo box back after asking
  // for limits.
  EXPECT_EQ(ResampleInputBox->Caption(), "Resample Factor");
  EXPECT_TRUE(ResampleInputBox->resampleComboBox->Visible());
}

TEST(SrtmIndex, LimitsCancelAndFailuresKeepTheGrid) {
  Harness h;
  loadCell(h);
  TMainWindow& w = *h.main();
  // Cancel in the save dialog: nothing asked, nothing written, the save
  // ended early.
  h.messages.clear();
  h.nextSaveDialog("");
  const int earlyEnds = Application->earlyEnds();
  ASSERT_TRUE(h.click("SRTMDTED1File1"));
  EXPECT_TRUE(h.messages.empty());
  EXPECT_NE(w.demElevations, nullptr);
  EXPECT_GT(Application->earlyEnds(), earlyEnds);
  EXPECT_TRUE(h.menuItem("SRTMDTED1File1")->Enabled());

  // A folder that does not exist.
  h.nextSaveDialog(h.tempPath("no/such/folder.dat"));
  answerLimits(h, "0", "10", "0", "10");
  ASSERT_TRUE(h.click("SRTMDTED1File1"));
  EXPECT_TRUE(h.logContains("could not open input file"));
  EXPECT_FALSE(h.logContains("Done writing DTED File"));
  // A failed save keeps the grid and the menu item, so the command can be run again, as it is
  // below.
  EXPECT_NE(w.demElevations, nullptr);
  EXPECT_TRUE(h.menuItem("SRTMDTED1File1")->Enabled());

  // A disk that fills up: no partial file is left.
  const std::string full = h.tempPath("full.dat");
  h.nextSaveDialog(full);
  answerLimits(h, "0", nullptr, "0", nullptr);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  // Past the file size limit the system sends SIGXFSZ, which ends the process by default; when it
  // is ignored, the write fails with an error instead, much as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = saved;
  // Only the soft limit is lowered, so it can be raised again after the click. A whole cell's
  // index is far longer than 64 KB.
  small.rlim_cur = 64 * 1024;
  setrlimit(RLIMIT_FSIZE, &small);
  ASSERT_TRUE(h.click("SRTMDTED1File1"));
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_TRUE(readBytes(full).empty());
  EXPECT_TRUE(h.logContains("Error writing DTED File"));
  EXPECT_NE(w.demElevations, nullptr);

  // Limits 0 to 10: rows and columns 0 to 9.
  const std::string part = h.tempPath("part.dat");
  h.nextSaveDialog(part);
  answerLimits(h, "0", "10", "0", "10");
  ASSERT_TRUE(h.click("SRTMDTED1File1"));
  const std::vector<std::string> lines = fileLines(part);
  // 11 header lines and 10 * 10 posts, as the end limits are exclusive.
  ASSERT_EQ(lines.size(), 111u);
  EXPECT_EQ(fields(lines.back())[0], "9");
  EXPECT_EQ(fields(lines.back())[1], "9");
  EXPECT_EQ(w.demElevations, nullptr);
}

TEST(SrtmIndex, WriterNumbersAndLimits) {
  RecordingFeedback feedback;
  const std::string path = testing::TempDir() + "writer.dat";
  IODataManager manager;
  // Latitude 0, N 3601: the distances; first row = end row: header only.
  ASSERT_TRUE(manager.writeSrtmIndexFile(path, nullptr, 5, 5, 0, 3601, 0, 10, 1, 1, 3601));
  std::vector<std::string> lines = fileLines(path);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_TRUE(endsWith(lines[4], " 30.7131"));
  EXPECT_TRUE(endsWith(lines[5], " 30.9224"));

  // A southern cell: latitudes fall from -33 toward -34; limits beyond the
  // grid are held within it, and a start past the end writes nothing.
  std::vector<int32_t> row0(1201, 7), row1(1201, 8);
  // Only row 0 has its own heights; the other 1200 pointers share row1. The table owns neither
  // vector, so both must outlive its use.
  std::vector<int32_t*> rows(1201, row1.data());
  rows[0] = row0.data();
  // Rows -3 to 2 become 0 and 1, columns 1199 to 5000 become 1199 and 1200: four posts. The first
  // lies at longitude -120 + 1199/1200 = -119.00083, the last at latitude -33 - 1/1200 =
  // -33.00083.
  ASSERT_TRUE(manager.writeSrtmIndexFile(path, rows.data(), -3, 2, 1199, 5000, -34, -120, -1, -1, 1201));
  lines = fileLines(path);
  ASSERT_EQ(lines.size(), 11u + 4u);
  EXPECT_EQ(fields(lines[11]), (std::vector<std::string>{"0", "1199", "7", "-33", "-119.001"}));
  EXPECT_EQ(fields(lines[14])[3], "-33.0008");
  // Written to the same path again: 11 lines remain, so a new index replaces the old one and is
  // not added to it.
  ASSERT_TRUE(manager.writeSrtmIndexFile(path, rows.data(), 9, 3, 0, 1201, -34, -120, -1, -1, 1201));
  EXPECT_EQ(fileLines(path).size(), 11u);
}
