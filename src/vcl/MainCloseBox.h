#pragma once
// Private to the GUI layer: the main window's close box while a modal
// window is up. Qt drops the window manager's request to close a window
// that a modal window blocks; the main window's is heard all the same, as
// if nothing blocked it: closing it ends the program whatever other
// windows are open (asking first while a command runs).
#include <QAbstractNativeEventFilter>
#include <functional>

class QWidget;

class MainCloseBox : public QAbstractNativeEventFilter {
 public:
  // mainWindow gives the main window's top-level widget, or null.
  explicit MainCloseBox(std::function<QWidget*()> mainWindow);
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

 private:
  std::function<QWidget*()> mainWindow_;
  unsigned protocols_ = 0, deleteWindow_ = 0;  // the atoms, once asked for
};
