#include "enhance/BandRatioForm.h"

#include <algorithm>

#include "platform/TextConversions.h"

TbandRatioForm* bandRatioForm = nullptr;

TbandRatioForm::TbandRatioForm(TComponent* owner) : TForm(owner, "bandRatioForm") {
  setCaption("Band Ratio Form");
  setClientSize(260, 230);
  Label3 = new TLabel(this, "Label3");
  Label3->setCaption("Band Ratio Scale Factor");
  Label3->setBounds(16, 8, 200, 16);
  Edit1 = new TEdit(this, "Edit1");
  Edit1->setText("1.0");
  Edit1->setBounds(16, 26, 100, 21);
  Label2 = new TLabel(this, "Label2");
  Label2->setCaption("Band Ratio Upper Cutoff Value");
  Label2->setBounds(16, 56, 200, 16);
  TrackBar1 = new TTrackBar(this, "TrackBar1");
  TrackBar1->setRange(0, 255);
  TrackBar1->setPosition(1);
  TrackBar1->setBounds(16, 74, 200, 33);
  Label1 = new TLabel(this, "Label1");
  Label1->setCaption("4");
  Label1->setBounds(224, 80, 30, 16);
  TrackBar1->OnChange = [this](TObject* sender) { TrackBar1Change(sender); };
  CheckBox1 = new TCheckBox(this, "CheckBox1");
  CheckBox1->setCaption("Compute Cutoff");
  CheckBox1->setBounds(16, 116, 150, 17);
  CheckBox1->setVisible(false);
  CheckBox2 = new TCheckBox(this, "CheckBox2");
  CheckBox2->setCaption("Histogram Stretch ");
  CheckBox2->setBounds(16, 140, 150, 17);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(92, 190, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  setFormStyle(fsStayOnTop);
}

void TbandRatioForm::TrackBar1Change(TObject*) {
  Label1->setCaption(IntToStr(TrackBar1->Position()));
}

void TbandRatioForm::Button1Click(TObject*) {
  const std::string text = Edit1->Text();
  if (!isNumberText(text) || !isFloatText(text)) {
    ShowMessage("Please enter valid numbers only!");
    return;
  }
  ratioScaleFactor = double(StrToFloat(text));
  setModalResult(mrOk);
  Close();
}

bool TbandRatioForm::isNumberText(const std::string& text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return (c >= '0' && c <= '9') || c == '.' || c == '-';
  });
}
