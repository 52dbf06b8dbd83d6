/*
 * A click or a call toggles checked_, and setChecked copies it to the Qt box before OnClick runs.
 */
#include "vcl/CheckBox.h"

#include <QCheckBox>

#include "vcl/QtSupport.h"

TCheckBox::TCheckBox(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* box = new QCheckBox(hostOf(parent));
  attachWidget(box);
  setBounds(0, 0, 97, 17);
  // Qt has already flipped the box when clicked arrives; Click() brings checked_ level with it.
  QObject::connect(box, &QCheckBox::clicked, [this] { guarded([this] { Click(); }); });
}

void TCheckBox::setChecked(bool v) {
  if (v == checked_) return;
  checked_ = v;
  if (auto* box = static_cast<QCheckBox*>(widget_)) {
    QSignalBlocker quiet(box);
    box->setChecked(v);
  }
  fireClick();
}

void TCheckBox::Click() { setChecked(!checked_); }
