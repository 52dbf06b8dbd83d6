#pragma once
// A menu command that ends before its result gives the session back as it
// found it: the menu items, the files in the band slots, the file counter
// and its box, and the band arrays the slots held. So the user can correct
// the input and run it again, or open one more file, without File | Close.
#include <functional>
#include <string>

class TForm;
class TMainWindow;

// Runs the command of a main-menu item. The run ends early when it told the
// user something (a message box or an error), or the user cancelled one of
// its dialogs (a Cancel, a close box, a save dialog left without a file), and
// it showed no result: no window came on screen, no file was written where a
// save dialog pointed and no File | Save item was enabled. The band arrays it
// left in the slots are then freed.
void runMenuCommand(TMainWindow& w, const std::string& item, const std::function<void()>& command);

// A command whose last step waits in a form it leaves on screen (the subset
// form waiting for its box) hands its run to that form. The user closing the
// form (its close box, or Escape) before that step ends the run early:
// `release` lets go of what the step was to work on, the windows the run
// showed go and the session is given back. The step closing the form itself,
// or another command, ends the wait and keeps what the run did.
void awaitForm(TForm& form, std::function<void()> release);

// A command whose result is lines of the log (or a form filled for a later
// run) says so when it has logged them: the run did not end early.
void resultLogged();

// Runs a step that reads the command's input. When it fails without having
// told the user anything, says why: the run ends with a word, not in silence.
bool readOrSay(const std::function<bool()>& read, const std::string& why);

// The texts of the commonest refusals of input files.
extern const char* const notTiffOrL1gInput;
extern const char* const notSixteenBitInput;
extern const char* const onlyTiffInput;
extern const char* const notAcceptableFileType;
