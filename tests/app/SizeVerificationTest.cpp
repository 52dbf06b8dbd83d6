// Band-file size checks through the main window's wrappers, on files whose
// sizes the test sets: the rules, the log lines, the warning box, and files
// that cannot be opened or are larger than 32 bits can count.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ShellFixtures.h"
#include "app/MainWindow.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/Harness.h"

namespace {

// These texts are compared whole with what the program logs or shows, so the two spaces after
// "error." in the three-file line count.
const char* const okLine = "File Checksum OK";
const char* const threeFileError = "File Checksum error.  Input files are of different sizes";
const char* const equalSizeError =
    "File Checksum Error. The input files are not consistent .tif Landsat files.";
const char* const warning = "Warning: file sizes are not identical.";

// Makes one file per size, in order. The static counter runs on across calls, so a later case does
// not reuse the name of an earlier one, and the number in a file name need not match the band
// number in the log.
std::vector<std::string> filesOfSizes(Harness& h, const std::vector<int64_t>& sizes) {
  static int made = 0;
  std::vector<std::string> files;
  for (int64_t size : sizes) {
    files.push_back(h.tempPath("band" + std::to_string(++made) + ".tif"));
    writeFileOfSize(files.back(), size);
  }
  return files;
}

// Picks the wrapper by the number of files; landsat matters only for four. A count without a
// wrapper, such as seven, records a test failure as well as returning false, so a test that
// expects false cannot pass by accident.
bool verify(TMainWindow* w, const std::vector<std::string>& f, bool landsat = false) {
  switch (f.size()) {
    case 3:
      return w->verifyFileSizes3(f[0], f[1], f[2]);
    case 4:
      return landsat ? w->verifyLandsatFileSizes4(f[0], f[1], f[2], f[3])
                     : w->verifyFileSizes4(f[0], f[1], f[2], f[3]);
    case 5:
      return w->verifyFileSizes5(f[0], f[1], f[2], f[3], f[4]);
    case 6:
      return w->verifyFileSizes6(f[0], f[1], f[2], f[3], f[4], f[5]);
    case 8:
      return w->verifyFileSizes8(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7]);
    case 9:
      return w->verifyFileSizes9(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]);
  }
  ADD_FAILURE() << "no check for " << f.size() << " files";
  return false;
}

// The log lines written since the log had `from` lines.
std::vector<std::string> logSince(const Harness& h, size_t from) {
  // The caller takes `from` from the log's size just before the check, so earlier lines stay out
  // of the comparison.
  const std::vector<std::string> all = h.log();
  return {all.begin() + long(from), all.end()};
}

// The lines expected after the error line of a failed check that is not the Landsat one. Bands
// count from 1 in argument order: sizes 1000, 1010, 1005 give "band2FileSize is: 1010" as the
// second line.
std::vector<std::string> sizeLines(const std::vector<int64_t>& sizes) {
  std::vector<std::string> lines;
  for (size_t i = 0; i < sizes.size(); ++i)
    lines.push_back("band" + std::to_string(i + 1) + "FileSize is: " + std::to_string(sizes[i]));
  // The block closes with a line holding a single space, not an empty one.
  lines.push_back(" ");
  return lines;
}

}  // namespace

// Runs every case through one window and one controller, in table order. The order matters because
// the size expected in the controller carries over from one case to the next.
TEST(SizeVerification, RulesLinesAndResults) {
  Harness h;
  TMainWindow* w = h.main();
  const int64_t big = int64_t(1) << 32;  // equal to 0 in 32 bits
  struct Case {
    const char* name;
    std::vector<int64_t> sizes;
    bool landsat;
    bool passes;
  };
  // Three files pass with a largest gap of 9 and fail with 10, while four or more must be equal.
  // In the last two rows the low 32 bits agree, 2^32 + 100 becoming 100, so a comparison cut to 32
  // bits would wrongly pass them.
  const Case cases[] = {
      {"three within 9 bytes", {1000, 1009, 1005}, false, true},
      {"three 10 bytes apart", {1000, 1010, 1005}, false, false},
      {"four equal", {777, 777, 777, 777}, false, true},
      {"four, one a byte longer", {777, 777, 778, 777}, false, false},
      {"four Landsat, unequal", {500, 501, 500, 500}, true, false},
      {"four Landsat, equal", {500, 500, 500, 500}, true, true},
      {"five equal", {64, 64, 64, 64, 64}, false, true},
      {"six, last differs", {64, 64, 64, 64, 64, 65}, false, false},
      {"eight equal", {9, 9, 9, 9, 9, 9, 9, 9}, false, true},
      {"nine, first differs", {10, 9, 9, 9, 9, 9, 9, 9, 9}, false, false},
      {"sizes beyond 32 bits", {big + 100, 100, 100, 100}, false, false},
      {"three beyond 32 bits", {big + 3, 3, 3}, false, false},
  };
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  // No case uses 4242, so a size stored by a check shows up against it.
  geotiffFileController->bandFileSize = 4242;
  int64_t kept = 4242;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> files = filesOfSizes(h, c.sizes);
    const size_t logBefore = h.log().size();
    const size_t messagesBefore = h.messages.size();
    const bool three = c.sizes.size() == 3;

    const bool result = verify(w, files, c.landsat);

    const std::vector<std::string> log = logSince(h, logBefore);
    std::vector<std::string> expected;
    if (c.passes) {
      expected = {okLine};
    } else {
      expected = {three ? threeFileError : equalSizeError};
      // A failed Landsat check logs its error line alone, without the sizes.
      if (!c.landsat) {
        const std::vector<std::string> sizes = sizeLines(c.sizes);
        expected.insert(expected.end(), sizes.begin(), sizes.end());
      }
    }
    // Comparing the whole list also catches extra, missing or reordered lines.
    EXPECT_EQ(log, expected);
    // Three files only warn; four to nine fail without a box.
    EXPECT_EQ(result, c.passes || three);
    const bool warned = three && !c.passes;
    // An assertion rather than an expectation, because back() below needs the warning to be there.
    ASSERT_EQ(h.messages.size(), messagesBefore + (warned ? 1 : 0));
    if (warned) {
      EXPECT_EQ(h.messages.back().text, warning);
    }
    // Only a passing check other than the Landsat one changes the stored size. It goes from 4242
    // to 1000, then 777, stays there through both Landsat cases, then becomes 64 and finally 9.
    if (c.passes && !c.landsat) kept = c.sizes.front();
    EXPECT_EQ(geotiffFileController->getBandFileSize(), kept) << "the last passing check's size";
  }
  delete geotiffFileController;
  // The pointer is global, so it is cleared to keep later tests in this process from reaching the
  // deleted controller.
  geotiffFileController = nullptr;
}

// A file that cannot be opened fails the check, even when every file is
// missing and each would count as 0 bytes.
TEST(SizeVerification, FilesThatCannotBeOpenedFail) {
  Harness h;
  TMainWindow* w = h.main();
  const std::string missing = h.tempPath("missing.tif");
  const std::string folder = h.tempPath("folder.tif");
  // The folder exists under a .tif name, so a test of existence alone would accept it.
  std::filesystem::create_directory(folder);
  const std::vector<std::string> allMissing = {missing, missing, missing, missing};
  const size_t logBefore = h.log().size();
  EXPECT_FALSE(verify(w, allMissing));
  const std::vector<std::string> log = logSince(h, logBefore);
  // The same path is given four times and each attempt logs its own line.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Unable to open file"), 4);
  EXPECT_NE(std::find(log.begin(), log.end(), equalSizeError), log.end());

  // Three files of unequal size still return true, so false here comes from the failed opening;
  // the warning box appears all the same.
  EXPECT_FALSE(verify(w, {missing, missing, missing}))
      << "a missing band stops a three-file command";
  EXPECT_EQ(h.messages.back().text, warning);
  // All five are empty. Swapping the third for the folder must fail and the untouched list must
  // pass, which shows that a size of 0 is not itself the reason.
  const std::vector<std::string> withFolder = filesOfSizes(h, {0, 0, 0, 0, 0});
  EXPECT_FALSE(verify(w, {withFolder[0], withFolder[1], folder, withFolder[3], withFolder[4]}))
      << "a folder is not a band file";
  EXPECT_TRUE(verify(w, withFolder)) << "empty files that exist are measured";
}

// Band files cut short on the way (a truncated copy) no longer match.
TEST(SizeVerification, TruncatedCopiesOfABandFail) {
  Harness h;
  TMainWindow* w = h.main();
  const std::string original = h.tempPath("original.tif");
  writeTiff(original, {64, 32, 8, 1, 1, 1, 0});
  std::vector<std::string> copies;
  // One tiffcp command makes all six copies, in strips of 8 rows, so 32 rows give 4 strips and the
  // sizes agree. The tool must be on the path, or the assertion stops the test.
  for (int i = 1; i <= 6; ++i) {
    copies.push_back(h.tempPath("copy" + std::to_string(i) + ".tif"));
    const std::string command = "tiffcp -s -r 8 " + original + " " + copies.back();
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
  }
  EXPECT_TRUE(verify(w, copies));
  // Index 4 is the fifth copy; six files must match exactly, so losing 100 bytes is enough to
  // fail.
  std::filesystem::resize_file(copies[4], std::filesystem::file_size(copies[4]) - 100);
  EXPECT_FALSE(verify(w, copies));
  // The first four leave out the shortened copy and still pass.
  EXPECT_TRUE(verify(w, {copies[0], copies[1], copies[2], copies[3]}));
}

// The wrappers run the check whatever the File Verification switch says.
TEST(SizeVerification, RunsAndLogsWithVerificationOff) {
  Harness h;
  TMainWindow* w = h.main();
  ASSERT_TRUE(h.click("Off2"));
  // The sizes spread over 20 bytes, past the 9 that three files may differ by, so the check has
  // something to report.
  const std::vector<std::string> files = filesOfSizes(h, {10, 20, 30});
  const size_t messagesBefore = h.messages.size();
  // True although the sizes differ, since three files only warn; the log lines and the one new
  // message prove the check ran.
  EXPECT_TRUE(verify(w, files));
  EXPECT_TRUE(h.logContains(threeFileError));
  EXPECT_TRUE(h.logContains("band3FileSize is: 30"));
  EXPECT_EQ(h.messages.size(), messagesBefore + 1);
}
