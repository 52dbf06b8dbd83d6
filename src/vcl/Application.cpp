/*
 * Wraps Qt's application object in one that owns the forms, runs the event loop and lets one
 * command run at a time. While runCommand() works, the command keeps the windows alive through
 * ProcessMessages() or, in row loops, ProcessRowMessages(); a second command started by such a
 * dispatch is refused. Calls given to afterCommand() wait until the command's body is over, and
 * hidden dialogs get their designs back at both ends. Message boxes go through a replaceable
 * interaction object.
 */
#include "vcl/Application.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <utility>

#include "platform/Clock.h"
#include "platform/SystemHooks.h"
#include "platform/VectorState.h"
#include "vcl/DesktopRoot.h"
#include "vcl/Form.h"
#include "vcl/MainCloseBox.h"
#include "vcl/ProgressBar.h"
#include "vcl/QtSupport.h"
#include "vcl/WindowsInteraction.h"

TApplication* Application = nullptr;

// Members are destroyed in reverse order, so app, declared first, outlives the window and the
// filter. It stays empty when a QApplication already existed.
struct TApplication::Host {
  std::unique_ptr<QApplication> app;
  WindowsInteraction windows;
  std::unique_ptr<QWindow> desktop;  // made once, from the main window
  std::unique_ptr<MainCloseBox> mainCloseBox;
};

TApplication::TApplication(int& argc, char** argv) : host_(new Host) {
  if (!QApplication::instance()) host_->app = std::make_unique<QApplication>(argc, argv);
  // The main form is looked up at each call, since none is registered yet here.
  host_->mainCloseBox = std::make_unique<MainCloseBox>([this] {
    TForm* main = MainForm();
    return main ? main->widget() : nullptr;
  });
  QCoreApplication::instance()->installNativeEventFilter(host_->mainCloseBox.get());
  // The main form's closing ends the run, not the last window's.
  QApplication::setQuitOnLastWindowClosed(false);
  windows_ = interaction_ = &host_->windows;
  Application = this;
}

TApplication::~TApplication() {
  while (!forms_.empty()) {
    TForm* form = forms_.back();
    // The form leaves the list before its delete, so an unregisterForm() call made meanwhile finds
    // nothing to remove.
    forms_.pop_back();
    delete form;
  }
  // The override cursor has to go while the QApplication still exists, so before host_.
  setCursor(crDefault);
  if (Application == this) Application = nullptr;
  delete host_;
}

void TApplication::registerForm(TForm* form) {
  // Null and repeated forms are ignored, so the destructor deletes each form once.
  if (form && std::find(forms_.begin(), forms_.end(), form) == forms_.end()) forms_.push_back(form);
}

void TApplication::unregisterForm(TForm* form) {
  forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
}

TComponent* TApplication::findGlobal(const std::string& formName) const {
  for (TForm* form : forms_)
    if (form->Name() == formName) return form;
  return nullptr;
}

void TApplication::Run() {
  if (TForm* main = MainForm(); main && !terminated_) guarded([main] { main->Show(); });
  if (!terminated_) QApplication::exec();
}

void TApplication::Terminate() {
  // exit() does nothing to a loop that has not started; Run() reads this flag for that case.
  terminated_ = true;
  // Not quit(): that first asks every window to close, and a form's window
  // only hides, which would call the end off.
  QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() {
  // Memos catch up through events queued here too.
  // Progress held back by the bars' own throttle goes out with this delivery.
  TProgressBar::showHeldBackPositions();
  QCoreApplication::processEvents(QEventLoop::AllEvents);
  // What was painted may leave the wide vector registers dirty, which would
  // slow the command's own arithmetic after it.
  platform::clearUpperVectorState();
  rowPump_.passed();
  rowMessagesHeldBack_ = false;
}

void TApplication::ProcessRowMessages() {
  if (rowPump_.due())
    ProcessMessages();
  else
    rowMessagesHeldBack_ = true;
}

void TApplication::keepAboveMainWindow(QWidget* dialog) {
  TForm* main = MainForm();
  if (!main || main->widget() == dialog) return;
  if (!host_->desktop) host_->desktop = desktopRootOf(main->widget());
  // winId() forces the native window into being; before that windowHandle() can be null.
  dialog->winId();
  dialog->windowHandle()->setTransientParent(host_->desktop.get());
}

void TApplication::rememberDesigns(std::initializer_list<TForm*> dialogs) {
  for (TForm* dialog : dialogs) dialog->rememberDesign();
}

void TApplication::restoreHiddenForms() {
  for (TForm* form : forms_)
    if (form != MainForm() && !form->Visible()) form->restoreDesign();
}

void TApplication::postToEventLoop(const std::function<void()>& call) {
  QMetaObject::invokeMethod(
      QCoreApplication::instance(), [call] { guarded(call); }, Qt::QueuedConnection);
}

bool TApplication::runCommand(const std::function<void()>& command) {
  if (commandDepth_ > 0) return false;
  ++commandDepth_;
  restoreHiddenForms();
  // Runs on every way out, a rethrown exception included. The deferred calls come while the depth
  // is still 1, so a command they start is refused. Emptying the list first keeps the loop intact
  // when such a call defers another.
  struct Leave {
    TApplication* app;
    ~Leave() {
      for (const auto& call : std::exchange(app->afterCommand_, {})) guarded(call);
      app->restoreHiddenForms();
      --app->commandDepth_;
      app->setCursor(crDefault);
    }
  } leave{this};
  try {
    command();
  } catch (const ProcessExitRequested&) {
    throw;  // a test's stand-in for the end of the process
  } catch (const std::exception& e) {
    ShowException(e);
  }
  // What the last rows' pumps held back is delivered before the command ends.
  if (rowMessagesHeldBack_) ProcessMessages();
  TProgressBar::showHeldBackPositions();
  // True means the command was run, even if it ended in an exception shown above.
  return true;
}

void TApplication::ShowException(const std::exception& e) {
  MessageBox(e.what(), Title, MB_OK | MB_ICONERROR);
}

void TApplication::afterCommand(const std::function<void()>& call) {
  if (commandRunning())
    afterCommand_.push_back(call);
  else
    guarded(call);
}

int TApplication::MessageBox(const std::string& text, const std::string& caption, int flags) {
  // Lives until the return, so it spans the wait for the answer.
  ClockPause answering;
  ++messageBoxesShown_;
  return interaction_->messageBox(text, caption, flags);
}

void TApplication::setInteraction(TUserInteraction* interaction) {
  interaction_ = interaction ? interaction : windows_;
}

void TApplication::setCursor(TCursor c) {
  cursor_ = c;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
  while (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
  // The stack was emptied above, so at most one override is in force; other cursors set none.
  if (c == crHourGlass)
    QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  else if (c == crCross)
    QApplication::setOverrideCursor(QCursor(Qt::CrossCursor));
}

void ShowMessage(const std::string& text) {
  if (Application) Application->MessageBox(text, Application->Title, MB_OK);
}

void Refuse(const std::string& text) {
  // Noted before the box opens, so the early end already counts while the user reads it.
  EndCommandEarly();
  ShowMessage(text);
}

// Only raises a count: the command goes on until its own code returns.
void EndCommandEarly() {
  if (Application) Application->noteEndedEarly();
}
