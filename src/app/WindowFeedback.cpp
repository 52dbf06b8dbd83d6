#include "app/WindowFeedback.h"

#include "vcl/Application.h"
#include "vcl/Memo.h"
#include "vcl/ProgressBar.h"

void WindowFeedback::log(const std::string& line) { log_->Lines->Add(line); }

void WindowFeedback::setProgressRange(int maximum) {
  bar_->setMin(0);
  bar_->setMax(maximum);
  bar_->setPosition(0);
}

void WindowFeedback::setProgressShown(bool shown) {
  if (shown) {
    bar_->Show();
  } else {
    bar_->Hide();
  }
}

void WindowFeedback::setProgressPosition(int position) { bar_->setPosition(position); }
void WindowFeedback::stepProgress() { bar_->StepBy(1); }
void WindowFeedback::pump() { Application->ProcessMessages(); }
