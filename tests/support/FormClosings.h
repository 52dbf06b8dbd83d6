#pragma once
// A person closing a dialog without its OK: the window's close box (or the
// window manager's close where it shows none), and Escape pressed in it.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QWidget>

#include "vcl/Vcl.h"

inline void closeWithItsBox(TForm* form) {
  QCloseEvent close;
  QApplication::sendEvent(form->widget(), &close);
}

// Escape where the form's keyboard is: its focused control, else the window.
inline void pressEscapeIn(TForm* form) {
  QWidget* focus = form->widget()->focusWidget();
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent escape(type, Qt::Key_Escape, Qt::NoModifier, "\x1b");
    QApplication::sendEvent(focus ? focus : form->widget(), &escape);
  }
}
