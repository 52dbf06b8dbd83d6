/*
 * Translates fonts, keys, mouse state and file names into the forms the controls work with, and
 * keeps exceptions thrown by handlers out of Qt. The functions hold no state and can be called in
 * any order.
 */
#include "vcl/QtSupport.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <cctype>
#include <cstdlib>

#include "vcl/Application.h"

QFont qfont(const TFont& font) {
  QFont f(qstr(font.Name));
  // A nonzero Height wins over Size and its sign is dropped: -11 gives 11 pixels. Without it Size
  // counts in points, 8 when not positive.
  if (font.Height != 0)
    f.setPixelSize(std::abs(font.Height));
  else
    f.setPointSize(font.Size > 0 ? font.Size : 8);
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  return f;
}

void guarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    // Before the application object exists the exception is dropped silently.
    if (Application) Application->ShowException(e);
  }
}

QLineEdit* typedLine(QWidget* widget) {
  if (auto* edit = qobject_cast<QLineEdit*>(widget)) return edit;
  if (auto* box = qobject_cast<QComboBox*>(widget)) return box->lineEdit();
  return nullptr;
}

bool isEnterKey(const QKeyEvent& event) {
  // The keypad's Enter carries KeypadModifier, so that one is masked out; Shift+Enter still fails.
  return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
         (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

std::string lowerExtension(const std::string& path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  // A dot before the last slash belongs to a folder: "/a.b/file" has no extension, while
  // "/a.b/x.tar.GZ" gives "gz".
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return "";
  std::string ext = path.substr(dot + 1);
  // tolower is undefined for negative values, which a plain char above 127 may have.
  for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
  return ext;
}

TShiftState shiftOf(const QMouseEvent* e) {
  TShiftState s = 0;
  const Qt::KeyboardModifiers m = e->modifiers();
  const Qt::MouseButtons b = e->buttons();
  if (m & Qt::ShiftModifier) s |= ssShift;
  if (m & Qt::AltModifier) s |= ssAlt;
  if (m & Qt::ControlModifier) s |= ssCtrl;
  if (b & Qt::LeftButton) s |= ssLeft;
  if (b & Qt::RightButton) s |= ssRight;
  if (b & Qt::MiddleButton) s |= ssMiddle;
  return s;
}
