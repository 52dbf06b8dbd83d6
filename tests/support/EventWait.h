#pragma once
// Lets the window system's answers in for a while: the events there are,
// then a short sleep, until the time is up. (processEvents returns at once
// when nothing waits, so a loop of it alone keeps a core busy.)
#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

inline void handleEventsFor(int milliseconds) {
  QElapsedTimer clock;
  clock.start();
  for (;;) {
    QApplication::processEvents(QEventLoop::AllEvents, 10);
    if (clock.elapsed() >= milliseconds) return;
    QThread::msleep(2);
  }
}
