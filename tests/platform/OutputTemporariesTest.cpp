// An output is written under a temporary name beside its final one and
// takes that name only once whole: the file it replaces keeps its bytes
// until then, and a copy of the program ended during the write leaves the
// old file (or none) under the final name and, once the next copy has
// started, no temporary. A copy into a file is not cut short; one a crash
// cut short is finished, or told of, at the next start.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "TempFolder.h"
#include "platform/CopyIntoFile.h"
#include "platform/CopyRecord.h"
#include "platform/InterruptedCopies.h"
#include "platform/OutputTemporaries.h"
#include "platform/ScratchFolder.h"
#include "platform/StepSignals.h"
#include "platform/SystemHooks.h"
#include "support/ChildCopy.h"
#include "support/LeftInCache.h"

namespace {

namespace fs = std::filesystem;

std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream all;
  all << in.rdbuf();
  return all.str();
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
// within the file-name limit however long the final name; a new file gets
// the permissions a plain create gives, a replaced one keeps its own
// whatever the umask; the final name keeps the old file until the rename,
// and a removed temporary leaves it alone.
TEST(OutputTemporaries, BesideTheFinalNameUntilWhole) {
  TempFolder temp;
  const std::string name = std::string(250, 'a') + ".tif";  // 254 characters
  const std::string final = temp / name;
  const mode_t mask = umask(027);
  OutputTemporary temporary;
  const int fresh = createOutputTemporary(final, temporary);
  ASSERT_GE(fresh, 0);
  close(fresh);
  bool unchanged = true;
  ASSERT_EQ(putOutputTemporaryInPlace(temporary, final, unchanged), OutputPlacing::placed);
  struct stat info {};
  ASSERT_EQ(stat(final.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0640u) << "a new file";

  writeText(final, "old");
  chmod(final.c_str(), 0604);
  const int fd = createOutputTemporary(final, temporary);
  umask(mask);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fs::path(temporary.path).parent_path(), fs::path(temp.path()));
  const std::string temporaryName = fs::path(temporary.path).filename().string();
  EXPECT_LE(temporaryName.size(), 255u);
  EXPECT_TRUE(temporaryName.starts_with(".tessavir-" + std::to_string(getpid()) + "-")) << temporaryName;
  ASSERT_EQ(write(fd, "new", 3), 3);
  close(fd);
  EXPECT_EQ(contents(final), "old");
  ASSERT_EQ(putOutputTemporaryInPlace(temporary, final, unchanged), OutputPlacing::placed);
  EXPECT_EQ(contents(final), "new");
  ASSERT_EQ(stat(final.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0604u) << "a replaced file";
  EXPECT_EQ(names(temp.path()), std::set<std::string>{name});

  const int again = createOutputTemporary(final, temporary);
  ASSERT_GE(again, 0);
  ASSERT_EQ(write(again, "half", 4), 4);
  close(again);
  removeOutputTemporary(temporary.path);
  EXPECT_EQ(contents(final), "new");
  EXPECT_EQ(names(temp.path()), std::set<std::string>{name});
}

// A copy of the program in the middle of a write: it claims its scratch
// folder as the program does, starts the output TESSAVIR_TEST_OUTPUT, writes
// part of it, says where, and ends as the test tells it: on "exit" as File |
// Exit ends it, or by a signal.
TEST(OutputTemporaryCopy, DISABLED_EndsWhileWriting) {
  claimScratchFolder({});
  OutputTemporary temporary;
  const int fd = createOutputTemporary(std::getenv("TESSAVIR_TEST_OUTPUT"), temporary);
  ASSERT_GE(fd, 0);
  const std::string part(1 << 16, 'n');
  ASSERT_EQ(write(fd, part.data(), part.size()), ssize_t(part.size()));
  tellParent("writing " + temporary.path);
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
  EXPECT_TRUE(leftInCache(cache + "/tessavir").empty()) << "every copy's folder and notes went";
}

// A copy of the program that writes TESSAVIR_TEST_OUTPUT anew, a file of
// two names: 32 MB of 'n' copied into the file itself. It says when the
// copy is about to start.
TEST(OutputTemporaryCopy, DISABLED_CopiesIntoTheFile) {
  claimScratchFolder({});
  const std::string output = std::getenv("TESSAVIR_TEST_OUTPUT");
  OutputTemporary temporary;
  const int fd = createOutputTemporary(output, temporary);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(temporary.copiedIn);
  const std::string part(1 << 20, 'n');
  for (int i = 0; i < 32; ++i) ASSERT_EQ(write(fd, part.data(), part.size()), ssize_t(part.size()));
  close(fd);
  tellParent("copying");
  bool unchanged = true;
  EXPECT_EQ(putOutputTemporaryInPlace(temporary, output, unchanged), OutputPlacing::placed);
}

// SIGTERM as the copy begins to write the file: the copy ends first, so
// that both names show the whole new file, and then the program, leaving
// no temporary.
TEST(OutputTemporaries, AnEndingSignalWaitsForTheCopyIntoAFile) {
  TempFolder temp;
  const std::string cache = temp / "cache", output = temp / "hl.tif", other = temp / "hl_other.tif";
  writeText(output, std::string(3 << 20, 'o'));
  ASSERT_EQ(link(output.c_str(), other.c_str()), 0);
  const int watch = inotify_init1(IN_CLOEXEC);
  ASSERT_GE(watch, 0);
  ASSERT_GE(inotify_add_watch(watch, output.c_str(), IN_MODIFY), 0);
  ChildCopy copy = ChildCopy::ofThisTest("OutputTemporaryCopy.DISABLED_CopiesIntoTheFile",
                                         {"XDG_CACHE_HOME=" + cache, "TESSAVIR_TEST_OUTPUT=" + output});
  ASSERT_TRUE(copy.readLineAfter("copying"));
  pollfd modified{watch, POLLIN, 0};
  ASSERT_EQ(poll(&modified, 1, 60000), 1) << "the file was not written";
  copy.signal(SIGTERM);
  close(watch);
  const std::optional<int> status = copy.ended(std::chrono::seconds(60));
  ASSERT_TRUE(status);
  EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == SIGTERM);
  EXPECT_TRUE(contents(output) == std::string(32 << 20, 'n')) << "the file was left part old, part new";
  struct stat one {}, two {};
  ASSERT_EQ(stat(output.c_str(), &one), 0);
  ASSERT_EQ(stat(other.c_str(), &two), 0);
  EXPECT_EQ(one.st_ino, two.st_ino);
  EXPECT_EQ(one.st_nlink, 2u);
  EXPECT_EQ(names(temp.path()), (std::set<std::string>{"cache", "hl.tif", "hl_other.tif"}));
  EXPECT_TRUE(leftInCache(cache + "/tessavir").empty()) << "the copy's folder and notes went";
}

// A copy into a file lets go of its new file once done, the freeing of its
// room after the save included, and the next save starts after that.
TEST(OutputTemporaries, ACopyIntoAFileLetsGoOfItsNewFile) {
  TempFolder temp;
  setenv("XDG_CACHE_HOME", (temp / "cache").c_str(), 1);
  ASSERT_TRUE(claimScratchFolder({}));
  const std::string output = temp / "hl.tif";
  writeText(output, std::string(3 << 20, 'o'));
  ASSERT_EQ(link(output.c_str(), (temp / "hl_other.tif").c_str()), 0);
  OutputTemporary temporary;
  const int fd = createOutputTemporary(output, temporary);
  ASSERT_GE(fd, 0);
  ASSERT_TRUE(temporary.copiedIn);
  const std::string part(1 << 20, 'n');
  ASSERT_EQ(write(fd, part.data(), part.size()), ssize_t(part.size()));
  close(fd);
  bool unchanged = true;
  ASSERT_EQ(putOutputTemporaryInPlace(temporary, output, unchanged), OutputPlacing::placed);
  EXPECT_EQ(contents(temp / "hl_other.tif"), part);
  const auto holdsNewFile = [&] {
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
      std::error_code unreadable;
      if (fs::read_symlink(entry.path(), unreadable).string().starts_with(temporary.path)) return true;
    }
    return false;
  };
  OutputTemporary next;
  const int again = createOutputTemporary(output, next);
  ASSERT_GE(again, 0);
  EXPECT_FALSE(holdsNewFile()) << "the replaced bytes' room is still held when the next save starts";
  close(again);
  removeOutputTemporary(next.path);
}

namespace {

// The record of the copy under way, as it stands when its first change to
// the file is about to be made.
std::string recordWatched;
std::optional<CopyRecord> recordSeen;
void keepRecordWhenWritten(const char* step) {
  if (std::string(step) == "record written") recordSeen = readCopyRecord(recordWatched);
}

}  // namespace

// A copy's record holds the pages of the file as the copy found it, those
// read while the new file was written only while the file stayed as they
// were read: the same file of the same size, its bytes written again
// since, is read again.
TEST(OutputTemporaries, ACopyRecordsThePagesOfTheFileAsItFindsIt) {
  TempFolder temp;
  setenv("XDG_CACHE_HOME", (temp / "cache").c_str(), 1);
  ASSERT_TRUE(claimScratchFolder({}));
  const std::string output = temp / "hl.tif";
  const int size = 3 << 20;
  writeText(output, "");
  ASSERT_EQ(link(output.c_str(), (temp / "hl_other.tif").c_str()), 0);
  const auto digestsOf = [](const std::string& bytes) {
    std::vector<uint32_t> digests;
    appendPageDigests(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digests);
    return digests;
  };
  setStepWatcher(keepRecordWhenWritten);
  for (const bool writtenSince : {false, true}) {
    SCOPED_TRACE(writtenSince ? "written since the read" : "as read");
    // Bytes the last copy did not leave: its pages are read.
    writeText(output, std::string(size, 'o'));
    const std::string found = writtenSince ? std::string(size, 'w') : contents(output);
    OutputTemporary temporary;
    const int fd = createOutputTemporary(output, temporary);
    ASSERT_GE(fd, 0);
    ASSERT_TRUE(temporary.copiedIn);
    const std::string part(size / 2, writtenSince ? 'm' : 'n');
    ASSERT_EQ(write(fd, part.data(), part.size()), ssize_t(part.size()));
    close(fd);
    if (writtenSince) {
      // Long enough for the read to end and for the file's change time to move.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      writeText(output, found);
    }
    recordWatched = temporary.record;
    recordSeen.reset();
    bool unchanged = true;
    ASSERT_EQ(putOutputTemporaryInPlace(temporary, output, unchanged), OutputPlacing::placed);
    ASSERT_TRUE(recordSeen.has_value());
    EXPECT_TRUE(recordSeen->oldPages == digestsOf(found)) << "the record knows another file";
    EXPECT_EQ(contents(temp / "hl_other.tif"), part);
  }
  setStepWatcher(nullptr);
}

// A copy of the program that only starts, as the program does, and tells
// how the copies into files an ended copy recorded came out:
// "copy <end> <file>|<kept>" each, then "done".
// A start, and what the program settles once its window is up.
TEST(OutputTemporaryCopy, DISABLED_StartsAndTells) {
  claimScratchFolder({});
  waitForBackgroundFinish();
  settleWaitingCopies();
  for (const InterruptedCopy& copy : takeInterruptedCopies())
    tellParent("copy " + std::to_string(int(copy.end)) + " " + copy.file + "|" + copy.kept);
  tellParent("done");
}

namespace {

// What the next start told.
std::vector<std::string> toldAtStart(const std::vector<std::string>& environment) {
  ChildCopy next = ChildCopy::ofThisTest("OutputTemporaryCopy.DISABLED_StartsAndTells", environment);
  std::vector<std::string> told;
  while (std::optional<std::string> line = next.readLine()) {
    if (*line == "done") break;
    if (line->starts_with("copy ")) told.push_back(line->substr(5));
  }
  EXPECT_TRUE(next.succeeded());
  return told;
}

std::string told(InterruptedCopy::End end, const std::string& file, const std::string& kept) {
  return std::to_string(int(end)) + " " + file + "|" + kept;
}

}  // namespace

// The copy into a file recorded, and the program killed before the first
// byte: when the next start finds the file replaced since, it leaves that
// alone and keeps the new file in sight beside it, readable as the file
// was; when the new file is gone, it says so. Nothing hidden stays.
TEST(OutputTemporaries, ARecordedCopyTheNextStartCannotFinishIsToldAndKeptInSight) {
  const struct {
    const char* what;
    bool replaceTheFile;  // else the new file goes
  } cases[] = {{"the file replaced since", true}, {"the new file gone", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder temp;
    const std::string cache = temp / "cache", folder = temp / "out", output = folder + "/hl.tif",
                      other = folder + "/hl_other.tif";
    fs::create_directories(folder);
    writeText(output, "old");
    chmod(output.c_str(), 0640);
    ASSERT_EQ(link(output.c_str(), other.c_str()), 0);
    const std::vector<std::string> environment = {"XDG_CACHE_HOME=" + cache, "HOME=" + temp / "home"};
    {
      std::vector<std::string> killed = environment;
      killed.push_back("TESSAVIR_TEST_OUTPUT=" + output);
      killed.push_back("TESSAVIR_TEST_SIGNAL_AT=record written=" + std::to_string(SIGKILL));
      ChildCopy copy = ChildCopy::ofThisTest("OutputTemporaryCopy.DISABLED_CopiesIntoTheFile", killed);
      const std::optional<int> status = copy.ended(std::chrono::seconds(120));
      ASSERT_TRUE(status && WIFSIGNALED(*status)) << "the copy was not recorded";
    }
    std::string temporary;
    for (const std::string& name : names(folder))
      if (name.starts_with(".tessavir-") && !name.ends_with(".record")) temporary = folder + "/" + name;
    ASSERT_FALSE(temporary.empty());
    EXPECT_EQ(contents(output), "old") << "a byte was written before the record";
    if (c.replaceTheFile) {
      fs::remove(output);
      writeText(output, "another");
    } else {
      fs::remove(temporary);
    }
    const std::string kept = folder + "/hl (new copy).tif";
    const std::vector<std::string> expected = {
        c.replaceTheFile ? told(InterruptedCopy::End::replacedSince, output, kept)
                         : told(InterruptedCopy::End::lost, output, "")};
    EXPECT_EQ(toldAtStart(environment), expected);
    EXPECT_EQ(contents(output), c.replaceTheFile ? "another" : "old");
    EXPECT_EQ(contents(other), "old");
    if (c.replaceTheFile) {
      EXPECT_TRUE(contents(kept) == std::string(32 << 20, 'n')) << "the new file is not whole";
      struct stat info {};
      ASSERT_EQ(stat(kept.c_str(), &info), 0);
      EXPECT_EQ(info.st_mode & 07777, 0640u);
    }
    for (const std::string& name : names(folder)) EXPECT_FALSE(name.starts_with(".")) << name;
    EXPECT_TRUE(leftInCache(cache + "/tessavir").empty()) << "the record, the note or a folder stayed";
  }
}

// A whole new file that an ended copy left in its scratch folder, with no
// note or record (kept there by an earlier version after a failed copy into
// a file): the next start moves it to the home folder under its file's name,
// the first free one, and the folder goes.
TEST(OutputTemporaries, ANewFileLeftInAnEndedCopysFolderIsMovedInSight) {
  TempFolder temp;
  const std::string cache = temp / "cache", home = temp / "home", ended = cache + "/tessavir/Scratchfile-999999";
  fs::create_directories(ended);
  fs::create_directories(home);
  writeText(cache + "/tessavir/Scratchfile-999999.lock", "");
  writeText(ended + "/.tessavir-999999-4-pic.tif", "whole");
  writeText(home + "/pic (new copy).tif", "an earlier one");
  EXPECT_EQ(toldAtStart({"XDG_CACHE_HOME=" + cache, "HOME=" + home}),
            std::vector<std::string>{told(InterruptedCopy::End::leftOver, "", home + "/pic (new copy 2).tif")});
  EXPECT_EQ(contents(home + "/pic (new copy 2).tif"), "whole");
  EXPECT_EQ(contents(home + "/pic (new copy).tif"), "an earlier one");
  EXPECT_TRUE(leftInCache(cache + "/tessavir").empty());
}
