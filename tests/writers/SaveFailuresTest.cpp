// Every save command, when its file cannot be created or written: a
// message, no file (a file it was to replace keeps its bytes, with nothing
// beside it, already when the message shows), no success in the log, and
// the scratch planes kept.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <vector>

#include "GeoTiffFixture.h"
#include "ReadBack.h"
#include "SessionFixture.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/PanSharpenForm.h"
#include "platform/ScratchFolder.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "writers/ShownImages.h"

namespace {

const int rows = 300, columns = 400;

const char* const commonOpenMessage =
    "Output file could not be opened.  Check to see of another application is using it.";

struct Command {
  const char* item;
  const char* extension;
  bool usesPlanes;
  bool logsNameWhenWritten;  // its only sign of success besides a "Done" line
  const char* openMessage;   // when the file cannot be created
};

// Gray results in ImageForm's picture, RGB results in the scratch planes.
// The RGB bmp save empties the band windows first, so it comes last.
const Command commands[] = {
    {"GeoTiff1", ".tif", false, false, commonOpenMessage},
    {"bmp3", ".bmp", false, true, commonOpenMessage},
    {"jpg1", ".jpg", false, false, commonOpenMessage},
    {"png2", ".png", false, false, "Could not open output file"},
    {"GeoTiff2", ".tif", true, false, commonOpenMessage},
    {"jpg2", ".jpg", true, false, commonOpenMessage},
    {"png1", ".png", true, false, "Could not open output file."},
    {"bmp1", ".bmp", true, false, commonOpenMessage},
};

// Every name in a folder, hidden ones too.
std::set<std::string> namesIn(const std::string& folder) {
  std::set<std::string> names;
  std::error_code unreadable;
  for (const auto& entry : std::filesystem::directory_iterator(folder, unreadable))
    names.insert(entry.path().filename().string());
  return names;
}

// A person who, whenever a message shows, looks into the folder saved to.
class LookingAtTheFolder : public Harness {
 public:
  std::string folder;
  std::vector<std::set<std::string>> seenAtMessages;

  int messageBox(const std::string& text, const std::string& caption, int flags) override {
    seenAtMessages.push_back(namesIn(folder));
    return Harness::messageBox(text, caption, flags);
  }
};

// Noise, so that no format compresses it below the size limit.
uint8_t noise(uint32_t& state) {
  state ^= state << 13, state ^= state >> 17, state ^= state << 5;
  return uint8_t(state);
}

void paintNoise(TBitmap* bitmap, int height, int width, uint32_t& state) {
  bitmap->setPixelFormat(pf24bit);
  bitmap->setSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < 3 * width; ++x) bitmap->ScanLine(y)[x] = noise(state);
}

void showResults(Harness& h) {
  TMainWindow* w = h.main();
  setUtmGeoreference(*w);
  w->bandSlot1Rows = w->currentRows = rows;
  w->bandSlot1Columns = w->currentColumns = columns;
  w->dataBitDepth = 8;
  PanSharpenForm->panImageCheckBox->setChecked(false);
  uint32_t state = 88172645u;
  writeScratchPlanes(rows, columns, [&](int, int, int) { return noise(state); });
  paintNoise(pictureBitmap(ImageForm), rows, columns, state);
}

bool reportedSuccess(const Harness& h, size_t fromLine, const Command& c, const std::string& file) {
  const std::vector<std::string> log = h.log();
  for (size_t i = fromLine; i < log.size(); ++i) {
    if (log[i].rfind("Done", 0) == 0) return true;
    if (c.logsNameWhenWritten && log[i] == file) return true;
  }
  return false;
}

// With `cannotCreate` the file cannot even be created: each command's own
// message, and File | Open as before the save. With `replacing` each
// file is there before, with bytes of its own.
void expectRefused(LookingAtTheFolder& h, const std::string& folder, bool cannotCreate, bool replacing = false) {
  h.folder = folder;
  for (const Command& c : commands) {
    SCOPED_TRACE(c.item);
    const std::string file = folder + "/out-" + c.item + c.extension;
    if (replacing) writeBytes(file, std::vector<uint8_t>(1000, uint8_t(c.item[0])));
    const auto before = folderFiles(folder);
    const std::set<std::string> namesBefore = namesIn(folder);
    const size_t seen = h.seenAtMessages.size();
    const size_t messages = h.messages.size(), lines = h.log().size();
    h.main()->use8BitDisplayBitmaps = false;
    h.menuItem("Open1")->setEnabled(true);
    h.menuItem(c.item)->setEnabled(true);
    h.nextSaveDialog(file);
    ASSERT_TRUE(h.click(c.item));
    EXPECT_GE(h.messages.size(), messages + 1) << "a message";
    if (cannotCreate) {
      EXPECT_EQ(h.messages.back().text, c.openMessage);
      EXPECT_TRUE(h.menuItem("Open1")->Enabled());
    }
    if (replacing)
      EXPECT_TRUE(folderFiles(folder) == before) << "the old file changed, or another was left";
    else
      EXPECT_FALSE(fileExists(file)) << "no file";
    EXPECT_FALSE(reportedSuccess(h, lines, c, file)) << "no success logged";
    if (!cannotCreate)
      for (size_t i = seen; i < h.seenAtMessages.size(); ++i)
        EXPECT_TRUE(h.seenAtMessages[i] == namesBefore) << "something new was there when a message showed";
    if (c.usesPlanes) {
      EXPECT_TRUE(fileExists(scratchPath("rArrayScratchFile.bin")));
    }
  }
}

}  // namespace

TEST(SaveFailures, UnwritableFolder) {
  LookingAtTheFolder h;
  showResults(h);
  expectRefused(h, unwritableFolder(h.tempDir()), true);
}

TEST(SaveFailures, FullDisk) {
  LookingAtTheFolder h;
  showResults(h);
  limitFileSize(48 * 1024);
  expectRefused(h, h.tempDir(), false);
}

TEST(SaveFailures, FullDiskKeepsTheFileItWouldReplace) {
  LookingAtTheFolder h;
  showResults(h);
  const std::string folder = h.tempPath("replaced");
  std::filesystem::create_directory(folder);
  limitFileSize(48 * 1024);
  expectRefused(h, folder, false, true);
}

// The float band file the same: 40,000 bytes of samples over the limit.
TEST(SaveFailures, FullDiskKeepsTheFloatBandFileItWouldReplace) {
  Harness h;
  const std::string folder = h.tempPath("float");
  std::filesystem::create_directory(folder);
  writeBytes(folder + "/old.bin", {1, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0x80, 0x3F});
  const auto before = folderFiles(folder);
  limitFileSize(16 * 1024);
  {
    graphicsProcessor processor;
    ASSERT_TRUE(processor.beginFloatBandFile(folder + "/old.bin", 100, 100));
    const std::vector<float> row(100, 0.5f);
    for (int r = 0; r < 100; ++r) processor.writeFloatBandRow(row.data(), 100);
    processor.endFloatBandFile();
  }
  EXPECT_TRUE(folderFiles(folder) == before) << "the old file changed, or another was left";
  ASSERT_FALSE(h.messages.empty());
  EXPECT_EQ(h.messages.back().text,
            "The output file could not be written completely (the disk may be full).  The incomplete file was deleted.");
}

// A pan-sharpened picture saved as JPEG on a full disk, larger than what is
// held back before the first write: its message shows when nothing of the
// file is left.
TEST(SaveFailures, FullDiskLeavesNoJpegWhenItsMessageShows) {
  LookingAtTheFolder h;
  h.folder = h.tempPath("jpeg");
  std::filesystem::create_directory(h.folder);
  PanSharpenForm->panImageCheckBox->setChecked(true);
  uint32_t state = 88172645u;
  paintNoise(pictureBitmap(RGBForm), 1000, 1200, state);
  limitFileSize(64 * 1024);
  ASSERT_TRUE(save(h, "jpg2", h.folder + "/pan.jpg"));
  ASSERT_FALSE(h.seenAtMessages.empty()) << "no message";
  EXPECT_TRUE(h.seenAtMessages.back().empty()) << "a file was there when the message showed";
  EXPECT_TRUE(namesIn(h.folder).empty());
}
