#pragma once
// The root window of the X desktop a top-level window stands on, as a
// foreign window. A dialog transient for it is, for the window manager,
// transient for the whole program: kept above every window of the program
// that is not such a dialog, and minimised on its own. Null off X11.
#include <memory>

class QWidget;
class QWindow;

std::unique_ptr<QWindow> desktopRootOf(QWidget* topLevel);
