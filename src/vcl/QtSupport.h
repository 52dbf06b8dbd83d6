#pragma once
// Private to the GUI layer: conversions between the layer's values and Qt's.
#include <QColor>
#include <QFont>
#include <QString>
#include <functional>
#include <string>

#include "vcl/Control.h"
#include "vcl/Font.h"
#include "vcl/Types.h"

class QKeyEvent;
class QLineEdit;
class QMouseEvent;

inline QString qstr(const std::string& s) { return QString::fromStdString(s); }
inline std::string stdstr(const QString& s) { return s.toStdString(); }

inline QColor qcolor(TColor c) { return QColor(GetRValue(c), GetGValue(c), GetBValue(c)); }

QFont qfont(const TFont& font);

// Where a new control's widget goes.
inline QWidget* hostOf(TWinControl* parent) { return parent ? parent->container() : nullptr; }

// Runs what a real Qt signal or event asks for. Exceptions must not cross
// Qt's event loop: they are shown as the application shows any other.
void guarded(const std::function<void()>& action);

// The keys and buttons held during a mouse event.
TShiftState shiftOf(const QMouseEvent* e);

// The line of text that typing goes into: an edit's, or an editable combo
// box's (null for other widgets).
QLineEdit* typedLine(QWidget* widget);

// Enter or Return, alone: the key that presses a dialog's button.
bool isEnterKey(const QKeyEvent& event);

// Lower-case extension of a path's file name, without the dot ("" when none).
std::string lowerExtension(const std::string& path);
