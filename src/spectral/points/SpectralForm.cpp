#include "spectral/points/SpectralForm.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "spectral/points/SpectralPickingCommands.h"

TspectralForm* spectralForm = nullptr;

TspectralForm::TspectralForm(TComponent* owner) : TForm(owner, "spectralForm") {
  setCaption("Spectral Form");
  setClientSize(406, 261);
  setBorderIcons(biSystemMenu);
  auto label = [this](const char* name, const char* caption, int left, int top) {
    TLabel* l = new TLabel(this, name);
    l->setCaption(caption);
    l->setBounds(left, top, 200, 16);
    return l;
  };
  Label3 = label("Label3", "Enter Data by Clicking on the Image", 16, 12);
  Label1 = label("Label1", "Pick Count", 16, 40);
  pickCountValue = label("pickCountValue", "0", 96, 40);
  spectralX = label("spectralX", "X", 16, 74);
  Label2 = label("Label2", "Y", 16, 102);
  spectralXTextBox = new TEdit(this, "spectralXTextBox");
  spectralYTextBox = new TEdit(this, "spectralYTextBox");
  for (TEdit* box : {spectralXTextBox, spectralYTextBox}) {
    box->setText("0");
    box->setReadOnly(true);
  }
  spectralXTextBox->setBounds(40, 72, 60, 21);
  spectralYTextBox->setBounds(40, 100, 60, 21);

  zoomEnabledRadioButton = new TRadioButton(this, "zoomEnabledRadioButton");
  zoomEnabledRadioButton->setCaption("Zoom Enabled");
  zoomEnabledRadioButton->setBounds(160, 72, 110, 17);
  zoomDisabledRadioButton = new TRadioButton(this, "zoomDisabledRadioButton");
  zoomDisabledRadioButton->setCaption("Zoom Disabled");
  zoomDisabledRadioButton->setBounds(160, 96, 110, 17);
  zoomDisabledRadioButton->setChecked(true);
  enterSpectrumCheckBox = new TCheckBox(this, "enterSpectrumCheckBox");
  enterSpectrumCheckBox->setCaption("Enter Spectrum");
  enterSpectrumCheckBox->setBounds(200, 136, 110, 17);
  enterSpectrumCheckBox->setChecked(true);
  Label4 = label("Label4", "into Analyzer", 216, 156);

  GroupBox1 = new TGroupBox(this, "GroupBox1");
  GroupBox1->setCaption("Select Group");
  GroupBox1->setBounds(16, 136, 160, 70);
  group1RadioButton = new TRadioButton(GroupBox1, "group1RadioButton");
  group1RadioButton->setCaption("Group 1");
  group1RadioButton->setBounds(12, 20, 80, 17);
  group1RadioButton->setChecked(true);
  group2RadioButton = new TRadioButton(GroupBox1, "group2RadioButton");
  group2RadioButton->setCaption("Group 2");
  group2RadioButton->setBounds(12, 44, 80, 17);

  auto button = [this](const char* name, const char* caption, int left) {
    TButton* b = new TButton(this, name);
    b->setCaption(caption);
    b->setBounds(left, 220, 110, 25);
    return b;
  };
  Button1 = button("Button1", "OK", 16);
  Button2 = button("Button2", "Cancel", 136);
  Button3 = button("Button3", "Close Zoom Window", 256);
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button2->OnClick = [this](TObject* s) { Button2Click(s); };
  Button3->OnClick = [this](TObject* s) { Button3Click(s); };
  Button1->Default = true;
  Button2->Cancel = true;
  zoomDisabledRadioButton->OnClick = [this](TObject* s) { zoomDisabledRadioButtonClick(s); };
  zoomEnabledRadioButton->OnClick = [this](TObject* s) { zoomEnabledRadioButtonClick(s); };
}

void TspectralForm::addPick(std::array<std::optional<PickedPixel>, pickSlots>& group, int x, int y,
                            int index) {
  if (index < 0 || index >= pickSlots) return;
  group[index] = PickedPixel{x, y, index};
  feedback().log(std::to_string(x) + "  " + std::to_string(y) + "  " + std::to_string(index));
}

void TspectralForm::clearPicks() {
  group1Picks.fill(std::nullopt);
  group2Picks.fill(std::nullopt);
  group1PickIndex_ = group2PickIndex_ = 0;
  resetSpectralPickCounters();
}

void TspectralForm::Button2Click(TObject*) {
  setAccepted(false);
  group1RadioButton->setChecked(true);
  closePickingWindows();
  Close();
}

void TspectralForm::Button3Click(TObject*) { closeZoomWindow(); }

void TspectralForm::zoomDisabledRadioButtonClick(TObject*) { disableSpectralZoomMenu(); }

// Kept settings keep their values; the rest goes back as a fresh start shows it.
void TspectralForm::restoreGapDataForm() {
  restoreStartControls(gapForm, gapDataFormRestoreControls(), !gapForm->retainsSettings());
}

void TspectralForm::resetForNewSession() {
  setAccepted(true);
  clearPicks();
  // The MODIS bands are the form's own; the session frees the others.
  for (int16_t**& band : modisBandArrays)
    if (band) AllocationManager().freeInt16Rows(band, rows);
  std::fill(std::begin(bandArrays8), std::end(bandArrays8), nullptr);
  std::fill(std::begin(rapidEyeBandArrays), std::end(rapidEyeBandArrays), nullptr);
  std::fill(std::begin(modisBandArrays), std::end(modisBandArrays), nullptr);
  rows = columns = 0;
}
