// File | Save Grayscale Image | GeoTiff over a file that is there, in each
// way a file is replaced (renamed over; the new file copied into the file
// from beside it; copied in from the scratch folder, the file's folder
// taking no new file), the program killed at each step of putting the new
// file in place and then started again: every name of the file holds the
// old picture or the new one whole and GDAL reads every strip of it,
// nothing is left beside it or in the cache, and the start shows no message
// about it (the file holds what was saved, or the save never ended). Two
// copies saving over one linked file at once: the last save wins whole.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "SessionFixture.h"
#include "app/MainWindow.h"
#include "app/ScratchFiles.h"
#include "platform/ScratchFolder.h"
#include "support/ChildCopy.h"
#include "support/FilesAndCommands.h"
#include "support/Harness.h"
#include "vcl/Application.h"

namespace {

namespace fs = std::filesystem;

constexpr uid_t nobody = 65534;
constexpr gid_t nogroup = 65534;

struct Picture {
  int rows, columns;
  std::string text() const { return std::to_string(rows) + "x" + std::to_string(columns); }
  // What gdalinfo says of its size.
  std::string size() const { return "Size is " + std::to_string(columns) + ", " + std::to_string(rows); }
};
// The new picture is over the 1 MB a copy into a file writes at a time, and
// smaller than the old one, which is so cut short as well.
const Picture oldPicture{1200, 1300}, newPicture{1000, 1100}, laterPicture{600, 800};

// What a copy of the program said: its messages and its log.
struct Said {
  std::vector<std::string> messages, log;
};

Said hear(ChildCopy& copy) {
  Said said;
  while (std::optional<std::string> line = copy.readLine()) {
    if (*line == "done") break;
    if (line->starts_with("message ")) said.messages.push_back(line->substr(8));
    if (line->starts_with("log ")) said.log.push_back(line->substr(4));
  }
  return said;
}

bool logged(const Said& said, const std::string& line) {
  return std::find(said.log.begin(), said.log.end(), line) != said.log.end();
}

// A message about a save (every start shows its information message).
std::string saveMessage(const Said& said) {
  for (const std::string& message : said.messages)
    if (message.find("save") != std::string::npos) return message;
  return "";
}

// The state letter of a process, and the system call its main thread waits in.
char processState(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const size_t end = text.rfind(") ");
  return end == std::string::npos || end + 2 >= text.size() ? '?' : text[end + 2];
}

long waitingIn(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
  long number = -1;
  in >> number;
  return number;
}

bool within(std::chrono::seconds patience, const std::function<bool()>& reached) {
  const auto until = std::chrono::steady_clock::now() + patience;
  while (!reached()) {
    if (std::chrono::steady_clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// A step of the write, and what the program killed there leaves once it
// has started again: the new picture or the old, and whether the start
// finished the copy.
struct Step {
  const char* name;
  bool becomesNew, finished;
};

// One way a file is replaced: the old file made in `folder`, its names (the
// one saved to first), and the steps of the write.
struct Way {
  std::function<std::vector<std::string>(const std::string& folder, const std::vector<uint8_t>& old)> make;
  bool lockedFolder = false;  // saved as another user where the test is root
  std::vector<Step> steps;
};

const std::vector<Step> copySteps = {{"new file written", false, false}, {"record written", true, true},
                                     {"part copied", true, true},       {"copied", true, true},
                                     {"record removed", true, false}};

std::vector<std::string> linkedFile(const std::string& folder, const std::vector<uint8_t>& old) {
  writeBytes(folder + "/hl.tif", old);
  fs::create_hard_link(folder + "/hl.tif", folder + "/hl_b.tif");
  return {folder + "/hl.tif", folder + "/hl_b.tif"};
}

// The pictures' bytes as a save writes them, and a place for each run: a
// home (the other user's, where the test is root) with the cache and the
// temporary folder in it, and the folder saved to.
class ReplacedFileCrash : public ::testing::Test {
 protected:
  void SetUp() override {
    chmod(h.tempDir().c_str(), 0755);
    for (const Picture& picture : {oldPicture, newPicture, laterPicture}) {
      showGrayBand(*h.main(), picture.rows, picture.columns);
      const std::string file = h.tempPath("reference.tif");
      save(h, "GeoTiff1", file);
      bytes[picture.text()] = readBytes(file);
      fs::remove(file);
    }
  }

  struct Run {
    std::string home, folder;
    std::vector<std::string> environment;
  };
  Run newRun(bool asAnotherUser) {
    Run run;
    const std::string top = h.tempPath("run" + std::to_string(++runs));
    run.home = top + "/home";
    run.folder = top + "/files";
    fs::create_directories(run.home);
    fs::create_directories(run.folder);
    run.environment = {"HOME=" + run.home, "XDG_CACHE_HOME=" + run.home + "/cache", "XDG_CONFIG_HOME=" + run.home,
                       "TMPDIR=" + run.home};
    if (asAnotherUser) {
      EXPECT_EQ(chown(run.home.c_str(), nobody, nogroup), 0);
      run.environment.push_back("TESSAVIR_TEST_USER=65534:65534");
    }
    return run;
  }
  static ChildCopy saving(const Run& run, const std::string& output, const Picture& picture,
                          const std::string& signalAt = "") {
    std::vector<std::string> environment = run.environment;
    if (!output.empty()) {
      environment.push_back("TESSAVIR_TEST_OUTPUT=" + output);
      environment.push_back("TESSAVIR_TEST_PICTURE=" + picture.text());
    }
    if (!signalAt.empty()) environment.push_back("TESSAVIR_TEST_SIGNAL_AT=" + signalAt);
    return ChildCopy::ofThisTest("ReplacedFileCopy.DISABLED_StartsAndSaves", environment);
  }

  // The new picture saved over `output` (with none, only a start) by a copy
  // killed at that step.
  static void killedAt(const std::string& step, const Run& run, const std::string& output) {
    ChildCopy killed = saving(run, output, newPicture, step + "=" + std::to_string(SIGKILL));
    hear(killed);
    const std::optional<int> status = killed.ended(std::chrono::seconds(120));
    ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << "the step was not reached";
  }
  static Said nextStart(const Run& run) {
    ChildCopy next = ChildCopy::ofThisTest("ReplacedFileCopy.DISABLED_StartsAndSaves", run.environment);
    const Said said = hear(next);
    EXPECT_TRUE(next.succeeded());
    return said;
  }

  // GDAL reads every strip of the file, a picture of that size.
  static void expectReadable(const std::string& file, const Picture& picture) {
    const std::string said = runCommand("gdalinfo -checksum '" + file + "' 2>&1");
    EXPECT_NE(said.find(picture.size()), std::string::npos) << said;
    EXPECT_EQ(said.find("ERROR"), std::string::npos) << said;
  }

  // Every name holds that picture whole, all one file, and GDAL reads it.
  void expectWhole(const std::vector<std::string>& names, const Picture& picture) {
    struct stat first {};
    ASSERT_EQ(stat(names.front().c_str(), &first), 0);
    for (const std::string& name : names) {
      SCOPED_TRACE(name);
      struct stat info {};
      ASSERT_EQ(stat(name.c_str(), &info), 0);
      EXPECT_TRUE(info.st_ino == first.st_ino && info.st_nlink == names.size()) << "no longer one file";
      EXPECT_TRUE(readBytes(name) == bytes[picture.text()]) << "not the " << picture.text() << " picture whole";
    }
    expectReadable(names.front(), picture);
  }

  void crashAtEachStep(const Way& way) {
    const bool asAnotherUser = way.lockedFolder && geteuid() == 0;
    for (const auto& [step, becomesNew, finished] : way.steps) {
      SCOPED_TRACE(step);
      const Run run = newRun(asAnotherUser);
      const std::vector<std::string> names = way.make(run.folder, bytes[oldPicture.text()]);
      if (way.lockedFolder) chmod(run.folder.c_str(), 0555);
      ASSERT_NO_FATAL_FAILURE(killedAt(step, run, names.front()));
      const Said said = nextStart(run);
      EXPECT_EQ(saveMessage(said), "");
      EXPECT_EQ(logged(said, "finished the interrupted save of " + names.front()), finished);
      expectWhole(names, becomesNew ? newPicture : oldPicture);
      EXPECT_EQ(std::distance(fs::directory_iterator(run.folder), fs::directory_iterator()),
                std::ptrdiff_t(names.size()))
          << "something was left beside";
      EXPECT_TRUE(fs::is_empty(run.home + "/cache/tessavir")) << "something was left in the cache";
      chmod(run.folder.c_str(), 0755);
    }
  }

  Harness h;
  std::map<std::string, std::vector<uint8_t>> bytes;
  int runs = 0;
};

}  // namespace

// A copy of the program, its scratch folder claimed as the program does,
// as the user TESSAVIR_TEST_USER where one is given. It tells the messages
// and the log its start showed; with TESSAVIR_TEST_OUTPUT it then saves the
// grey picture TESSAVIR_TEST_PICTURE ("<rows>x<columns>") there and tells
// the messages the save showed. It says "done" at its end.
TEST(ReplacedFileCopy, DISABLED_StartsAndSaves) {
  ASSERT_TRUE(becomeTestUser());
  Harness h([](Harness&) {
    setScratchFolder("");
    claimScratchFolder(programScratchFiles());
  });
  Application->ProcessMessages();
  for (const std::string& line : h.log()) tellParent("log " + line);
  size_t told = 0;
  const auto tellMessages = [&] {
    for (; told < h.messages.size(); ++told) tellParent("message " + h.messages[told].text);
  };
  tellMessages();
  if (const char* output = std::getenv("TESSAVIR_TEST_OUTPUT")) {
    const std::string picture = std::getenv("TESSAVIR_TEST_PICTURE");
    showGrayBand(*h.main(), std::stoi(picture), std::stoi(picture.substr(picture.find('x') + 1)));
    save(h, "GeoTiff1", output);
    tellMessages();
  }
  tellParent("done");
}

TEST_F(ReplacedFileCrash, RenamedOver) {
  crashAtEachStep({[](const std::string& folder, const std::vector<uint8_t>& old) {
                     writeBytes(folder + "/one.tif", old);
                     return std::vector<std::string>{folder + "/one.tif"};
                   },
                   false,
                   {{"new file written", false, false}}});
}

TEST_F(ReplacedFileCrash, CopiedInFromBesideIt) { crashAtEachStep({linkedFile, false, copySteps}); }

TEST_F(ReplacedFileCrash, CopiedInFromTheScratchFolder) {
  crashAtEachStep({[](const std::string& folder, const std::vector<uint8_t>& old) {
                     writeBytes(folder + "/open.tif", old);
                     chmod((folder + "/open.tif").c_str(), 0666);
                     return std::vector<std::string>{folder + "/open.tif"};
                   },
                   true,
                   copySteps});
}

// The first copy stops while it writes into the file; the second, saving
// later, waits for it, and then writes its picture whole.
TEST_F(ReplacedFileCrash, TwoCopiesAtOnceOverALinkedFileLeaveTheLastSaveWhole) {
  const Run run = newRun(false);
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  ChildCopy first = saving(run, names.front(), newPicture, "part copied=" + std::to_string(SIGSTOP));
  ASSERT_TRUE(within(std::chrono::seconds(120), [&] { return processState(first.pid()) == 'T'; }))
      << "the first copy did not reach its copy into the file";
  ChildCopy second = saving(run, names.back(), laterPicture);
  EXPECT_TRUE(within(std::chrono::seconds(120), [&] { return waitingIn(second.pid()) == SYS_flock; }))
      << "the second copy did not wait for the first";
  first.signal(SIGCONT);
  for (ChildCopy* copy : {&first, &second}) {
    const Said said = hear(*copy);
    EXPECT_TRUE(copy->succeeded());
    EXPECT_EQ(saveMessage(said), "");
  }
  expectWhole(names, laterPicture);
}

// Killed once the copy into the file was recorded, and the file replaced by
// another before the next start: that start leaves the other file alone,
// keeps the new picture whole beside it under the file's name, and says so.
TEST_F(ReplacedFileCrash, AStartThatCannotFinishTheCopySaysWhereTheNewFileIs) {
  const Run run = newRun(false);
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  ASSERT_NO_FATAL_FAILURE(killedAt("record written", run, names.front()));
  fs::remove(names.front());
  writeBytes(names.front(), bytes[laterPicture.text()]);
  const std::string kept = run.folder + "/hl (new copy).tif";
  EXPECT_EQ(saveMessage(nextStart(run)), "The save of " + names.front() + " was interrupted, and " + names.front() +
                                             " has been replaced since; it was left as it is.  The complete new "
                                             "file is " + kept + ".");
  EXPECT_TRUE(readBytes(kept) == bytes[newPicture.text()]) << "the new picture is not whole";
  expectReadable(kept, newPicture);
  EXPECT_TRUE(readBytes(names.front()) == bytes[laterPicture.text()]);
  EXPECT_TRUE(readBytes(names.back()) == bytes[oldPicture.text()]);
  EXPECT_TRUE(fs::is_empty(run.home + "/cache/tessavir")) << "something was left in the cache";
}

// Killed once the copy into the file was recorded, and the start that
// finishes it killed once the file is whole and the record gone, before
// the new file beside it is removed: the start after that removes it and
// says nothing, for the file holds the new picture under both names.
TEST_F(ReplacedFileCrash, AStartKilledAsItEndsTheFinishedCopyLeavesNoMessage) {
  const Run run = newRun(false);
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  ASSERT_NO_FATAL_FAILURE(killedAt("record written", run, names.front()));
  ASSERT_NO_FATAL_FAILURE(killedAt("record removed", run, ""));
  const Said said = nextStart(run);
  EXPECT_EQ(saveMessage(said), "");
  EXPECT_FALSE(logged(said, "the new file of the interrupted save of " + names.front() + " is gone"));
  expectWhole(names, newPicture);
  EXPECT_EQ(std::distance(fs::directory_iterator(run.folder), fs::directory_iterator()), std::ptrdiff_t(names.size()))
      << "something was left beside";
  EXPECT_TRUE(fs::is_empty(run.home + "/cache/tessavir")) << "something was left in the cache";
}
