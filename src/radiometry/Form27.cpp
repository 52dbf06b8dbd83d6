/*
 * Builds a calibration entry form whose four labels, placed from a small table, and one edit box
 * all start hidden. The same five controls are hidden again between sessions, so code that needs a
 * pair must show it each time.
 */
#include "radiometry/Form27.h"

TForm27* Form27 = nullptr;

TForm27::TForm27(TComponent* owner) : TForm(owner, "Form27") {
  setCaption("Calibration Data Input");
  const struct {
    TLabel** label;
    const char* name;
    const char* caption;
    int top;
  } labels[] = {
      {&Label1, "Label1", "Absolute Calibration Factor", 16},
      {&brightnessAdjustLabel, "brightnessAdjustLabel", "Brightness Adjust", 16},
      {&Label2, "Label2", "Relative Bandwidth", 64},
      {&offsetLabel, "offsetLabel", "Offset", 64},
  };
  // Two labels share each top position, 16 and 64, so showing both pairs together would overprint
  // them.
  for (const auto& entry : labels) {
    *entry.label = new TLabel(this, entry.name);
    (*entry.label)->setCaption(entry.caption);
    (*entry.label)->setBounds(16, entry.top, 180, 16);
    (*entry.label)->setVisible(false);
  }
  Edit1 = new TEdit(this, "Edit1");
  Edit1->setBounds(16, 34, 120, 21);
  Edit1->setVisible(false);
}

void TForm27::resetForNewSession() {
  for (TControl* control :
       std::initializer_list<TControl*>{Label1, Label2, Edit1, offsetLabel, brightnessAdjustLabel})
    control->Hide();
}
