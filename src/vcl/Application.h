#pragma once
#include <exception>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "vcl/Types.h"
#include "vcl/UpdateThrottle.h"

class QWidget;
class TForm;
class TComponent;
class TUserInteraction;

// The application object: title, the forms in creation order (the first is
// the main form), the message loop, the pump, the exception display and the
// command guard.
class TApplication {
 public:
  TApplication(int& argc, char** argv);
  ~TApplication();
  void Initialize() {}
  std::string Title;

  template <class T>
  void CreateForm(T*& reference) {
    reference = new T(nullptr);
    registerForm(reference);
  }
  // Registered forms belong to the application, which deletes them newest first.
  void registerForm(TForm* form);
  void unregisterForm(TForm* form);  // a form deleted early leaves the list
  TForm* MainForm() const { return forms_.empty() ? nullptr : forms_.front(); }
  const std::vector<TForm*>& forms() const { return forms_; }
  TComponent* findGlobal(const std::string& formName) const;
  // The dialogs' designs as the program made them (TForm::rememberDesign),
  // put back on those not on screen whenever a command begins or ends.
  void rememberDesigns(std::initializer_list<TForm*> dialogs);

  void Run();        // the message loop, until the main form closes
  void Terminate();  // leaves the message loop
  // Dispatches pending window messages and returns. Inside a command no
  // other command, Close or Exit starts (they are refused until it ends).
  void ProcessMessages();
  // The pump of a loop over rows or items: ProcessMessages once
  // rowPumpInterval has passed since the last dispatch, else nothing (what it
  // holds back is dispatched when the command ends). A tall narrow picture
  // spends its time on its rows, and the windows still repaint some 25
  // times a second.
  void ProcessRowMessages();
  static constexpr std::chrono::milliseconds rowPumpInterval = UpdateThrottle::interval;
  // Queues a call that the next pass of the message loop (or ProcessMessages) makes.
  void postToEventLoop(const std::function<void()>& call);
  bool terminated() const { return terminated_; }

  // Runs a person's command (a menu item or a button): refused and false when
  // another command is running. An exception leaving it is shown by
  // ShowException and the program goes on.
  bool runCommand(const std::function<void()>& command);
  bool commandRunning() const { return commandDepth_ > 0; }
  // Makes the call once the running command has ended (at once when none runs).
  void afterCommand(const std::function<void()>& call);

  void ShowException(const std::exception& e);
  int MessageBox(const std::string& text, const std::string& caption, int flags = MB_OK);
  // How many message boxes have been shown since the program started.
  int messageBoxesShown() const { return messageBoxesShown_; }
  // How a command ended is known where it ends, never guessed: the command
  // says so where it stops (Refuse, EndCommandEarly). A dialog's Cancel is
  // not an end by itself: a command that goes on after it reached its end.
  void noteEndedEarly() { ++endedEarly_; }
  // Early ends noted since the program started.
  int earlyEnds() const { return endedEarly_; }

  // Makes a dialog window (a Qt::Dialog) one that the window manager keeps
  // above the main window whatever the user clicks, while it still goes
  // behind other programs: transient for the desktop (vcl/DesktopRoot.h),
  // as every window of the program but the main one is.
  void keepAboveMainWindow(QWidget* dialog);

  TUserInteraction* interaction() const { return interaction_; }
  // Replaces the answers given to the program (null restores real windows).
  void setInteraction(TUserInteraction* interaction);

  TCursor cursor() const { return cursor_; }
  void setCursor(TCursor c);  // the screen cursor (hourglass during work)

 private:
  void restoreHiddenForms();
  std::vector<TForm*> forms_;
  int commandDepth_ = 0;
  std::vector<std::function<void()>> afterCommand_;
  int messageBoxesShown_ = 0;
  int endedEarly_ = 0;
  TUserInteraction* interaction_;
  TUserInteraction* windows_;
  TCursor cursor_ = crDefault;
  bool terminated_ = false;
  UpdateThrottle rowPump_;
  bool rowMessagesHeldBack_ = false;  // a row pump skipped since the last dispatch
  struct Host;
  Host* host_;
};

extern TApplication* Application;

// Modal message box with one OK button and the application's title.
void ShowMessage(const std::string& text);
// The running command stops here without its result: says why in a message
// box, and the command ends early (the session goes back to what it found).
void Refuse(const std::string& text);
// The same without a word: the user answered in a way that ends the command
// (a No to its question), or what it found leaves it nothing to do.
void EndCommandEarly();
