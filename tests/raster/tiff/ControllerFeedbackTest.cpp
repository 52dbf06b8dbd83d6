// The controller is an engine: it reads a band with no window at all, and
// what it logs and how it moves the progress bar are what the main window
// shows for the same read.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "DecodedSamples.h"
#include "TiffFixtures.h"
#include "app/MainWindow.h"
#include "support/Harness.h"
#include "support/RecordingFeedback.h"

TEST(ControllerFeedback, ReadsABandWithoutAWindowAsTheWindowShowsIt) {
  const std::string path =
      (std::filesystem::temp_directory_path() / ("feedback-" + std::to_string(getpid()) + ".tif"))
          .string();
  writeWithLibTiff(path, {.width = 9, .height = 7, .rowsPerStrip = 2});
  const LibTiffImage lib = readWithLibTiff(path);

  std::vector<std::string> recordedLines, recordedEvents;
  {
    RecordingFeedback recording;
    auto arrays = open(path, 1);
    ASSERT_NE(arrays->c->imageArray, nullptr);
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 9; ++c) ASSERT_EQ(arrays->c->imageArray[r][c], lib.value(r, c, 0));
    recordedLines = recording.lines;
    recordedEvents = recording.events;
  }
  // Four strips: the bar counts them, one step and one pump after each but the last.
  const std::vector<std::string> progress = {"range 4", "shown", "step", "pump", "step",
                                             "pump",    "step",  "pump", "position 0", "hidden"};
  EXPECT_EQ(recordedEvents, progress);
  ASSERT_FALSE(recordedLines.empty());

  Harness h;
  MainWindow->Memo1->Clear();
  auto arrays = open(path, 1);
  ASSERT_NE(arrays->c->imageArray, nullptr);
  EXPECT_EQ(h.log(), recordedLines);
  EXPECT_FALSE(MainWindow->ProgressBar1->Visible());
  EXPECT_EQ(MainWindow->ProgressBar1->Position(), 0);
  std::filesystem::remove(path);
}
