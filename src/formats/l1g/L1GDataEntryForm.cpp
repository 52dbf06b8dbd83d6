/*
 * Builds a dialog of four size boxes in two groups, the first starting at 50 by 50 and the second
 * at 100 by 100, and turns a box's text into a number on request. The buttons close the form
 * through their modal results, so no click handlers are needed. Text is checked when typedSize is
 * called, not while it is typed.
 */
#include "formats/l1g/L1GDataEntryForm.h"

#include "platform/TextConversions.h"
#include "platform/TypedWholeNumbers.h"

TL1GDataEntryForm* L1GDataEntryForm = nullptr;

namespace {

// The box sits 18 below the top of its label: with tops of 16 and 58 the first box spans 34 to 55
// and the second 76 to 97, which fits a group 104 high.
TEdit* labelledBox(TWinControl* group, const std::string& name, const std::string& label, int top,
                   const std::string& text) {
  auto* caption = new TLabel(group, name + "Label");
  caption->setCaption(label);
  caption->setBounds(12, top, 200, 16);
  auto* box = new TEdit(group, name);
  box->setBounds(12, top + 18, 100, 21);
  box->setText(text);
  return box;
}

TButton* closingButton(TForm* form, const std::string& name, const std::string& caption,
                       int left, TModalResult result) {
  auto* button = new TButton(form, name);
  button->setCaption(caption);
  button->setBounds(left, 232, 75, 25);
  button->ModalResult = result;
  return button;
}

}  // namespace

TL1GDataEntryForm::TL1GDataEntryForm(TComponent* owner) : TForm(owner, "L1GDataEntryForm") {
  setCaption("L1G Width and Length Data Entry Form");
  setBorderStyle(bsDialog);
  setBorderIcons(0);
  setClientSize(240, 270);

  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->setCaption("RGB Group");
  GroupBox1->setBounds(8, 8, 224, 104);
  lengthEditBox = labelledBox(GroupBox1, "lengthEditBox", "PRODUCT_LINES_REF (Length)", 16, "50");
  widthEditBox = labelledBox(GroupBox1, "widthEditBox", "PRODUCT_SAMPLES_REF (Width)", 58, "50");

  GroupBox2 = new TGroupBox(this, "GroupBox2");
  GroupBox2->setCaption("Panchromatic Group");
  GroupBox2->setBounds(8, 120, 224, 104);
  panchromaticLinesEditBox = labelledBox(GroupBox2, "panchromaticLinesEditBox",
                                         "PRODUCT_LINES_PAN (Length)", 16, "100");
  panchromaticSamplesEditBox = labelledBox(GroupBox2, "panchromaticSamplesEditBox",
                                           "PRODUCT_SAMPLES_PAN (Width)", 58, "100");

  Button1 = closingButton(this, "Button1", "OK", 32, mrOk);
  Button2 = closingButton(this, "Button2", "Cancel", 132, mrCancel);
  Button1->Default = true;
  Button2->Cancel = true;
}

int TL1GDataEntryForm::typedSize(const TEdit* box) const {
  // An empty refusal means the text is a whole number of at least 1, so the conversion runs on
  // checked text only.
  const std::string refusal = wholeNumberRefusal(box->Text(), 1);
  if (refusal.empty()) return StrToInt(box->Text());
  if (box->Parent()->Enabled()) ShowMessage(refusal);
  return 0;
}
