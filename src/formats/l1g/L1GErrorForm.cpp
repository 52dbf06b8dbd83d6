/*
 * Builds the notice that asks for manual entry after a metadata failure; its button just closes
 * the form and passes no result back.
 */
#include "formats/l1g/L1GErrorForm.h"

TL1GErrorForm* L1GErrorForm = nullptr;

TL1GErrorForm::TL1GErrorForm(TComponent* owner) : TForm(owner, "L1GErrorForm") {
  setCaption("Error!");
  setClientSize(280, 96);
  Label1 = new TLabel(this, "Label1");
  Label1->setCaption("Error opening or processing metadata file");
  Label1->setBounds(16, 12, 250, 16);
  Label2 = new TLabel(this, "Label2");
  Label2->setCaption("Please enter data manually");
  Label2->setBounds(16, 32, 250, 16);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(102, 60, 75, 25);
  Button1->OnClick = [this](TObject*) { Close(); };
  Button1->Default = true;
}
