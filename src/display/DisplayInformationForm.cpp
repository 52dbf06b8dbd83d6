/*
 * Builds a fixed-size notice in code: a wrapped message above one button, whose click handler
 * closes the form.
 */
#include "display/DisplayInformationForm.h"

TdisplayInformationForm* displayInformationForm = nullptr;

TdisplayInformationForm::TdisplayInformationForm(TComponent* owner)
    : TForm(owner, "displayInformationForm") {
  setCaption("Display Information!");
  // With no title bar icons, the button is the form's own visible way out.
  setBorderIcons(0);
  setClientSize(320, 130);
  Label1 = new TLabel(this, "Label1");
  Label1->setCaption(
      "The image is too large to reliably display but you can still save it in .bmp format for "
      "viewing in this or another application. ");
  Label1->setWordWrap(true);
  Label1->setBounds(16, 16, 288, 64);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  // Centred in the 320 wide client area: 122 to the left, 75 of button, 123 to the right.
  Button1->setBounds(122, 92, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  // Only OK, which closes the box: Escape closes it too.
  Button1->Default = true;
  Button1->Cancel = true;
}

void TdisplayInformationForm::Button1Click(TObject*) { Close(); }
