#include "CommandSights.h"

#include <gtest/gtest.h>

#include <map>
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
  if (::testing::Test::HasFatalFailure() || !reachable(*this, row.item)) return false;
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

const std::map<std::string, int> partsOfMenu = {{"SpectralAnalysis1", 3}, {"PreProcess1", 2}};

}  // namespace

std::vector<std::string> menuParts() {
  std::vector<std::string> parts;
  for (const std::string& header : menuHeaders) {
    const auto split = partsOfMenu.find(header);
    if (split == partsOfMenu.end()) parts.push_back(header);
    else
      for (int k = 1; k <= split->second; ++k) parts.push_back(header + "_" + std::to_string(k));
  }
  return parts;
}

std::vector<const Reach*> runnableRows(const std::string& menuOrPart) {
  std::string header = menuOrPart;
  int part = 0, parts = 1;
  if (const size_t mark = menuOrPart.rfind('_'); mark != std::string::npos && partsOfMenu.count(menuOrPart.substr(0, mark))) {
    header = menuOrPart.substr(0, mark);
    part = std::stoi(menuOrPart.substr(mark + 1)) - 1;
    parts = partsOfMenu.at(header);
  }
  std::vector<const Reach*> rows;
  for (const Reach& r : menuReaches())
    if (headerOf(r.item) == header && !r.disabledBecause && r.first != switchOnly)
      rows.push_back(&r);
  const size_t from = rows.size() * part / parts, to = rows.size() * (part + 1) / parts;
  return {rows.begin() + from, rows.begin() + to};
}

TButton* shownCancel(const TForm& form) {
  for (TComponent* c : form.Components())
    if (auto* button = dynamic_cast<TButton*>(c);
        button && button->Visible() && (button->Cancel || button->ModalResult == mrCancel))
      return button;
  return nullptr;
}
