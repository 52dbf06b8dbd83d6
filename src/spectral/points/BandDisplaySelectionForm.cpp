/*
 * Runs the dialog that picks one band for a gray display or three for a colour composite. Clicks
 * on the colour boxes fill three stored band numbers in click order, while the gray choice is read
 * from the radio buttons only when OK is pressed. OK then decides whether the form may close, and
 * callers read the result through the getters. The ten buttons and ten boxes start disabled, and
 * nothing in this class enables them.
 */
#include "spectral/points/BandDisplaySelectionForm.h"

#include <algorithm>

TForm37* Form37 = nullptr;

TForm37::TForm37(TComponent* owner) : TForm(owner, "Form37") {
  setCaption("Band Display Selection Form");
  // The choice is read after the form closes, however it closed.
  ClosingGoesOn = true;
  setBorderIcons(biSystemMenu);
  setClientSize(397, 377);

  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->setCaption("Grayscale Band Selection");
  GroupBox1->setBounds(16, 16, 175, 280);
  GroupBox2 = new TGroupBox(this, "GroupBox2");
  GroupBox2->setCaption("Color Band Selection");
  GroupBox2->setBounds(206, 16, 175, 280);
  GroupBox2->setEnabled(false);
  for (int i = 0; i < 10; ++i) {
    const std::string number = std::to_string(i + 1);
    RadioButton[i] = new TRadioButton(GroupBox1, "RadioButton" + number);
    RadioButton[i]->setCaption("Band" + number);
    RadioButton[i]->setBounds(12, 20 + 25 * i, 90, 17);
    RadioButton[i]->setEnabled(false);
    CheckBox[i] = new TCheckBox(GroupBox2, "CheckBox" + number);
    CheckBox[i]->setCaption("Band" + number);
    CheckBox[i]->setBounds(12, 20 + 25 * i, 90, 17);
    CheckBox[i]->setEnabled(false);
    // The index is captured by value and turned into a band number, so the box at index 3 reports
    // band 4.
    CheckBox[i]->OnClick = [this, i](TObject*) { CheckBoxClick(i + 1); };
  }
  // Index 3 is band 4, the same as the starting value of singleBand, so the button and the stored
  // choice agree.
  RadioButton[3]->setChecked(true);

  grayscaleRadioButton = new TRadioButton(this, "grayscaleRadioButton");
  grayscaleRadioButton->setCaption("Display Single Band");
  grayscaleRadioButton->setBounds(16, 304, 175, 17);
  grayscaleRadioButton->setChecked(true);
  colorRadioButton = new TRadioButton(this, "colorRadioButton");
  colorRadioButton->setCaption("Display Color Composite");
  colorRadioButton->setBounds(206, 304, 175, 17);
  grayscaleRadioButton->OnClick = [this](TObject* s) { grayscaleRadioButtonClick(s); };
  colorRadioButton->OnClick = [this](TObject* s) { colorRadioButtonClick(s); };
  // Runs the handler of whichever display button is checked, so that the enabled group matches it
  // after a restore.
  OnDesignRestored = [this](TObject* s) {
    if (grayscaleRadioButton->Checked()) grayscaleRadioButtonClick(s);
    if (colorRadioButton->Checked()) colorRadioButtonClick(s);
  };

  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(16, 336, 90, 25);
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button1->Default = true;
  Button2 = new TButton(this, "Button2");
  Button2->setCaption("Clear Selection");
  Button2->setBounds(206, 336, 110, 25);
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
}

// Zero marks an empty colour band. Clicking 5, 3 and 2 after a clear stores them as colour bands
// 1, 2 and 3 in that order; once all three are filled, a further click changes nothing.
void TForm37::CheckBoxClick(int number) {
  for (int* band : {&colorBand1, &colorBand2, &colorBand3})
    if (*band == 0) {
      *band = number;
      return;
    }
}

void TForm37::grayscaleRadioButtonClick(TObject*) {
  GroupBox1->setEnabled(true);
  GroupBox2->setEnabled(false);
}

void TForm37::colorRadioButtonClick(TObject*) {
  GroupBox2->setEnabled(true);
  GroupBox1->setEnabled(false);
}

// The single band is stored before the check, so it is updated even if the form then stays open.
void TForm37::Button1Click(TObject*) {
  for (int i = 0; i < 10; ++i)
    if (RadioButton[i]->Checked()) {
      singleBand = i + 1;
      break;
    }
  // This counts the checked boxes, not the stored colour bands. The count matters only for a
  // composite, because a gray display is accepted with whatever boxes are checked.
  const auto checked = std::count_if(CheckBox, CheckBox + 10, [](TCheckBox* box) { return box->Checked(); });
  if (checked == 3 || grayscaleRadioButton->Checked()) {
    setModalResult(mrOk);
    return;
  }
  // With a composite chosen and, say, two boxes checked, both are cleared and no modal result is
  // set, so the user starts the selection again.
  Button2Click(nullptr);
  ShowMessage("You must check exactly three bands.  Please enter selections again.");
}

// The numbers are zeroed after the boxes. Where unchecking a box fires its OnClick, as in the VCL,
// CheckBoxClick would store that band, and this order wipes it again.
void TForm37::Button2Click(TObject*) {
  for (TCheckBox* box : CheckBox) box->setChecked(false);
  colorBand1 = colorBand2 = colorBand3 = 0;
}

// Restores the stored bands to their BandChoice defaults; the checked states of the controls are
// not touched here.
void TForm37::resetForNewSession() {
  setColorBand1(0);
  setColorBand2(0);
  setColorBand3(0);
  setSingleBand(4);
}
