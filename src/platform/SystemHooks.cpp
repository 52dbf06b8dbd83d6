#include "platform/SystemHooks.h"

#include <unistd.h>

#include <QApplication>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>
#include <cstdio>
#include <iostream>

#include "platform/ScratchFolder.h"

SystemHooks& systemHooks() {
  static SystemHooks hooks;
  return hooks;
}

namespace {

// An address with a scheme ("https:", "mailto:") opens as it stands; anything
// else is a path on this machine. A one-letter scheme is no scheme: "c:" is not.
QUrl addressUrl(const std::string& address) {
  const QString text = QString::fromStdString(address);
  const QUrl url(text, QUrl::StrictMode);
  if (url.isValid() && url.scheme().size() > 1) return url;
  return QUrl::fromLocalFile(QFileInfo(text).absoluteFilePath());
}

}  // namespace

bool shellOpen(const std::string& address) {
  if (systemHooks().shellOpen) return systemHooks().shellOpen(address);
  return QDesktopServices::openUrl(addressUrl(address));
}

void exitProcess(int code) {
  if (systemHooks().exitProcess) {
    systemHooks().exitProcess(code);
    // A hook that only records still must not let the caller go on.
    throw ProcessExitRequested{code};
  }
  // Static destructors and atexit handlers are skipped on purpose: the
  // process ends at once, with the Qt objects still alive. Its scratch
  // folder goes with it.
  releaseScratchFolder();
  std::cout.flush();
  std::cerr.flush();
  std::fflush(nullptr);
  _exit(code);
}

void beep() {
  if (systemHooks().beep) {
    systemHooks().beep();
    return;
  }
  if (qApp) QApplication::beep();
}
