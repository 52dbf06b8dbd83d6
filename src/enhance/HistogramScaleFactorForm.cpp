/*
 * Builds a small modal dialog in code: a track bar picks a stretch factor, a label follows its
 * position, and the OK button closes the dialog. Callers show it with ShowModal and then ask
 * scaleFactor(), which reads the position the bar still holds.
 */
#include "enhance/HistogramScaleFactorForm.h"

#include "platform/TextConversions.h"

TForm48* Form48 = nullptr;

TForm48::TForm48(TComponent* owner) : TForm(owner, "Form48") {
  setCaption("Histogram Form");
  // The factor is read however the dialog closes.
  ClosingGoesOn = true;
  setFormStyle(fsStayOnTop);
  setBounds(952, 173, 358, 303);
  TrackBar1 = new TTrackBar(this, "TrackBar1");
  TrackBar1->setBounds(96, 80, 150, 45);
  TrackBar1->setRange(10, 100);
  TrackBar1->setPosition(50);
  Label1 = new TLabel(this, "Label1");
  Label1->setBounds(256, 88, 40, 16);
  TrackBar1->setValueLabel(Label1, [](int position) { return FloatToStr(position * 0.1L); });
  Label2 = new TLabel(this, "Label2");
  Label2->setCaption("Histogram Scale Factor");
  Label2->setBounds(120, 128, 140, 16);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(136, 168, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button1->Default = true;
}

void TForm48::Button1Click(TObject*) {
  setModalResult(mrOk);
  Close();
}

// Position 10 gives 1.0, the starting 50 gives 5.0 and 100 gives 10.0.
float TForm48::scaleFactor() const { return float(TrackBar1->Position() * 0.1L); }
