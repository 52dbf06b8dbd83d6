/*
 * Builds a fixed-size question box in code and records which button closed it. Both handlers store
 * the answer in proceed and close the form, but only Button1Click sets mrOk, and saveRgbJpegSmall
 * goes on only when it finds both.
 */
#include "writers/JpegSizeWarningForm.h"

TForm19* Form19 = nullptr;

TForm19::TForm19(TComponent* owner) : TForm(owner, "Form19") {
  setCaption("Information");
  setBorderStyle(bsSingle);
  setClientSize(290, 120);
  // Kept above the other windows.
  setFormStyle(fsStayOnTop);

  Label1 = new TLabel(this, "Label1");
  Label1->setCaption(
      "File may be too  large for saving in jpg  format.  Choose .bmp instead if save fails");
  Label1->AutoSize = false;
  Label1->setWordWrap(true);
  Label1->setBounds(16, 12, 258, 48);

  Button1 = new TButton(this, "Button1");
  Button1->setCaption("Proceed");
  Button1->setBounds(40, 76, 90, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };

  Button2 = new TButton(this, "Button2");
  Button2->setCaption("Abort Save");
  Button2->setBounds(160, 76, 90, 25);
  Button2->OnClick = [this](TObject* sender) { Button2Click(sender); };
  // Enter answers "Proceed" and Escape answers "Abort Save".
  Button1->Default = true;
  Button2->Cancel = true;
}

void TForm19::Button1Click(TObject*) {
  proceed = 1;
  // The one answer that goes on with the save that asked.
  setModalResult(mrOk);
  Close();
}

void TForm19::Button2Click(TObject*) {
  proceed = 0;
  Close();
}
