#pragma once
// A person's keys: sent where the application's keyboard is now, the focused
// control or else the active window; and a person's click.
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <functional>
#include <string>

#include "support/EventWait.h"
#include "vcl/Vcl.h"

// A person types once the window system has answered (a window shown,
// activated): at once offscreen, after a moment on a real display.
inline void settle() {
  QApplication::processEvents();
  if (QGuiApplication::platformName() == "offscreen") return;
  handleEventsFor(100);
}

inline QWidget* keyboard() {
  settle();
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

// A key without text (Qt::Key_Tab, Qt::Key_Backtab with Shift), pressed and released.
inline void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, key, modifiers);
    if (QWidget* target = keyboard()) QApplication::sendEvent(target, &event);
  }
}

// The window manager closing a form's window, as its close box or Alt+F4 does.
inline void closeByWindowManager(TForm* form) {
  QCloseEvent close;
  QApplication::sendEvent(form->widget(), &close);
}

// A click of the left mouse button in the middle of the widget: a button
// takes the focus as it is pressed, then does its work. (The application
// gives the focus only on a click from the window system, so it is given
// here as that click would.)
inline void clickWithMouse(QWidget* widget) {
  if (widget->focusPolicy() & Qt::ClickFocus) widget->setFocus(Qt::MouseFocusReason);
  const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
  const QPointF global = widget->mapToGlobal(centre);
  for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
    QMouseEvent event(type, centre, global, Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
  }
}

// A person at a modal form's real window: the keys typed as it opens, then
// a click on the button. The form's own result is the answer.
inline TModalResult typeAndClick(TForm* form, const std::string& keys, TControl* button) {
  Application->postToEventLoop([keys, button] {
    typeKeys(keys);
    clickWithMouse(button->widget());
  });
  return form->runModalLoop();
}

// A person at a modal form's real window: `act` once it is up (a key, a
// click, the window manager's close). The form's own result is the answer;
// a form the act left open answers mrAbort.
inline TModalResult atRealWindow(TForm* form, const std::function<void()>& act) {
  Application->postToEventLoop([form, act] {
    settle();
    act();
    if (form->Visible() && form->ModalResult() == mrNone) form->setModalResult(mrAbort);
  });
  return form->runModalLoop();
}

// A person at a modal form's real window: `refused` typed as it opens and
// `ok` clicked, then, once refused, `next` typed and Return pressed.
// boxHasKeyboard tells whether the keyboard was in `box` after the refusal.
// A form still open at the end is cancelled.
inline TModalResult retypeAfterRefusal(TForm* form, TControl* box, TControl* ok, const std::string& refused,
                                       const std::string& next, bool& boxHasKeyboard) {
  Application->postToEventLoop([=, &boxHasKeyboard] {
    typeKeys(refused);
    clickWithMouse(ok->widget());
    settle();
    const QWidget* focus = form->widget()->focusWidget();
    boxHasKeyboard = focus && box->widget()->isAncestorOf(focus);
    typeKeys(next);
    pressKey(Qt::Key_Return);
    if (form->Visible()) form->setModalResult(mrCancel);
  });
  return form->runModalLoop();
}
