/*
 * Builds two containers on Qt widgets: the constructors create the widget in the parent's host,
 * attach it to the control, then set a default size.
 */
#include "vcl/GroupBox.h"

#include <QFrame>
#include <QGroupBox>

#include "vcl/QtSupport.h"

TGroupBox::TGroupBox(TWinControl* parent, const std::string& name) : TWinControl(parent, name) {
  attachWidget(new QGroupBox(hostOf(parent)));
  setBounds(0, 0, 185, 105);
}

QWidget* TGroupBox::container() const { return widget_; }

TPanel::TPanel(TWinControl* parent, const std::string& name) : TWinControl(parent, name) {
  auto* frame = new QFrame(hostOf(parent));
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  attachWidget(frame);
  setBounds(0, 0, 185, 41);
}
