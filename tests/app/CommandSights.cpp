#include "CommandSights.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <string>
#include <vector>

#include "MenuReachFixtures.h"
#include "app/ExitForm.h"
#include "batch/BatchForm.h"
#include "display/ResampleInputBox.h"
#include "geometry/SubsetDialog.h"

const ReachPicture sightPicture = {64, 48, 3};

SightHarness::SightHarness() = default;

SightHarness::~SightHarness() {
  onSight = nullptr;
  if (reachable(*this, "Close1")) click("Close1");
}

TModalResult SightHarness::showModal(TForm* form) {
  modalForms.push_back(form->Name());
  // On screen as a person sees it, then answered.
  form->Show();
  Application->ProcessMessages();
  if (onSight && running_) onSight({*running_, form, true});
  form->Hide();
  // The batch form is left by its own "Close Window".
  if (form == Form11) {
    Form11->CancelButton->Click();
    return mrCancel;
  }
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
  const std::vector<std::string> files = reachFiles(*this, row.files, sightPicture);
  std::vector<std::vector<std::string>> opens;
  if (!files.empty()) opens.push_back(files);
  reachRow(*this, row, opens, afterOpen);
  if (::testing::Test::HasFatalFailure() || !reachable(*this, row.item)) {
    tally.skipped(std::string(row.item) + " on " + row.files,
                  "the menu does not offer it on its files after the steps before it");
    return false;
  }
  if (countsRuns) tally.checked();
  if (beforeCommand) beforeCommand();
  running_ = &row;
  click(row.item);
  if (Form10->Visible() && !cancels) {
    typePixelBox(2, 1, 12, 9);
    if (Form10->EnterButton->Enabled()) Form10->EnterButtonClick(nullptr);
  }
  Application->ProcessMessages();
  if (onSight)
    for (TForm* form : Application->forms())
      if (form->Visible()) onSight({row, form, false});
  running_ = nullptr;
  return true;
}

namespace {

// The runnable rows of a menu, in menu order.
std::vector<const Reach*> rowsOfMenu(const std::string& header) {
  std::vector<const Reach*> rows;
  for (const Reach& r : menuReaches())
    if (headerOf(r.item) == header && !r.disabledBecause && r.first != switchOnly) rows.push_back(&r);
  return rows;
}

// "Header_2of5": the second of five parts of the menu.
const std::regex partName("(.*)_([0-9]+)of([0-9]+)");

}  // namespace

std::vector<std::string> menuParts(size_t rowsPerPart) {
  std::vector<std::string> parts;
  for (const std::string& header : menuHeaders) {
    const size_t count = (rowsOfMenu(header).size() + rowsPerPart - 1) / rowsPerPart;
    if (count <= 1) parts.push_back(header);
    else
      for (size_t k = 1; k <= count; ++k) parts.push_back(header + "_" + std::to_string(k) + "of" + std::to_string(count));
  }
  return parts;
}

std::vector<const Reach*> runnableRows(const std::string& menuOrPart) {
  std::smatch part;
  if (!std::regex_match(menuOrPart, part, partName)) return rowsOfMenu(menuOrPart);
  const std::vector<const Reach*> rows = rowsOfMenu(part[1]);
  const size_t k = std::stoul(part[2]) - 1, count = std::stoul(part[3]);
  return {rows.begin() + long(rows.size() * k / count), rows.begin() + long(rows.size() * (k + 1) / count)};
}

TButton* shownCancel(const TForm& form) {
  for (TComponent* c : form.Components())
    if (auto* button = dynamic_cast<TButton*>(c);
        button && button->Visible() && (button->Cancel || button->ModalResult == mrCancel))
      return button;
  return nullptr;
}
