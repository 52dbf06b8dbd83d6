#include "vcl/Button.h"

#include <QKeyEvent>
#include <QPushButton>

#include "vcl/Application.h"
#include "vcl/Form.h"
#include "vcl/QtSupport.h"

namespace {

// Enter presses the focused button as Space does; the platform's own push
// button takes Enter only inside its own dialogs.
class ButtonWidget : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override {
    if (!isEnterKey(*event)) return QPushButton::keyPressEvent(event);
    // Held down, the key presses once: the first press may close the form.
    if (!event->isAutoRepeat()) click();
  }
};

}  // namespace

TButton::TButton(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* button = new ButtonWidget(hostOf(parent));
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
  if (form) form->focusNextStep(this);
}
