/*
 * Passes log lines, progress, menu states and the coordinate text straight on to the main window's
 * controls. It keeps only a reference to that window, which must therefore outlive it.
 */
#include "app/WindowFeedback.h"

#include "app/MainWindow.h"

void WindowFeedback::log(const std::string& line) { window_.Memo1->Lines->Add(line); }

void WindowFeedback::setProgressRange(int maximum) {
  TProgressBar* bar = window_.ProgressBar1;
  // Back to 0 first: the new range then shows it.
  bar->setPosition(0);
  bar->setMin(0);
  bar->setMax(maximum);
}

void WindowFeedback::setProgressShown(bool shown) {
  if (shown) {
    window_.ProgressBar1->Show();
  } else {
    window_.ProgressBar1->Hide();
  }
}

void WindowFeedback::setProgressPosition(int position) {
  window_.ProgressBar1->setPosition(position);
}
void WindowFeedback::stepProgress() { window_.ProgressBar1->StepBy(1); }
void WindowFeedback::pump() { window_.processMessages(); }

void WindowFeedback::setMenuItemEnabled(const std::string& name, bool enabled) {
  // A name that findMenuItem does not know is ignored, so callers need not test whether the entry
  // exists.
  if (TMenuItem* item = window_.findMenuItem(name)) item->setEnabled(enabled);
}

void WindowFeedback::showCoordinateSystem(const std::string& text) {
  window_.coordinateLabel->setCaption(text);
}
