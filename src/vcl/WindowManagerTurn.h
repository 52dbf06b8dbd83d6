#pragma once
// Showing and hiding a top-level window are requests the window manager
// takes in some moments later: it manages a shown window (sets its WM_STATE)
// and lets go of a hidden one (withdraws it). A window hidden before the
// manager took its showing, or shown again before it took the hiding, may be
// dropped: mapped nowhere, though the program takes it for shown. So the
// window's next change waits for the manager's turn, a bounded while; at
// once off X11 or without a window manager.
class QWidget;

// Before hiding a shown window: until the manager manages it.
void awaitManaged(QWidget* topLevel);

// Before showing a hidden window: until the manager has let go of it.
void awaitWithdrawn(QWidget* topLevel);
