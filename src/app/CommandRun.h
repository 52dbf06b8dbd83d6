#pragma once
// A menu command that ends before its result gives the session back as it
// found it: the menu items, the main window's boxes (ticked, enabled and
// shown), the files in the band slots, the file counter and its box, and the
// band arrays the slots held. So the user can correct the input and run it
// again, or open one more file, without File | Close.
#include <functional>
#include <string>

class TForm;
class TMainWindow;

// Runs the command of a main-menu item. The run ends early when it told the
// user something (a message box or an error) or the user cancelled one of
// its dialogs (a Cancel, a close box, a save dialog left without a file),
// and it made nothing: no picture drawn into a window on screen (a window
// left empty, or showing what it showed, is no result, and nor is the input
// shown, see inputShown), no window of text come on screen, no file written
// where a save dialog pointed and no result declared (resultMade). After a
// dialog cancelled, only what the run makes from then on counts: what it
// showed before (a preview, the bands to choose from) is no result. The
// windows it showed then go, and the band arrays it left in the slots are
// freed.
void runMenuCommand(TMainWindow& w, const std::string& item, const std::function<void()>& command);

// A command whose last step waits in a form it leaves on screen (the subset
// form waiting for its box, the registration form for its points) hands its
// run to that form: what the run showed until then are its inputs. The run
// ends when the form closes, whichever way: by the step (its result), by a
// Cancel, its close box or Escape, or by a refusal. When that closing made
// nothing, the run ended early: `release` lets go of what the step was to
// work on, the windows the run showed go and the session is given back.
// Another command ends the wait and keeps what the run did.
void awaitForm(TForm& form, std::function<void()> release);

// A command whose result is neither a picture nor a file (lines of the log,
// a form filled for a later run, a box kept for the save) says so once it
// has made it: the run did not end early.
void resultMade();

// A step that draws the command's input for the user to see (the band
// loaders' gray band images) says so once drawn: the window showing just
// that picture is no result of the run.
void inputShown(TForm& window);

// Runs a step that reads the command's input. When it fails without having
// told the user anything, says why: the run ends with a word, not in silence.
bool readOrSay(const std::function<bool()>& read, const std::string& why);

// The texts of the commonest refusals of input files.
extern const char* const notTiffOrL1gInput;
extern const char* const notSixteenBitInput;
extern const char* const onlyTiffInput;
extern const char* const notAcceptableFileType;
