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
