#pragma once
// What the writers and save commands show a person: log lines, the main
// window's progress bar over a row loop, and the failure reports.
#include <string>

class TSaveDialog;

// Appends one line to the main window's log.
void saveLog(const std::string& line);
// The row loops' message pump: pending window messages, every few tens of
// milliseconds.
void pumpSaveMessages();

// The main window's progress bar over one loop: shown at minimum 0, maximum
// `count`, position 0 on construction; hidden again on destruction.
class RowProgress {
 public:
  explicit RowProgress(int count);
  ~RowProgress();
  RowProgress(const RowProgress&) = delete;
  RowProgress& operator=(const RowProgress&) = delete;
  void step();         // position + 1
  void stepAndPump();  // position + 1, then the message pump
  // Back to minimum 0, maximum `count`, position 0, still shown.
  void restart(int count);
};

// Failure reports: a log line and a message box each. Whoever reports one
// has left no file behind and logs no success.
// The output file could not be created: the given log line and the common message.
void reportOpenFailure(const std::string& logLine);
void reportWriteFailure();   // a write, flush or close failed
// The new file, whole at `kept`, could not be written into `file`, which is
// as it was when `fileUnchanged`. The one report that leaves a file behind.
void reportKeptElsewhere(const std::string& file, const std::string& kept, bool fileUnchanged);
void reportNothingToSave();  // no source data behind the save
void reportTooLarge();       // beyond what the file format can describe
void reportSizeMismatch();   // the data does not match the size to save
void reportReadFailure();    // the source data could not be read to its end
// A refusal with its own log line and message text.
void reportRefusal(const std::string& logLine, const std::string& message);

// While a File | Save command runs, the file is its result: a failure report
// ends the command early, and so does a No to the replace question. Other
// commands that write a file beside their result, and the batch groups, go
// on after the message.
class FileIsTheResult {
 public:
  explicit FileIsTheResult(bool saving);
  ~FileIsTheResult();
  FileIsTheResult(const FileIsTheResult&) = delete;
  FileIsTheResult& operator=(const FileIsTheResult&) = delete;
  static bool active();

 private:
  bool saving_;
};

// The save dialog of a File | Save command: false when it was left without
// a file, which ends the save there (the file is its result).
bool chooseResultFile(TSaveDialog& dialog);
