#pragma once
// Drives the real program headless, as a person would: start it, open
// files, click menu items by name, answer message boxes, modal forms and
// file dialogs, and read back the log, windows, session and files.
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "vcl/Vcl.h"

class TMainWindow;

struct RecordedMessage {
  std::string text;
  std::string caption;
  int flags;
  bool mainWindowShowing;  // whether the main window was on screen when it came
};

class Harness : public TUserInteraction {
 public:
  // Starts the application offscreen with a private scratch folder and
  // private temporary folder, and creates every form as the program does
  // (the start-up hint is recorded like any message), then shows the main
  // window as the message loop would. beforeStart runs first, when the folders
  // exist, so that a test can leave files from an "earlier run". One Harness
  // per process: the forms live as long as the process.
  explicit Harness(const std::function<void(Harness&)>& beforeStart = {});
  ~Harness() override;

  TMainWindow* main() const;
  const std::string& tempDir() const { return tempDir_; }      // removed at the end
  const std::string& scratchDir() const { return scratchDir_; }
  std::string tempPath(const std::string& name) const { return tempDir_ + "/" + name; }

  // Menu item of the main window by name; false when refused (disabled, hidden, busy).
  bool click(const std::string& menuItemName);
  TMenuItem* menuItem(const std::string& name) const;
  // Any form's component by form name and component name.
  TComponent* component(const std::string& formName, const std::string& name) const;
  template <class T>
  T* get(const std::string& formName, const std::string& name) const {
    return dynamic_cast<T*>(component(formName, name));
  }

  // File | Open with these files, in selection order.
  bool open(const std::vector<std::string>& files);

  // Answers to what the program asks next.
  void nextOpenDialog(const std::vector<std::string>& files);  // empty = Cancel
  void nextSaveDialog(const std::string& file);                 // "" = Cancel
  static const std::string offeredName;  // answers a save dialog with the name it offers
  void nextMessageAnswer(int id);                               // default IDOK
  // The responder for a form shown modally, by the form's Name ("gapForm"):
  // it sets controls and returns the modal result, or clicks a button and
  // returns mrNone so that the form's own ModalResult counts. A form shown
  // without a responder is answered mrCancel.
  void onModal(const std::string& formName, std::function<TModalResult(TForm*)> responder);

  // What the program did.
  std::vector<RecordedMessage> messages;
  std::vector<std::string> modalForms;  // names of forms shown modally, in order
  std::vector<std::string> shellOpened;
  std::vector<std::string> saveNamesOffered;  // the name each save dialog offered, in order
  bool shellLaunchSucceeds = true;  // the answer the launcher gives
  // Runs while each message box is up, before it is answered (a test can
  // keep one up as a person away from the keys would).
  std::function<void()> whileMessageShown;
  std::vector<int> exitCodes;
  int beeps = 0;
  const std::vector<std::string>& log() const;  // Memo1's lines
  // Lines of the log from the first one equal to marker on.
  std::vector<std::string> logFrom(const std::string& marker) const;
  bool logContains(const std::string& line) const;
  // Whether a message box said exactly this, from message `from` on.
  bool messageShown(const std::string& text, size_t from = 0) const;

  // TUserInteraction
  int messageBox(const std::string& text, const std::string& caption, int flags) override;
  TModalResult showModal(TForm* form) override;
  bool executeOpenDialog(TOpenDialog* dialog) override;
  bool executeSaveDialog(TSaveDialog* dialog) override;

 private:
  std::string tempDir_, scratchDir_;
  std::deque<std::vector<std::string>> openAnswers_;
  std::deque<std::string> saveAnswers_;
  std::deque<int> messageAnswers_;
  std::map<std::string, std::function<TModalResult(TForm*)>> modalResponders_;
};
