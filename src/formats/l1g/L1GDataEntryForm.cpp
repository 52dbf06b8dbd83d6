#include "formats/l1g/L1GDataEntryForm.h"

TL1GDataEntryForm* L1GDataEntryForm = nullptr;

TL1GDataEntryForm::TL1GDataEntryForm(TComponent* owner) : TForm(owner, "L1GDataEntryForm") {
  setCaption("L1G Width and Length Data Entry Form");
  lengthEditBox = new TEdit(this, "lengthEditBox");
  lengthEditBox->setBounds(16, 40, 100, 21);
  widthEditBox = new TEdit(this, "widthEditBox");
  widthEditBox->setBounds(16, 88, 100, 21);
  for (TEdit* box : {lengthEditBox, widthEditBox}) box->setText("50");
}

void TL1GDataEntryForm::resetForNewSession() {
  for (TEdit* box : {lengthEditBox, widthEditBox}) box->setText("100");
}
