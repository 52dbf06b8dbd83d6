#pragma once
// A Feedback that keeps what an engine showed, for tests without a window:
// the log lines and the progress bar's events in order.
#include <string>
#include <vector>

#include "session/Feedback.h"

class RecordingFeedback : public Feedback {
 public:
  RecordingFeedback() { setFeedback(this); }
  ~RecordingFeedback() override { setFeedback(nullptr); }
  RecordingFeedback(const RecordingFeedback&) = delete;
  RecordingFeedback& operator=(const RecordingFeedback&) = delete;

  std::vector<std::string> lines;
  // "range N", "shown", "hidden", "position N", "step", "pump", in order.
  std::vector<std::string> events;
  int steps = 0, pumps = 0;

  void log(const std::string& line) override { lines.push_back(line); }
  void setProgressRange(int maximum) override {
    events.push_back("range " + std::to_string(maximum));
  }
  void setProgressShown(bool shown) override { events.push_back(shown ? "shown" : "hidden"); }
  void setProgressPosition(int position) override {
    events.push_back("position " + std::to_string(position));
  }
  void stepProgress() override {
    events.push_back("step");
    ++steps;
  }
  void pump() override {
    events.push_back("pump");
    ++pumps;
  }
  void setMenuItemEnabled(const std::string& name, bool enabled) override {
    events.push_back((enabled ? "enable " : "disable ") + name);
  }
  void showCoordinateSystem(const std::string& text) override {
    events.push_back("coordinates " + text);
  }
};
