#pragma once
// A menu command that ends before its result leaves the main menu as it
// found it: the items it disabled on the way are enabled again, so that the
// user can correct the input and run it again without File | Close.
#include <functional>
#include <string>

class TMainWindow;

// Runs the command of a main-menu item. The run counts as ended early when
// it told the user something (a message box or an error), or the user
// cancelled one of its dialogs, and it showed no result: no window came on
// screen, no file was chosen to save and no File | Save item was enabled.
void runMenuCommand(TMainWindow& w, const std::string& item, const std::function<void()>& command);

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
