#include "display/ColorPixelForm.h"

TcolorPixelForm* colorPixelForm = nullptr;

namespace {

const char* const kInstructions[] = {"Select a color from the Color Selectrion Group Box",
                                     "Then click on the image to select a pixel",
                                     "To un-highlight do not click on the image",
                                     "When done selecting", "click 'OK'"};
const char* const kColours[10] = {"Red",    "Orange", "Yellow",      "Green",       "Blue",
                                  "Indigo", "Violet", "Light Blue", "Light Green", "Pink"};

}  // namespace

TcolorPixelForm::TcolorPixelForm(TComponent* owner) : TForm(owner, "colorPixelForm") {
  setCaption("Color Pixel Form");
  setBorderIcons(biSystemMenu);
  setClientSize(330, 330);
  int top = 8;
  for (const char* text : kInstructions) {
    auto* label = new TLabel(this, "Label" + std::to_string(top / 18 + 1));
    label->setCaption(text);
    label->setBounds(8, top, 300, 16);
    top += 18;
  }
  TEdit** edits[3] = {&Edit1, &Edit2, &Edit3};
  for (int i = 0; i < 3; ++i) {
    *edits[i] = new TEdit(this, "Edit" + std::to_string(i + 1));
    (*edits[i])->setBounds(8 + 64 * i, 104, 56, 21);
    (*edits[i])->setText("255");
  }
  Edit3->setReadOnly(true);

  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->setCaption("Color Selection Group Box");
  GroupBox1->setBounds(8, 136, 314, 150);
  for (int i = 0; i < 10; ++i) {
    RadioButtons[i] = new TRadioButton(GroupBox1, "RadioButton" + std::to_string(i + 1));
    RadioButtons[i]->setCaption(kColours[i]);
    RadioButtons[i]->setBounds(8 + 150 * (i / 5), 20 + 24 * (i % 5), 140, 17);
  }
  RadioButtons[1]->setChecked(true);

  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(128, 296, 75, 25);
  setFormStyle(fsStayOnTop);
}
