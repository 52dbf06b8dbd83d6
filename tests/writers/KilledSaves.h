#pragma once
// Copies of the program saving a grey picture over a file, killed or
// stopped at a step of putting it in place (TESSAVIR_TEST_SIGNAL_AT), and
// started again: what each said, and what the file's names hold. The
// copies are this test program again (ReplacedFileCopy.DISABLED_StartsAndSaves
// in ReplacedFileCrashTest.cpp), each with a home, a cache and a temporary
// folder of its own run.
#include <gtest/gtest.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "support/ChildCopy.h"
#include "support/Harness.h"

struct Picture {
  int rows, columns;
  std::string text() const { return std::to_string(rows) + "x" + std::to_string(columns); }
  // What gdalinfo says of its size.
  std::string size() const { return "Size is " + std::to_string(columns) + ", " + std::to_string(rows); }
};
// The new picture is over the 1 MB a copy into a file writes at a time, and
// smaller than the old one, which is so cut short as well.
inline const Picture oldPicture{1200, 1300}, newPicture{1000, 1100}, laterPicture{600, 800};

// What a copy of the program said: its messages and its log.
struct Said {
  std::vector<std::string> messages, log;
};
// What the copy says until "done", or until a line `until` returns true for.
Said hear(ChildCopy& copy, const std::function<bool(const std::string&)>& until = {});
bool logged(const Said& said, const std::string& line);
// A message about a save (every start shows its information message).
std::string saveMessage(const Said& said);

// The state letter of a process, and the system call its main thread waits in.
char processState(pid_t pid);
long waitingIn(pid_t pid);
bool within(std::chrono::seconds patience, const std::function<bool()>& reached);

// A file of two names, hl.tif and hl_b.tif, holding `old`: saved into, not renamed over.
std::vector<std::string> linkedFile(const std::string& folder, const std::vector<uint8_t>& old);

// The pictures' bytes as a save writes them, and a place for each run: a
// home (the other user's, where the test is root and asks for one) with the
// cache and the temporary folder in it, and the folder saved to.
class KilledSaves : public ::testing::Test {
 protected:
  void SetUp() override;
  // The bytes of another picture as a save writes it.
  void addPicture(const Picture& picture);

  struct Run {
    std::string top, home, folder;  // top holds the others
    std::vector<std::string> environment;
    std::string cache() const { return home + "/cache/tessavir"; }
  };
  Run newRun(bool asAnotherUser = false);
  // A copy saving `picture` over `output` (with none, only a start),
  // stopped or killed at `signalAt` ("<step>=<signal>") where given;
  // `more` adds to its environment (TESSAVIR_TEST_WAIT_FOR_GO, TESSAVIR_TEST_STAY).
  static ChildCopy saving(const Run& run, const std::string& output, const Picture& picture,
                          const std::string& signalAt = "", const std::vector<std::string>& more = {});
  // The new picture saved over `output` (with none, only a start) by a copy
  // killed at that step.
  static void killedAt(const std::string& step, const Run& run, const std::string& output);
  static void expectKilled(ChildCopy& copy);
  // A start: what it said.
  static Said nextStart(const Run& run);

  // GDAL reads every strip of the file, a picture of that size.
  static void expectReadable(const std::string& file, const Picture& picture);
  // Every name holds that picture whole, all one file, and GDAL reads it.
  void expectWhole(const std::vector<std::string>& names, const Picture& picture);
  // The folder holds those names and nothing else, and the cache nothing.
  static void expectNothingLeft(const Run& run, size_t names);

  Harness h;
  std::map<std::string, std::vector<uint8_t>> bytes;
  int runs = 0;
};
