#include "pansharpen/PanSharpenForm.h"

TPanSharpenForm* PanSharpenForm = nullptr;

TPanSharpenForm::TPanSharpenForm(TComponent* owner) : TForm(owner, "PanSharpenForm") {
  setCaption("PanSharpenForm");
  const struct {
    TCheckBox** box;
    const char* name;
    const char* caption;
    int top;
  } boxes[] = {
      {&panImageCheckBox, "panImageCheckBox", "Display Pansharpend Image", 16},
      {&localOptimizationCheckBox, "localOptimizationCheckBox", "ELIN Local Optimization ", 40},
      {&LandsatEnhancementCheckBox, "LandsatEnhancementCheckBox", "Landsat Color Enhancement", 64},
  };
  for (const auto& entry : boxes) {
    *entry.box = new TCheckBox(this, entry.name);
    (*entry.box)->setCaption(entry.caption);
    (*entry.box)->setBounds(16, entry.top, 200, 17);
  }
  panImageCheckBox->setChecked(true);
  localOptimizationCheckBox->setEnabled(false);
  LandsatEnhancementCheckBox->setVisible(false);
  ComboBox1 = new TComboBox(this, "ComboBox1");
  ComboBox1->setBounds(16, 96, 100, 21);
  for (const char* iterations : {"10", "20", "40", "100", "200", "400"})
    ComboBox1->Items()->Add(iterations);
  ComboBox1->setText("10");
}

void TPanSharpenForm::resetForNewSession() {
  ComboBox1->setText("10");
  panImageCheckBox->setChecked(true);
  panImageCheckBox->setEnabled(true);
  LandsatEnhancementCheckBox->setEnabled(true);
  ComboBox1->setEnabled(true);
  localOptimizationCheckBox->setEnabled(true);
}
