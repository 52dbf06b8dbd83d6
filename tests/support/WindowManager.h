#pragma once
// Whether the tests run on a desktop as a person has it: Qt on a real X
// server, with a window manager that frames, stacks and activates windows
// (tests/support/real-desktop.sh).
#include <QByteArray>
#include <QtGlobal>
#include <cstdlib>

inline bool onManagedDesktop() {
  return qgetenv("QT_QPA_PLATFORM") == "xcb" && !qgetenv("DISPLAY").isEmpty() &&
         std::system("xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'") == 0;
}
