// A dialog that several commands show shows each of them the same, whatever
// ran before: for every command of the table, the dialog as it shows it on a
// fresh start is compared with the dialog as it shows it after each other
// command that uses the dialog, run to its end or cancelled. What the other
// command leaves is what a person would meet: the dialog's ticks after it
// and File | Close. What follows a kept tick is left out of the comparison.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CommandSights.h"
#include "SharedDialogTable.h"
#include "app/MainWindow.h"
#include "support/FormViews.h"

namespace {

using Ticks = std::map<std::string, bool>;

void setTicks(TForm* form, const Ticks& ticks) {
  // Radio buttons first unticked, then the ticked ones.
  for (bool on : {false, true})
    for (const auto& [name, ticked] : ticks) {
      if (ticked != on) continue;
      if (auto* box = form->find<TCheckBox>(name)) box->setChecked(on);
      if (auto* button = form->find<TRadioButton>(name)) button->setChecked(on);
    }
}

// One dialog and a part of its commands: one process each.
struct Part {
  const SharedDialog* dialog;
  size_t first, last;
};

void PrintTo(const Part& p, std::ostream* os) { *os << p.dialog->form << " " << p.first << ".." << p.last; }

std::vector<Part> parts() {
  std::vector<Part> all;
  for (const SharedDialog& d : sharedDialogs) {
    const size_t count = d.commands.size(), chunks = (count + 23) / 24;
    for (size_t k = 0; k < chunks; ++k) all.push_back({&d, count * k / chunks, count * (k + 1) / chunks});
  }
  return all;
}

class SharedDialogs : public ::testing::TestWithParam<Part> {};

TEST_P(SharedDialogs, ShowEachCommandTheSameWhateverRanBefore) {
  const Part& part = GetParam();
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  auto* dialog = dynamic_cast<TForm*>(Application->findGlobal(part.dialog->form));
  ASSERT_NE(dialog, nullptr);
  const std::set<std::string> followers = tickFollowers(dialog);
  const Ticks atStart = ticksOf(dialog);
  if (dialog->Name() == "imageProcessingInputBox")
    h.afterOpen = [&h] {
      TCheckBox* options = h.main()->imageProcessingCheck;
      if (options->Enabled() && options->Visible() && !options->Checked()) options->Click();
    };

  // The ticks each other command leaves, run to its end and cancelled.
  std::set<Ticks> left;
  for (bool cancels : {false, true}) {
    h.cancels = cancels;
    for (const std::string& item : part.dialog->commands) {
      if (!h.run(rowOf(item))) continue;
      if (reachable(h, "Close1")) h.click("Close1");
      left.insert(ticksOf(dialog));
    }
  }
  h.cancels = false;

  // The dialog as the command shows it after the ticks were left so;
  // the command goes no further.
  std::vector<FormView> views;
  h.answerFirst = [&](TForm* form) { return form == dialog ? mrCancel : mrNone; };
  h.onSight = [&](const Sight& s) {
    if (s.modal && s.form == dialog) views.push_back(withoutStatesOf(viewOf(dialog), dialog, followers));
  };
  // Nothing when the menu leaves the command out of reach.
  auto seen = [&](const Reach& row, const Ticks& ticks) {
    views.clear();
    h.beforeCommand = [&] { setTicks(dialog, ticks); };
    if (!h.run(row)) views.clear();
    return views;
  };
  for (size_t i = part.first; i < part.last; ++i) {
    const Reach& row = rowOf(part.dialog->commands[i]);
    SCOPED_TRACE(row.item);
    const std::vector<FormView> fresh = seen(row, atStart);
    ASSERT_FALSE(fresh.empty()) << "does not show " << dialog->Name();
    for (const Ticks& ticks : left) {
      const std::vector<FormView> after = seen(row, ticks);
      if (after.empty() && !reachable(h, row.item)) continue;
      ASSERT_EQ(after.size(), fresh.size());
      for (size_t k = 0; k < fresh.size(); ++k)
        for (const std::string& d : viewDifferences(fresh[k], after[k]))
          ADD_FAILURE() << row.item << " shows " << dialog->Name() << " otherwise after another command: " << d;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SharedDialogs, ::testing::ValuesIn(parts()),
                         [](const ::testing::TestParamInfo<Part>& info) {
                           return info.param.dialog->form + "_" + std::to_string(info.param.first);
                         });

}  // namespace
