#include "enhance/GammaForm.h"

TgammaForm* gammaForm = nullptr;

TgammaForm::TgammaForm(TComponent* owner) : TForm(owner, "gammaForm") {
  setCaption("Gamma Adjust");
  setClientSize(330, 230);
  const struct {
    TTrackBar*& bar;
    const char* name;
  } bars[] = {{blueChannelTrackBar, "blueChannelTrackBar"},
              {greenChannelTrackBar, "greenChannelTrackBar"},
              {redChannelTrackBar, "redChannelTrackBar"}};
  int top = 24;
  for (const auto& b : bars) {
    b.bar = new TTrackBar(this, b.name);
    b.bar->setBounds(16, top, 300, 33);
    b.bar->setRange(10, 800);
    b.bar->setPosition(10);
    top += 56;
  }
  lockChannels = new TCheckBox(this, "lockChannels");
  lockChannels->setCaption("Lock Channels");
  lockChannels->setBounds(16, top, 120, 17);
  lockChannels->setChecked(true);
}
