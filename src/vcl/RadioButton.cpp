/*
 * Keeps checked_ as the truth and makes the Qt button follow it. Clicks and code both end in
 * setChecked, which clears the siblings under the same parent before it fires OnClick.
 */
#include "vcl/RadioButton.h"

#include <QRadioButton>

#include "vcl/QtSupport.h"

namespace {

void showChecked(QWidget* widget, bool checked) {
  if (auto* button = static_cast<QRadioButton*>(widget)) {
    // Blocked so that a change made by code sends no Qt signals.
    QSignalBlocker quiet(button);
    button->setChecked(checked);
  }
}

}  // namespace

TRadioButton::TRadioButton(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* button = new QRadioButton(hostOf(parent));
  // Exclusivity is ours: code may leave none checked.
  button->setAutoExclusive(false);
  attachWidget(button);
  setBounds(0, 0, 113, 17);
  QObject::connect(button, &QRadioButton::clicked, [this] { guarded([this] { Click(); }); });
}

// Setting the present value does nothing, and unchecking fires no OnClick. Siblings are cleared
// directly, so theirs stay silent too, and the handler runs last, when the group is already
// exclusive.
void TRadioButton::setChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  showChecked(widget_, v);
  if (!v) return;
  if (parent_)
    for (int i = 0; i < parent_->ControlCount(); ++i) {
      auto* sibling = dynamic_cast<TRadioButton*>(parent_->Controls(i));
      if (sibling && sibling != this && sibling->checked_) {
        sibling->checked_ = false;
        showChecked(sibling->widget_, false);
      }
    }
  fireClick();
}

// Without auto-exclusivity Qt has already unchecked a checked button that is clicked, and
// setChecked returns early for it, so the widget must be set again.
void TRadioButton::Click() {
  setChecked(true);
  showChecked(widget_, true);  // a click on the checked button leaves it checked
}
