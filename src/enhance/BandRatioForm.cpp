#include "enhance/BandRatioForm.h"

#include <algorithm>

#include "app/ControlSettings.h"
#include "platform/TextConversions.h"

TbandRatioForm* bandRatioForm = nullptr;

TbandRatioForm::TbandRatioForm(TComponent* owner) : TForm(owner, "bandRatioForm") {
  setCaption("Band Ratio Form");
  // No Cancel: closed, the command goes on with the factor OK stored last.
  ClosingGoesOn = true;
  setFormStyle(fsStayOnTop);
  Label3 = new TLabel(this, "Label3");
  Label3->setCaption("Band Ratio Scale Factor");
  Label3->setBounds(16, 8, 150, 16);
  Edit1 = new TEdit(this, "Edit1");
  Edit1->setBounds(16, 28, 100, 21);
  Edit1->setText("1.0");
  Label2 = new TLabel(this, "Label2");
  Label2->setCaption("Band Ratio Upper Cutoff Value");
  Label2->setBounds(16, 52, 180, 16);
  TrackBar1 = new TTrackBar(this, "TrackBar1");
  TrackBar1->setRange(0, 255);
  TrackBar1->setPosition(startClipPercent);
  TrackBar1->setBounds(16, 72, 200, 33);
  Label1 = new TLabel(this, "Label1");
  Label1->setBounds(224, 80, 40, 16);
  TrackBar1->setValueLabel(Label1, [](int position) { return IntToStr(position); });
  CheckBox1 = new TCheckBox(this, "CheckBox1");
  CheckBox1->setCaption("Compute Cutoff");
  CheckBox1->setBounds(16, 112, 150, 17);
  CheckBox1->setVisible(false);
  CheckBox2 = new TCheckBox(this, "CheckBox2");
  CheckBox2->setCaption("Histogram Stretch ");
  CheckBox2->setBounds(16, 136, 150, 17);
  CheckBox2->setVisible(false);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(80, 168, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button1->Default = true;
  // Closed without OK, the run keeps the factor OK stored last: the box shows
  // that factor again rather than text that was not taken.
  OnClose = [this](TObject*, TCloseAction&) {
    if (ModalResult() != mrOk) Edit1->setText(FloatToStr(ratioScaleFactor));
  };
}

bool TbandRatioForm::isNumberText(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
}

void TbandRatioForm::Button1Click(TObject*) {
  const std::string text = Edit1->Text();
  // Text of the allowed characters that is still no number ("1.2.3", "-")
  // is refused like any other.
  if (!isNumberText(text) || !isFloatText(text)) {
    ShowMessage("Please enter valid numbers only!");
    // Typing goes to the box again, over the text refused.
    Edit1->SetFocus();
    return;
  }
  ratioScaleFactor = double(StrToFloat(text));
  clipPercent = TrackBar1->Position();
  setModalResult(mrOk);
  Close();
}

void TbandRatioForm::setUpForBandRatio() {
  applyControlSettings(
      this, {
                {.control = "Label2", .caption = "Upper Clipping Percent", .visible = true},
                {.control = "TrackBar1", .min = 0, .max = 100, .position = clipPercent, .visible = true},
                {.control = "Label1", .visible = true},
                {.control = "CheckBox1",
                 .checked = false,
                 .caption = "Histogram Equalize",
                 .visible = true},
                {.control = "CheckBox2", .checked = true, .visible = true},
            });
}

void TbandRatioForm::restoreDefaultState() {
  // The factor OK stored shows again at the next Band Ratio.
  restoreStartControls(this, {{.control = ""},
                              {.control = "Label1"},
                              {.control = "Label2"},
                              {.control = "Label3"},
                              {.control = "Edit1", .valueKept = true},
                              {.control = "TrackBar1"},
                              {.control = "CheckBox1"},
                              {.control = "CheckBox2"}});
}

void TbandRatioForm::resetForNewSession() {
  ratioScaleFactor = startScaleFactor;
  clipPercent = startClipPercent;
}
