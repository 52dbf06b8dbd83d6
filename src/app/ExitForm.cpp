#include "app/ExitForm.h"

#include "platform/SystemHooks.h"

TForm42* Form42 = nullptr;

TForm42::TForm42(TComponent* owner) : TForm(owner, "Form42") {
  setCaption("Exit Form");
  // System menu only: its close box hides the window and the program goes on.
  setBorderIcons(biSystemMenu);
  setBorderStyle(bsSingle);
  setClientSize(260, 90);
  // Kept above the other windows; shown, it takes the keyboard.
  setFormStyle(fsStayOnTop);
  // Answered also while a command runs: "Yes" ends the program with it.
  AnswersDuringCommands = true;

  Label1 = new TLabel(this, "Label1");
  Label1->setCaption("Are you sure you want to quit?");
  Label1->setBounds(40, 16, 200, 16);

  Button1 = new TButton(this, "Button1");
  Button1->setCaption("Yes");
  Button1->setBounds(92, 48, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  // Escape withdraws the question as the close box does.
  OnKeyPress = [this](TObject*, char& key) {
    if (key != VK_ESCAPE) return;
    key = 0;
    Close();
  };
}

// Ends the process at once: nothing is saved and the session is not reset.
void TForm42::Button1Click(TObject*) { exitProcess(0); }
