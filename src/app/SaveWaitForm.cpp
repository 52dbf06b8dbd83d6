#include "app/SaveWaitForm.h"

#include <string>
#include <utility>

#include "vcl/Timer.h"

namespace {

// A path too long for a line of the form shows its start and its end, the
// file's name.
std::string shownPath(const std::string& file) {
  constexpr size_t longest = 56;
  if (file.size() <= longest) return file;
  // Cut between characters, never inside one of several bytes.
  const auto isContinuation = [&file](size_t at) {
    return (static_cast<unsigned char>(file[at]) & 0xC0) == 0x80;
  };
  size_t start = 20, end = file.size() - (longest - start - 3);
  while (start > 0 && isContinuation(start)) --start;
  while (end < file.size() && isContinuation(end)) ++end;
  return file.substr(0, start) + "..." + file.substr(end);
}

}  // namespace

TSaveWaitForm::TSaveWaitForm(const std::string& file, std::function<bool()> tryLock)
    : TForm(nullptr, "SaveWaitForm"), tryLock_(std::move(tryLock)) {
  setCaption("Waiting");
  setBorderStyle(bsDialog);

  // The text wraps at the form's width, and the form grows with it.
  Label1 = new TLabel(this, "Label1");
  Label1->setWordWrap(true);
  Label1->setBounds(16, 12, 408, 72);
  const std::string shown = shownPath(file);
  Label1->setCaption("Another copy of the program is saving " + shown +
                     ".  This save waits until that one has finished.  Give Up leaves " + shown +
                     " as it is and writes nothing.");
  Label1->adjustBounds();

  GiveUpButton = new TButton(this, "GiveUpButton");
  GiveUpButton->setCaption("Give Up");
  GiveUpButton->setBounds(175, Label1->Top() + Label1->Height() + 10, 90, 25);
  GiveUpButton->ModalResult = mrCancel;
  GiveUpButton->Cancel = true;
  setClientSize(440, GiveUpButton->Top() + GiveUpButton->Height() + 11);

  LockPoll = new TTimer(this, "LockPoll");
  LockPoll->setInterval(100);
  LockPoll->OnTimer = [this](TObject*) {
    if (isModal() && ModalResult() == mrNone && tryLock_()) setModalResult(mrOk);
  };
}

bool waitForAnotherCopysSave(const std::string& file, const std::function<bool()>& tryLock) {
  TSaveWaitForm form(file, tryLock);
  return form.ShowModal() == mrOk;
}
