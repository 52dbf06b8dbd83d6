// The gap data form: the accepted flag and the remembered pair through OK and
// Cancel, the divided value labels, the per-band memories, and the return to
// the gap-fill layout after a command borrowed the form: what a fresh start
// shows, its start-up captions and ticks too.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "support/Harness.h"

namespace {

// Drives the one global gapForm through controls found by name, and compares what it shows and
// remembers with tables of expected values. Most tests start a fresh Harness, put the form into a
// known state, run one action (an OK or Cancel, a bar move, a reset) and read captions, flags and
// members back. Here a missing name or a control of another type records a failure and gives null.
// ADD_FAILURE does not stop the test and callers use the pointer at once, so each name and type
// must match the form.
template <class T>
T* control(const std::string& name) {
  auto* found = dynamic_cast<T*>(gapForm->FindComponent(name));
  if (!found) ADD_FAILURE() << "no " << name;
  return found;
}

TTrackBar* bar(const std::string& name) { return control<TTrackBar>(name); }

// What the two track bars stand for in a showing.
enum class Bars { sunAndDay, gapFill, sunAndDayHidden };

// One showing of the form: the person sets the two track bars and presses a button.
struct Showing {
  // Positions for gapThresholdTrackBar and gapSearchExtentsTrackBar. They must fit the range that
  // present() sets for the chosen Bars: a threshold of 300 fits 1 to 365 but not 1 to 255.
  int threshold, extents;
  const char* button;  // "Button1" (OK) or "Button2" (Cancel)
  // What ShowModal must return once the button is pressed.
  TModalResult result;
  Bars bars = Bars::sunAndDay;
};

// The bars titled and ranged as a command shows them.
void present(Bars bars) {
  // The hidden case counts as sun and day too: titles and range are the same, and only the
  // visibility of the bars differs.
  const bool sun = bars != Bars::gapFill;
  control<TLabel>("Label2")->setCaption(sun ? "Solar Elevation Angle" : "Search Extents");
  control<TLabel>("Label1")->setCaption(sun ? "Acquisition Date in Ordinal Days" : "Gap Threshold");
  // The range has to stand before a showing sets its position, since a position past the maximum
  // is clamped. The hidden showing's 300 would otherwise end at 255.
  bar("gapThresholdTrackBar")->setRange(1, sun ? 365 : 255);
  // Visibility is written for every kind of showing, so a hidden one does not carry over to the
  // next story.
  for (const char* name : {"gapThresholdTrackBar", "gapSearchExtentsTrackBar"})
    bar(name)->setVisible(bars != Bars::sunAndDayHidden);
}

}  // namespace

// The pair is the day and the sun's elevation accepted last: an OK on bars
// that meant something else stores nothing.
TEST(GapForm, AcceptedFlagAndRememberedPairFollowOkAndCancel) {
  using Step = std::function<void(Harness&)>;
  // Builds a step without running it. The showing is captured by value because the step is kept in
  // the table and runs after this call's argument is gone.
  auto show = [](Showing s) -> Step {
    return [s](Harness& h) {
      present(s.bars);
      // The answer is registered before ShowModal, which does not return until the dialog is
      // answered.
      h.onModal("gapForm", [s](TForm*) {
        bar("gapThresholdTrackBar")->setPosition(s.threshold);
        bar("gapSearchExtentsTrackBar")->setPosition(s.extents);
        control<TButton>(s.button)->Click();
        // The handler itself gives no result, so the mrOk or mrCancel expected below has to come
        // from the button's own click.
        return mrNone;
      });
      EXPECT_EQ(gapForm->ShowModal(), s.result) << s.button;
    };
  };
  const Step setAccepted = [](Harness&) { gapForm->setAccepted(true); };
  // Both this and setAccepted raise the flag again after a Cancel, but the reset also puts the
  // layout back and keeps the remembered pair.
  const Step resetForm = [](Harness&) { MainWindow->resetGapDataForm(); };
  const Showing ok{12, 30, "Button1", mrOk}, cancel{50, 60, "Button2", mrCancel};
  const Showing laterOk{20, 40, "Button1", mrOk};
  // 1 and 10 differ from the starting 175 and 45 and from the accepted 12 and 30, so a pair stored
  // by mistake would show in either story that uses it.
  const Showing gapFillOk{1, 10, "Button1", mrOk, Bars::gapFill};
  const Showing hiddenOk{300, 80, "Button1", mrOk, Bars::sunAndDayHidden};

  // The flag only falls within a showing: Cancel clears it, and a later OK stores its pair but
  // does not raise it. So Cancel then OK ends with false, 20 and 40, while setAccepted or a reset
  // between the two ends with true.
  const struct {
    const char* story;
    std::vector<Step> steps;
    bool accepted;
    int threshold, extents;
  } stories[] = {
      {"nothing yet", {}, true, 175, 45},
      {"OK", {show(ok)}, true, 12, 30},
      {"Cancel", {show(cancel)}, false, 175, 45},
      {"OK then Cancel", {show(ok), show(cancel)}, false, 12, 30},
      {"Cancel then OK without setting the flag", {show(cancel), show(laterOk)}, false, 20, 40},
      {"Cancel, flag set, OK", {show(cancel), setAccepted, show(laterOk)}, true, 20, 40},
      {"Cancel, form restored, OK", {show(cancel), resetForm, show(laterOk)}, true, 20, 40},
      {"OK on the gap-fill bars", {show(gapFillOk)}, true, 175, 45},
      {"OK, then OK on the gap-fill bars", {show(ok), resetForm, show(gapFillOk)}, true, 12, 30},
      {"OK with the day and elevation hidden", {show(ok), show(hiddenOk)}, true, 12, 30},
  };
  Harness h;
  for (const auto& s : stories) {
    SCOPED_TRACE(s.story);
    // All stories share one form, so the flag and the pair are written straight into the members
    // before each. 175 and 45 are therefore what a story expects when nothing was stored.
    gapForm->accepted = true;
    gapForm->gapThreshold = 175;
    gapForm->searchExtents = 45;
    for (const Step& step : s.steps) step(h);
    EXPECT_EQ(gapForm->getAccepted(), s.accepted);
    EXPECT_EQ(gapForm->getGapThreshold(), s.threshold);
    EXPECT_EQ(gapForm->getSearchExtents(), s.extents);
  }
}

// Each row sets a divisor, moves a bar and reads its label. The gain bar has no setter here yet
// divides all the same: 150 reads 1.5.
TEST(GapForm, ValueLabelsShowPositionsOverTheirDivisors) {
  Harness h;
  const struct {
    const char* bar;
    std::function<void(float)> setDivisor;  // null: the label has no divisor
    float divisor;
    // The two positions differ in every row, so the second is a real move wherever the bar stood
    // before. The extents bar goes by way of 9 because 8 is its place in the gap-fill layout.
    int from, to;
    const char* label;
    // The exact text also fixes the precision: 10 / 3 has to show 15 significant digits, while a
    // quotient kept in a float would go wrong after the seventh.
    const char* text;
  } cases[] = {
      {"gapThresholdTrackBar", [](float d) { gapForm->setThresholdDivisor(d); }, 100, 5, 250, "thresholdLabel",
       "2.5"},
      {"gapThresholdTrackBar", [](float d) { gapForm->setThresholdDivisor(d); }, 3, 5, 10, "thresholdLabel",
       "3.33333333333333"},
      {"gapSearchExtentsTrackBar", [](float d) { gapForm->setSearchExtentsDivisor(d); }, 1, 9, 8, "extentsLabel",
       "8"},
      {"gapSearchExtentsTrackBar", [](float d) { gapForm->setSearchExtentsDivisor(d); }, 4, 9, 10,
       "extentsLabel", "2.5"},
      {"ScaleFactorTrackBar", [](float d) { gapForm->setScaleFactorDivisor(d); }, 1000, 7, 500,
       "ScaleFactorLabel", "0.5"},
      {"comparisonRadiusTrackBar", nullptr, 1, 5, 17, "comparisonRadiusLabel", "17"},
      {"absoluteGainTrackBar", nullptr, 1, 5, 150, "absoluteGainLabel", "1.5"},
      {"gapThresholdTrackBar", nullptr, 1, 5, 900, "thresholdLabel", "25.5"},  // clamped to 255, still / 10
  };
  gapForm->setThresholdDivisor(10);
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.bar) + " to " + std::to_string(c.to));
    // The divisor must be in place before the bar moves, because the move is what writes the
    // label.
    if (c.setDivisor) c.setDivisor(c.divisor);
    bar(c.bar)->setPosition(c.from);
    bar(c.bar)->setPosition(c.to);
    EXPECT_EQ(control<TLabel>(c.label)->Caption(), c.text);
    if (c.setDivisor) {
      // This also hands the threshold bar back with divisor 10, on which the last row relies: 255
      // / 10 is 25.5.
      c.setDivisor(10);  // a new divisor does not rewrite the label
      EXPECT_EQ(control<TLabel>(c.label)->Caption(), c.text);
    }
  }
}

TEST(GapForm, RenderImageBoxShowsTheScaleFactor) {
  Harness h;
  auto* render = control<TCheckBox>("RenderImageCheckBox");
  for (bool on : {true, false}) {
    // The box starts unticked in a fresh harness, so the first click ticks it and shows the bar
    // and label, and the second hides both again.
    render->Click();
    EXPECT_EQ(bar("ScaleFactorTrackBar")->Visible(), on);
    EXPECT_EQ(control<TLabel>("ScaleFactorLabel")->Visible(), on);
  }
}

// Valid bands are 0 to 9. A slot never written and an index out of range both read 500, so callers
// cannot tell the two apart.
TEST(GapForm, BandMemoriesKeepTenSlotsAndIgnoreOtherIndices) {
  Harness h;
  const struct {
    const char* memory;
    std::function<void(int32_t, int32_t)> set;
    std::function<int32_t(int32_t)> get;
  } memories[] = {
      {"scale factors", [](int32_t v, int32_t b) { gapForm->setBandScaleFactor(v, b); },
       [](int32_t b) { return gapForm->getBandScaleFactor(b); }},
      {"absolute gains", [](int32_t v, int32_t b) { gapForm->setBandAbsoluteGain(v, b); },
       [](int32_t b) { return gapForm->getBandAbsoluteGain(b); }},
  };
  for (const auto& m : memories) {
    SCOPED_TRACE(m.memory);
    // -1 and 10 lie just outside the slots and 1 << 30 far beyond. The reads below would find a 7
    // if one of these writes were folded into a slot they look at.
    for (int32_t band : {-1, 10, 1 << 30}) m.set(7, band);  // refused, nothing written
    m.set(700, 3);
    m.set(900, 9);
    const struct {
      int32_t band, value;
    } reads[] = {{3, 700}, {9, 900}, {0, 500}, {4, 500}, {-1, 500}, {10, 500}};
    for (const auto& r : reads) EXPECT_EQ(m.get(r.band), r.value) << "band " << r.band;
  }
  // Slot 8 lies next to the 900 written to slot 9 and must keep its 500, also after the gains were
  // written.
  EXPECT_EQ(gapForm->getBandScaleFactor(8), 500);
}

// ---- Restoring the gap-fill layout ----------------------------------------------------

namespace {

// The enum is unscoped, so a failure message prints the property as a number, from 0 for
// checkedState to 6 for captionText.
enum Property { checkedState, position, minimum, maximum, shown, enabled, captionText };

// Gives every property as text so that one table can hold flags, numbers and captions. A null
// component, or one without the property, falls through to "<n/a>", which matches no value written
// in the tables.
std::string read(TComponent* c, Property p) {
  auto* ctl = dynamic_cast<TControl*>(c);
  auto* trackBar = dynamic_cast<TTrackBar*>(c);
  auto flag = [](bool b) { return std::string(b ? "1" : "0"); };
  switch (p) {
    case checkedState:
      if (auto* b = dynamic_cast<TCheckBox*>(c)) return flag(b->Checked());
      if (auto* r = dynamic_cast<TRadioButton*>(c)) return flag(r->Checked());
      break;
    case position:
      if (trackBar) return std::to_string(trackBar->Position());
      break;
    case minimum:
      if (trackBar) return std::to_string(trackBar->Min());
      break;
    case maximum:
      if (trackBar) return std::to_string(trackBar->Max());
      break;
    case shown:
      if (ctl) return flag(ctl->Visible());
      break;
    case enabled:
      if (ctl) return flag(ctl->Enabled());
      break;
    case captionText:
      if (ctl) return ctl->Caption();
      break;
  }
  return "<n/a>";
}

// The state a borrowing command may leave: captions, ranges, positions,
// visibility, boxes and members all changed.
void borrowTheForm() {
  gapForm->setCaption("TOA Reflectance Data Form");
  // A std::function rather than auto, because the lambda calls itself to reach the components that
  // each control owns.
  std::function<void(TComponent*)> borrow = [&](TComponent* owner) {
    for (TComponent* c : owner->Components()) {
      auto* ctl = dynamic_cast<TControl*>(c);
      if (!ctl) continue;
      ctl->setCaption("borrowed");
      // Flipping, rather than hiding, moves controls that start hidden away from their start as
      // well, so the reset has work to do in both directions.
      ctl->setVisible(!ctl->Visible());
      if (auto* check = dynamic_cast<TCheckBox*>(c)) check->setChecked(true);
      borrow(c);
    }
  };
  borrow(gapForm);
  // These lines follow the sweep above and set what it does not touch. Range or maximum comes
  // before position throughout, since 300 and 1200 would be clamped by the old maximum of 255.
  bar("gapThresholdTrackBar")->setRange(1, 365);  // "Acquisition Date in Ordinal Days"
  bar("gapThresholdTrackBar")->setPosition(300);
  bar("gapSearchExtentsTrackBar")->setPosition(45);
  bar("comparisonRadiusTrackBar")->setMax(6000);
  bar("comparisonRadiusTrackBar")->setPosition(1200);
  bar("comparisonRadiusTrackBar")->setEnabled(false);
  // The layout's position of 500 lies below this minimum, so the reset has to restore the range
  // before the position can hold.
  bar("ScaleFactorTrackBar")->setRange(1000, 5000);
  bar("absoluteGainTrackBar")->setMax(3000);
  // 1500 also fits the layout's maximum of 2000, so narrowing the range alone would not bring back
  // 200.
  bar("absoluteGainTrackBar")->setPosition(1500);
  control<TLabel>("comparisonRadiusLabel")->setEnabled(false);
  control<TGroupBox>("ASTERGroupBox")->setEnabled(false);
  control<TRadioButton>("lowGain2RadioButton")->setChecked(true);
  control<TRadioButton>("Landsat8RadioButton11")->setChecked(true);
  control<TRadioButton>("Radio3B")->setChecked(true);
  // The reset keeps these divisors, and the labels in the table follow from them: 4 / 2 reads 2, 8
  // / 4 reads 2 and 500 / 100 reads 5.
  gapForm->setThresholdDivisor(2);
  gapForm->setSearchExtentsDivisor(4);
  gapForm->setScaleFactorDivisor(100);
  // Of the members set from here on, the reset must restore only the accepted flag and the
  // following of the Landsat type. The pair, the thermal gain and the band memory have to survive
  // it.
  gapForm->gapThreshold = 99;
  gapForm->searchExtents = 33;
  gapForm->setThermalHighGain(true);
  gapForm->setGapControlsFollowLandsatType(true);
  gapForm->setAccepted(false);
  gapForm->setBandScaleFactor(700, 3);
}

struct Expect {
  const char* control;
  Property property;
  const char* value;  // null: as the borrowing command left it
};

// As the program made the form.
const Expect gapLayout[] = {
    {"Label2", captionText, "Search Extents"},
    {"Label2", shown, "1"},
    {"gapSearchExtentsTrackBar", minimum, "0"},
    {"gapSearchExtentsTrackBar", maximum, "90"},
    {"gapSearchExtentsTrackBar", position, "8"},
    {"gapSearchExtentsTrackBar", shown, "1"},
    {"extentsLabel", captionText, "2"},  // 8 / 4
    {"extentsLabel", shown, "1"},
    {"Label1", captionText, "        Gap Threshold"},
    {"Label1", shown, "1"},
    {"gapThresholdTrackBar", minimum, "1"},
    {"gapThresholdTrackBar", maximum, "255"},
    {"gapThresholdTrackBar", position, "4"},
    {"gapThresholdTrackBar", shown, "1"},
    {"thresholdLabel", captionText, "2"},  // 4 / 2
    {"thresholdLabel", shown, "1"},
    {"Label3", captionText, "Comparison Radius"},
    {"Label3", shown, "1"},
    {"comparisonRadiusTrackBar", maximum, "255"},
    {"comparisonRadiusTrackBar", position, "4"},
    {"comparisonRadiusTrackBar", shown, "1"},
    {"comparisonRadiusTrackBar", enabled, "1"},
    {"comparisonRadiusLabel", captionText, "4"},  // value labels follow their bars
    {"comparisonRadiusLabel", shown, "1"},
    {"comparisonRadiusLabel", enabled, "1"},
    {"ScaleFactorTrackBar", minimum, "0"},
    {"ScaleFactorTrackBar", maximum, "1000"},
    {"ScaleFactorTrackBar", position, "500"},
    {"ScaleFactorTrackBar", shown, "0"},
    {"ScaleFactorLabel", captionText, "5"},  // 500 / 100
    {"ScaleFactorLabel", shown, "0"},      // with its bar
    {"Label4", captionText, "Graphiccs Image Scale Factor"},
    {"Label4", shown, "0"},
    {"Label5", shown, "0"},
    {"Label6", shown, "0"},
    {"absoluteGainTrackBar", maximum, "2000"},
    {"absoluteGainTrackBar", position, "200"},
    {"absoluteGainTrackBar", shown, "0"},
    {"absoluteGainLabel", shown, "0"},
    {"absoluteCalibrationGainLabel", captionText, "SPOT Absolute Calibration Gain"},
    {"absoluteCalibrationGainLabel", shown, "0"},
    {"OutputFloatToFileCheckBox", checkedState, "0"},
    {"OutputFloatToFileCheckBox", shown, "0"},
    {"RenderImageCheckBox", checkedState, "0"},
    {"RenderImageCheckBox", shown, "0"},
    {"colorImageCheckBox", checkedState, "0"},
    {"colorImageCheckBox", shown, "0"},
    {"writeBand1CheckBox1", captionText, "Write Float Band 1"},
    {"writeBand1CheckBox1", shown, "0"},
    {"writeBand1CheckBox1", checkedState, "0"},
    {"writeBand2CheckBox", shown, "0"},
    {"writeBand3CheckBox", shown, "0"},
    {"writeBand3CheckBox", captionText, "Write Float Band 3"},
    {"writeBand3CheckBox", checkedState, "0"},
    {"LandsatGroupBox", shown, "1"},
    {"LandsatETMRadioButton1", shown, "1"},
    {"LandsatTMRadioButton1", shown, "1"},
    {"ASTERGroupBox", captionText, "ASTER Gain "},
    {"ASTERGroupBox", enabled, "1"},
    {"ASTERGroupBox", shown, "0"},
    {"lowGain1RadioButton", shown, "1"},
    {"lowGain2RadioButton", shown, "1"},
    {"highGainRadioButton", checkedState, "0"},
    {"normalGainRadioButton", checkedState, "1"},
    {"lowGain2RadioButton", checkedState, "0"},
    {"Label7", captionText, nullptr},
    {"Label7", shown, nullptr},
    {"Landsat8RadioButton10", checkedState, "0"},
    {"Landsat8RadioButton11", checkedState, "0"},
    {"Landsat8RadioButton11", shown, "0"},
    {"Radio3N", checkedState, nullptr},
    {"Radio3B", shown, nullptr},
};

}  // namespace

TEST(GapForm, ResetRestoresTheGapFillLayoutAndLeavesTheRest) {
  Harness h;
  borrowTheForm();
  // Read after the borrowing and before the reset, in the order of gapLayout, so that before[i]
  // belongs to row i. Rows with a null value are compared with it.
  std::vector<std::string> before;
  for (const Expect& e : gapLayout) before.push_back(read(gapForm->FindComponent(e.control), e.property));

  MainWindow->resetGapDataForm();

  for (size_t i = 0; i < std::size(gapLayout); ++i) {
    const Expect& e = gapLayout[i];
    EXPECT_EQ(read(gapForm->FindComponent(e.control), e.property), e.value ? e.value : before[i])
        << e.control << " property " << e.property;
  }
  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
  EXPECT_TRUE(gapForm->getAccepted());
  EXPECT_FALSE(gapForm->followLandsatType);
  EXPECT_EQ(gapForm->thresholdDivisor, 2.0f);
  EXPECT_EQ(gapForm->searchExtentsDivisor, 4.0f);
  EXPECT_EQ(gapForm->scaleFactorDivisor, 100.0f);
  EXPECT_EQ(gapForm->getGapThreshold(), 99);
  EXPECT_EQ(gapForm->getSearchExtents(), 33);
  EXPECT_TRUE(gapForm->getThermalHighGain());
  EXPECT_EQ(gapForm->getBandScaleFactor(3), 700);

  // With the positions already restored, the labels still follow the divisors.
  gapForm->setThresholdDivisor(4);
  gapForm->setSearchExtentsDivisor(1);
  // The bars already stand at 4 and 8, and a new divisor does not rewrite a label, so the reset
  // has to refresh the texts itself: 4 / 4 reads 1 and 8 / 1 reads 8.
  MainWindow->resetGapDataForm();
  EXPECT_EQ(control<TLabel>("thresholdLabel")->Caption(), "1");
  EXPECT_EQ(control<TLabel>("extentsLabel")->Caption(), "8");
}

TEST(GapForm, ResetReturnsTheOtherBorrowedWindowsToTheirStart) {
  Harness h;
  struct Expect {
    const char* form;
    // A std::string, unlike in the table above, because many of these names are put together in
    // the loops below.
    std::string control;  // "" = the form itself
    Property property;
    std::string value;
  };
  std::vector<Expect> expected = {{"ImageForm", "", captionText, "Blue Band"},
                                  {"spectralCriteriaForm", "GroupBox8", enabled, "0"},
                                  {"spectralCriteriaForm", "GroupBox10", enabled, "0"},
                                  {"spectralCriteriaForm", "euclideanCutoffGroupBox", shown, "0"},
                                  {"spectralCriteriaForm", "createMaskCheckBox", checkedState, "0"},
                                  {"spectralCriteriaForm", "createMaskCheckBox", enabled, "0"},
                                  {"spectralCriteriaForm", "positiveMaskRadioButton", checkedState, "1"},
                                  {"spectralCriteriaForm", "positiveMaskRadioButton", enabled, "0"},
                                  {"spectralCriteriaForm", "negativeMaskRadioButton", enabled, "0"}};
  for (int i = 1; i <= 5; ++i)
    expected.push_back({"spectralCriteriaForm", "GroupBox" + std::to_string(i), captionText,
                        "Band " + std::to_string(i) + " Reflectance"});
  for (int i = 1; i <= 18; ++i)
    expected.push_back({"spectralCriteriaForm", "RadioButton" + std::to_string(i), enabled, "1"});
  for (int i = 1; i <= 9; ++i) expected.push_back({"RGBForm", "Label" + std::to_string(i), shown, "0"});

  // What the borrowing commands change on those windows.
  std::vector<std::string> missing;
  // A control may have several rows, one for each property. Each row changes its own property and
  // leaves visibility and enabling alone otherwise, so later rows do not undo earlier ones.
  for (const Expect& e : expected) {
    auto* c = dynamic_cast<TControl*>(h.component(e.form, e.control));
    if (!c) {
      missing.push_back(std::string(e.form) + "." + e.control);
      continue;
    }
    c->setCaption("borrowed");
    // Sets the opposite of what the row expects: GroupBox8 must end disabled, so it is enabled
    // here, while RadioButton1 must end enabled and is disabled.
    c->setEnabled(e.property == enabled ? e.value == "0" : c->Enabled());
    c->setVisible(e.property == shown ? e.value == "0" : c->Visible());
    if (auto* check = dynamic_cast<TCheckBox*>(c)) check->setChecked(true);
    // No row expects an unticked radio button, so each one listed is unticked here, and
    // positiveMaskRadioButton has to come back ticked.
    if (auto* radio = dynamic_cast<TRadioButton*>(c)) radio->setChecked(e.property == checkedState && e.value == "0");
  }

  MainWindow->resetGapDataForm();

  for (const Expect& e : expected) {
    TComponent* c = h.component(e.form, e.control);
    if (!c) continue;
    EXPECT_EQ(read(c, e.property), e.value) << e.form << "." << e.control << " property " << e.property;
  }
  // The skip comes last so that the controls that were found are still checked. A failure recorded
  // above still fails the test.
  if (!missing.empty()) GTEST_SKIP() << missing.size() << " controls of other windows not built yet, first "
                                     << missing.front();
}
