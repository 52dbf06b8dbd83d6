#pragma once
// A person's keys: sent where the application's keyboard is now, the focused
// control or else the active window.
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <string>

inline QWidget* keyboard() {
  QApplication::processEvents();
  return QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
}

// Each character typed as one key press and release (digits and letters).
inline void typeKeys(const std::string& text) {
  for (char c : text) {
    const QChar key = QChar::fromLatin1(c);
    // Qt's codes of digits and letters are their upper-case characters.
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
      QKeyEvent event(type, key.toUpper().unicode(), Qt::NoModifier, QString(key));
      if (QWidget* target = keyboard()) QApplication::sendEvent(target, &event);
    }
  }
}
