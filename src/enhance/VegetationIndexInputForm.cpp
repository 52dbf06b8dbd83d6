#include "enhance/VegetationIndexInputForm.h"

#include "platform/TextConversions.h"

TForm43* Form43 = nullptr;

TForm43::TForm43(TComponent* owner) : TForm(owner, "Form43") {
  setCaption("Vegitation Index Input Form");
  // No Cancel: every close goes on with the command.
  ClosingGoesOn = true;
  setClientSize(392, 128);  // the value label right of the bar
  Label1 = new TLabel(this, "Label1");
  Label1->setCaption("VI Scale Factor");
  Label1->setBounds(16, 16, 120, 16);
  VITrackBar = new TTrackBar(this, "VITrackBar");
  VITrackBar->setBounds(16, 40, 300, 33);
  VITrackBar->setRange(0, 200);
  VITrackBar->setPosition(startPosition);
  VITrackBar->OnChange = [this](TObject* sender) { VITrackBarChange(sender); };
  VIValue = new TLabel(this, "VIValue");
  // Shown from the start: the factor a run uses before the bar is moved too.
  VIValue->setBounds(320, 48, 60, 16);
  // In double: a single-precision quotient would print as 0.300000011920929.
  VITrackBar->setValueLabel(
      VIValue, [this](int position) { return FloatToStr(double(position) / double(scaleFactorDivisor)); });
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(130, 88, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button1->Default = true;
}

void TForm43::VITrackBarChange(TObject*) { VIValue->setVisible(true); }

void TForm43::Button1Click(TObject*) {
  setModalResult(mrOk);
  Close();
}

void TForm43::askFactor(const std::string& title, float divisor) {
  if (title != Label1->Caption() || divisor != scaleFactorDivisor) VITrackBar->setPosition(startPosition);
  Label1->setCaption(title);
  setScaleFactorDivisor(divisor);
  ShowModal();
}
