#pragma once
// What every image operation shares, kept in one place: log lines, the row
// loop under the progress bar with its message pump (all through feedback()),
// and the lookup-table pass. The operations themselves hold only their
// arithmetic.
#include <array>
#include <initializer_list>
#include <string>

namespace imageops {

// Appends each line to the log, in order.
void logLines(std::initializer_list<std::string> lines);

enum class Pump { off, afterEachStep };

// Resets the progress bar to 0 and hides it.
void hideProgressBar();

// The progress bar for one loop: shown at 0 of maximum when made, advanced
// by step(), reset to 0 and hidden however the loop is left.
class ProgressRun {
 public:
  ProgressRun(int maximum, Pump pump);
  ~ProgressRun();
  ProgressRun(const ProgressRun&) = delete;
  ProgressRun& operator=(const ProgressRun&) = delete;
  void step();

 private:
  Pump pump_;
};

// body(r) for r = first .. last-1, one progress step after each row; the
// bar counts up to barMaximum.
template <class Body>
void forEachRow(int first, int last, int barMaximum, Pump pump, Body&& body) {
  ProgressRun progress(barMaximum, pump);
  for (int r = first; r < last; ++r) {
    body(r);
    progress.step();
  }
}

using LevelTable = std::array<unsigned char, 256>;

// target(r, c) = table[source(r, c)]; source and target may be one band.
void applyLevelTable(const LevelTable& table, unsigned char* const* source,
                     unsigned char* const* target, int rows, int columns);

}  // namespace imageops
