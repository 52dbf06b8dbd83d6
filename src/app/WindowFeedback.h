#pragma once
// The main window's log and progress bar as the feedback every engine uses.
#include "session/Feedback.h"

class TMainWindow;

class WindowFeedback : public Feedback {
 public:
  explicit WindowFeedback(TMainWindow& window) : window_(window) {}
  void log(const std::string& line) override;
  void setProgressRange(int maximum) override;
  void setProgressShown(bool shown) override;
  void setProgressPosition(int position) override;
  void stepProgress() override;
  void pump() override;
  void setMenuItemEnabled(const std::string& name, bool enabled) override;
  void showCoordinateSystem(const std::string& text) override;

 private:
  TMainWindow& window_;
};
