/*
 * Starts the application inside the test process and stands in for the person using it. The
 * constructor installs the object as the application's interaction and replaces the system hooks
 * before any form is created, so questions asked during start-up arrive here too. Message boxes
 * and file dialogs take their answers from queues, and modal forms from responders kept by form
 * name. Answers therefore have to be queued before the click that leads to the question.
 */
#include "support/Harness.h"

#include <cstdlib>
#include <filesystem>
#include <stdexcept>

#include "app/MainWindow.h"
#include "app/Startup.h"
#include "platform/ScratchFolder.h"
#include "platform/SystemHooks.h"
#include "support/FontsLoaded.h"
#include "support/XServerWaits.h"

static bool harnessStarted = false;

// mkdtemp replaces the six X characters in place, so pattern holds the real folder name
// afterwards.
static std::string makeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tessavir-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
  return pattern;
}

Harness::Harness(const std::function<void(Harness&)>& beforeStart) {
  // The forms are created once and live as long as the process.
  if (harnessStarted) throw std::logic_error("one Harness per test process (run through ctest)");
  // Set before the remaining steps, so a second Harness is refused even if this start fails
  // halfway.
  harnessStarted = true;

  tempDir_ = makeTempDir();
  scratchDir_ = tempDir_ + "/Scratchfile";
  setScratchFolder(scratchDir_);

  // Static because Qt needs argc and argv to stay valid as long as the application object lives.
  static int argc = 1;
  static char name[] = "tessavir-tests";
  static char* argv[] = {name, nullptr};
  // The final 0 keeps a platform already set in the environment, so the tests can also run on a
  // real display. Qt reads the variable when the application is created, so this comes first.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  new TApplication(argc, argv);
  loadFontsOutsideTheLeakCheck();
  Application->Title = "TESSAVIR";
  Application->setInteraction(this);

  SystemHooks& hooks = systemHooks();
  hooks.shellOpen = [this](const std::string& address) {
    shellOpened.push_back(address);
    return shellLaunchSucceeds;
  };
  // Throwing keeps the program from running on past its exit call; the code is recorded first.
  hooks.exitProcess = [this](int code) {
    exitCodes.push_back(code);
    throw ProcessExitRequested{code};
  };
  hooks.beep = [this] { ++beeps; };

  // The interaction and hooks are in place by now, so beforeStart can also queue answers for
  // start-up questions.
  if (beforeStart) beforeStart(*this);
  createApplicationForms();
  Application->MainForm()->Show();
}

// The hooks capture this object and the application points to it, so both are detached before it
// goes. The error_code overload keeps a failed removal from throwing out of the destructor.
Harness::~Harness() {
  Application->setInteraction(nullptr);
  systemHooks() = SystemHooks{};
  setScratchFolder("");
  std::error_code ignored;
  std::filesystem::remove_all(tempDir_, ignored);
}

TMainWindow* Harness::main() const { return MainWindow; }

TMenuItem* Harness::menuItem(const std::string& name) const {
  return MainWindow->findMenuItem(name);
}

// An unknown name throws, so a misspelt item is not mistaken for a refused one.
bool Harness::click(const std::string& menuItemName) {
  TMenuItem* item = menuItem(menuItemName);
  if (!item) throw std::invalid_argument("no menu item named " + menuItemName);
  const WaitingFor running("the menu item " + menuItemName + " to run");
  return item->Click();
}

TComponent* Harness::component(const std::string& formName, const std::string& name) const {
  TComponent* form = Application->findGlobal(formName);
  if (!form || name.empty()) return form;
  return form->FindComponent(name);
}

// The files are queued first because the dialog is answered while click runs. If no dialog opens,
// they stay queued for the next one.
bool Harness::open(const std::vector<std::string>& files) {
  nextOpenDialog(files);
  return click("Open1");
}

void Harness::nextOpenDialog(const std::vector<std::string>& files) {
  openAnswers_.push_back(files);
}
void Harness::nextSaveDialog(const std::string& file) { saveAnswers_.push_back(file); }
void Harness::nextMessageAnswer(int id) { messageAnswers_.push_back(id); }

void Harness::onModal(const std::string& formName,
                      std::function<TModalResult(TForm*)> responder) {
  modalResponders_[formName] = std::move(responder);
}

const std::vector<std::string>& Harness::log() const { return MainWindow->Memo1->Lines->lines(); }

std::vector<std::string> Harness::logFrom(const std::string& marker) const {
  const std::vector<std::string>& lines = MainWindow->Memo1->Lines->lines();
  for (size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == marker) return {lines.begin() + long(i), lines.end()};
  return {};
}

bool Harness::logContains(const std::string& line) const {
  return MainWindow->Memo1->Lines->IndexOf(line) >= 0;
}

// A test can note messages.size() before an action and pass it as from to search only the later
// messages.
bool Harness::messageShown(const std::string& text, size_t from) const {
  for (size_t i = from; i < messages.size(); ++i)
    if (messages[i].text == text) return true;
  return false;
}

// MainWindow is tested because a message can come before the forms exist. The message is recorded
// before whileMessageShown runs, so the callback can read it, and the answer is taken afterwards,
// so the callback can still queue one.
int Harness::messageBox(const std::string& text, const std::string& caption, int flags) {
  const bool showing = MainWindow && MainWindow->Showing();
  messages.push_back({text, caption, flags, showing});
  if (whileMessageShown) whileMessageShown();
  if (messageAnswers_.empty()) return IDOK;
  const int answer = messageAnswers_.front();
  messageAnswers_.pop_front();
  return answer;
}

TModalResult Harness::showModal(TForm* form) {
  modalForms.push_back(form->Name());
  auto responder = modalResponders_.find(form->Name());
  if (responder == modalResponders_.end()) return mrCancel;
  const TModalResult result = responder->second(form);
  return result != mrNone ? result : form->ModalResult();
}

// Pops the next queued answer; false (Cancel) when none is queued or it is empty.
template <class Answer>
static bool nextAnswer(std::deque<Answer>& answers, Answer& answer) {
  // An empty answer is popped as well and so uses up one dialog: after queueing "" and then "a",
  // the first dialog is cancelled and the second gets "a".
  if (answers.empty()) return false;
  answer = answers.front();
  answers.pop_front();
  return !answer.empty();
}

bool Harness::executeOpenDialog(TOpenDialog* dialog) {
  std::vector<std::string> files;
  if (!nextAnswer(openAnswers_, files)) return false;
  dialog->Files()->Clear();
  for (const std::string& file : files) dialog->Files()->Add(file);
  dialog->FileName = files.front();
  return true;
}

const std::string Harness::offeredName = "<the name offered>";

bool Harness::executeSaveDialog(TSaveDialog* dialog) {
  // Recorded before the answer is looked up, so cancelled dialogs are listed too.
  saveNamesOffered.push_back(dialog->FileName);
  std::string file;
  if (!nextAnswer(saveAnswers_, file)) return false;
  // If the dialog offers no name, file becomes empty here and the next line treats that as Cancel.
  if (file == offeredName) file = dialog->FileName;
  if (file.empty()) return false;
  dialog->FileName = file;
  dialog->Files()->Clear();
  dialog->Files()->Add(file);
  return true;
}
