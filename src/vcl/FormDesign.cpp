// A form's design put back: captions, tooltips, shown and enabled states
// and ranges as they were when the program had made its forms.
#include "vcl/Vcl.h"

namespace {

// Edits, lists and memos hold typed or listed values in their text, and a
// value label the value of its control.
bool captionIsTitle(const TControl* c) {
  if (dynamic_cast<const TEdit*>(c) || dynamic_cast<const TComboBox*>(c) ||
      dynamic_cast<const TMemo*>(c) || dynamic_cast<const TListBox*>(c))
    return false;
  auto* label = dynamic_cast<const TLabel*>(c);
  return !label || !label->ValueOf();
}

void rangeOf(const TControl* c, int& min, int& max) {
  if (auto* bar = dynamic_cast<const TTrackBar*>(c)) {
    min = bar->Min();
    max = bar->Max();
  } else if (auto* updown = dynamic_cast<const TUpDown*>(c)) {
    min = updown->Min();
    max = updown->Max();
  }
}

void setRange(TControl* c, int min, int max) {
  if (auto* bar = dynamic_cast<TTrackBar*>(c)) {
    if (bar->Min() != min || bar->Max() != max) bar->setRange(min, max);
  } else if (auto* updown = dynamic_cast<TUpDown*>(c)) {
    if (updown->Min() != min) updown->setMin(min);
    if (updown->Max() != max) updown->setMax(max);
  }
}

}  // namespace

void TForm::rememberDesign() {
  if (OnDesignRestored) OnDesignRestored(this);
  design_.clear();
  design_.push_back({this, Caption(), Hint(), true, true, Enabled(), 0, 0});
  for (TComponent* component : Components()) {
    auto* c = dynamic_cast<TControl*>(component);
    if (!c) continue;
    ControlDesign d{c, c->Caption(), c->Hint(), captionIsTitle(c), c->Visible(), c->Enabled(), 0, 0};
    rangeOf(c, d.min, d.max);
    design_.push_back(d);
  }
}

void TForm::restoreDesign() {
  if (design_.empty()) return;
  for (const ControlDesign& d : design_) {
    TControl* c = d.control;
    if (d.captionIsTitle && c->Caption() != d.caption) c->setCaption(d.caption);
    if (c->Hint() != d.hint) c->setHint(d.hint);
    setRange(c, d.min, d.max);
    if (c->Enabled() != d.enabled) c->setEnabled(d.enabled);
    if (c != this && c->Visible() != d.visible) c->setVisible(d.visible);
  }
  if (OnDesignRestored) OnDesignRestored(this);
}

void TForm::showValues() {
  for (TComponent* component : Components())
    if (auto* bar = dynamic_cast<TTrackBar*>(component)) bar->showValue();
}
