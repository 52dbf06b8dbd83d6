#pragma once
#include <QApplication>
#include <QWidget>

// The shown window of a kind, as a person finds it on screen.
template <class Window>
Window* shown() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* window = qobject_cast<Window*>(w); window && window->isVisible()) return window;
  return nullptr;
}
