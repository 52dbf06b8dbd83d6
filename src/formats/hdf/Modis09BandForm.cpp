/*
 * Builds a small OK dialog with two combo boxes stacked in the same place, one offering two bands
 * and one seven. Both start hidden, so the code that opens the form has to show one of them first.
 */
#include "formats/hdf/Modis09BandForm.h"

TForm50* Form50 = nullptr;

TForm50::TForm50(TComponent* owner) : TForm(owner, "Form50") {
  setCaption("MODIS 09 Band Form");
  // The band box is read after the form closes, however it closed.
  ClosingGoesOn = true;
  setBorderStyle(bsDialog);
  setClientSize(220, 100);
  MODISBox = new TComboBox(this, "MODISBox");
  MODISA1Box = new TComboBox(this, "MODISA1Box");
  const struct {
    TComboBox* box;
    int bands;
  } boxes[] = {{MODISBox, 2}, {MODISA1Box, 7}};
  for (const auto& entry : boxes) {
    for (int band = 1; band <= entry.bands; ++band)
      entry.box->Items()->Add("Band " + std::to_string(band));
    entry.box->setText("Band 1");
    entry.box->setBounds(16, 16, 188, 22);
    entry.box->setVisible(false);
  }
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(72, 60, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button1->Default = true;
}

void TForm50::Button1Click(TObject*) {
  // Setting a result ends a modal run; a form shown without one has no such run to end and is
  // closed directly.
  if (isModal())
    setModalResult(mrOk);
  else
    Close();
}
