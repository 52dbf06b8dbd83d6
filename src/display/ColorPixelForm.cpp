/*
 * Builds the colour selection window and turns its OK button into one of four commands on the main
 * window. The position of a radio button in its table is also its palette index, so the order of
 * the buttons ties the constructor to paletteButton. The three mode flags have to be set before OK
 * is pressed, since the click handler reads them only then.
 */
#include "display/ColorPixelForm.h"

#include "app/MainWindow.h"

TcolorPixelForm* colorPixelForm = nullptr;

TcolorPixelForm::TcolorPixelForm(TComponent* owner) : TForm(owner, "colorPixelForm") {
  setCaption("Color Pixel Form");
  setBorderIcons(biSystemMenu);
  // Kept above the other windows, because the user clicks on the image while this one is open.
  setFormStyle(fsStayOnTop);
  setClientSize(330, 330);
  // Addresses of the member pointers, so that the loop can fill the fields themselves.
  TLabel** labels[5] = {&Label1, &Label2, &Label3, &Label4, &Label5};
  const char* captions[5] = {"Select a color from the Color Selectrion Group Box",
                             "Then click on the image to select a pixel",
                             "To un-highlight do not click on the image", "When done selecting",
                             "click 'OK'"};
  for (int i = 0; i < 5; ++i) {
    *labels[i] = new TLabel(this, "Label" + std::to_string(i + 1));
    (*labels[i])->setCaption(captions[i]);
    (*labels[i])->setBounds(8, 8 + 18 * i, 310, 16);
  }
  TEdit** edits[3] = {&Edit1, &Edit2, &Edit3};
  for (int i = 0; i < 3; ++i) {
    *edits[i] = new TEdit(this, "Edit" + std::to_string(i + 1));
    (*edits[i])->setText("255");
    (*edits[i])->setBounds(8 + 60 * i, 104, 52, 22);
  }
  Edit3->setReadOnly(true);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(200, 102, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button1->Default = true;
  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->setCaption("Color Selection Group Box");
  GroupBox1->setBounds(8, 136, 310, 186);
  TRadioButton** buttons[10] = {&RadioButton1, &RadioButton2, &RadioButton3, &RadioButton4,
                                &RadioButton5, &RadioButton6, &RadioButton7, &RadioButton8,
                                &RadioButton9, &RadioButton10};
  const char* colours[10] = {"Red",    "Orange", "Yellow",     "Green",       "Blue",
                             "Indigo", "Violet", "Light Blue", "Light Green", "Pink"};
  // Two columns of five: i = 7 falls in column 1, row 2, and is placed at 158, 84.
  for (int i = 0; i < 10; ++i) {
    *buttons[i] = new TRadioButton(GroupBox1, "RadioButton" + std::to_string(i + 1));
    (*buttons[i])->setCaption(colours[i]);
    (*buttons[i])->setBounds(8 + 150 * (i / 5), 20 + 32 * (i % 5), 140, 20);
  }
  // Starts on "Orange", index 1, which is also what paletteButton returns when no button is
  // checked.
  RadioButton2->setChecked(true);
}

int TcolorPixelForm::paletteButton() const {
  const TRadioButton* buttons[10] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4,
                                     RadioButton5, RadioButton6, RadioButton7, RadioButton8,
                                     RadioButton9, RadioButton10};
  for (int i = 0; i < 10; ++i)
    if (buttons[i]->Checked()) return i;
  return 1;
}

// outlineMode is tested first: while it is on, unhighlight has no effect, and while it is off,
// outline has none.
void TcolorPixelForm::Button1Click(TObject*) {
  if (outlineMode) {
    if (outline) MainWindow->outlineSelectedRegion();
    else MainWindow->unOutlineSelectedRegion();
  } else if (unhighlight) {
    MainWindow->unhighlightSelectedPixels();
  } else {
    MainWindow->highlightSelectedPixels();
  }
}
