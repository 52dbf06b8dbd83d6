// A Cancel ends the command there. Every spectral analyzer and point
// spectrum generator of the menu is run with each of its modal forms in
// turn cancelled by its Cancel button and, apart, closed by a real close
// event: no later form is shown, no window comes up or changes its picture
// and nothing is logged after it. Run again at once with OK everywhere
// (the generators' pixels picked and the Point Spectrum Form's OK pressed),
// the command asks, logs and shows what it does on a fresh start.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "CommandSights.h"
#include "SpectrumPicks.h"
#include "WindowPictures.h"
#include "app/MainWindow.h"
#include "spectral/points/SpectralForm.h"

namespace {

// The analyzers and generators stand together in the menu, from the Red
// Edge analyzer's Manual to the WorldView-2 generator's Eight 8-Bit Bands.
std::vector<std::string> spectralCommands() {
  std::vector<std::string> items;
  bool in = false;
  for (const Reach& row : menuReaches()) {
    in = in || std::string(row.item) == "Manual3";
    if (in) items.push_back(row.item);
    if (std::string(row.item) == "Eight8BitBands1") break;
  }
  return items;
}

enum class Way { answered, cancelButton, closeBox };

// What a run asked, logged and left on screen.
struct Outcome {
  std::vector<std::string> forms;
  std::vector<std::string> log;
  std::map<std::string, uint64_t> shown;  // the windows on screen with their pictures
  bool operator==(const Outcome&) const = default;
};

std::map<std::string, uint64_t> shownPictures() {
  const Pictures pictures = windowPictures();
  std::map<std::string, uint64_t> shown;
  for (const std::string& name : windowsOnScreen()) shown[name] = pictures.at(name);
  return shown;
}

// Where a run's log parts from a fresh start's ("" when alike).
std::string firstDifference(const std::vector<std::string>& run, const std::vector<std::string>& fresh) {
  for (size_t i = 0; i < std::max(run.size(), fresh.size()); ++i) {
    const std::string a = i < run.size() ? run[i] : "(nothing)", b = i < fresh.size() ? fresh[i] : "(nothing)";
    if (a != b) return "line " + std::to_string(i + 1) + " \"" + a + "\" where a fresh start logs \"" + b + "\"";
  }
  return "";
}

class CancelHarness : public SightHarness {
 public:
  // The form (by its place among the run's forms) to end, and how.
  size_t target = 0;
  Way way = Way::answered;
  // Set when the target form was ended as asked: what the run had then.
  bool ended = false;
  size_t formsAtEnd = 0, logAtEnd = 0;
  std::map<std::string, uint64_t> shownAtEnd;

  CancelHarness() {
    answerFirst = [this](TForm* form) { return answer(form); };
    beforeCommand = [this] { start(); };
  }

  void start() {
    runForms_ = 0;
    formsBefore_ = modalForms.size();
    logBefore_ = log().size();
    ended = false;
  }

  // The command clicked (reached anew from a fresh session when reach is
  // set), the generators' picks made and OK pressed; what it did.
  Outcome runCommand(const Reach& row, bool reach) {
    if (reach && std::string(row.item) == "Five16BitBundledGeoTiffFile1") {
      reachRow(*this, row, {rapidEyeBundle(*this)});
      start();
      click(row.item);
    } else if (reach) {
      EXPECT_TRUE(run(row));
    } else {
      start();
      click(row.item);
    }
    Application->ProcessMessages();
    if (spectralForm->Visible()) pickBothGroupsAndOk();
    Application->ProcessMessages();
    Outcome o;
    o.forms.assign(modalForms.begin() + long(formsBefore_), modalForms.end());
    const std::vector<std::string>& lines = log();
    o.log.assign(lines.begin() + long(logBefore_), lines.end());
    o.shown = shownPictures();
    return o;
  }

 private:
  size_t runForms_ = 0, formsBefore_ = 0, logBefore_ = 0;

  TModalResult answer(TForm* form) {
    if (way == Way::answered || runForms_++ != target) return mrNone;
    TButton* cancel = nullptr;
    for (TComponent* c : form->Components())
      if (auto* button = dynamic_cast<TButton*>(c); button && button->Visible() && button->Cancel) cancel = button;
    // A close box that goes on is no Cancel; a form without Cancel has no button to press.
    if (way == Way::closeBox ? form->ClosingGoesOn : !cancel) return mrNone;
    ended = true;
    formsAtEnd = modalForms.size();
    logAtEnd = log().size();
    shownAtEnd = shownPictures();
    if (way == Way::cancelButton) {
      cancel->Click();
    } else {
      QCloseEvent close;
      QApplication::sendEvent(form->widget(), &close);
    }
    return form->ModalResult() != mrNone ? form->ModalResult() : mrCancel;
  }
};

class SpectralCancels : public ::testing::TestWithParam<std::string> {};

TEST_P(SpectralCancels, EndTheCommandAndTheNextRunIsAFreshStart) {
  CancelHarness h;
  ASSERT_TRUE(h.click("Off1"));
  const Reach& row = rowOf(GetParam());
  const Outcome fresh = h.runCommand(row, true);
  // The HDF and NAIP generators show no form with these files.
  if (fresh.forms.empty()) GTEST_SKIP() << "no form shown";
  for (size_t form = 0; form < fresh.forms.size(); ++form)
    for (Way way : {Way::cancelButton, Way::closeBox}) {
      const std::string what = fresh.forms[form] + " (form " + std::to_string(form + 1) + ") " +
                               (way == Way::cancelButton ? "cancelled" : "closed");
      SCOPED_TRACE(what);
      h.target = form;
      h.way = way;
      h.runCommand(row, true);
      h.way = Way::answered;
      if (!h.ended) continue;
      EXPECT_EQ(std::vector<std::string>(h.modalForms.begin() + long(h.formsAtEnd), h.modalForms.end()),
                std::vector<std::string>{})
          << "asked after it";
      EXPECT_EQ(std::vector<std::string>(h.log().begin() + long(h.logAtEnd), h.log().end()),
                std::vector<std::string>{})
          << "logged after it";
      for (const auto& [name, picture] : shownPictures()) {
        const auto before = h.shownAtEnd.find(name);
        EXPECT_TRUE(before != h.shownAtEnd.end() && before->second == picture) << name << " shown after it";
      }
      const Outcome again = h.runCommand(row, false);
      EXPECT_EQ(again.forms, fresh.forms) << "run again";
      EXPECT_EQ(firstDifference(again.log, fresh.log), "") << "run again";
      EXPECT_EQ(again.shown, fresh.shown) << "run again";
    }
}

INSTANTIATE_TEST_SUITE_P(Menu, SpectralCancels, ::testing::ValuesIn(spectralCommands()),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
