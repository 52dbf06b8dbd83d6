// A run that ends before its result says why and leaves the menus as they
// were: every command of the menu run with files of another kind in its
// slots (the table's own small files, whose sizes many commands refuse; the
// other bit depth; PNG files where TIFF files go; an HDF file of no known
// product; gray TIFF files where pictures, bundles, HDF products, spectral
// libraries and elevation cells go) and with number boxes holding text that is no number. Each run
// that shows no result (no window comes on screen, no file is saved, no
// result line is logged) ends with a message that is not the command's
// hint, and every menu item enabled before it is enabled after it. A
// window on screen with a picture it did not have before is a result.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "CommandSights.h"
#include "WindowPictures.h"
#include "app/MainMenuTable.h"
#include "app/MainWindow.h"

namespace {

struct WrongKind {
  const char* name;
  std::map<std::string, std::string> replaced;  // file kind -> the kind put in its place
};

const WrongKind wrongKinds[] = {
    {"the table's files", {}},
    {"the other bit depth", {{"gray8", "gray16"}, {"gray16", "gray8"}, {"gray8x2", "gray16x2"}}},
    {"PNG files", {{"gray8", "png"}, {"gray16", "png"}, {"rgb", "png"}, {"float32", "png"}, {"gray8x2", "png"}}},
    {"an HDF file of no known product", {{"gray8", "hdf"}, {"gray16", "hdf"}, {"chunky5x16", "hdf"}}},
    {"TIFF files for pictures, bundles and other files",
     {{"bmp", "gray8"}, {"jpg", "gray8"}, {"png", "gray8"}, {"rgb", "gray8"}, {"hdf", "gray16"},
      {"text", "gray8"}, {"planar4", "gray8"}, {"planar6", "gray8"}, {"planar8", "gray8"},
      {"chunky4", "gray8"}, {"chunky5x16", "gray16"}, {"float32", "gray8"}, {"n34w120", "gray16"}}},
};

// The files spec with each kind replaced.
std::string replacedKinds(const std::string& spec, const std::map<std::string, std::string>& replaced) {
  std::string out;
  for (size_t start = 0; start <= spec.size();) {
    const size_t end = std::min(spec.find('+', start), spec.size());
    const std::string part = spec.substr(start, end - start);
    const size_t star = part.find('*');
    const std::string kind = part.substr(0, star);
    const auto to = replaced.find(kind);
    out += (out.empty() ? "" : "+") + (to == replaced.end() ? kind : to->second) +
           (star == std::string::npos ? "" : part.substr(star));
    start = end + 1;
  }
  return out;
}

// Number boxes given text that is no number.
struct RefusedValue {
  const char* item;
  const char* form;
  const char* control;
};

const RefusedValue refusedValues[] = {
    {"FixedKernelSize51", "Form40", "kernelSizeComboBox"},
    {"VariableKernelSize1", "Form40", "kernelSizeComboBox"},
    {"N2DImageTransform1", "Form39", "scaleFactorComboBox"},
    {"MagnitudeFilter1", "Form39", "scaleFactorComboBox"},
    {"AdjustableGaussianLowPassFilter1", "Form39", "scaleFactorComboBox"},
    {"OneIndependentVariable1", "DataEntryForm", "linearRegressionComboBox"},
    {"CalibrateWorldView2Band1", "Form27", "Edit1"},
    {"CalibrateEO1ALIBand1", "Form27", "Edit2"},
};

// Commands whose result is a line of the log (its beginning), or a control
// of the main window that comes on screen.
struct ResultShown {
  const char* logLine;
  const char* mainWindowControl;
};
const std::map<std::string, ResultShown> otherResults = {
    {"ComputePearsonsCorrelationCoefficient1", {"Pearson's coefficient is:", nullptr}},
    {"OneIndependentVariable1", {"Coefficient of determination is:", nullptr}},
    {"TwoIndependentVariables1", {"b1 is: ", nullptr}},
    {"ThreeIndependentVariables1", {"The solution vector is", nullptr}},
    {"FourIndependentVariables1", {"The solution vector is", nullptr}},
    {"ComputeRunningAverage1", {nullptr, "resetButton"}},
};

// The spectral library commands fill the criteria form for a later run.
bool fillsCriteria(const Reach& row) { return std::string(row.first).starts_with("log: Spectrum file is:"); }

// File | Open, Close and Exit set the menus themselves.
bool setsTheMenus(const std::string& item) {
  return item == "Open1" || item == "Close1" || item == "CloseRGBComparisonFormandReset1" || item == "Exit1";
}

std::set<std::string> enabledItems(const Harness& h) {
  return menuItemsWhere(h, [](const TMenuItem& item) { return item.Enabled(); });
}

// Counts the saves chosen, and notes for each message how many forms had
// been shown modally before it.
class SavesCounted : public SightHarness {
 public:
  int saves = 0;
  std::map<size_t, size_t> modalsBeforeMessage;  // by the message's index
  bool executeSaveDialog(TSaveDialog* dialog) override {
    const bool chosen = SightHarness::executeSaveDialog(dialog);
    saves += chosen;
    return chosen;
  }
  int messageBox(const std::string& text, const std::string& caption, int flags) override {
    modalsBeforeMessage[messages.size()] = modalForms.size();
    return SightHarness::messageBox(text, caption, flags);
  }
};

// One run's view: what it showed and what it left of the menu.
struct RunView {
  std::set<std::string> enabledBefore;
  Pictures pictures;
  size_t messagesBefore = 0, logBefore = 0;
  int savesBefore = 0;
};

// True when the run showed no result; then checks what it said and left.
bool endedEarly(SavesCounted& h, const Reach& row, const RunView& v, const std::string& what,
                std::set<std::string>& faults) {
  const std::string where = std::string(row.item) + " with " + what + ": ";
  const Pictures pictures = windowPictures();
  for (const std::string& name : windowsOnScreen())
    if (pictures.at(name) != v.pictures.at(name)) return false;
  if (h.saves != v.savesBefore) return false;
  const std::vector<std::string> log = h.log();
  const auto other = otherResults.find(row.item);
  const char* resultLine = fillsCriteria(row) ? "Spectrial Criteria form is populated."
                           : other != otherResults.end() ? other->second.logLine
                                                          : nullptr;
  if (resultLine)
    for (size_t i = v.logBefore; i < log.size(); ++i)
      if (log[i].starts_with(resultLine)) return false;
  if (other != otherResults.end() && other->second.mainWindowControl &&
      dynamic_cast<TControl*>(h.main()->FindComponent(other->second.mainWindowControl))->Visible())
    return false;
  // The command's own hint, shown whatever the Information Messages say,
  // comes before its dialogs; the same text with nothing after it is a refusal.
  const std::string hint = std::string(row.first).starts_with("box: ") ? std::string(row.first).substr(5) : "";
  bool told = false;
  for (size_t i = v.messagesBefore; i < h.messages.size(); ++i)
    told |= h.messages[i].text != hint || h.modalsBeforeMessage.at(i) == h.modalForms.size();
  if (!told) {
    std::string last = log.size() > v.logBefore ? log.back() : std::string("(nothing logged)");
    faults.insert(where + "ends without a result and without a word (the log ends \"" + last + "\")");
  }
  const std::set<std::string> enabledAfter = enabledItems(h);
  std::string lost;
  for (const std::string& name : v.enabledBefore)
    if (!enabledAfter.count(name)) lost += " " + name;
  if (!lost.empty()) faults.insert(where + "ends without a result and leaves disabled" + lost);
  return true;
}

// The run, and when it ends early, the same command again at once, as a
// user who reads the message may do: it ends the same way.
void runTwice(SavesCounted& h, const Reach& row, const std::function<void()>& viewed, const RunView& view,
              const std::string& what, std::set<std::string>& faults) {
  if (!h.run(row) || !endedEarly(h, row, view, what, faults) || !reachable(h, row.item)) return;
  viewed();
  h.click(row.item);
  Application->ProcessMessages();
  endedEarly(h, row, view, what + ", run again", faults);
}

class RunsEndingEarly : public ::testing::TestWithParam<std::string> {};

TEST_P(RunsEndingEarly, SayWhyAndLeaveTheMenusAsTheyWere) {
  SavesCounted h;
  ASSERT_TRUE(h.click("Off1"));
  RunView view;
  const std::function<void()> viewed = [&] {
    view.enabledBefore = enabledItems(h);
    view.pictures = windowPictures();
    view.messagesBefore = h.messages.size();
    view.logBefore = h.log().size();
    view.savesBefore = h.saves;
  };
  h.beforeCommand = viewed;
  std::set<std::string> faults;
  for (const Reach* row : runnableRows(GetParam())) {
    if (std::string(row->files) == "none" || setsTheMenus(row->item)) continue;
    std::set<std::string> specs;
    for (const WrongKind& kind : wrongKinds) {
      const std::string spec = replacedKinds(row->files, kind.replaced);
      // A command that works on what another showed takes no files of its own.
      if (!specs.insert(spec).second || (*row->before && !kind.replaced.empty())) continue;
      SCOPED_TRACE(std::string(row->item) + " with " + kind.name);
      Reach r = *row;
      r.files = spec.c_str();
      runTwice(h, r, viewed, view, kind.name + (" (" + spec + ")"), faults);
    }
  }
  for (const RefusedValue& refused : refusedValues) {
    const Reach& row = rowOf(refused.item);
    if (headerOf(row.item) != GetParam()) continue;
    SCOPED_TRACE(std::string(row.item) + " with a refused value");
    h.answerFirst = [&](TForm* form) {
      if (form->Name() != refused.form) return mrNone;
      TComponent* box = form->FindComponent(refused.control);
      if (auto* combo = dynamic_cast<TComboBox*>(box)) combo->setText("abc");
      if (auto* edit = dynamic_cast<TEdit*>(box)) edit->setText("abc");
      return mrNone;
    };
    runTwice(h, row, viewed, view, std::string("\"abc\" in ") + refused.control, faults);
    h.answerFirst = nullptr;
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Menu, RunsEndingEarly, ::testing::ValuesIn(menuHeaders),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
