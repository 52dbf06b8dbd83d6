/*
 * Builds the dialog in which the user picks one of 15 ASTER data sets by name. The choice stays in
 * the combo box as text, and a reader compares that text with the name table to get the group
 * index, so box and table must share the same strings.
 */
#include "formats/hdf/AsterBandSelectionForm.h"

TForm49* Form49 = nullptr;

const char* const TForm49::bandNames[15] = {
    "ASTER L1B VNIR [1]",  "ASTER L1B VNIR [2]",  "ASTER L1B VNIR [3N]", "ASTER L1B VNIR [3B]",
    "ASTER L1B SWIR [4]",  "ASTE L1B SWIR [5]",   "ASTER L1B SWIR [6]",  "ASTER L1B SWIR [7]",
    "ASTER L1B SWIR [8]",  "ASTER L1B SWIR [9]",  "ASTER L1B TIR [10]",  "ASTER L1B TIR [11]",
    "ASTER L1B TIR [12]",  "ASTER L1B TIR [13]",  "ASTER L1B TIR [14]",
};

TForm49::TForm49(TComponent* owner) : TForm(owner, "Form49") {
  setCaption("ASTER Band Selection Form");
  // The band box is read after the form closes, however it closed.
  ClosingGoesOn = true;
  setBorderStyle(bsDialog);
  setClientSize(260, 100);
  bandBox = new TComboBox(this, "bandBox");
  for (const char* name : bandNames) bandBox->Items()->Add(name);
  // Gives the box a valid entry even if the user picks nothing.
  bandBox->setText(bandNames[0]);
  bandBox->setBounds(16, 16, 228, 22);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(92, 60, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button1->Default = true;
}

void TForm49::Button1Click(TObject*) {
  // A modal result ends ShowModal; a form shown without it has to be closed directly.
  if (isModal())
    setModalResult(mrOk);
  else
    Close();
}
