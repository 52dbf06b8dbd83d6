/*
 * Lays out a chooser with ten gray radio buttons and ten colour boxes, and returns it to a
 * starting state for a new session. The band controls are created disabled, and no click handlers
 * are attached here. Band 4 is the default both as the checked button and as the stored single
 * band, so the two have to be changed together.
 */
#include "spectral/points/Form37.h"

TForm37* Form37 = nullptr;

TForm37::TForm37(TComponent* owner) : TForm(owner, "Form37") {
  setCaption("Band Display Selection Form");
  setBorderIcons(biSystemMenu);

  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->setCaption("Grayscale Band Selection");
  GroupBox1->setBounds(16, 16, 120, 280);
  GroupBox2 = new TGroupBox(this, "GroupBox2");
  GroupBox2->setCaption("Color Band Selection");
  GroupBox2->setBounds(152, 16, 120, 280);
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
  }
  // Index 3 is band 4, the same band that resetForNewSession stores.
  RadioButton[3]->setChecked(true);

  grayscaleRadioButton = new TRadioButton(this, "grayscaleRadioButton");
  grayscaleRadioButton->setCaption("Display Single Band");
  grayscaleRadioButton->setBounds(16, 304, 140, 17);
  grayscaleRadioButton->setChecked(true);
  colorRadioButton = new TRadioButton(this, "colorRadioButton");
  colorRadioButton->setCaption("Display Color Composite");
  colorRadioButton->setBounds(152, 304, 160, 17);
}

// Disables the band controls one by one, so bands of the last session cannot be picked before they
// are enabled again.
void TForm37::resetForNewSession() {
  for (int i = 0; i < 10; ++i) {
    RadioButton[i]->setEnabled(false);
    CheckBox[i]->setEnabled(false);
    CheckBox[i]->setChecked(false);
  }
  RadioButton[3]->setChecked(true);
  grayscaleRadioButton->setChecked(true);
  colorRadioButton->setChecked(false);
  setColorBand1(0);
  setColorBand2(0);
  setColorBand3(0);
  setSingleBand(4);
  colorRadioButton->setEnabled(true);
  // The group is enabled here, although the constructor leaves it disabled; its boxes remain
  // disabled individually by the loop above.
  GroupBox2->setEnabled(true);
}
