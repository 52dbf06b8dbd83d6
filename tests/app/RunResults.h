#pragma once
// Whether a run of a menu command showed its result: a picture drawn into
// a window on screen (an empty one is none), a window come on screen, a
// file written, a criteria bar moved, or what the command's result is where
// it is none of these (a line of the log, a control of the main window that
// comes up, a save item offered, a window taken off the screen).
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "WindowPictures.h"

class Harness;

// The files under the temporary folder with what a write changes.
using FileStamps = std::map<std::string, std::tuple<int64_t, int64_t, uint64_t>>;
FileStamps fileStamps(const Harness& h);

// What a user keeps of a run: the windows' pictures and the files written.
struct Made {
  Pictures pictures;
  FileStamps files;
};
Made madeNow(const Harness& h);

// What was made since, in words ("" when nothing): a picture drawn into a
// window on screen or a window come on screen, a file written.
std::string madeSince(const Harness& h, const Made& then);

// What a run starts from.
struct RunStart {
  Made made;
  std::vector<int> bars;  // the criteria form's
  size_t logBefore = 0;
  std::set<std::string> enabled;  // the menu items
  std::set<std::string> windows;  // on screen
};
RunStart runStartNow(const Harness& h);

// The result the command's run showed since it started, in words ("" when none).
std::string resultSince(const Harness& h, const std::string& item, const RunStart& start);

// The names of saved files carry a count of the saves: "saved3.tif" is
// "saved#.tif". The free memory logged is the machine's.
std::string withoutSaveCount(const std::string& text);

// What a run did: how it ended, what it told and logged (its elapsed time
// left out), the forms it showed modally, the windows' pictures after it
// and the files it wrote or changed, by their names less the save count.
struct RunSeen {
  bool endedEarly = false;
  std::vector<std::string> told, logged;
  std::set<std::string> forms;
  Pictures pictures;
  std::multimap<std::string, std::vector<uint8_t>> files;
};
// Watches runs: begin just before the command, seen once it has run.
class RunWatch {
 public:
  explicit RunWatch(const Harness& h) : h_(h) {}
  void begin();
  RunSeen seen() const;
  // The pictures as the run found them.
  const Pictures& picturesBefore() const { return picturesBefore_; }

 private:
  const Harness& h_;
  int earlyEnds_ = 0;
  size_t messages_ = 0, logged_ = 0, modal_ = 0;
  FileStamps files_;
  Pictures picturesBefore_;
};

// Lines of text, one a line, for a failure's message.
template <class Lines>
std::string quotedLines(const Lines& said) {
  std::string text;
  for (const std::string& line : said) text += "\n    \"" + line + "\"";
  return text.empty() ? " nothing" : text;
}
