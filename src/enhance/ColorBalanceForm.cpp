#include "enhance/ColorBalanceForm.h"

TColorBalanceForm* ColorBalanceForm = nullptr;

TColorBalanceForm::TColorBalanceForm(TComponent* owner) : TForm(owner, "ColorBalanceForm") {
  setCaption("Color Balance Form");
  baseImage = new TImage(this, "baseImage");
  baseImage->setBounds(8, 8, 256, 256);
  const struct {
    TTrackBar** bar;
    const char* name;
    int top;
  } bars[] = {{&TrackBarRed, "TrackBarRed", 280},
              {&TrackBarGreen, "TrackBarGreen", 320},
              {&TrackBarBlue, "TrackBarBlue", 360}};
  for (const auto& entry : bars) {
    *entry.bar = new TTrackBar(this, entry.name);
    (*entry.bar)->setBounds(8, entry.top, 256, 33);
    (*entry.bar)->setRange(-255, 255);
    (*entry.bar)->setPosition(0);
  }
}

void TColorBalanceForm::resetTrackBars() {
  TrackBarBlue->setPosition(0);
  TrackBarGreen->setPosition(0);
  TrackBarRed->setPosition(0);
}

void TColorBalanceForm::resetForNewSession() {
  Close();
  baseImage->Picture()->Bitmap()->setWidth(0);
  baseImage->Picture()->Bitmap()->setHeight(0);
  resetTrackBars();
}
