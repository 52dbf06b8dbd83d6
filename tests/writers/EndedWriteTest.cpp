// The program ended while File | Save Grayscale Image | GeoTiff writes over
// an earlier z-1.tif: the final name keeps the old file (or, with none
// before, is not there), and once the next copy has started no temporary is
// left beside it.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "ReadBack.h"
#include "SessionFixture.h"
#include "app/MainWindow.h"
#include "app/ScratchFiles.h"
#include "platform/ScratchFolder.h"
#include "platform/TempFolder.h"
#include "session/Feedback.h"
#include "support/ChildCopy.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "support/LeftInCache.h"

namespace {

namespace fs = std::filesystem;

// The writer's first row written: the test hears of it, and ends the copy
// there.
class WriteUnderWay : public SilentFeedback {
 public:
  void stepProgress() override {
    if (told_) return;
    told_ = true;
    tellParent("writing");
    heardFromParent();
  }

 private:
  bool told_ = false;
};

}  // namespace

// One copy of the program, its scratch folder claimed as the program does.
// With TESSAVIR_TEST_OUTPUT it saves a grey picture there and is ended by
// the test during the write; without, it only starts.
TEST(EndedWriteCopy, DISABLED_SavesUntilEnded) {
  Harness h([](Harness&) {
    setScratchFolder("");
    claimScratchFolder(programScratchFiles());
  });
  const char* output = std::getenv("TESSAVIR_TEST_OUTPUT");
  if (!output) return;
  showGrayBand(*h.main(), 60, 80);
  WriteUnderWay underWay;
  setFeedback(&underWay);
  save(h, "GeoTiff1", output);
  setFeedback(nullptr);
}

TEST(EndedWrite, LeavesTheOldFileOrNoneAndNoTemporaryAfterTheNextStart) {
  const TempFolder temp;
  const std::string cache = temp / "cache", folder = temp / "out", output = folder + "/z-1.tif";
  // The copies' own temporary folders there too: a killed copy leaves its own.
  const std::vector<std::string> environment = {"XDG_CACHE_HOME=" + cache, "TMPDIR=" + temp / "tmp"};
  fs::create_directories(folder);
  fs::create_directories(temp / "tmp");
  const std::vector<uint8_t> old(5000, 0x42);
  const struct {
    const char* how;
    int signal;
    bool oldFile;
  } endings[] = {{"SIGTERM", SIGTERM, true}, {"SIGKILL", SIGKILL, true}, {"SIGKILL, no old file", SIGKILL, false}};
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.how);
    if (ending.oldFile)
      writeBytes(output, old);
    else
      fs::remove(output);
    std::vector<std::string> saving = environment;
    saving.push_back("TESSAVIR_TEST_OUTPUT=" + output);
    ChildCopy copy = ChildCopy::ofThisTest("EndedWriteCopy.DISABLED_SavesUntilEnded", saving);
    ASSERT_TRUE(copy.readLineAfter("writing")) << "no write under way";
    if (ending.oldFile)
      EXPECT_TRUE(readBytes(output) == old) << "the old file changed during the write";
    else
      EXPECT_FALSE(fs::exists(output)) << "a partial file under the final name";
    copy.signal(ending.signal);
    ASSERT_TRUE(copy.ended(std::chrono::seconds(60)));
    ChildCopy next = ChildCopy::ofThisTest("EndedWriteCopy.DISABLED_SavesUntilEnded", environment);
    EXPECT_TRUE(next.succeeded());
    using Files = std::map<std::string, std::vector<uint8_t>>;
    EXPECT_TRUE(folderFiles(folder) == (ending.oldFile ? Files{{output, old}} : Files{}))
        << "the old file changed, or another was left";
  }
  EXPECT_TRUE(leftInCache(cache + "/tessavir").empty()) << "every copy's folder and notes went";
}
