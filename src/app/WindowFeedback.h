#pragma once
// The main window's log and progress bar as the feedback every engine uses.
#include "session/Feedback.h"

class TMemo;
class TProgressBar;

class WindowFeedback : public Feedback {
 public:
  WindowFeedback(TMemo* log, TProgressBar* bar) : log_(log), bar_(bar) {}
  void log(const std::string& line) override;
  void setProgressRange(int maximum) override;
  void setProgressShown(bool shown) override;
  void setProgressPosition(int position) override;
  void stepProgress() override;
  void pump() override;

 private:
  TMemo* log_;
  TProgressBar* bar_;
};
