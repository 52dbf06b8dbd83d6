#pragma once
// What a running command shows a person while it works: log lines, one
// progress bar and the message pump. The main window provides the real one;
// without a window (engine tests, benchmarks) a silent one stands in.
#include <initializer_list>
#include <string>

class Feedback {
 public:
  virtual ~Feedback() = default;

  virtual void log(const std::string& line) = 0;
  // The bar at minimum 0, this maximum and position 0, shown or not as it was.
  virtual void setProgressRange(int maximum) = 0;
  virtual void setProgressShown(bool shown) = 0;
  virtual void setProgressPosition(int position) = 0;
  virtual void stepProgress() = 0;  // position + 1
  // The pump a loop calls after each row or item: delivers pending window
  // events (repaint, readouts; commands are refused) when some tens of
  // milliseconds have passed since the last delivery.
  virtual void pump() = 0;
  // The main menu's item of that name enabled or disabled.
  virtual void setMenuItemEnabled(const std::string& name, bool enabled) = 0;
  // The coordinate system caption under the readouts.
  virtual void showCoordinateSystem(const std::string& text) = 0;

  void logLines(std::initializer_list<std::string> lines) {
    for (const std::string& line : lines) log(line);
  }
  void setMenuItemsEnabled(std::initializer_list<const char*> names, bool enabled) {
    for (const char* name : names) setMenuItemEnabled(name, enabled);
  }
  // Shown at 0 of maximum.
  void startProgress(int maximum) {
    setProgressRange(maximum);
    setProgressShown(true);
  }
  // Back to 0 and hidden.
  void endProgress() {
    setProgressPosition(0);
    setProgressShown(false);
  }
};

// Shows nothing.
class SilentFeedback : public Feedback {
 public:
  void log(const std::string&) override {}
  void setProgressRange(int) override {}
  void setProgressShown(bool) override {}
  void setProgressPosition(int) override {}
  void stepProgress() override {}
  void pump() override {}
  void setMenuItemEnabled(const std::string&, bool) override {}
  void showCoordinateSystem(const std::string&) override {}
};

// The running program's feedback: the main window's once it exists, else a
// silent one.
Feedback& feedback();
// Makes f the one feedback() returns; null goes back to the silent one.
void setFeedback(Feedback* f);

// The pump under the name the iterative solvers use.
inline void processPendingMessages() { feedback().pump(); }
