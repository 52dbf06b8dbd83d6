#include "writers/SaveFeedback.h"

#include "app/MainWindow.h"

// The writers also run without the program around them (benchmarks); they
// then show nothing.
void saveLog(const std::string& line) {
  if (MainWindow) MainWindow->Memo1->Lines->Add(line);
}

void pumpSaveMessages() {
  if (MainWindow) MainWindow->processMessages();
}

RowProgress::RowProgress(int count) {
  if (!MainWindow) return;
  MainWindow->ProgressBar1->Show();
  restart(count);
}

RowProgress::~RowProgress() {
  if (MainWindow) MainWindow->ProgressBar1->Hide();
}

void RowProgress::restart(int count) {
  if (!MainWindow) return;
  TProgressBar* bar = MainWindow->ProgressBar1;
  bar->setMin(0);
  bar->setMax(count);
  bar->setPosition(0);
}

void RowProgress::step() {
  if (MainWindow) MainWindow->ProgressBar1->StepBy(1);
}

void RowProgress::stepAndPump() {
  step();
  pumpSaveMessages();
}

void reportRefusal(const std::string& logLine, const std::string& message) {
  saveLog(logLine);
  if (Application) ShowMessage(message);
}

void reportOpenFailure(const std::string& logLine) {
  reportRefusal(logLine,
                "Output file could not be opened.  Check to see of another application is using it.");
}

void reportWriteFailure() {
  reportRefusal("could not write output file",
                "The output file could not be written completely (the disk may be full).  "
                "The incomplete file was deleted.");
}

void reportNothingToSave() {
  reportRefusal("nothing to save", "There is no image data to save.  No file was written.");
}

void reportTooLarge() {
  reportRefusal("image too large for the file format",
                "The image is too large for this file format.  No file was written.");
}

void reportSizeMismatch() {
  reportRefusal("image size does not match the file",
                "The image data does not match the size of the file to save.  "
                "No file was written.");
}

void reportReadFailure() {
  reportRefusal("could not read the image data",
                "The image data could not be read to its end.  No file was written.");
}
