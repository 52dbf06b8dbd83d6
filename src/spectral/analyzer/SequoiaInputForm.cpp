/*
 * Builds a modal dialog of slider rows and turns the slider positions into float factors for five
 * bands. The constructor makes the rows with addRow, hides the panel rows and both Blue rows, then
 * binds the handlers; from there on the two radio buttons show or hide rows. RadioButton1Click
 * reads analysisType_ at the moment of the click, so setAnalysisType has to come first for the
 * Blue rows to appear. The values live in the track bars alone, and cameraCoefficients reads them
 * there.
 */
#include "spectral/analyzer/SequoiaInputForm.h"

#include "platform/TextConversions.h"

TForm52* Form52 = nullptr;

TForm52::TForm52(TComponent* owner) : TForm(owner, "Form52") {
  setCaption("Sequoia Input Form");
  // OK and the close box close it the same way: no Cancel.
  ClosingGoesOn = true;
  setClientWidth(560);
  setClientHeight(440);
  // Coefficients on the left, panel reflectances on the right, Blue at the top.
  blueCoefficient_ = addRow(9, 19, 17, "Blue Coefficient", 16, 16);
  TrackBar9 = blueCoefficient_.bar;
  TrackBar4 = addRow(4, 9, 8, "Green Coefficient", 16, 80).bar;
  TrackBar5 = addRow(5, 13, 10, "NIR Coefficient", 16, 144).bar;
  TrackBar6 = addRow(6, 14, 11, "Red Coefficient", 16, 208).bar;
  TrackBar7 = addRow(7, 15, 12, "REG Coefficient", 16, 272).bar;
  bluePanel_ = addRow(10, 20, 18, "Blue Calibration Panel Reflectance", 290, 16);
  TrackBar10 = bluePanel_.bar;
  panels_[0] = addRow(1, 1, 5, "Green Calibration Panel Reflectance", 290, 80);
  panels_[1] = addRow(2, 2, 6, "NIR Calibration Panel Relectance", 290, 144);
  panels_[2] = addRow(3, 3, 7, "Red Calibration Panel Reflectance", 290, 208);
  panels_[3] = addRow(8, 4, 16, "REG Calibration Panel Reflectance", 290, 272);
  TrackBar1 = panels_[0].bar;
  TrackBar2 = panels_[1].bar;
  TrackBar3 = panels_[2].bar;
  TrackBar8 = panels_[3].bar;
  setRowShown(blueCoefficient_, false);
  setRowShown(bluePanel_, false);
  showPanelRows(false);

  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->setCaption("Calibration Reflectances");
  GroupBox1->setBounds(16, 336, 260, 64);
  RadioButton1 = new TRadioButton(GroupBox1, "RadioButton1");
  RadioButton1->setCaption("Input Measured Reflectance");
  RadioButton1->setBounds(8, 18, 200, 17);
  RadioButton2 = new TRadioButton(GroupBox1, "RadioButton2");
  RadioButton2->setCaption("Use Defaults");
  RadioButton2->setBounds(8, 38, 200, 17);
  // Checked before OnClick is bound below, so RadioButton2Click does not run here; the panel rows
  // were already hidden above to match this choice.
  RadioButton2->setChecked(true);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(16, 408, 90, 25);
  RadioButton1->OnClick = [this](TObject* s) { RadioButton1Click(s); };
  RadioButton2->OnClick = [this](TObject* s) { RadioButton2Click(s); };
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button1->Default = true;
}

TForm52::Row TForm52::addRow(int bar, int valueLabel, int captionLabel, const char* caption, int left, int top) {
  Row row;
  row.caption = new TLabel(this, "Label" + std::to_string(captionLabel));
  row.caption->setCaption(caption);
  row.caption->setBounds(left, top, 240, 14);
  row.bar = new TTrackBar(this, "TrackBar" + std::to_string(bar));
  row.bar->setRange(0, 2000);
  row.bar->setPosition(1000);
  row.bar->setBounds(left, top + 18, 200, 28);
  row.value = new TLabel(this, "Label" + std::to_string(valueLabel));
  row.value->setBounds(left + 208, top + 24, 50, 14);
  // The text is derived from the position, so 1250 reads as 1.25; cameraCoefficients applies the
  // same scale and has to change with it.
  row.bar->setValueLabel(row.value, [](int position) { return FloatToStr(position * 0.001); });
  return row;
}

void TForm52::setRowShown(const Row& row, bool shown) {
  row.bar->setVisible(shown);
  row.value->setVisible(shown);
  row.caption->setVisible(shown);
}

void TForm52::showPanelRows(bool shown) {
  for (const Row& row : panels_) setRowShown(row, shown);
}

void TForm52::RadioButton1Click(TObject*) {
  showPanelRows(true);
  // Type 2301 alone brings in the Blue rows; for other types they keep their present state.
  if (analysisType_ != 2301) return;
  setRowShown(bluePanel_, true);
  setRowShown(blueCoefficient_, true);
}

// The blue coefficient bar stays as it is.
void TForm52::RadioButton2Click(TObject*) {
  showPanelRows(false);
  setRowShown(bluePanel_, false);
}

void TForm52::Button1Click(TObject*) { setModalResult(mrOk); }

std::array<float, 5> TForm52::cameraCoefficients() const {
  std::array<float, 5> coefficients{};
  // This order is the band order of the result, not the order of the bar numbers. A hidden Blue
  // row still counts: untouched at position 1000 it gives 1.0.
  const TTrackBar* const bars[5] = {TrackBar9, TrackBar4, TrackBar5, TrackBar6, TrackBar7};
  for (size_t k = 0; k < 5; ++k) coefficients[k] = float(bars[k]->Position()) * 0.001f;
  return coefficients;
}
