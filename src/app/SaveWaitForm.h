#pragma once
#include <functional>
#include <string>

#include "vcl/Vcl.h"

class TTimer;

// "Waiting": a save waits while another copy of the program writes into
// the same file. The form tries the file's lock every tenth of a second
// and closes with mrOk once this save has it; Give Up (Escape, the close
// box) ends the wait and the save, the file left as it is.
class TSaveWaitForm : public TForm {
 public:
  TSaveWaitForm(const std::string& file, std::function<bool()> tryLock);

  TLabel* Label1;
  TButton* GiveUpButton;
  TTimer* LockPoll;

 private:
  std::function<bool()> tryLock_;
};

// The saves' wait (platform/CopyIntoFile.h): the form shown until the lock
// is taken (true) or the person gives up (false).
bool waitForAnotherCopysSave(const std::string& file, const std::function<bool()>& tryLock);
