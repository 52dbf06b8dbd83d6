#include "vcl/Button.h"

#include <QPushButton>

#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/QtSupport.h"

TButton::TButton(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* button = new QPushButton(hostOf(parent));
  attachWidget(button);
  setBounds(0, 0, 75, 25);
  QObject::connect(button, &QPushButton::clicked, [this] { guarded([this] { Click(); }); });
}

// A person presses the button. On a modal dialog it answers the command
// waiting on it, and on a form made to answer during commands it acts at
// once; anywhere else it is a command of its own.
void TButton::Click() {
  for (const TControl* c = this; c; c = c->Parent())
    if (!c->Enabled()) return;
  TForm* form = ParentForm();
  auto press = [this, form] {
    fireClick();
    if (ModalResult != mrNone && form) form->setModalResult(ModalResult);
  };
  if (!Application || (form && (form->isModal() || form->AnswersDuringCommands)))
    press();
  else
    Application->runCommand(press);
}
