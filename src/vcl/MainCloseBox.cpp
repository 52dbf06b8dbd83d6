/*
 * Watches raw X11 events for a request to close the main window while another modal window is up,
 * and posts the main window a close event. A test that fails returns false, leaving the event to
 * Qt.
 */
#include "vcl/MainCloseBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include "vcl/X11Atoms.h"

MainCloseBox::MainCloseBox(std::function<QWidget*()> mainWindow)
    : mainWindow_(std::move(mainWindow)) {}

bool MainCloseBox::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
  if (eventType != "xcb_generic_event_t") return false;
  const auto* event = static_cast<const xcb_generic_event_t*>(message);
  // The top bit marks events made with SendEvent, so it is masked off before comparing.
  if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE) return false;
  const auto* request = static_cast<const xcb_client_message_event_t*>(message);
  QWidget* main = mainWindow_();
  // winId() would create a native window, so a created one is required first.
  if (!main || !main->testAttribute(Qt::WA_WState_Created) || request->window != main->winId())
    return false;
  // Unblocked, the request takes Qt's own way.
  const QWindow* modal = QGuiApplication::modalWindow();
  if (!modal || modal == main->windowHandle() || request->format != 32) return false;
  if (!protocols_) {
    xcb_connection_t* connection = x11Connection();
    if (!connection) return false;
    protocols_ = atomNamed(connection, "WM_PROTOCOLS");
    deleteWindow_ = atomNamed(connection, "WM_DELETE_WINDOW");
  }
  if (request->type != protocols_ || request->data.data32[0] != deleteWindow_) return false;
  // Answered from the event loop: the main window's close may ask a question.
  QMetaObject::invokeMethod(
      qApp,
      [window = QPointer<QWidget>(main)] {
        // The window may be destroyed before the queued call runs.
        if (!window) return;
        QCloseEvent close;
        QApplication::sendEvent(window, &close);
      },
      Qt::QueuedConnection);
  return true;
}
