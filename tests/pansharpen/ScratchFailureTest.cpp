// A scratch file that cannot be opened or written stops the run: the stage
// logs its line, the engine reports the failure, later stages write nothing,
// and every band the run would have consumed is still released.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>

#include "pansharpen/EngineFixture.h"

namespace {
// The index is a log size taken before a run, so lines that earlier cases left in the shared
// harness's log neither satisfy nor spoil a check. It must not lie past the log's present end.
std::vector<std::string> linesSince(const Harness& h, size_t from) {
  const std::vector<std::string> all = h.log();
  return {all.begin() + long(from), all.end()};
}
bool contains(const std::vector<std::string>& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// The Brovey order on 20 x 20 bands for a 40 x 40 pan grid.
void broveyBands(PAN_SHARPEN& e) {
  // Levels run from 20 to 58 on the 20 x 20 bands and to 98 on the pan grid, so no sample is 0 and
  // each fits a byte.
  auto level = [](int r, int c) { return 20 + r + c; };
  e.setPanSize(40, 40);
  e.setInputBands(engineBand(20, 20, level), engineBand(20, 20, level), engineBand(20, 20, level),
                  engineBand(40, 40, level), 20, 20, 40, 40);
  // One pixel against the 1600 of the pan grid: the runs below count on the stages going through
  // scratch files.
  e.setPixelLimit(1);
  e.adjustPanArray();
}
// Covers the arrays of both the Brovey and the hue and saturation runs, so one check serves
// either; those a run never used must be null as well.
void expectAllReleased(const PAN_SHARPEN& e) {
  for (unsigned char** a : {e.redArray, e.greenArray, e.blueArray, e.panArray, e.expandedRedArray,
                            e.expandedGreenArray, e.expandedBlueArray, e.hueArray,
                            e.saturationArray, e.expandedHueArray, e.expandedSaturationArray})
    EXPECT_EQ(a, nullptr);
}
}  // namespace

TEST(ScratchFailure, AnUnwritableFolderStopsTheRun) {
  Harness& harness = program();
  const std::string blocker = harness.tempPath("blocker");
  // A regular file in the place of a folder makes every open below it fail, even for root, whom
  // permission bits would not stop.
  std::ofstream(blocker) << "a file where the folder should be";
  setScratchFolder(blocker + "/Scratchfile");
  {
    const size_t from = harness.log().size();
    PAN_SHARPEN e;
    broveyBands(e);
    broveyBandStages(e);
    // Called although the stages before it have failed: it must write nothing and still release
    // the bands.
    e.computeBroveyTransform(1, e.panArray);
    EXPECT_TRUE(e.scratchFailed());
    const std::vector<std::string> lines = linesSince(harness, from);
    EXPECT_TRUE(contains(lines, "could not open red output file"));
    // Red comes first, so its line alone may appear; a green or routput line would show that a
    // later stage went on after the failure.
    EXPECT_FALSE(contains(lines, "could not open green output file"));
    EXPECT_FALSE(contains(lines, "Writing greenArray to disk"));
    EXPECT_FALSE(contains(lines, "could not open routput file"));
    expectAllReleased(e);
  }
  {
    const size_t from = harness.log().size();
    PAN_SHARPEN e;
    broveyBands(e);
    e.computeHueArray();
    e.computeSaturationArray(2);
    e.expandHueArray(2, 0, 0);
    e.bicubicFillHueArray();
    e.expandSaturationArray(2, 0, 0);
    e.bicubicFillSaturationArray();
    e.reverseHsiTransform(1);
    EXPECT_TRUE(e.scratchFailed());
    const std::vector<std::string> lines = linesSince(harness, from);
    EXPECT_TRUE(contains(lines, "could not open hue output file"));
    EXPECT_FALSE(contains(lines, "could not open saturation output file"));
    EXPECT_FALSE(contains(lines, "Windows address space exceeded, creating disk scratch files."));
    expectAllReleased(e);
  }
  // The setting outlives both engines, so it is put back for the tests that follow in this
  // process.
  setScratchFolder(harness.scratchDir());
}

TEST(ScratchFailure, AFileSizeLimitMidRunStopsTheRun) {
  Harness& harness = program();
  clearScratch();
  // By default this signal ends the process. Ignored, a write past the limit fails with an error
  // the engine can report.
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  auto limitFiles = [&](rlim_t bytes) {
    rlimit l = saved;
    // Only the soft limit moves. The hard one stays as saved, so an unprivileged process may raise
    // the soft one again afterwards.
    l.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &l);
  };
  struct Case {
    const char* what;
    bool limitBeforeBands;
    const char* line;
  };
  for (const Case& k : {Case{"band file", true, "could not open red output file"},
                        Case{"RGB plane", false, "could not open routput file"}}) {
    clearScratch();
    const size_t from = harness.log().size();
    PAN_SHARPEN e;
    broveyBands(e);
    if (k.limitBeforeBands) limitFiles(1000);
    broveyBandStages(e);
    // A 40 x 40 plane at a byte a cell takes 1600 bytes, more than the 1000 allowed. In the second
    // case the limit starts only here, after the band files are complete, so the transform's own
    // output is the first to hit it.
    limitFiles(1000);
    e.computeBroveyTransform(1, e.panArray);
    // The limit holds for the whole process, so it is lifted before the checks, with no ASSERT in
    // between that could skip this line.
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_TRUE(e.scratchFailed()) << k.what;
    EXPECT_TRUE(contains(linesSince(harness, from), k.line)) << k.what;
    expectAllReleased(e);
  }
  clearScratch();
}

// A plane file cut short between its stage and the next stops the run with
// the plane's line, wherever the rows run out: in the first block of rows
// or in a later one, read while the block before is worked out.
TEST(ScratchFailure, APlaneFileCutShortStopsTheRunWithItsLine) {
  Harness& harness = program();
  struct Case {
    const char* file;
    // Of the 1600 rows, 10 end in the first block, 1000 in the second (rows 699 to 1397) and 1500
    // in the third (from row 1398).
    int rowsLeft;
    const char* line;
    bool brovey;
  };
  // Pan rows of 2000 columns go 699 to a block.
  for (const Case& k :
       {Case{"greenArrayScratchFile.bin", 10, "could not open expanded green output file", true},
        Case{"greenArrayScratchFile.bin", 1000, "could not open expanded green output file", true},
        Case{"satArrayScratchFile.bin", 1500, "could not open saturationoutput file", false}}) {
    SCOPED_TRACE(std::string(k.file) + ", " + std::to_string(k.rowsLeft) + " rows");
    clearScratch();
    const int rows = 1600, columns = 2000;
    auto level = [](int r, int c) { return 20 + (r * 7 + c * 3) % 200; };
    PAN_SHARPEN e;
    e.setPanSize(rows, columns);
    e.setInputBands(engineBand(rows / 2, columns / 2, level),
                    engineBand(rows / 2, columns / 2, level),
                    engineBand(rows / 2, columns / 2, level), engineBand(rows, columns, level),
                    rows / 2, columns / 2, rows, columns);
    e.setPixelLimit(1);
    e.adjustPanArray();
    if (k.brovey) {
      broveyBandStages(e);
    } else {
      e.computeHueArray();
      e.computeSaturationArray(2);
      e.expandHueArray(2, 0, 0);
      e.bicubicFillHueArray();
      e.expandSaturationArray(2, 0, 0);
      e.bicubicFillSaturationArray();
    }
    // The file still opens; only its rows run out, at 20,000 of 3,200,000 bytes for the 10-row
    // case.
    std::filesystem::resize_file(harness.scratchDir() + "/" + k.file,
                                 uintmax_t(k.rowsLeft) * columns);
    const size_t from = harness.log().size();
    if (k.brovey)
      e.computeBroveyTransform(1, e.panArray);
    else
      e.reverseHsiTransform(1);
    EXPECT_TRUE(e.scratchFailed());
    const std::vector<std::string> lines = linesSince(harness, from);
    // Exactly once: a block that fails while being read ahead must not log the line a second time.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), k.line), 1);
    expectAllReleased(e);
  }
  clearScratch();
}
