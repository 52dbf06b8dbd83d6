#include "app/SaveWaitForm.h"

#include "vcl/Timer.h"

TSaveWaitForm::TSaveWaitForm(const std::string& file, std::function<bool()> tryLock)
    : TForm(nullptr, "SaveWaitForm"), tryLock_(std::move(tryLock)) {
  setCaption("Waiting");
  setBorderStyle(bsDialog);
  setClientSize(440, 130);

  Label1 = new TLabel(this, "Label1");
  Label1->setCaption("Another copy of the program is saving " + file +
                     ".  This save waits until that one has finished.  Give Up leaves " + file +
                     " as it is and writes nothing.");
  Label1->AutoSize = false;
  Label1->setWordWrap(true);
  Label1->setBounds(16, 12, 408, 72);

  GiveUpButton = new TButton(this, "GiveUpButton");
  GiveUpButton->setCaption("Give Up");
  GiveUpButton->setBounds(175, 94, 90, 25);
  GiveUpButton->ModalResult = mrCancel;
  GiveUpButton->Cancel = true;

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
