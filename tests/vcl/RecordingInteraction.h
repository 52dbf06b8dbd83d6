#pragma once
// Answers the GUI layer's questions in tests: records message boxes, answers
// modal forms through a responder, and returns prepared file names.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "support/FontsLoaded.h"
#include "vcl/Vcl.h"

struct RecordedMessage {
  std::string text, caption;
  int flags;
};

class RecordingInteraction : public TUserInteraction {
 public:
  std::vector<RecordedMessage> messages;
  std::vector<std::string> modalForms;
  std::function<TModalResult(TForm*)> responder;
  std::deque<std::string> openAnswers, saveAnswers;  // "" = Cancel

  int messageBox(const std::string& text, const std::string& caption, int flags) override {
    messages.push_back({text, caption, flags});
    return IDOK;
  }
  TModalResult showModal(TForm* form) override {
    modalForms.push_back(form->Name());
    return responder ? responder(form) : mrCancel;
  }
  bool executeOpenDialog(TOpenDialog* dialog) override { return answer(dialog, openAnswers); }
  bool executeSaveDialog(TSaveDialog* dialog) override { return answer(dialog, saveAnswers); }

 private:
  static bool answer(TOpenDialog* dialog, std::deque<std::string>& answers) {
    if (answers.empty()) return false;
    std::string file = answers.front();
    answers.pop_front();
    if (file.empty()) return false;
    dialog->FileName = file;
    dialog->Files()->Clear();
    dialog->Files()->Add(file);
    return true;
  }
};

// A fresh application per test, answered by a fresh recorder: a test may
// end the application's run, and the next starts as the program does.
class GuiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "tests_vcl";
    static char* argv[] = {name, nullptr};
    new TApplication(argc, argv);
    loadFontsOutsideTheLeakCheck();
    Application->Title = "Test";
    Application->setInteraction(&answers);
  }
  void TearDown() override { delete Application; }
  RecordingInteraction answers;
};
