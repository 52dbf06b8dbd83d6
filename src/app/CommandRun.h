#pragma once
// A menu command runs from its start to one known end. It ended early where
// it says so (EndCommandEarly, Refuse in vcl/Application.h): a Cancel where
// it stops (a form's Cancel, a close box or Escape that cancels, a file
// dialog left without a file), a refusal, or an exception leaving it. A
// Cancel it goes on after is no end.
// Then the session goes back to what the command found: every form as it
// was (ticks, positions, texts, picks, pictures, what is on screen, where
// the focus is, what a form keeps besides its controls), the session's
// values, the files in the band slots and the file counter; the band arrays
// it left in the slots are freed. A command that ended otherwise reached its
// end and keeps what it made, whatever it shows and whatever the switches.
#include <functional>
#include <string>

class TForm;
class TMainWindow;

// Runs the command of a main-menu item.
void runMenuCommand(TMainWindow& w, const std::string& item, const std::function<void()>& command);

// A command whose last step waits in a form it leaves on screen (the subset
// form waiting for its box, the registration form for its points, the Point
// Spectrum Form for its picks) hands its run to that form. The run ends when
// the form closes: with its result where the step that closed it said so
// (awaitedStepDone), else early (a Cancel, its close box or Escape, a
// refusal): `release` then lets go of what the step was to work on and the
// session is given back. Another command ends the wait and keeps what the
// run did.
void awaitForm(TForm& form, std::function<void()> release);
void awaitedStepDone();

// Runs a step that reads the command's input. When it fails, the command
// ends early, with `why` as its message unless the step told the user
// something itself.
bool readOrSay(const std::function<bool()>& read, const std::string& why);

// The texts of the commonest refusals of input files.
extern const char* const notTiffOrL1gInput;
extern const char* const notSixteenBitInput;
extern const char* const onlyTiffInput;
extern const char* const notAcceptableFileType;
