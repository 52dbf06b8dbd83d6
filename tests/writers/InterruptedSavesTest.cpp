// A save killed while it writes into a file (File | Save Grayscale Image |
// GeoTiff over a file of two names), and what happens before the next
// start: a later save, the file put back from a backup, the cache emptied
// during the session, another copy of the program holding the file, the
// folder moved, the files deleted. The next start finishes the killed
// copy only over the file as that copy left it; what was written since
// stays under every name, and the new picture is kept in sight with a
// message that says what was found.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <optional>
#include <utility>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "KilledSaves.h"
#include "SmallDisk.h"
#include "support/FilesAndCommands.h"
#include "support/LeftInCache.h"
#include "platform/FileNames.h"

namespace {

namespace fs = std::filesystem;

using InterruptedSaves = KilledSaves;

std::string changedSince(const std::string& file, const std::string& kept) {
  return "The save of " + file + " was interrupted, and " + file +
         " has been changed since; it was left as it is.  The complete new file is " + kept + ".";
}

// The hidden files in a folder.
std::vector<std::string> hidden(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".")) found.push_back(name);
  }
  return found;
}

}  // namespace

// Copy A killed half-way through its copy into the file; copy B saves its
// picture over the file's other name afterwards. B may have started before
// the kill (its start knew nothing of A), or after it (its start finished
// A's copy first). Either way B's picture stays under both names; where A's
// copy was not finished, the next start keeps A's picture beside the file
// and says so.
TEST_F(InterruptedSaves, ALaterSaveStaysUnderEveryName) {
  for (const bool startedBefore : {true, false}) {
    SCOPED_TRACE(startedBefore ? "the later copy started before the kill" : "the later copy started after it");
    const Run run = newRun();
    const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
    std::optional<ChildCopy> later;
    if (startedBefore) {
      later.emplace(saving(run, names.back(), laterPicture, "", {"TESSAVIR_TEST_WAIT_FOR_GO=1"}));
      ASSERT_TRUE(later->readLineAfter("ready"));
    }
    ASSERT_NO_FATAL_FAILURE(killedAt("part copied", run, names.front()));
    if (startedBefore)
      later->writeLine("go");
    else
      later.emplace(saving(run, names.back(), laterPicture));
    const Said saved = hear(*later);
    EXPECT_TRUE(later->succeeded());
    EXPECT_EQ(saveMessage(saved), "");
    EXPECT_EQ(logged(saved, "finished the interrupted save of " + names.front()), !startedBefore);
    expectWhole(names, laterPicture);

    const Said said = nextStart(run);
    const std::string kept = run.folder + "/hl (new copy).tif";
    if (startedBefore) {
      EXPECT_EQ(saveMessage(said), changedSince(names.front(), kept));
      EXPECT_TRUE(readBytes(kept) == bytes[newPicture.text()]) << "the killed copy's picture is not whole";
      expectReadable(kept, newPicture);
    } else {
      EXPECT_EQ(saveMessage(said), "");
    }
    expectWhole(names, laterPicture);
    expectNothingLeft(run, names.size() + (startedBefore ? 1 : 0));
  }
}

// Copy A killed half-way into the file; copy B, started before the kill,
// then saves its picture over the file's other name and is killed just
// after its record is written. The next start finishes the later save,
// B's, and keeps A's picture beside the file.
TEST_F(InterruptedSaves, OfTwoCrashedSavesOfOneFileTheLaterWins) {
  const Run run = newRun();
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  ChildCopy later = saving(run, names.back(), laterPicture, "record written=" + std::to_string(SIGKILL),
                           {"TESSAVIR_TEST_WAIT_FOR_GO=1"});
  ASSERT_TRUE(later.readLineAfter("ready"));
  ASSERT_NO_FATAL_FAILURE(killedAt("part copied", run, names.front()));
  later.writeLine("go");
  expectKilled(later);

  const Said said = nextStart(run);
  const std::string kept = run.folder + "/hl (new copy).tif";
  EXPECT_EQ(saveMessage(said), changedSince(names.front(), kept));
  expectWhole(names, laterPicture);
  EXPECT_TRUE(readBytes(kept) == bytes[newPicture.text()]) << "the earlier copy's picture is not whole";
  expectNothingLeft(run, names.size() + 1);
}

// The copy killed before it wrote a byte, or half-way; the file then put
// back from a backup with cp (the same file, written over): it stays as
// put back, and the next start keeps the new picture beside it.
TEST_F(InterruptedSaves, AFilePutBackStays) {
  for (const char* step : {"record written", "part copied"}) {
    SCOPED_TRACE(step);
    const Run run = newRun();
    const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
    const std::string backup = run.home + "/backup.tif";
    writeBytes(backup, bytes[oldPicture.text()]);
    ASSERT_NO_FATAL_FAILURE(killedAt(step, run, names.front()));
    runCommand("cp '" + backup + "' '" + names.front() + "'");
    const std::string kept = run.folder + "/hl (new copy).tif";
    EXPECT_EQ(saveMessage(nextStart(run)), changedSince(names.front(), kept));
    expectWhole(names, oldPicture);
    EXPECT_TRUE(readBytes(kept) == bytes[newPicture.text()]) << "the new picture is not whole";
    expectNothingLeft(run, names.size() + 1);
  }
}

// A save over the file the last save copied into takes the file's pages
// from what that save left and does not read them; killed half-way, it is
// finished as any. Once the file is written since, by anyone and even with
// the same bytes, the next save reads it again.
TEST_F(InterruptedSaves, ASaveOverTheFileTheLastSaveCopiedIntoKnowsItsPages) {
  const Run run = newRun();
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  ChildCopy first = saving(run, names.front(), laterPicture);
  hear(first);
  ASSERT_TRUE(first.succeeded());
  ChildCopy killed = saving(run, names.back(), newPicture,
                            "old pages read=" + std::to_string(SIGABRT) + ",part copied=" + std::to_string(SIGKILL));
  ASSERT_NO_FATAL_FAILURE(expectKilled(killed)) << "the pages were read again";
  Said said = nextStart(run);
  EXPECT_EQ(saveMessage(said), "");
  EXPECT_TRUE(logged(said, "finished the interrupted save of " + names.back()));
  expectWhole(names, newPicture);

  const std::vector<uint8_t> held = readBytes(names.front());
  std::ofstream(names.front(), std::ios::binary).write(reinterpret_cast<const char*>(held.data()), long(held.size()));
  ChildCopy read = saving(run, names.front(), laterPicture, "old pages read=" + std::to_string(SIGKILL));
  ASSERT_NO_FATAL_FAILURE(expectKilled(read)) << "a file written since was taken as known";
  said = nextStart(run);
  EXPECT_EQ(saveMessage(said), "");
  expectWhole(names, newPicture);
  expectNothingLeft(run, names.size());
}

// The user empties the cache while the copy runs, before it saves; the
// copy makes its folder and its lock again, so that the next start finds
// its record, or its note, and repairs what its end left.
TEST_F(InterruptedSaves, ACacheEmptiedDuringTheSessionIsRepairedByTheNextStart) {
  const struct {
    const char* step;
    bool becomesNew;
  } kills[] = {{"part copied", true}, {"new file written", false}};
  for (const auto& kill : kills) {
    SCOPED_TRACE(kill.step);
    const Run run = newRun();
    const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
    ChildCopy copy = saving(run, names.front(), newPicture, std::string(kill.step) + "=" + std::to_string(SIGKILL),
                            {"TESSAVIR_TEST_WAIT_FOR_GO=1"});
    ASSERT_TRUE(copy.readLineAfter("ready"));
    fs::remove_all(run.home + "/cache");
    copy.writeLine("go");
    ASSERT_NO_FATAL_FAILURE(expectKilled(copy));
    const Said said = nextStart(run);
    EXPECT_EQ(saveMessage(said), "");
    EXPECT_EQ(logged(said, "finished the interrupted save of " + names.front()), kill.becomesNew);
    expectWhole(names, kill.becomesNew ? newPicture : oldPicture);
    expectNothingLeft(run, names.size());
  }
}

// The cache emptied while the copy into the file runs, between its blocks;
// the copy writes its record again before its next block and is killed
// right after: the next start finishes the copy under both names.
TEST_F(InterruptedSaves, ACacheEmptiedDuringTheCopyIsRepairedByTheNextStart) {
  const Run run = newRun();
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  const std::string signals =
      "part copied=" + std::to_string(SIGSTOP) + ",record written again=" + std::to_string(SIGKILL);
  ChildCopy copy = saving(run, names.front(), newPicture, signals);
  ASSERT_TRUE(within(std::chrono::seconds(120), [&] { return processState(copy.pid()) == 'T'; }))
      << "the copy did not reach its copy into the file";
  fs::remove_all(run.home + "/cache");
  copy.signal(SIGCONT);
  ASSERT_NO_FATAL_FAILURE(expectKilled(copy));
  const Said said = nextStart(run);
  EXPECT_EQ(saveMessage(said), "");
  EXPECT_TRUE(logged(said, "finished the interrupted save of " + names.front()));
  expectWhole(names, newPicture);
  expectNothingLeft(run, names.size());
}

// Another copy of the program holds the file's lock (the test stands in
// for it) when a start finds the killed copy's record: the start's window
// comes up without waiting for the lock, the log says what waits, and the
// copy is finished in the session once the lock is free.
TEST_F(InterruptedSaves, AStartWhileAnotherCopyHoldsTheFileComesUpAndFinishesTheCopyLater) {
  const Run run = newRun();
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  ASSERT_NO_FATAL_FAILURE(killedAt("part copied", run, names.front()));
  const int held = open(names.front().c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(held, LOCK_EX), 0);
  std::vector<std::string> environment = run.environment;
  environment.push_back("TESSAVIR_TEST_STAY=1");
  ChildCopy start = ChildCopy::ofThisTest("ReplacedFileCopy.DISABLED_StartsAndSaves", environment);
  std::string window;
  const Said atStart = hear(start, [&](const std::string& line) {
    if (line.starts_with("window ")) window = line.substr(7);
    return !window.empty();
  });
  EXPECT_EQ(window, "up") << "no window while the lock was held";
  EXPECT_TRUE(logged(atStart, "the interrupted save of " + names.front() +
                                  " waits for another copy of the program, which is saving " + names.front()));
  EXPECT_FALSE(readBytes(names.front()) == bytes[newPicture.text()]) << "finished under the lock";
  close(held);
  const Said later = hear(start, [&](const std::string& line) {
    return line == "log finished the interrupted save of " + names.front();
  });
  EXPECT_TRUE(logged(later, "finished the interrupted save of " + names.front())) << "not finished in the session";
  start.closeInput();
  EXPECT_EQ(saveMessage(hear(start)), "");
  EXPECT_TRUE(start.succeeded());
  expectWhole(names, newPicture);
  expectNothingLeft(run, names.size());
}

// The user moves the cache folder to another disk and leaves a link in its
// place after the kill; the next start will not work through the link, and
// chooses another folder, but still finds the record where the link leads
// and finishes the copy.
TEST_F(InterruptedSaves, ACacheMovedAwayAndLinkedBackIsStillSearched) {
  const Run run = newRun();
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  ASSERT_NO_FATAL_FAILURE(killedAt("part copied", run, names.front()));
  const std::string elsewhere = run.home + "/elsewhere";
  fs::create_directories(elsewhere);
  chmod(elsewhere.c_str(), 0700);
  fs::rename(run.cache(), elsewhere + "/tessavir");
  fs::create_directory_symlink(elsewhere + "/tessavir", run.cache());
  const Said said = nextStart(run);
  EXPECT_EQ(saveMessage(said), "");
  EXPECT_TRUE(logged(said, "finished the interrupted save of " + names.front()));
  expectWhole(names, newPicture);
  expectNothingLeft(run, names.size());
}

// The cache deleted after the kill: the next start finds the copy by the
// record kept in the state folder and finishes it. With the folder moved
// as well, it cannot; opening a file of the folder where it is now finds
// the hidden new file's record in the state folder and finishes the copy
// there.
TEST_F(InterruptedSaves, ACopyWhoseCacheRecordIsLostIsStillFinished) {
  for (const bool moved : {false, true}) {
    SCOPED_TRACE(moved ? "the folder moved too" : "the cache deleted");
    const Run run = newRun();
    const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
    ASSERT_NO_FATAL_FAILURE(killedAt("part copied", run, names.front()));
    fs::remove_all(run.home + "/cache");
    const std::string folder = moved ? run.folder + "-moved" : run.folder;
    if (moved) fs::rename(run.folder, folder);
    const std::vector<std::string> now = {folder + "/hl.tif", folder + "/hl_b.tif"};
    const Said atStart = nextStart(run);
    EXPECT_EQ(saveMessage(atStart), "");
    EXPECT_EQ(logged(atStart, "finished the interrupted save of " + names.front()), !moved);
    if (moved) {
      std::vector<std::string> environment = run.environment;
      environment.push_back("TESSAVIR_TEST_OPEN=" + now.back());
      ChildCopy opening = ChildCopy::ofThisTest("ReplacedFileCopy.DISABLED_StartsAndSaves", environment);
      const Said said = hear(opening);
      EXPECT_TRUE(opening.succeeded());
      EXPECT_TRUE(logged(said, "finished the interrupted save of " + now.front()));
      EXPECT_EQ(saveMessage(said), "");
    }
    expectWhole(now, newPicture);
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder)) left.push_back(entry.path().filename().string());
    EXPECT_EQ(left.size(), now.size()) << "a record or the new file stayed";
    EXPECT_TRUE(leftInCache(run.home + "/.local/state/tessavir").empty()) << "the state folder's record stayed";
  }
}

// A copy into a file of a folder the user may not write keeps its new file
// in the scratch folder; the cache deleted after the kill takes it along.
// The next start cannot finish the copy, but says so: the file is as it was
// where the new bytes went into room ahead of the old, and may be
// incomplete where they were copied over them.
TEST_F(InterruptedSaves, ACopyWhoseNewFileWentWithTheCacheIsToldOf) {
  for (const bool plainCopy : {false, true}) {
    SCOPED_TRACE(plainCopy ? "copied over the old bytes" : "into room ahead of them");
    Run run = newRun(geteuid() == 0);  // as root a folder's mode would not stop the save
    if (plainCopy) run.environment.push_back("TESSAVIR_TEST_PLAIN_COPY=1");
    const std::string file = run.folder + "/open.tif";
    writeBytes(file, bytes[oldPicture.text()]);
    chmod(file.c_str(), 0666);
    chmod(run.folder.c_str(), 0555);
    ASSERT_NO_FATAL_FAILURE(killedAt("part copied", run, file));
    fs::remove_all(run.home + "/cache");
    EXPECT_EQ(saveMessage(nextStart(run)), "The save of " + file + " was interrupted, and its new file is gone: " +
                                               file + (plainCopy ? " may be incomplete." : " is as it was."));
    if (!plainCopy) expectWhole({file}, oldPicture);
    EXPECT_EQ(saveMessage(nextStart(run)), "") << "told again";
    chmod(run.folder.c_str(), 0755);
  }
}

// A large copy killed half-way, its record in the cache or, the cache
// deleted, in the state folder alone. The next start finishes it on a
// thread of its own from the start on: its window comes up without waiting
// for the finish, which is logged as it starts, its progress on the bar;
// nobody at the keys, the first message left standing, the file is
// finished all the same; a start ended during the finish, killed or by
// SIGTERM, leaves it to the next start.
TEST_F(InterruptedSaves, ALargeCopyIsFinishedWithTheWindowUpWhateverMessagesWait) {
  const Picture large{2100, 2100};  // over what a start finishes before its window
  addPicture(large);
  enum class Start { windowUp, nobodyAnswers, killedInTheFinish, endedInTheFinish };
  const struct {
    const char* what;
    bool cacheLost;
    Start start;
  } rows[] = {{"the window up", false, Start::windowUp},
              {"the window up, the cache lost", true, Start::windowUp},
              {"nobody answers the first message", false, Start::nobodyAnswers},
              {"nobody answers, the cache lost", true, Start::nobodyAnswers},
              {"the start killed during the finish", false, Start::killedInTheFinish},
              {"the start ended by SIGTERM during the finish", true, Start::endedInTheFinish}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Run run = newRun();
    const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
    ChildCopy killed = saving(run, names.front(), large, "part copied=" + std::to_string(SIGKILL));
    ASSERT_NO_FATAL_FAILURE(expectKilled(killed));
    if (row.cacheLost) fs::remove_all(run.home + "/cache");
    std::vector<std::string> environment = run.environment;
    const std::string go = run.home + "/go";
    switch (row.start) {
      case Start::windowUp: {
        environment.insert(environment.end(),
                           {"TESSAVIR_TEST_STAY=1", "TESSAVIR_TEST_SIGNAL_AT=finish block=wait", "TESSAVIR_TEST_GO=" + go});
        ChildCopy start = ChildCopy::ofThisTest("ReplacedFileCopy.DISABLED_StartsAndSaves", environment);
        std::string window;
        const Said atStart = hear(start, [&](const std::string& line) {
          if (line.starts_with("window ")) window = line.substr(7);
          return !window.empty();
        });
        EXPECT_EQ(window, "up");
        EXPECT_FALSE(logged(atStart, "finished the interrupted save of " + names.front())) << "finished before the window";
        const Said shown = hear(start, [&](const std::string& line) {
          return line == "log finishing the interrupted save of " + names.front();
        });
        EXPECT_TRUE(logged(shown, "finishing the interrupted save of " + names.front())) << "the finish is not shown";
        writeBytes(go, {});
        const Said later = hear(start, [&](const std::string& line) {
          return line == "log finished the interrupted save of " + names.front();
        });
        EXPECT_TRUE(logged(later, "finished the interrupted save of " + names.front())) << "not finished in the session";
        start.closeInput();
        EXPECT_EQ(saveMessage(hear(start)), "");
        EXPECT_TRUE(start.succeeded());
        break;
      }
      case Start::nobodyAnswers: {
        environment.push_back("TESSAVIR_TEST_NOBODY_ANSWERS=1");
        ChildCopy start = ChildCopy::ofThisTest("ReplacedFileCopy.DISABLED_StartsAndSaves", environment);
        EXPECT_TRUE(within(std::chrono::seconds(120), [&] { return readBytes(names.back()) == bytes[large.text()]; }))
            << "not finished while the first message stands";
        EXPECT_FALSE(start.ended(std::chrono::milliseconds(0))) << "the start did not wait for its answer";
        start.signal(SIGKILL);
        ASSERT_TRUE(start.ended(std::chrono::seconds(60)));
        EXPECT_EQ(saveMessage(nextStart(run)), "");
        break;
      }
      case Start::killedInTheFinish:
      case Start::endedInTheFinish: {
        const bool killedThere = row.start == Start::killedInTheFinish;
        environment.push_back("TESSAVIR_TEST_SIGNAL_AT=finish block=" + std::to_string(killedThere ? SIGKILL : SIGSTOP));
        ChildCopy start = ChildCopy::ofThisTest("ReplacedFileCopy.DISABLED_StartsAndSaves", environment);
        if (!killedThere) {
          ASSERT_TRUE(within(std::chrono::seconds(120), [&] { return processState(start.pid()) == 'T'; }))
              << "the finish did not begin";
          start.signal(SIGTERM);
          start.signal(SIGCONT);
        }
        const std::optional<int> status = start.ended(std::chrono::seconds(120));
        ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == (killedThere ? SIGKILL : SIGTERM));
        EXPECT_FALSE(readBytes(names.front()) == bytes[large.text()]) << "the finish was not under way";
        const Said said = nextStart(run);
        EXPECT_EQ(saveMessage(said), "");
        EXPECT_TRUE(logged(said, "finished the interrupted save of " + names.front()));
        break;
      }
    }
    expectWhole(names, large);
    expectNothingLeft(run, names.size());
    EXPECT_TRUE(leftInCache(run.home + "/.local/state/tessavir").empty()) << "the state folder's record stayed";
  }
}

// Two crashed saves of one file, the cache then lost: the state folder's
// records are settled by when each was last written, the newest first,
// whichever of them the folder lists first. The later save wins under both
// names; the earlier is kept beside, told as changed since.
TEST_F(InterruptedSaves, OfTwoCrashedSavesWithTheCacheLostTheLaterWins) {
  for (const bool firstSavedLast : {false, true}) {
    SCOPED_TRACE(firstSavedLast ? "the first record written last" : "the second record written last");
    const Run run = newRun();
    const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
    ChildCopy second = saving(run, names.back(), laterPicture, "record written=" + std::to_string(SIGKILL),
                              {"TESSAVIR_TEST_WAIT_FOR_GO=1"});
    ASSERT_TRUE(second.readLineAfter("ready"));
    ASSERT_NO_FATAL_FAILURE(killedAt("part copied", run, names.front()));
    second.writeLine("go");
    expectKilled(second);
    fs::remove_all(run.home + "/cache");
    const std::string state = run.home + "/.local/state/tessavir";
    std::string first, last;
    for (const auto& entry : fs::directory_iterator(state))
      (entry.path().string().ends_with("-hl.tif.record") ? first : last) = entry.path().string();
    ASSERT_FALSE(first.empty() || last.empty()) << "not both records in the state folder";
    if (firstSavedLast) std::swap(first, last);
    const time_t now = time(nullptr);
    for (const auto& [record, when] : {std::pair{first, now - 60}, std::pair{last, now}}) {
      const timespec times[2] = {{when, 0}, {when, 0}};
      ASSERT_EQ(utimensat(AT_FDCWD, record.c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    }
    const Said said = nextStart(run);
    const std::string& earlier = firstSavedLast ? names.back() : names.front();
    const std::string kept = run.folder + (firstSavedLast ? "/hl_b (new copy).tif" : "/hl (new copy).tif");
    EXPECT_EQ(saveMessage(said), changedSince(earlier, kept));
    expectWhole(names, firstSavedLast ? newPicture : laterPicture);
    EXPECT_TRUE(readBytes(kept) == bytes[(firstSavedLast ? laterPicture : newPicture).text()])
        << "the earlier save's picture is not whole";
    expectNothingLeft(run, names.size() + 1);
    EXPECT_TRUE(leftInCache(state).empty()) << "a record stayed in the state folder";
  }
}

// A state folder the copy cannot use as it is, the cache then lost with
// the temporary folder: the record was kept where only this user can write
// all the same, and the next start finishes the copy. Where there is no
// such folder at all, every start says so before anything is saved.
TEST_F(InterruptedSaves, ASaveIsRepairedWhateverTheStateFolderOrSaidUnprotected) {
  const struct {
    const char* what;
    std::function<void(const Run& run, std::vector<std::string>& environment)> setUp;
    bool protectedSave = true;
  } rows[] = {
      {"a home of mode 0775, the cache in the temporary folder",
       [](const Run& run, std::vector<std::string>&) { chmod(run.home.c_str(), 0775); }},
      {"a state folder of mode 0777",
       [](const Run& run, std::vector<std::string>&) {
         fs::create_directories(run.home + "/.local/state/tessavir");
         chmod((run.home + "/.local/state/tessavir").c_str(), 0777);
       }},
      {"a read-only state folder",
       [](const Run& run, std::vector<std::string>&) {
         fs::create_directories(run.home + "/.local/state/tessavir");
         chmod((run.home + "/.local/state/tessavir").c_str(), 0555);
       }},
      {"XDG_STATE_HOME naming a file",
       [](const Run& run, std::vector<std::string>& environment) {
         writeBytes(run.home + "/a-file", {1});
         environment.push_back("XDG_STATE_HOME=" + run.home + "/a-file");
       }},
      {"no folder only this user can write",
       [](const Run& run, std::vector<std::string>& environment) {
         chmod(run.home.c_str(), 0775);
         fs::create_directories(run.top + "/open");
         chmod((run.top + "/open").c_str(), 0777);
         environment.push_back("TESSAVIR_TEST_VAR_TMP=" + run.top + "/open");
       },
       false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Run run = newRun();
    // The temporary folder, sticky as /tmp is, apart from the home.
    const std::string temporary = run.top + "/tmp";
    fs::create_directories(temporary);
    chmod(temporary.c_str(), 01777);
    std::vector<std::string> environment = {"TMPDIR=" + temporary};
    row.setUp(run, environment);
    for (std::string& setting : environment) {
      const std::string name = setting.substr(0, setting.find('=') + 1);
      std::erase_if(run.environment, [&](const std::string& s) { return s.starts_with(name); });
      run.environment.push_back(setting);
    }
    const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
    ChildCopy killed = saving(run, names.front(), newPicture, "part copied=" + std::to_string(SIGKILL));
    const Said saving = hear(killed);
    const std::optional<int> status = killed.ended(std::chrono::seconds(120));
    ASSERT_TRUE(status && WIFSIGNALED(*status) && WTERMSIG(*status) == SIGKILL) << "the step was not reached";
    const std::string warning = "A save into a file of several names that is interrupted can be repaired only while "
                                "the cache folder lasts: no folder that only you can write was found to keep its record";
    const auto warned = [&](const Said& said) {
      return std::any_of(said.messages.begin(), said.messages.end(),
                         [&](const std::string& m) { return m.starts_with(warning); });
    };
    EXPECT_EQ(warned(saving), !row.protectedSave) << "what the start said before the save";
    fs::remove_all(run.home + "/cache");
    for (const auto& entry : fs::directory_iterator(temporary)) fs::remove_all(entry.path());
    const Said said = nextStart(run);
    EXPECT_EQ(warned(said), !row.protectedSave);
    EXPECT_EQ(logged(said, "finished the interrupted save of " + names.front()), row.protectedSave);
    if (row.protectedSave) expectWhole(names, newPicture);
    chmod(run.home.c_str(), 0755);
  }
}

// What a crash leaves beside a file does not stay there unsaid. The copy
// killed once its record in the state folder is written, before the
// cache's, the cache then emptied: the next start finishes it. A new file
// killed before any record named it, in a copy into the file or a save
// renamed over it, the cache then emptied: the file is as it was, and
// opening a file of its folder moves the new file into sight and says so.
// A part of a record that an earlier version kept beside the new file goes
// when a file of its folder is opened.
TEST_F(InterruptedSaves, WhatACrashLeavesBesideAFileIsSettledOrToldOf) {
  const auto oneFile = [](const std::string& folder, const std::vector<uint8_t>& old) {
    writeBytes(folder + "/one.tif", old);
    return std::vector<std::string>{folder + "/one.tif"};
  };
  const struct {
    const char* what;
    std::function<std::vector<std::string>(const std::string&, const std::vector<uint8_t>&)> make;
    const char* step;  // nullptr: a part record planted beside instead
    bool finishedAtTheStart;
  } rows[] = {{"killed once the state folder's record is written", linkedFile, "state record written", true},
              {"a copy into the file killed before its records", linkedFile, "new file written", false},
              {"a save renamed over the file killed before the rename", oneFile, "new file written", false},
              {"a part record an earlier version left beside", linkedFile, nullptr, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    const Run run = newRun();
    const std::vector<std::string> names = row.make(run.folder, bytes[oldPicture.text()]);
    if (row.step) {
      ASSERT_NO_FATAL_FAILURE(killedAt(row.step, run, names.front()));
      ASSERT_EQ(hidden(run.folder).size(), 1u);
    } else {
      writeBytes(run.folder + "/.tessavir-99999999-1-hl.tif.record.part", std::vector<uint8_t>(25000, 7));
    }
    fs::remove_all(run.home + "/cache");
    const Said atStart = nextStart(run);
    EXPECT_EQ(saveMessage(atStart), "");
    EXPECT_EQ(logged(atStart, "finished the interrupted save of " + names.front()), row.finishedAtTheStart);
    std::vector<std::string> environment = run.environment;
    environment.push_back("TESSAVIR_TEST_OPEN=" + names.back());
    ChildCopy opening = ChildCopy::ofThisTest("ReplacedFileCopy.DISABLED_StartsAndSaves", environment);
    const Said opened = hear(opening);
    EXPECT_TRUE(opening.succeeded());
    const std::string kept = ExtractFilePath(names.front()) + ChangeFileExt(ExtractFileName(names.front()), "") +
                             " (new copy).tif";
    const bool told = row.step && !row.finishedAtTheStart;
    EXPECT_EQ(saveMessage(opened), told ? "A save of " + names.front() + " was interrupted and no record of it was "
                                          "found: its hidden new file was moved to " + kept + ".  It may be incomplete."
                                        : "");
    if (told) EXPECT_TRUE(readBytes(kept) == bytes[newPicture.text()]) << "the new file kept is not whole";
    expectWhole(names, row.finishedAtTheStart ? newPicture : oldPicture);
    EXPECT_TRUE(hidden(run.folder).empty()) << "a hidden file stays";
    expectNothingLeft(run, names.size() + (told ? 1 : 0));
    EXPECT_TRUE(leftInCache(run.home + "/.local/state/tessavir").empty()) << "a record stayed in the state folder";
  }
}

// The folder renamed after the kill: the start says that neither the file
// nor its new file is where it was, names the hidden new file, and keeps
// the record, telling it once. With the folder back, a start finishes
// the copy.
TEST_F(InterruptedSaves, AMovedFolderIsToldTrueAndItsNewFileNamed) {
  const Run run = newRun();
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  ASSERT_NO_FATAL_FAILURE(killedAt("part copied", run, names.front()));
  const std::vector<std::string> newFiles = hidden(run.folder);
  ASSERT_EQ(newFiles.size(), 1u);
  const std::string moved = run.folder + "-renamed";
  fs::rename(run.folder, moved);
  EXPECT_EQ(saveMessage(nextStart(run)),
            "The save of " + names.front() + " was interrupted, and neither " + names.front() +
                " nor its new file is where it was: their folder has been moved, renamed or deleted.  " +
                names.front() + " may be incomplete.  The complete new file is the hidden file " + newFiles[0] +
                " in that folder; should the folder come back to its place within 30 days, the next start "
                "finishes the save, and opening one of its files where it is now finishes it there.");
  EXPECT_TRUE(readBytes(moved + "/" + newFiles[0]) == bytes[newPicture.text()]) << "the new file is not whole";
  EXPECT_EQ(saveMessage(nextStart(run)), "") << "told again";
  fs::rename(moved, run.folder);
  const Said said = nextStart(run);
  EXPECT_EQ(saveMessage(said), "");
  EXPECT_TRUE(logged(said, "finished the interrupted save of " + names.front()));
  expectWhole(names, newPicture);
  expectNothingLeft(run, names.size());
}

// A folder moved away that does not come back: told of, and 30 days after
// the copy ended, the record, the ended copy's folder and its lock go, and
// the moved folder keeps the new file.
TEST_F(InterruptedSaves, AMovedFolderThatStaysAwayIsLetGoAfterThirtyDays) {
  const Run run = newRun();
  const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
  ASSERT_NO_FATAL_FAILURE(killedAt("part copied", run, names.front()));
  const std::vector<std::string> newFiles = hidden(run.folder);
  ASSERT_EQ(newFiles.size(), 1u);
  const std::string moved = run.folder + "-renamed";
  fs::rename(run.folder, moved);
  EXPECT_NE(saveMessage(nextStart(run)), "");
  const auto aged = [&](int days) {
    for (const auto& entry : fs::recursive_directory_iterator(run.cache()))
      if (entry.path().filename().string().starts_with("copyInto-")) {
        const timespec then[2] = {{time(nullptr) - days * 86400, 0}, {time(nullptr) - days * 86400, 0}};
        utimensat(AT_FDCWD, entry.path().c_str(), then, AT_SYMLINK_NOFOLLOW);
      }
  };
  aged(29);
  EXPECT_EQ(saveMessage(nextStart(run)), "");
  EXPECT_FALSE(leftInCache(run.cache()).empty()) << "let go before its time";
  aged(31);
  EXPECT_EQ(saveMessage(nextStart(run)), "");
  EXPECT_TRUE(leftInCache(run.cache()).empty())
      << "the record, the copy's folder or its lock stays";
  EXPECT_TRUE(readBytes(moved + "/" + newFiles[0]) == bytes[newPicture.text()]) << "the new file is not whole";
}

// What a start says it found: the file and its new file deleted since; the
// new file deleted, the file untouched or written half-way.
TEST_F(InterruptedSaves, MessagesSayWhatWasFound) {
  const struct {
    const char* what;
    const char* step;
    std::function<void(const std::vector<std::string>& names, const std::string& newFile)> after;
    std::function<std::string(const std::string& file, const std::string& kept)> message;
    bool plainCopy = false;
  } rows[] = {
      {"the file deleted", "part copied",
       [](const std::vector<std::string>& names, const std::string&) {
         for (const std::string& name : names) fs::remove(name);
       },
       [](const std::string& file, const std::string& kept) {
         return "The save of " + file + " was interrupted, and " + file + " has been deleted since.  The complete "
                "new file is " + kept + ".";
       }},
      {"the file and its new file deleted", "part copied",
       [](const std::vector<std::string>& names, const std::string& newFile) {
         for (const std::string& name : names) fs::remove(name);
         fs::remove(newFile);
       },
       [](const std::string& file, const std::string&) {
         return "The save of " + file + " was interrupted, and " + file + " and its new file have been deleted since.";
       }},
      {"the new file deleted before a byte was written", "record written",
       [](const std::vector<std::string>&, const std::string& newFile) { fs::remove(newFile); },
       [](const std::string& file, const std::string&) {
         return "The save of " + file + " was interrupted, and its new file is gone: " + file + " is as it was.";
       }},
      {"the new file deleted half-way", "part copied",
       [](const std::vector<std::string>&, const std::string& newFile) { fs::remove(newFile); },
       [](const std::string& file, const std::string&) {
         return "The save of " + file + " was interrupted, and its new file is gone: " + file + " is as it was.";
       }},
      {"the new file's bytes lost half-way, as a crash of the system loses what never reached the disk",
       "part copied",
       [](const std::vector<std::string>&, const std::string& newFile) {
         std::vector<uint8_t> lost = readBytes(newFile);
         std::fill(lost.begin() + long(lost.size() / 2), lost.end(), 0);
         writeBytes(newFile, lost);
       },
       [](const std::string& file, const std::string&) {
         return "The save of " + file + " was interrupted, and its new file is gone: " + file + " is as it was.";
       }},
      {"the new file deleted half-way through a copy over the old bytes", "part copied",
       [](const std::vector<std::string>&, const std::string& newFile) { fs::remove(newFile); },
       [](const std::string& file, const std::string&) {
         return "The save of " + file + " was interrupted, and its new file is gone: " + file + " may be incomplete.";
       },
       true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    Run run = newRun();
    if (row.plainCopy) run.environment.push_back("TESSAVIR_TEST_PLAIN_COPY=1");
    const std::vector<std::string> names = linkedFile(run.folder, bytes[oldPicture.text()]);
    ASSERT_NO_FATAL_FAILURE(killedAt(row.step, run, names.front()));
    const std::vector<std::string> newFiles = hidden(run.folder);
    ASSERT_EQ(newFiles.size(), 1u);
    row.after(names, run.folder + "/" + newFiles[0]);
    const std::string kept = run.folder + "/hl (new copy).tif";
    const std::string message = row.message(names.front(), kept);
    EXPECT_EQ(saveMessage(nextStart(run)), message);
    if (message.ends_with(" is as it was.")) expectWhole(names, oldPicture);
    EXPECT_TRUE(hidden(run.folder).empty()) << "a hidden file stays";
    if (fs::exists(kept)) EXPECT_TRUE(readBytes(kept) == bytes[newPicture.text()]);
    EXPECT_TRUE(leftInCache(run.cache()).empty());
  }
}

// The copy takes the room for the new file before it records the copy: a
// disk filled after the kill does not keep the next start from finishing it.
TEST_F(InterruptedSaves, ARecordedCopyKeepsItsRoomOnADiskFilledSince) {
  const Run run = newRun();
  if (geteuid() != 0 || !smallDiskAt(run.folder, 3u << 20)) GTEST_SKIP() << "cannot mount a small disk here (needs root)";
  const std::vector<std::string> names = linkedFile(run.folder, bytes[laterPicture.text()]);
  ASSERT_NO_FATAL_FAILURE(killedAt("record written", run, names.front()));
  runCommand("head -c 8M /dev/zero > '" + run.folder + "/filler' 2>/dev/null");
  ASSERT_LT(fs::space(run.folder).available, 64u * 1024) << "the disk is not full";
  const Said said = nextStart(run);
  EXPECT_EQ(saveMessage(said), "");
  EXPECT_TRUE(logged(said, "finished the interrupted save of " + names.front()));
  expectWhole(names, newPicture);
  umount2(run.folder.c_str(), MNT_DETACH);
}
