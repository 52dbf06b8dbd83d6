/*
 * Builds a small fixed-size dialog in code and turns the text of its combo box into a float. The
 * global Form39 starts null, so a form must be assigned to it before askFftScaleFactor is called.
 */
#include "fourier/FftScaleFactorForm.h"

#include "platform/TextConversions.h"

TForm39* Form39 = nullptr;

TForm39::TForm39(TComponent* owner) : TForm(owner, "Form39") {
  setCaption("FFT Scale Factor");
  // The factor is read however the dialog closes.
  ClosingGoesOn = true;
  setBorderStyle(bsDialog);
  setFormStyle(fsStayOnTop);
  setClientSize(220, 110);
  Label1 = new TLabel(this, "Label1");
  Label1->setCaption("FFT Image Scale Factor");
  Label1->setBounds(16, 12, 180, 16);
  scaleFactorComboBox = new TComboBox(this, "scaleFactorComboBox");
  scaleFactorComboBox->setBounds(16, 36, 120, 24);
  for (const char* item : {"1", "10", "100", "200", "500", "1000", "2000", "5000", "10000"})
    scaleFactorComboBox->Items()->Add(item);
  // Set only at construction: an untouched first showing yields 1000.0f.
  scaleFactorComboBox->setText("1000");
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(16, 72, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button1->Default = true;
}

void TForm39::Button1Click(TObject*) {
  setModalResult(mrOk);
  Close();
}

float askFftScaleFactor() {
  Form39->ShowModal();
  // Conversion goes through an integer, so "2000" gives 2000.0f.
  return float(StrToInt(Form39->scaleFactorComboBox->Text()));
}
