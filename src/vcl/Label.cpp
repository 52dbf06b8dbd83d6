#include "vcl/Label.h"

#include <QLabel>

#include "vcl/QtSupport.h"

TLabel::TLabel(TWinControl* parent, const std::string& name) : TControl(parent, name) {
  auto* label = new QLabel(hostOf(parent));
  label->setTextFormat(Qt::PlainText);
  attachWidget(label);
  setBounds(0, 0, 32, 13);
}

bool TLabel::WordWrap() const { return static_cast<QLabel*>(widget())->wordWrap(); }
void TLabel::setWordWrap(bool wrap) { static_cast<QLabel*>(widget())->setWordWrap(wrap); }
