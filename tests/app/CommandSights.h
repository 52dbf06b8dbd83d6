#pragma once
// Every window as the commands of the menu show it: each form a command
// shows modally, on screen at the moment it is shown, and each window a
// command leaves on screen when it ends, the main window among them. The
// commands run as a user runs them after the row before (MenuReachTable.h),
// with every dialog answered OK, or every dialog cancelled.
#include <functional>
#include <string>
#include <vector>

#include "MenuReachFixtures.h"
#include "MenuReachTable.h"
#include "support/CaseTally.h"
#include "support/Harness.h"

// The pictures the rows' files hold: wide enough to sample and zoom.
extern const ReachPicture sightPicture;

struct Sight {
  const Reach& row;
  TForm* form;
  bool modal;  // shown modally by the command, or left on screen
};

class SightHarness : public Harness {
 public:
  SightHarness();
  // File | Close last, so that what the last command holds for a save is let go.
  ~SightHarness() override;
  bool cancels = false;                            // every dialog cancelled, or answered OK
  std::function<void(const Sight&)> onSight;       // each window as the command shows it
  std::function<TModalResult(TForm*)> answerFirst;  // may answer a form itself (mrNone: not)
  std::function<void()> afterOpen;                  // after each File | Open of a row
  std::function<void()> beforeCommand;              // once the row's files are open, just before its command
  // What the test checked and skipped, printed at its end: a row that
  // cannot be reached is skipped, each row run is checked unless the test
  // counts its own cases.
  CaseTally tally;
  bool countsRuns = true;
  // The files each row opens.
  ReachPicture picture = sightPicture;

  // The row reached after the row before, its command clicked (a subset
  // given a box and Enter), then the windows it leaves on screen seen.
  // False when the row cannot be reached with its files.
  bool run(const Reach& row);
  // The row's command clicked again as it stands, its files still open.
  // False when the menu does not offer it.
  bool runAgain(const Reach& row);

  TModalResult showModal(TForm* form) override;
  bool executeSaveDialog(TSaveDialog* dialog) override;

 private:
  void clickRow(const Reach& row);
  const Reach* running_ = nullptr;
  int saves_ = 0;
};

// The rows whose commands run: reachable with files, not only a switch;
// of a whole menu ("PreProcess1") or of one part of it ("PreProcess1_rows13to24").
std::vector<const Reach*> runnableRows(const std::string& menuOrPart);

// The menus, each whole where its rows' weights stay within the budget,
// else in parts of consecutive rows that do: a test that runs every
// command of a menu in one process runs a part of it instead, within its
// time. By rows, or by what a row weighs (its files, say).
std::vector<std::string> menuParts(size_t rowsPerPart);
std::vector<std::string> menuParts(size_t budget, const std::function<size_t(const Reach&)>& weight);
// How many files the row opens.
size_t filesOf(const Reach& row);


// The Cancel button a form shows (a Cancel key or a Cancel result), or null.
TButton* shownCancel(const TForm& form);
