#include "enhance/BandRatioForm.h"

TbandRatioForm* bandRatioForm = nullptr;

TbandRatioForm::TbandRatioForm(TComponent* owner) : TForm(owner, "bandRatioForm") {
  setCaption("Band Ratio Form");
  TrackBar1 = new TTrackBar(this, "TrackBar1");
  TrackBar1->setRange(0, 100);
  TrackBar1->setBounds(16, 64, 200, 33);
  CheckBox1 = new TCheckBox(this, "CheckBox1");
  CheckBox1->setCaption("Histogram Equalize");
  CheckBox1->setBounds(16, 112, 150, 17);
  CheckBox2 = new TCheckBox(this, "CheckBox2");
  CheckBox2->setCaption("Histogram Stretch ");
  CheckBox2->setBounds(16, 136, 150, 17);
}
