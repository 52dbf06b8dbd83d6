// File | Save Grayscale Image | GeoTiff over a file that is there, in each
// way a file is replaced (renamed over; the new file copied into the file
// from beside it; copied in from the scratch folder, the file's folder
// taking no new file), the program killed at each step of putting the new
// file in place and then started again: every name of the file holds the
// old picture or the new one whole and GDAL reads every strip of it,
// nothing is left beside it or in the cache, and the start shows no message
// about it (the file holds what was saved, or the save never ended). Two
// copies saving over one linked file at once: the later one waits, says so
// and keeps its window answering, and the last save wins whole; or it is
// given up, and the file is as the other copy leaves it.
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <thread>
#include <vector>

#include "KilledSaves.h"
#include "SessionFixture.h"
#include "app/MainWindow.h"
#include "app/ScratchFiles.h"
#include "platform/CacheFolder.h"
#include "platform/ScratchFolder.h"
#include "support/FilesAndCommands.h"
#include "vcl/Application.h"
#include "vcl/Timer.h"
#include "support/LeftInCache.h"

namespace {

namespace fs = std::filesystem;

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
  const char* name;
  std::function<std::vector<std::string>(const std::string& folder, const std::vector<uint8_t>& old)> make;
  bool lockedFolder;  // saved as another user where the test is root
  std::vector<Step> steps;
  bool plainCopy = false;  // copied over the old bytes where room could be made ahead of them
};

// Into room made ahead of the old bytes (where the file system makes it),
// and over the old bytes; the old file's pages are read while the new file
// is written.
const std::vector<Step> roomSteps = {{"old pages read", false, false},  {"new file written", false, false},
                                     {"state record written", false, false},
                                     {"record written", true, true},
                                     {"room made", true, true},         {"part copied", true, true},
                                     {"written ahead", true, true},     {"copied", true, true},
                                     {"record removed", true, false}};
const std::vector<Step> copySteps = {{"old pages read", false, false},  {"new file written", false, false},
                                     {"state record written", false, false},
                                     {"record written", true, true},
                                     {"part copied", true, true},       {"copied", true, true},
                                     {"record removed", true, false}};

std::vector<std::string> openFileInALockedFolder(const std::string& folder, const std::vector<uint8_t>& old) {
  writeBytes(folder + "/open.tif", old);
  chmod((folder + "/open.tif").c_str(), 0666);
  return {folder + "/open.tif"};
}

const Way ways[] = {
    {"RenamedOver",
     [](const std::string& folder, const std::vector<uint8_t>& old) {
       writeBytes(folder + "/one.tif", old);
       return std::vector<std::string>{folder + "/one.tif"};
     },
     false,
     {{"new file written", false, false}}},
    {"CopiedInFromBesideIt", linkedFile, false, roomSteps},
    {"CopiedInFromTheScratchFolder", openFileInALockedFolder, true, roomSteps},
    {"CopiedPlainlyFromBesideIt", linkedFile, false, copySteps, true},
    {"CopiedPlainlyFromTheScratchFolder", openFileInALockedFolder, true, copySteps, true},
};

struct Kill {
  const Way* way;
  Step step;
};

std::vector<Kill> kills() {
  std::vector<Kill> all;
  for (const Way& way : ways)
    for (const Step& step : way.steps) all.push_back({&way, step});
  return all;
}

void PrintTo(const Kill& kill, std::ostream* out) { *out << kill.way->name << ", killed at " << kill.step.name; }

std::string killName(const ::testing::TestParamInfo<Kill>& info) {
  std::string name = std::string(info.param.way->name) + "_";
  for (const char c : std::string(info.param.step.name)) name += c == ' ' ? '_' : c;
  return name;
}

class KilledAtEachStep : public KilledSaves, public ::testing::WithParamInterface<Kill> {};

}  // namespace

// A copy of the program, its scratch folder claimed as the program does,
// as the user TESSAVIR_TEST_USER where one is given. It tells the messages
// and the log its start showed, and whether its main window is up; with
// TESSAVIR_TEST_WAIT_FOR_GO it says "ready" and waits for a word. With
// TESSAVIR_TEST_OUTPUT it then saves the grey picture TESSAVIR_TEST_PICTURE
// ("<rows>x<columns>") there and tells what the save showed. A save that
// waits for another copy tells the waiting form's text ("waiting <text>"),
// and the form's message loop ticks ("tick") until the lock comes, or until
// the test's "give up" presses Give Up. With TESSAVIR_TEST_STAY it then
// runs its message loop, telling what it shows as it shows it, until the
// test ends the conversation. With TESSAVIR_TEST_NOBODY_ANSWERS nobody answers its first
// message: the message stays up, its loop running, until the copy is ended.
// TESSAVIR_TEST_VAR_TMP stands for /var/tmp. It says "done" at its end.
TEST(ReplacedFileCopy, DISABLED_StartsAndSaves) {
  ASSERT_TRUE(becomeTestUser());
  if (const char* durable = std::getenv("TESSAVIR_TEST_VAR_TMP")) setDurableTemporaryFolder(durable);
  Harness h([](Harness& h) {
    setScratchFolder("");
    claimScratchFolder(programScratchFiles());
    if (std::getenv("TESSAVIR_TEST_NOBODY_ANSWERS"))
      h.whileMessageShown = [] {
        for (;;) {
          Application->ProcessMessages();
          std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
      };
  });
  Application->ProcessMessages();
  size_t toldLines = 0, toldMessages = 0;
  const auto tell = [&] {
    for (; toldLines < h.log().size(); ++toldLines) tellParent("log " + h.log()[toldLines]);
    for (; toldMessages < h.messages.size(); ++toldMessages) tellParent("message " + h.messages[toldMessages].text);
  };
  tell();
  tellParent(std::string("window ") + (h.main()->Showing() ? "up" : "down"));
  h.onModal("SaveWaitForm", [](TForm* form) {
    tellParent("waiting " + form->find<TLabel>("Label1")->Caption());
    TTimer ticks(nullptr);
    ticks.setInterval(100);
    ticks.OnTimer = [form](TObject*) {
      tellParent("tick");
      pollfd parent{STDIN_FILENO, POLLIN, 0};
      if (poll(&parent, 1, 0) == 1 && heardFromParent() == "give up") form->find<TButton>("GiveUpButton")->Click();
    };
    return form->runModalLoop();
  });
  if (std::getenv("TESSAVIR_TEST_WAIT_FOR_GO")) {
    tellParent("ready");
    heardFromParent();
  }
  if (const char* opened = std::getenv("TESSAVIR_TEST_OPEN")) {
    h.open({opened});
    Application->ProcessMessages();
    tell();
  }
  if (const char* output = std::getenv("TESSAVIR_TEST_OUTPUT")) {
    const std::string picture = std::getenv("TESSAVIR_TEST_PICTURE");
    showGrayBand(*h.main(), std::stoi(picture), std::stoi(picture.substr(picture.find('x') + 1)));
    save(h, "GeoTiff1", output);
    tell();
  }
  if (std::getenv("TESSAVIR_TEST_STAY")) {
    // Told also from inside what the loop runs (a finish shown as a command).
    TTimer telling(nullptr);
    telling.setInterval(20);
    telling.OnTimer = [&](TObject*) { tell(); };
    pollfd parent{STDIN_FILENO, POLLIN, 0};
    while (poll(&parent, 1, 20) == 0) {
      Application->ProcessMessages();
      tell();
    }
    tell();
  }
  tellParent("done");
}

TEST_P(KilledAtEachStep, LeavesEveryNameTheOldOrTheNewFileWhole) {
  const Way& way = *GetParam().way;
  const Step& step = GetParam().step;
  Run run = newRun(way.lockedFolder && geteuid() == 0);
  if (way.plainCopy) run.environment.push_back("TESSAVIR_TEST_PLAIN_COPY=1");
  const std::vector<std::string> names = way.make(run.folder, bytes[oldPicture.text()]);
  if (way.lockedFolder) chmod(run.folder.c_str(), 0555);
  ASSERT_NO_FATAL_FAILURE(killedAt(step.name, run, names.front()));
  const Said said = nextStart(run);
  EXPECT_EQ(saveMessage(said), "");
  EXPECT_EQ(logged(said, "finished the interrupted save of " + names.front()), step.finished);
  expectWhole(names, step.becomesNew ? newPicture : oldPicture);
  expectNothingLeft(run, names.size());
  chmod(run.folder.c_str(), 0755);
}

INSTANTIATE_TEST_SUITE_P(Ways, KilledAtEachStep, ::testing::ValuesIn(kills()), killName);

namespace {

// Two copies saving over one linked file at once: the first stopped while
// it writes the new picture into the file, then the second started,
// saving the later picture over the file's other name.
class ReplacedFileCrash : public KilledSaves {
 protected:
  struct TwoCopies {
    ChildCopy first, second;
  };
  TwoCopies twoCopiesAtOnce(const Run& run, const std::vector<std::string>& names) {
    ChildCopy first = saving(run, names.front(), newPicture, "part copied=" + std::to_string(SIGSTOP));
    EXPECT_TRUE(within(std::chrono::seconds(120), [&] { return processState(first.pid()) == 'T'; }))
        << "the first copy did not reach its copy into the file";
    return {std::move(first), saving(run, names.back(), laterPicture)};
  }
};

}  // namespace

// The second copy waits for the first: it shows what it waits for, its
// message loop goes on meanwhile (it does not sleep in the lock), and once
// the first copy is done it writes its picture whole.
TEST_F(ReplacedFileCrash, ASaveThatWaitsSaysSoAndTheLastSaveWinsWhole) {
  const Run run = newRun();
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  auto [first, second] = twoCopiesAtOnce(run, names);
  const Said before = hear(second, [](const std::string& line) { return line.starts_with("waiting "); });
  EXPECT_EQ(saveMessage(before), "");
  int ticks = 0;
  while (ticks < 5 && second.readLine() == "tick") ++ticks;
  EXPECT_EQ(ticks, 5) << "the waiting form's message loop does not run";
  EXPECT_NE(waitingIn(second.pid()), SYS_flock) << "it sleeps in the lock";
  first.signal(SIGCONT);
  for (ChildCopy* copy : {&first, &second}) {
    const Said said = hear(*copy);
    EXPECT_TRUE(copy->succeeded());
    EXPECT_EQ(saveMessage(said), "");
  }
  expectWhole(names, laterPicture);
  expectNothingLeft(run, names.size());
}

// Given up, the second save writes nothing and leaves nothing: the file is
// as the first copy makes it, whole.
TEST_F(ReplacedFileCrash, ASaveGivenUpWhileItWaitsLeavesTheFileAsItIs) {
  const Run run = newRun();
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  auto [first, second] = twoCopiesAtOnce(run, names);
  std::string waiting;
  hear(second, [&](const std::string& line) {
    if (line.starts_with("waiting ")) waiting = line.substr(8);
    return !waiting.empty();
  });
  EXPECT_EQ(waiting, "Another copy of the program is saving " + names.back() +
                         ".  This save waits until that one has finished.  Give Up leaves " + names.back() +
                         " as it is and writes nothing.");
  second.writeLine("give up");
  const Said said = hear(second);
  EXPECT_TRUE(second.succeeded());
  EXPECT_EQ(saveMessage(said), "");
  EXPECT_TRUE(logged(said, "gave up the save of " + names.back() + " while another copy of the program was saving it; " +
                               names.back() + " is as it was"));
  first.signal(SIGCONT);
  hear(first);
  EXPECT_TRUE(first.succeeded());
  expectWhole(names, newPicture);
  expectNothingLeft(run, names.size());
}

// Killed once the copy into the file was recorded, and the file replaced by
// another before the next start: that start leaves the other file alone,
// keeps the new picture whole beside it under the file's name, and says so.
TEST_F(ReplacedFileCrash, AStartThatCannotFinishTheCopySaysWhereTheNewFileIs) {
  const Run run = newRun();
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
  EXPECT_TRUE(leftInCache(run.cache()).empty()) << "something was left in the cache";
}

// Killed once the copy into the file was recorded, and the start that
// finishes it killed once the file is whole and the record gone, before
// the new file beside it is removed: the start after that removes it and
// says nothing, for the file holds the new picture under both names.
TEST_F(ReplacedFileCrash, AStartKilledAsItEndsTheFinishedCopyLeavesNoMessage) {
  const Run run = newRun();
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  ASSERT_NO_FATAL_FAILURE(killedAt("record written", run, names.front()));
  ASSERT_NO_FATAL_FAILURE(killedAt("record removed", run, ""));
  const Said said = nextStart(run);
  EXPECT_EQ(saveMessage(said), "");
  EXPECT_FALSE(logged(said, "the new file of the interrupted save of " + names.front() + " is gone"));
  expectWhole(names, newPicture);
  expectNothingLeft(run, names.size());
}
