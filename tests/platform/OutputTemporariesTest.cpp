// An output is written under a temporary name beside its final one and
// takes that name only once whole: the file it replaces keeps its bytes
// until then, and a copy of the program ended during the write leaves the
// old file (or none) under the final name and, once the next copy has
// started, no temporary.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

#include "TempFolder.h"
#include "platform/OutputTemporaries.h"
#include "platform/ScratchFolder.h"
#include "platform/SystemHooks.h"
#include "support/ChildCopy.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The names in a folder, hidden ones included.
std::set<std::string> names(const std::string& folder) {
  std::set<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.insert(entry.path().filename().string());
  return found;
}

bool exists(const std::string& path) {
  struct stat info {};
  return lstat(path.c_str(), &info) == 0;
}

}  // namespace

// The temporary lies in the final name's folder, marked as this copy's and
// within the file-name limit however long the final name; it gets the
// permissions a plain create gives; the final name keeps the old file until
// the rename, and a removed temporary leaves it alone.
TEST(OutputTemporaries, BesideTheFinalNameUntilWhole) {
  TempFolder temp;
  const std::string name = std::string(250, 'a') + ".tif";  // 254 characters
  const std::string final = temp / name;
  writeText(final, "old");
  std::string temporary;
  const mode_t mask = umask(027);
  const int fd = createOutputTemporary(final, temporary);
  umask(mask);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fs::path(temporary).parent_path(), fs::path(temp.path()));
  const std::string temporaryName = fs::path(temporary).filename().string();
  EXPECT_LE(temporaryName.size(), 255u);
  EXPECT_TRUE(temporaryName.starts_with(".tessavir-" + std::to_string(getpid()) + "-")) << temporaryName;
  ASSERT_EQ(write(fd, "new", 3), 3);
  close(fd);
  EXPECT_EQ(contents(final), "old");
  ASSERT_TRUE(putOutputTemporaryInPlace(temporary, final));
  EXPECT_EQ(contents(final), "new");
  struct stat info {};
  ASSERT_EQ(stat(final.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u);
  EXPECT_EQ(names(temp.path()), std::set<std::string>{name});

  const int again = createOutputTemporary(final, temporary);
  ASSERT_GE(again, 0);
  ASSERT_EQ(write(again, "half", 4), 4);
  close(again);
  removeOutputTemporary(temporary);
  EXPECT_EQ(contents(final), "new");
  EXPECT_EQ(names(temp.path()), std::set<std::string>{name});
}

// A copy of the program in the middle of a write: it claims its scratch
// folder as the program does, starts the output TESSAVIR_TEST_OUTPUT, writes
// part of it, says where, and ends as the test tells it: on "exit" as File |
// Exit ends it, or by a signal.
TEST(OutputTemporaryCopy, DISABLED_EndsWhileWriting) {
  claimScratchFolder({});
  std::string temporary;
  const int fd = createOutputTemporary(std::getenv("TESSAVIR_TEST_OUTPUT"), temporary);
  ASSERT_GE(fd, 0);
  const std::string part(1 << 16, 'n');
  ASSERT_EQ(write(fd, part.data(), part.size()), ssize_t(part.size()));
  tellParent("writing " + temporary);
  if (heardFromParent() == "exit") exitProcess(0);
}

TEST(OutputTemporaries, ACopyEndedWhileWritingLeavesTheOldFileAndNoTemporary) {
  TempFolder temp;
  const std::string cache = temp / "cache", folder = temp / "out", output = folder + "/z-1.tif";
  fs::create_directories(folder);
  const struct {
    const char* how;
    int signal;  // 0: "exit"
    bool oldFile;
  } endings[] = {{"SIGTERM", SIGTERM, true}, {"SIGINT", SIGINT, true}, {"SIGHUP", SIGHUP, true},
                 {"File | Exit", 0, true},   {"SIGKILL", SIGKILL, true}, {"SIGKILL, no old file", SIGKILL, false}};
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.how);
    if (ending.oldFile)
      writeText(output, "old");
    else
      fs::remove(output);
    ChildCopy copy = ChildCopy::ofThisTest("OutputTemporaryCopy.DISABLED_EndsWhileWriting",
                                           {"XDG_CACHE_HOME=" + cache, "TESSAVIR_TEST_OUTPUT=" + output});
    const std::string temporary = copy.readLineAfter("writing ").value_or("");
    ASSERT_TRUE(exists(temporary)) << "no write under way";
    EXPECT_EQ(exists(output), ending.oldFile);
    if (ending.signal)
      copy.signal(ending.signal);
    else
      copy.writeLine("exit");
    ASSERT_TRUE(copy.ended(std::chrono::seconds(60)));
    if (ending.signal == SIGKILL) {
      EXPECT_TRUE(exists(temporary)) << "a killed copy cleans nothing";
      ChildCopy next = ChildCopy::ofThisTest("ScratchFolderCopy.DISABLED_HoldsItsFolderUntilItEnds",
                                             {"XDG_CACHE_HOME=" + cache});
      ASSERT_TRUE(next.readLineAfter("folder "));
      next.closeInput();
      EXPECT_TRUE(next.succeeded());
    }
    EXPECT_FALSE(exists(temporary));
    if (ending.oldFile) EXPECT_EQ(contents(output), "old");
    EXPECT_EQ(names(folder), ending.oldFile ? std::set<std::string>{"z-1.tif"} : std::set<std::string>{});
  }
  EXPECT_TRUE(fs::is_empty(cache + "/tessavir")) << "every copy's folder and notes went";
}
