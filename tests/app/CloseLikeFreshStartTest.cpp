// File | Close starts a session as the program starts one. After each
// command of the menu, its dialogs answered OK or cancelled, Close leaves every
// session value and every window (title, size, scroll ranges, pictures,
// controls, menu items) as a fresh start shows them, except what is kept
// on purpose, which keeps what it held before Close.
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <map>
#include <set>
#include <string>

#include "CommandSights.h"
#include "SessionValues.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/RGBComparisonForm.h"
#include "session/AllocationManager.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/FormStates.h"
#include "support/FormViews.h"

namespace {

// The session's values, the band arrays left allocated and every window's state, one map.
StateView wholeState(const TMainWindow& w) {
  StateView view = allFormStates();
  for (const auto& [member, value] : sessionValues(w)) view["session." + member] = value;
  view["arrays allocated"] = std::to_string(AllocationManager::liveRowArrays());
  view["gapForm retains"] = gapForm->retainsSettings() ? "yes" : "no";
  view["gapForm day and elevation"] =
      std::to_string(gapForm->getGapThreshold()) + " " + std::to_string(gapForm->getSearchExtents());
  return view;
}

// What Close keeps on purpose, judged from the state before it: the System
// switches, the machine's memory figures and the log; the values of the
// options dialog while "Save Settings Between Runs" is ticked (but for the
// lower cutoff, the highlight removal and the intensity array), of the gap
// data form while it retains them and of the spectral criteria while their
// "Retain settings" is ticked, the criteria bars with their labels and the
// camera calibration always, of the Fourier parameter dialogs and the
// histogram scale factor (held for the whole run) and of the end members
// typed for unmixing; the subset corners a subset command asked to keep; a
// comparison image kept with "Maintain RGB Comparison Image".
struct Kept {
  std::set<std::string> keys;
  std::set<std::string> valuesOf;  // every value of these forms
  std::set<std::string> forms;     // every key of these forms

  explicit Kept(const StateView& before) {
    keys = {"session.informationMessagesOn", "session.fileVerificationOff", "session.installedMemoryKb",
            "session.freeMemoryKb",          "session.totalPagingKb",       "session.freePagingKb",
            "session.totalVirtualKb",        "session.freeVirtualKb",       "MainWindow.systemLabel1",
            "MainWindow.systemLabel2"};
    valuesOf = {"Form39", "Form40", "Form48", "Form41", "Form52"};
    for (int band = 0; band < 9; ++band)
      for (const TControl* bar : std::initializer_list<const TControl*>{spectralCriteriaForm->bandTrackBars[band],
                                                                        spectralCriteriaForm->bandValueLabels[band]})
        keys.insert("spectralCriteriaForm." + bar->Name() + valueSuffix);
    if (before.at("imageProcessingInputBox.saveSettingsCheckbox|value") == "ticked") {
      valuesOf.insert("imageProcessingInputBox");
      for (const char* reset : {"lowerCutoffTrackBar", "lowerCutoffValue", "removeHighlightsCheckBox",
                                "intensityArrayComboBox"})
        resetAnyway.insert(std::string("imageProcessingInputBox.") + reset + valueSuffix);
    }
    if (before.at("gapForm retains") == "yes") {
      valuesOf.insert("gapForm");
      keys.insert("gapForm retains");
      keys.insert("gapForm day and elevation");
    }
    if (before.at("spectralCriteriaForm.CheckBox6|value") == "ticked") valuesOf.insert("spectralCriteriaForm");
    if (before.at("session.resetSubsetCornersOnClose") == "false")
      for (const char* corner : {"ulX", "ulY", "lrX", "lrY", "UL_CORNER_MAPX_Data", "UL_CORNER_MAPY_Data",
                                 "LR_CORNER_MAPX_Data", "LR_CORNER_MAPY_Data"})
        keys.insert(std::string("Form10.") + corner + valueSuffix);
    if (before.at("session.rgbComparisonKept") == "true" && RGBComparisonForm->Visible()) {
      forms.insert("RGBComparisonForm");
      keys.insert("session.rgbComparisonKept");
      keys.insert("MainWindow.CloseRGBComparisonFormandReset1");
    }
  }
  bool operator()(const std::string& key) const {
    if (keys.count(key)) return true;
    const std::string form = key.substr(0, key.find('.'));
    if (forms.count(form)) return true;
    const bool value = key.size() > std::strlen(valueSuffix) && key.ends_with(valueSuffix);
    return value && valuesOf.count(form) && !resetAnyway.count(key);
  }

 private:
  std::set<std::string> resetAnyway;
};

// Each key as a fresh start has it, or as it was before Close when kept.
// The log is the run's: Close adds its line to it.
std::vector<std::string> closeFaults(const StateView& fresh, const StateView& before, StateView after) {
  const Kept kept(before);
  StateView expected = fresh;
  for (const auto& [key, value] : before)
    if (kept(key)) expected[key] = value;
  const std::string log = std::string("MainWindow.Memo1") + valueSuffix;
  expected.erase(log);
  after.erase(log);
  return viewDifferences(expected, after);
}

class CloseLikeFreshStart : public ::testing::TestWithParam<std::string> {};

TEST_P(CloseLikeFreshStart, EveryCommandThenCloseLeavesWhatAFreshStartShows) {
  SightHarness h;
  const StateView fresh = wholeState(*h.main());
  // Every dialog answered OK, then every dialog cancelled.
  for (const bool cancels : {false, true}) {
    h.cancels = cancels;
    for (const Reach* row : runnableRows(GetParam())) {
      SCOPED_TRACE(row->item);
      if (!h.run(*row)) continue;
      const StateView before = wholeState(*h.main());
      // After a command that needs no file, Close is offered as after an open.
      h.menuItem("Close1")->setEnabled(true);
      ASSERT_TRUE(h.click("Close1"));
      for (const std::string& fault : closeFaults(fresh, before, wholeState(*h.main())))
        ADD_FAILURE() << row->item << (cancels ? " cancelled" : "") << " then Close: " << fault;
    }
  }
}

// Sixteen rows a process, each run and its Close compared with a fresh start.
constexpr size_t rowsPerPart = 16;

INSTANTIATE_TEST_SUITE_P(Menu, CloseLikeFreshStart, ::testing::ValuesIn(menuParts(rowsPerPart)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
