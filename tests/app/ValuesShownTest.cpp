// A value shown is the value used. In every window the commands of the menu
// show, each value label read as a person reads it (its number times the
// power of ten shown beside it) is the number the commands take from its
// bar, a title or an exponent is on screen only with the bar it names, and
// the extremes a run logs and the levels of its legend are values the run
// computed: bands of one value give one value for each maximum and minimum
// and for every level, never the start of a search.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "CommandSights.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/RGBForm.h"
#include "enhance/VegetationIndexInputForm.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "support/LibTiffWrite.h"

namespace {

std::string where(const Sight& s) {
  return std::string(s.row.item) + (s.modal ? " shows " : " leaves ") + s.form->Name() + ": ";
}

// The commands read a bar's position times its scale; the bars of the gap
// data form stand for the numbers the form gives them, the vegetation
// index's for the position over its divisor, every other bar for its
// position. A bar listed with a part of its name (the first row that
// fits), or "" for all of a form.
struct Scaled {
  const char* form;
  const char* barName;
  double scale;
};
const Scaled scaledBars[] = {
    {"spectralCriteriaForm", "upperCutoffTrackBar", 0.01},  // a distance cutoff
    {"spectralCriteriaForm", "TrackBar", 0.0001},           // target reflectances
    {"Form52", "", 0.001},                                  // camera coefficients
    {"Form40", "TrackBar1", 0.01},                          // PSF amplitude
    {"Form40", "TrackBar2", 0.001},                         // PSF standard deviation
    {"Form40", "noiseThresholdTrackBar", 0.001},
    {"Form40", "wingAdjustmentTrackBar", 0.01},
    {"gammaForm", "", 0.01},
    {"Form48", "TrackBar1", 0.1},                           // histogram scale factor
    {"imageProcessingInputBox", "xiongTrackBar", 0.01},
    {"Form46", "ExponentTrackBar", 0.01},
    {"Form46", "WeightTrackBar", 0.1},
};
// Value labels that stand for no number a command reads: a share of the
// distance classes in percent, and a scale no command takes.
const std::set<std::string> notRead = {"euclideanLevelTrackBar", "ndviTrackBar"};

double numberRead(const TForm* form, const TTrackBar* bar) {
  if (form == gapForm) return gapForm->number(bar);
  if (form == Form43) return bar->Position() / double(Form43->scaleFactorDivisor);
  for (const Scaled& s : scaledBars)
    if (form->Name() == s.form && bar->Name().find(s.barName) != std::string::npos) return bar->Position() * s.scale;
  return bar->Position();
}

// The number a value label shows, times the power of ten shown beside it.
double numberShown(const TLabel* value, const TLabel* exponent) {
  double number = std::strtod(value->Caption().c_str(), nullptr);
  if (exponent && exponent->Showing()) number *= std::pow(10.0, std::atoi(exponent->Caption().c_str() + 1));
  return number;
}

void checkNumbers(const Sight& s, std::set<std::string>& faults) {
  for (TComponent* c : s.form->Components()) {
    auto* bar = dynamic_cast<TTrackBar*>(c);
    if (!bar || !bar->ValueLabel() || !bar->ValueLabel()->Showing() || notRead.count(bar->Name())) continue;
    const TLabel* exponent = s.form == gapForm ? gapForm->exponentLabelOf(bar) : nullptr;
    const double shown = numberShown(bar->ValueLabel(), exponent);
    const double read = numberRead(s.form, bar);
    if (std::abs(shown - read) > 1e-9 * std::max(1.0, std::abs(read)))
      faults.insert(where(s) + bar->Name() + " shows \"" + bar->ValueLabel()->Caption() +
                    (exponent && exponent->Showing() ? " " + exponent->Caption() : "") + "\" while " +
                    std::to_string(read) + " is read");
  }
  if (s.form != gapForm) return;
  for (TTrackBar* bar : {gapForm->gapThresholdTrackBar, gapForm->ScaleFactorTrackBar, gapForm->absoluteGainTrackBar})
    if (gapForm->exponentLabelOf(bar)->Showing() && !bar->ValueLabel()->Showing())
      faults.insert(where(s) + gapForm->exponentLabelOf(bar)->Name() + " shows an exponent beside no value");
}

// A title lies just above its bar or on its row to the left.
bool titles(const TControl* label, const TTrackBar* bar) {
  if (label->Parent() != bar->Parent()) return false;
  const bool across = label->Left() < bar->Left() + bar->Width() && bar->Left() < label->Left() + label->Width();
  const bool sameRow = label->Top() < bar->Top() + bar->Height() && bar->Top() < label->Top() + label->Height();
  const int gapAbove = bar->Top() - (label->Top() + label->Height());
  return (across && gapAbove >= -4 && gapAbove <= 24) || (sameRow && label->Left() + label->Width() <= bar->Left());
}

// A shown caption has its control: a label placed as the title of bars none
// of which is on screen names nothing, unless another shown control is
// under it.
void checkCaptionsHaveControls(const Sight& s, std::set<std::string>& faults) {
  std::vector<const TTrackBar*> bars;
  std::set<const TControl*> values;
  for (TComponent* c : s.form->Components())
    if (auto* bar = dynamic_cast<TTrackBar*>(c)) {
      bars.push_back(bar);
      if (bar->ValueLabel()) values.insert(bar->ValueLabel());
    }
  for (TComponent* c : s.form->Components()) {
    auto* label = dynamic_cast<TLabel*>(c);
    if (!label || !label->Showing() || label->Caption().empty() || values.count(label)) continue;
    std::string hidden;
    bool named = false;
    for (const TTrackBar* bar : bars)
      if (titles(label, bar)) {
        named = named || bar->Showing();
        if (!bar->Showing()) hidden = bar->Name();
      }
    if (hidden.empty() || named) continue;
    bool other = false;
    for (TComponent* o : s.form->Components())
      if (auto* control = dynamic_cast<TControl*>(o);
          control && control != label && control->Showing() && !dynamic_cast<TLabel*>(control) &&
          control->Parent() == label->Parent() && control->Top() >= label->Top() &&
          control->Top() <= label->Top() + label->Height() + 24 && control->Left() < label->Left() + label->Width() &&
          label->Left() < control->Left() + control->Width())
        other = true;
    if (!other) faults.insert(where(s) + label->Name() + " \"" + label->Caption() + "\" names the hidden " + hidden);
  }
}

class ShownValues : public ::testing::TestWithParam<std::string> {};

TEST_P(ShownValues, AreTheNumbersReadAndNameControlsOnScreen) {
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  std::set<std::string> faults;
  h.onSight = [&](const Sight& s) {
    checkNumbers(s, faults);
    checkCaptionsHaveControls(s, faults);
  };
  for (const Reach* row : runnableRows(GetParam())) {
    SCOPED_TRACE(row->item);
    h.run(*row);
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

// A menu, or a part of 48 rows of a longer one, a process.
INSTANTIATE_TEST_SUITE_P(Menu, ShownValues, ::testing::ValuesIn(menuParts(48)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

// One-band gray files of 0 everywhere, as deep as the row's kinds.
std::vector<std::string> constantFiles(Harness& h, const std::string& spec) {
  std::vector<std::string> files;
  for (size_t start = 0; start <= spec.size();) {
    const size_t end = std::min(spec.find('+', start), spec.size());
    const std::string part = spec.substr(start, end - start);
    const size_t star = part.find('*');
    const std::string kind = part.substr(0, star);
    if (kind != "gray8" && kind != "gray16") return {};
    const int count = star == std::string::npos ? 1 : std::stoi(part.substr(star + 1));
    for (int k = 0; k < count; ++k) {
      files.push_back(h.tempPath("constant" + std::to_string(files.size()) + ".tif"));
      writeLibtiffFile(files.back(), {.width = 6, .height = 4, .bits = kind == "gray8" ? 8 : 16},
                       LibtiffGeoreference{500000, 4000000, 30, 32612}, [](int, int, int) { return 0u; });
    }
    start = end + 1;
  }
  return files;
}

// "... Max ... is: a" and the "... Min ... is: b" after it: one value.
void checkExtremeLines(const std::vector<std::string>& lines, const std::string& item, std::set<std::string>& faults) {
  for (size_t i = 0; i < lines.size(); ++i) {
    const size_t max = lines[i].find("Max ");
    const size_t is = lines[i].find(" is: ");
    if (max == std::string::npos || is == std::string::npos) continue;
    std::string minLabel = lines[i].substr(0, is + 5);
    minLabel.replace(max, 4, "Min ");
    for (size_t j = i + 1; j < lines.size() && j <= i + 2; ++j) {
      if (lines[j].rfind(minLabel.substr(0, minLabel.find("Min ") + 4), 0) != 0) continue;
      const std::string high = lines[i].substr(is + 5), low = lines[j].substr(lines[j].find(" is: ") + 5);
      if (std::strtod(high.c_str(), nullptr) != std::strtod(low.c_str(), nullptr))
        faults.insert(item + " logs \"" + lines[i] + "\" and \"" + lines[j] + "\" for bands of one value");
    }
  }
}

class OneValueBands : public ::testing::TestWithParam<std::string> {};

TEST_P(OneValueBands, LogOneExtremeAndOneLegendLevel) {
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  std::set<std::string> faults;
  for (const Reach* row : runnableRows(GetParam())) {
    if (*row->before) continue;
    SCOPED_TRACE(row->item);
    if (reachable(h, "Close1")) ASSERT_TRUE(h.click("Close1"));
    const std::vector<std::string> files = constantFiles(h, row->files);
    if (files.empty() || !h.open(files) || !reachable(h, row->item)) continue;
    // The legends' number labels: the distance classes' and the temperatures'.
    std::vector<TLabel*> legend(std::begin(Form44->levelLabels), std::end(Form44->levelLabels));
    for (int k : {0, 1, 2, 3, 4, 5, 6, 7, 9}) legend.push_back(RGBForm->legendLabels[k]);
    for (TLabel* level : legend) level->setCaption("");
    const size_t logged = h.log().size();
    h.click(row->item);
    const std::vector<std::string> log = h.log();
    checkExtremeLines({log.begin() + std::ptrdiff_t(logged), log.end()}, row->item, faults);
    std::set<std::string> levels;
    for (TLabel* level : legend)
      if (level->Showing() && !level->Caption().empty()) levels.insert(level->Caption());
    if (levels.size() > 1) {
      std::string shown;
      for (const std::string& level : levels) shown += " " + level;
      faults.insert(std::string(row->item) + " draws a legend of" + shown + " for bands of one value");
    }
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Menu, OneValueBands, ::testing::Values("SpectralAnalysis1", "PreProcess1", "run2"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
