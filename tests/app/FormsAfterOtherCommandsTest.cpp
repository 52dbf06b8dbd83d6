// A dialog that several commands show shows each of them what it shows on
// a fresh start, never what another command left in it. Each case is
// a process of its own: the showing command first, as on a fresh start;
// then another command with every track bar of the dialog at an end and a
// number of its own in every box, answered OK (or ended early); then the showing command
// again, after File | Close or on the same files. After Close the focus is
// where the fresh start put it, too.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>
#include <map>
#include <string>
#include <vector>

#include "CommandSights.h"
#include "support/FormStates.h"
#include "support/FormViews.h"

namespace {

// Shown, and so are the controls it sits in on its form.
bool onView(const TControl* control) {
  for (const TControl* c = control; c && c != control->ParentForm(); c = c->Parent())
    if (!c->Visible()) return false;
  return true;
}

// What the dialog shows: the value of every control on view, and where the focus is.
FormView shownBy(const TForm* form, bool withFocus) {
  const StateView states = formState(form);
  FormView seen;
  for (TComponent* c : form->Components())
    if (auto* control = dynamic_cast<TControl*>(c); control && onView(control))
      if (const auto value = states.find(form->Name() + "." + c->Name() + valueSuffix); value != states.end())
        seen.insert(*value);
  if (!withFocus) return seen;
  std::map<const QWidget*, std::string> names;
  for (TComponent* c : form->Components())
    if (auto* control = dynamic_cast<TControl*>(c); control && control->widget()) names[control->widget()] = c->Name();
  const QWidget* focus = form->widget()->focusWidget();
  std::string where = "nowhere";
  for (const QWidget* w = focus; w; w = w->parentWidget())
    if (names.count(w)) {
      where = names[w];
      break;
    }
  if (auto* line = qobject_cast<const QLineEdit*>(focus); line && !line->text().isEmpty())
    where += line->selectedText() == line->text() ? ", its text selected" : ", its text not selected";
  seen["focus"] = where;
  return seen;
}

// A person's last choice before OK: the focus on the last track bar on
// view, or else on the last other control that takes it, not a button.
void putFocusOnLastChoice(TForm* form) {
  TControl *lastBar = nullptr, *last = nullptr;
  for (TComponent* c : form->Components())
    if (auto* control = dynamic_cast<TControl*>(c); control && control->widget() && onView(control) &&
                                                   control->Enabled() && !dynamic_cast<TButton*>(control) &&
                                                   (control->widget()->focusPolicy() & Qt::TabFocus)) {
      last = control;
      if (dynamic_cast<TTrackBar*>(control)) lastBar = control;
    }
  if (TControl* choice = lastBar ? lastBar : last) choice->SetFocus();
}

struct Step {
  const char* item;
  const char* files;  // MenuReachFixtures.h
};

struct Case {
  const char* name;
  const char* form;
  Step leaver;
  Step shower;  // files null: on the leaver's files, without Close
  bool atMaximum;
  bool leaverCancels = false;  // the leaver's dialog cancelled once set, which gives the session back
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

const Case cases[] = {
    // Commands that offer a day and a sun elevation.
    {"GapFillThenSixBandAngle", "gapForm", {"TwoFiles", "gray8*2"}, {"SpectralAngleMapper1", "gray8*6"}, true},
    {"PanSharpeningThenSixBandDistance", "gapForm", {"SingleSPOTMultispectralBand1", "gray8*2"},
     {"LandsatDNEuclidianDistance", "gray8*6"}, false},
    {"CloudMaskThenRapidEyeDistance", "gapForm", {"TwoFileMethod1", "gray8*3"},
     {"EuclideanDistance4", "chunky5x16"}, true},
    {"GapFillThenRapidEyeAngle", "gapForm", {"TwoFile1", "gray8*2"}, {"SpectralAngle3", "chunky5x16"}, false},
    {"ReflectanceThenCloseForgetsTheDay", "gapForm", {"ComputeLandsatTOAReflectance", "gray8"},
     {"EuclideanDistance4", "chunky5x16"}, true},
    // The day accepted, then the file refused: the run gives the day back.
    {"RapidEyeRefusalGivesTheDayBack", "gapForm", {"Manual1", "chunky5x16"}, {"EuclideanDistance4", nullptr}, true},
    // A sample of the others.
    {"AnalyzerThenTasseledCap", "gapForm", {"SpectralAngleMapper1", "gray8*6"},
     {"TasseledCapTransformation1", nullptr}, true},
    {"EnhgFactorThenXiongFactor", "Form43", {"ENHG1", "gray8*5"}, {"FiveFiles1", nullptr}, true},
    {"AliNumbersThenWorldView2", "Form27", {"CalibrateEO1ALIBand1", "gray8"},
     {"CalibrateWorldView2Band1", nullptr}, true, true},
    {"AnalyzerThenTasseledCapAfterClose", "gapForm", {"SpectralAngleMapper1", "gray8*6"},
     {"TasseledCapTransformation1", "gray8*6"}, false},
    {"DarkAreaThenBandRatio", "bandRatioForm", {"SPOTApproximateSurfaceReflectance", "gray8"},
     {"BandRatio", "gray8*2"}, true},
    {"LandsatCriteriaThenSpot", "spectralCriteriaForm", {"LandsatManualInput", "gray8*7"},
     {"SPOTEuclideanDistance", "gray8*4"}, true},
    {"ColourGammaThenGrey", "gammaForm", {"ColorImage2", "rgb"}, {"GrayscaleImage2", "gray8"}, false},
    {"BandSelectionThenRedEdge", "Form37", {"SixDNBands", "gray8*7"}, {"Five12BitBands1", "gray16*5"}, true},
    {"OptionsThenIterativeInterpolation", "imageProcessingInputBox", {"BandRatio", "gray8*2"},
     {"JPEGBMP1", "bmp"}, true},
    {"RegistrationAgain", "Form31", {"RegisterTwoImages1", "gray8*2"}, {"RegisterTwoImages1", "gray8*2"}, true},
};

class FormsAfterOtherCommands : public ::testing::TestWithParam<Case> {};

TEST_P(FormsAfterOtherCommands, ShowWhatAFreshStartShows) {
  const Case& c = GetParam();
  const bool closes = c.shower.files != nullptr;
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  auto* dialog = dynamic_cast<TForm*>(Application->findGlobal(c.form));
  ASSERT_NE(dialog, nullptr);

  // The leaver's showings put every bar at an end; the shower's first showing is seen.
  bool leaving = false;
  std::vector<FormView> seen;
  h.onSight = [&](const Sight& s) {
    if (s.form != dialog) return;
    if (leaving) putFocusOnLastChoice(dialog);
    else if (seen.empty()) seen.push_back(shownBy(dialog, closes));
  };
  h.answerFirst = [&](TForm* form) {
    if (form != dialog || !leaving) return mrNone;
    for (TComponent* component : dialog->Components()) {
      if (auto* bar = dynamic_cast<TTrackBar*>(component); bar && bar->Visible() && bar->Enabled())
        bar->setPosition(c.atMaximum ? bar->Max() : bar->Min());
      if (auto* box = dynamic_cast<TEdit*>(component); box && onView(box) && box->Enabled()) box->typeText("7");
    }
    if (!c.leaverCancels) return mrNone;
    for (TComponent* component : dialog->Components())
      if (auto* button = dynamic_cast<TButton*>(component); button && button->Cancel) button->Click();
    return mrCancel;
  };

  const char* showerFiles = closes ? c.shower.files : c.leaver.files;
  ASSERT_TRUE(h.run({c.shower.item, showerFiles, "", ""}));
  ASSERT_EQ(seen.size(), 1u) << c.shower.item << " does not show " << c.form;
  const FormView fresh = seen.front();
  seen.clear();

  leaving = true;
  if (closes) {
    ASSERT_TRUE(h.run({c.leaver.item, c.leaver.files, "", ""}));
    leaving = false;
    ASSERT_TRUE(h.run({c.shower.item, c.shower.files, "", ""}));
  } else {
    h.beforeCommand = [&] { leaving = false; };
    ASSERT_TRUE(h.run({c.shower.item, c.leaver.files, c.leaver.item, ""}));
  }
  ASSERT_EQ(seen.size(), 1u) << c.shower.item << " does not show " << c.form << " again";

  for (const std::string& d : viewDifferences(fresh, seen.front()))
    ADD_FAILURE() << c.shower.item << " after " << c.leaver.item << (closes ? " and Close" : "") << ": " << d;
}

INSTANTIATE_TEST_SUITE_P(Table, FormsAfterOtherCommands, ::testing::ValuesIn(cases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
