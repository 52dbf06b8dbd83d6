/*
 * Runs menu commands through the test harness, answers the dialogs they raise, and hands each
 * window to an observer. A row's files are opened first, then its command is clicked; dialogs met
 * on the way come back through showModal and executeSaveDialog, and the windows still visible are
 * reported at the end. The pointer to the running row ties these together: modal forms are
 * reported only while it is set. The free functions group the rows by menu and cut large menus
 * into named parts, which are later parsed back into rows.
 */
#include "CommandSights.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "MenuReachFixtures.h"
#include "app/ExitForm.h"
#include "batch/BatchForm.h"
#include "display/ResampleInputBox.h"
#include "geometry/SubsetDialog.h"
#include "support/XServerWaits.h"

const ReachPicture sightPicture = {64, 48, 3};

namespace {

// The windows as the window system has them: what the program asked of
// it answered, its events (a late resize among them) taken in.
void settleWindows(const std::string& after) {
  Application->ProcessMessages();
  xServerRoundTrip("the windows settled after " + after);
  Application->ProcessMessages();
}

}  // namespace

SightHarness::SightHarness() = default;

SightHarness::~SightHarness() {
  // Close has to run here and not in the base destructor: its dialogs still reach this class's
  // overrides, though no longer those of a derived class.
  onSight = nullptr;
  if (reachable(*this, "Close1")) click("Close1");
}

TModalResult SightHarness::showModal(TForm* form) {
  modalForms.push_back(form->Name());
  // On screen as a person sees it, then answered.
  form->Show();
  settleWindows(form->Name() + " was shown");
  // Dialogs raised while files are being opened or closed have no running row, so they are
  // answered below but not reported.
  if (onSight && running_) onSight({*running_, form, true});
  form->Hide();
  // The batch form is left by its own "Close Window".
  if (form == Form11) {
    Form11->CancelButton->Click();
    return mrCancel;
  }
  // Asked before the cancel rule, so a test can answer one form itself even when all others are
  // cancelled; mrNone falls through to the usual answers.
  if (answerFirst)
    if (const TModalResult answer = answerFirst(form); answer != mrNone) return answer;
  if (form == ResampleInputBox) ResampleInputBox->resampleComboBox->pickItem(0);
  // "Yes" to the exit question would end the program.
  if (cancels || form == Form42) return mrCancel;
  if (auto* ok = dynamic_cast<TButton*>(form->FindComponent("Button1")); ok && ok->Visible()) ok->Click();
  return form->ModalResult() != mrNone ? form->ModalResult() : mrOk;
}

bool SightHarness::executeSaveDialog(TSaveDialog* dialog) {
  nextSaveDialog(cancels ? "" : tempPath("saved" + std::to_string(++saves_) + ".tif"));
  return Harness::executeSaveDialog(dialog);
}

bool SightHarness::run(const Reach& row) {
  const std::vector<std::string> files = reachFiles(*this, row.files, picture);
  std::vector<std::vector<std::string>> opens;
  if (!files.empty()) opens.push_back(files);
  reachRow(*this, row, opens, afterOpen);
  // A fatal assertion inside reachRow only leaves that helper, so it is checked here. The check
  // covers the whole test: after one fatal failure, later rows are skipped too.
  if (::testing::Test::HasFatalFailure() || !reachable(*this, row.item)) {
    tally.skipped(std::string(row.item) + " on " + row.files,
                  "the menu does not offer it on its files after the steps before it");
    return false;
  }
  if (countsRuns) tally.checked();
  clickRow(row);
  return true;
}

bool SightHarness::runAgain(const Reach& row) {
  if (!reachable(*this, row.item)) return false;
  clickRow(row);
  return true;
}

void SightHarness::clickRow(const Reach& row) {
  if (beforeCommand) beforeCommand();
  running_ = &row;
  click(row.item);
  if (Form10->Visible() && !cancels) {
    typePixelBox(2, 1, 12, 9);
    if (Form10->EnterButton->Enabled()) Form10->EnterButtonClick(nullptr);
  }
  settleWindows(std::string(row.item) + " ran");
  if (onSight)
    for (TForm* form : Application->forms())
      if (form->Visible()) onSight({row, form, false});
  running_ = nullptr;
}

namespace {

// The runnable rows of a menu, in menu order.
const std::vector<const Reach*>& rowsOfMenu(const std::string& header) {
  // The map keeps pointers into the table from menuReaches(), so that table must outlive it and
  // stay unchanged.
  static const std::map<std::string, std::vector<const Reach*>> menus = [] {
    std::map<std::string, std::vector<const Reach*>> rows;
    for (const Reach& r : menuReaches())
      if (!r.disabledBecause && r.first != switchOnly) rows[headerOf(r.item)].push_back(&r);
    return rows;
  }();
  static const std::vector<const Reach*> none;
  const auto found = menus.find(header);
  return found == menus.end() ? none : found->second;
}

// "Header_rows7to12": rows 7 to 12 of the menu, counted from 1.
const std::regex partName("(.*)_rows([0-9]+)to([0-9]+)");

}  // namespace

std::vector<std::string> menuParts(size_t budget, const std::function<size_t(const Reach&)>& weight) {
  std::vector<std::string> parts;
  for (const std::string& header : menuHeaders) {
    const std::vector<const Reach*>& rows = rowsOfMenu(header);
    size_t total = 0;
    for (const Reach* row : rows) total += weight(*row);
    if (total <= budget) {
      parts.push_back(header);
      continue;
    }
    // As many parts as the budget asks for, of consecutive rows weighing
    // about the same (one row at least).
    const size_t count = (total + budget - 1) / budget;
    // With 25 rows of weight 1 and a budget of 10, count is 3 and the running targets are 8, 16
    // and 25, giving rows 1 to 8, 9 to 16 and 17 to 25. A row joins a part while its midpoint lies
    // below the target, and the last part takes whatever remains.
    size_t from = 0, spent = 0;
    for (size_t k = 1; k <= count && from < rows.size(); ++k) {
      size_t to = from;
      while (to < rows.size() && (to == from || k == count || spent + weight(*rows[to]) / 2 < total * k / count))
        spent += weight(*rows[to++]);
      parts.push_back(header + "_rows" + std::to_string(from + 1) + "to" + std::to_string(to));
      from = to;
    }
  }
  return parts;
}

std::vector<std::string> menuParts(size_t rowsPerPart) {
  return menuParts(rowsPerPart, [](const Reach&) { return size_t(1); });
}

size_t filesOf(const Reach& row) { return reachFileCount(row.files); }

std::vector<const Reach*> runnableRows(const std::string& menuOrPart) {
  std::smatch part;
  if (!std::regex_match(menuOrPart, part, partName)) return rowsOfMenu(menuOrPart);
  const std::vector<const Reach*>& rows = rowsOfMenu(part[1]);
  // "_rows7to12" becomes the half-open range 6 to 12. Both ends are clamped to the menu's size,
  // and a reversed range gives no rows.
  const size_t from = std::min(rows.size(), size_t(std::stoul(part[2])) - 1);
  const size_t to = std::min(rows.size(), size_t(std::stoul(part[3])));
  return {rows.begin() + long(from), rows.begin() + long(std::max(from, to))};
}

TButton* shownCancel(const TForm& form) {
  for (TComponent* c : form.Components())
    if (auto* button = dynamic_cast<TButton*>(c);
        button && button->Visible() && (button->Cancel || button->ModalResult == mrCancel))
      return button;
  return nullptr;
}
