#include "enhance/XyScatterPlotForm.h"

TxyScatterPlotForm* xyScatterPlotForm = nullptr;

TxyScatterPlotForm::TxyScatterPlotForm(TComponent* owner) : TForm(owner, "xyScatterPlotForm") {
  setCaption("X-Y Scatter Plot Form");
  setBounds(262, 40, 600, 610);

  Image1 = new TImage(this, "Image1");
  Image1->setBounds(0, 0, 584, 551);
  Image2 = new TImage(this, "Image2");
  Image2->setBounds(440, 392, 23, 118);
  Image3 = new TImage(this, "Image3");
  Image3->setBounds(0, 0, 584, 551);

  const struct {
    TLabel** label;
    const char* name;
    const char* caption;
    int left, top;
    bool visible;
  } labels[] = {
      {&Label1, "Label1", "Label1", 472, 494, true},
      {&Label2, "Label2", "Label2", 471, 475, true},
      {&Label3, "Label3", "Label3", 473, 456, true},
      {&Label4, "Label4", "Label4", 473, 438, true},
      {&Label5, "Label5", "Label5", 472, 416, true},
      {&Label6a, "Label6a", "Label6a", 472, 396, true},
      {&Label7, "Label7", "Replicates per Point", 416, 368, true},
      {&Label8, "Label8", "Label8", 416, 352, true},
      {&reflectanceLabel, "reflectanceLabel", "Reflectance", 400, 16, false},
      {&reflectanceValue, "reflectanceValue", "0", 464, 16, false},
      {&reflectanceAxisLabel, "reflectanceAxisLabel", "Reflectance", 65, 20, false},
      {&bandNumberLabel, "bandNumberLabel", "Band Number", 8, 552, false},
  };
  for (const auto& entry : labels) {
    *entry.label = new TLabel(this, entry.name);
    (*entry.label)->setCaption(entry.caption);
    (*entry.label)->setBounds(entry.left, entry.top, 120, 16);
    (*entry.label)->setVisible(entry.visible);
  }
}

std::vector<TControl*> TxyScatterPlotForm::scatterLegend() const {
  return {Label1, Label2, Label3, Label4, Label5, Label6a, Label7, Label8};
}

std::vector<TControl*> TxyScatterPlotForm::spectrumLabels() const {
  return {reflectanceLabel, reflectanceValue, reflectanceAxisLabel, bandNumberLabel};
}

void TxyScatterPlotForm::drawSpectrumAxes() {
  setCaption("Point Spectrum Form");
  setWidth(800);
  TBitmap* plot = Image1->Picture()->Bitmap();
  if (plot->Width() < 800 || plot->Height() < 600) plot->setSize(800, 600);
  TCanvas* canvas = plot->Canvas();
  canvas->FillRect({0, 0, 800, 600});

  canvas->Pen()->Color = clRed;
  canvas->Pen()->Width = 2;
  canvas->MoveTo(20, 20);
  canvas->LineTo(20, 530);
  canvas->MoveTo(20, 530);
  canvas->LineTo(720, 530);
  // Reflectance ticks every 0.1 (51 pixels), band ticks every 70 pixels.
  static const char* const reflectances[] = {"1.00", "0.90", "0.80", "0.70", "0.60",
                                             "0.50", "0.40", "0.30", "0.20", "0.10"};
  for (int i = 0; i < 10; ++i) {
    const int y = 20 + 51 * i;
    canvas->MoveTo(20, y);
    canvas->LineTo(30, y);
    canvas->TextOut(34, i == 0 ? 18 : y, reflectances[i]);
    const int x = 90 + 70 * i;
    canvas->MoveTo(x, 530);
    canvas->LineTo(x, 520);
    canvas->TextOut(x, 534, std::to_string(i + 1));
  }
  canvas->TextOut(18, 534, "0");
  canvas->TextOut(64, 18, "Reflectance");
  canvas->TextOut(20, 550, "Band Number");
  canvas->Pen()->Width = 1;
  canvas->Pen()->Color = clBlue;
  plot->Modified();

  for (TControl* label : scatterLegend()) label->Hide();
  for (TControl* label : spectrumLabels()) label->Show();
  Image2->Hide();
}

void TxyScatterPlotForm::resetForNewSession() {
  Close();
  setCaption("X-Y Scatter Plot Form");
  Image2->Show();
  for (TControl* label : scatterLegend()) label->Show();
  for (TControl* label : spectrumLabels()) label->Hide();
  Image3->Hide();
  Hide();
}
