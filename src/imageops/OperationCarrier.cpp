#include "imageops/OperationCarrier.h"

#include "app/MainWindow.h"

namespace imageops {

void logLines(std::initializer_list<std::string> lines) {
  if (!MainWindow) return;
  for (const std::string& line : lines) MainWindow->Memo1->Lines->Add(line);
}

ProgressRun::ProgressRun(int maximum, Pump pump) : pump_(pump) {
  if (!MainWindow) return;
  TProgressBar* bar = MainWindow->ProgressBar1;
  bar->setMin(0);
  bar->setMax(maximum);
  bar->setPosition(0);
  bar->Show();
}

void hideProgressBar() {
  if (!MainWindow) return;
  MainWindow->ProgressBar1->setPosition(0);
  MainWindow->ProgressBar1->Hide();
}

ProgressRun::~ProgressRun() { hideProgressBar(); }

void ProgressRun::step() {
  if (!MainWindow) return;
  TProgressBar* bar = MainWindow->ProgressBar1;
  bar->setPosition(bar->Position() + 1);
  if (pump_ == Pump::afterEachStep) pumpMessages();
}

void applyLevelTable(const LevelTable& table, unsigned char* const* source,
                     unsigned char* const* target, int rows, int columns) {
  for (int r = 0; r < rows; ++r) {
    const unsigned char* in = source[r];
    unsigned char* out = target[r];
    for (int c = 0; c < columns; ++c) out[c] = table[in[c]];
  }
}

}  // namespace imageops
