// The image-processing options dialog: value labels, locked trios, the boxes
// that show and hide controls, the interpolation and histogram choices,
// combo-box validation, PROCESS IMAGE, the four resets and the rule that keeps
// settings between commands.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "platform/TextConversions.h"
#include "support/Harness.h"

namespace {

// Drives the options dialog as a person would, by clicks, typed text, slides and mouse moves, and
// reads back captions, visibility, positions and members. box() is the way in to the one global
// dialog, and the helpers below look its controls up by name at the moment of use, so a test that
// touches the dialog creates its Harness before its first lookup. Most tests are tables run in a
// loop over one dialog, so a row can start from what the previous row left. The reset tests add
// their own layer: they dirty the dialog, run one of four resets and compare the result with one
// column of an expectation table.
TimageProcessingInputBox* box() { return imageProcessingInputBox; }

// The mouse moved over the control, as the platform reports it: no button held.
void moveMouseOver(TControl* control) {
  // The event goes straight to the widget through sendEvent, which runs its handlers before
  // returning, so a caller can check visibility on the next line. sendEvent does not take
  // ownership, which is why the event can live on the stack. The point is local to the widget and
  // is mapped to the screen for the event's global position.
  QWidget* widget = control->widget();
  const QPointF at(3, 3);
  QMouseEvent move(QEvent::MouseMove, at, widget->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(widget, &move);
}

// A name that is not found and a component of another type both end as null here, because
// dynamic_cast passes null through. The failure is recorded with the name before the pointer goes
// back, so the log says which lookup went wrong. Asking for TControl accepts a control of whatever
// kind, while a narrower T also checks the kind.
template <class T>
T* control(const std::string& name) {
  auto* found = dynamic_cast<T*>(box()->FindComponent(name));
  if (!found) ADD_FAILURE() << "no " << name;
  return found;
}

// Asking for the common base TControl lets one helper serve track bars, labels, lists and boxes
// alike, so the tables below can mix them freely in one row.
bool visible(const std::string& name) { return control<TControl>(name)->Visible(); }
std::string caption(const std::string& name) { return control<TControl>(name)->Caption(); }

// Every component of a form, depth first.
void collect(TComponent* owner, std::vector<TComponent*>& out) {
  // A parent is added before its children, and the form passed in is not itself added. The vector
  // only borrows the pointers; the components stay with their owners, so a list must not be kept
  // beyond the life of the dialog.
  for (TComponent* c : owner->Components()) {
    out.push_back(c);
    collect(c, out);
  }
}

// The result holds components in general, not just visible controls, so callers narrow each entry
// with dynamic_cast and skip what does not fit.
std::vector<TComponent*> everyControl() {
  std::vector<TComponent*> all;
  collect(box(), all);
  return all;
}

}  // namespace

// ---- Value labels ---------------------------------------------------------------

TEST(ImageProcessingInputBox, ValueLabelsFollowTheirTrackBarsWithScaleAndClamp) {
  Harness h;
  const struct {
    const char* bar;
    // Two positions are set so that the second is a real move even when the bar already stood
    // there: ndviTrackBar goes 10 and then 100, although a reset leaves it at 100. A second
    // position beyond the range tests the clamp: 5000 on the contrast bar reads 1080, 0 on the
    // sharpness bar reads 150, and -300 on the red bar reads -255.
    int first, second;  // positions set one after the other
    const char* label;
    const char* text;
    // Moving some bars reveals their label, as with the red, green and blue levels. Other labels
    // change their text but stay hidden until the box that governs them is ticked, so a false here
    // still goes with a checked caption.
    bool labelShown;  // after the change, from a hidden start
  } cases[] = {
      {"ndviTrackBar", 11, 10, "ndviValue", "0.05", false},
      {"ndviTrackBar", 10, 100, "ndviValue", "0.5", false},
      {"xiongTrackBar", 31, 30, "xiongScaleFactorValue", "0.3", false},
      // Hidden with their bars while their boxes are unticked.
      {"sharpnessTrackBar", 300, 0, "sharpnessLevelTextBox", "150", false},
      {"contrastAdjustTrackBar", 990, 5000, "contrastLevelTextBox", "1080", false},
      {"redChannelTrackBar", 5, -300, "redChannelLevel", "-255", true},
      {"greenChannelTrackBar", 5, 40, "greenChannelLevel", "40", true},
      {"blueChannelTrackBar", 5, -40, "blueChannelLevel", "-40", true},
      {"oceanAdjustTrackBar", 5, 17, "oceanCutoffLevel", "17", true},
      {"panChannelTrackBar", 5, -9, "panChannelTextBox", "-9", true},
      {"postRedTrackBar", 5, -12, "postRedText", "-12", false},
      {"oceanBlueTrackBar", 5, 12, "oceanBlueLabel", "12", false},
      {"SPOTBlueCutoffTrackBar", 5, 77, "SPOTGreenCutoffValue", "77", false},
      {"SPOTBlueCutoffAdjustTrackBar", 5, 78, "SPOTGreenCutoffAdjustValue", "78", false},
      {"gapFillThresholdTrackBar", 5, 300, "gapFillThresholdLevel", "255", false},
      {"upperCutoffTrackBar", 5, 200, "upperCutoffValue", "200", true},
  };
  // The rows share one dialog, so the two ndviTrackBar rows run one after the other on the same
  // bar: 10 * 0.005 gives 0.05, then 100 * 0.005 gives 0.5.
  for (const auto& c : cases) {
    auto* bar = control<TTrackBar>(c.bar);
    bar->setPosition(c.first);
    bar->setPosition(c.second);
    EXPECT_EQ(caption(c.label), c.text) << c.bar;
    EXPECT_EQ(visible(c.label), c.labelShown) << c.bar;
  }
}

// A value label reads its bar's value before the bar first moves.
TEST(ImageProcessingInputBox, ValueLabelsShowTheirBarsFromTheStart) {
  Harness h;
  // The expected text is worked out from the bar's current position instead of a fixed number, so
  // a changed default does not break this check. Only the scale of 0.005 per step and the number
  // format are fixed here; a position of 100 reads as 0.5.
  EXPECT_EQ(caption("ndviValue"), FloatToStr(control<TTrackBar>("ndviTrackBar")->Position() * 0.005));
  EXPECT_EQ(caption("lowerCutoffValue"), IntToStr(control<TTrackBar>("lowerCutoffTrackBar")->Position()));
  EXPECT_EQ(caption("panChannelTextBox"), "0");
}

// ---- Locked trios -------------------------------------------------------------------

TEST(ImageProcessingInputBox, LockedTrioMovesWithItsEnteredMemberOnly) {
  const struct {
    const char* bars[3];
    const char* lock;
  } trios[] = {
      {{"redChannelTrackBar", "greenChannelTrackBar", "blueChannelTrackBar"}, "lockChannels"},
      {{"postRedTrackBar", "postGreenTrackBar", "postBlueTrackBar"}, "postLockChannels"},
      {{"oceanRedTrackBar", "oceanGreenTrackBar", "oceanBlueTrackBar"}, "oceanLockCheckBox"},
  };
  Harness h;
  for (const auto& t : trios) {
    SCOPED_TRACE(t.lock);
    auto* red = control<TTrackBar>(t.bars[0]);
    auto* green = control<TTrackBar>(t.bars[1]);
    auto* blue = control<TTrackBar>(t.bars[2]);
    // The three positions are set while the lock is still unchecked, so each bar takes its own
    // value. Green is put at 250, five short of its end, so that the first locked move runs into
    // the limit.
    red->setPosition(10);
    green->setPosition(250);
    blue->setPosition(-5);
    control<TCheckBox>(t.lock)->setChecked(true);

    // A slide of +20 from 10 is added to the other two: green would reach 270 and stops at 255,
    // and blue goes from -5 to 15.
    red->slideTo(30);  // entered at 10
    EXPECT_EQ(green->Position(), 255);  // stops at the end of the range
    EXPECT_EQ(blue->Position(), 15);
    // The step is -10 and is applied to where the bars now stand, so green goes from 255 to 245
    // and blue from 15 to 5. If the lock kept green's overshoot of 270, green would read 260
    // before clamping and the check would fail.
    red->slideTo(20);  // the next move works from 255
    EXPECT_EQ(green->Position(), 245);
    EXPECT_EQ(blue->Position(), 5);

    // setPosition moves green without entering it, so the lock must not carry the change to the
    // others. This matters because the lock itself moves bars from code, and a bar moved that way
    // must not start a further round of moves.
    green->setPosition(100);  // not the entered member: moves alone
    EXPECT_EQ(red->Position(), 20);
    EXPECT_EQ(blue->Position(), 5);

    // With the lock off the slide from 20 to 0 stays with red, and green and blue keep 100 and 5.
    control<TCheckBox>(t.lock)->setChecked(false);
    red->slideTo(0);
    EXPECT_EQ(green->Position(), 100);
    EXPECT_EQ(blue->Position(), 5);
  }
}

// ---- Boxes that show and hide controls ----------------------------------------------

TEST(ImageProcessingInputBox, BoxesShowTheirControlsExactlyWhileChecked) {
  Harness h;
  const struct {
    const char* box;
    // The lists are samples of what a box governs and need not be complete.
    // blockOceanPixelsCheckBox, for example, names only postBlueTrackBar from the trio it shares
    // with enablePostCheckBox, and the next test shows it hiding postRedTrackBar too.
    std::vector<const char*> controls;
  } cases[] = {
      {"saturationCheckBox", {"clippingLevelTrackBar2", "clippingLevel21", "clippingLabel2", "desaturationTrackBar",
                              "desaturationLevel"}},
      {"sharpnessCheckBox", {"sharpnessTrackBar", "sharpnessLevelTextBox"}},
      {"contrastAdjustCheckBox", {"contrastAdjustTrackBar", "contrastLevelTextBox"}},
      {"gapFillThresholdCheckBox", {"gapFillThresholdTrackBar", "gapFillThresholdLevel"}},
      {"ThinPlateCheckBox", {"ThinPlateComboBox"}},
      {"LSQRCheckBox", {"LSQRComboBox"}},
      {"ASTERAdjustCheckBox", {"redCutoffTrackBar", "greenAdjust", "blueValueLabel"}},
      {"SPOTCheckBox", {"SPOTRedAdjustTrackBar", "SPOTBlueCutoffAdjustTrackBar", "SPOTGreenCutoffLabel",
                        "SPOTGreenCutoffAdjustValue", "redCheckBox"}},
      {"enablePostCheckBox", {"postRedTrackBar", "bluePostLevel", "postGreenText", "postLockChannels"}},
      {"blockOceanPixelsCheckBox", {"postBlueTrackBar", "oceanCutoffTrackBar", "oceanCutoffValue",
                                    "oceanCutoffTextBox"}},
      {"enableOceanAdjustCheckBox", {"oceanRedTrackBar", "oceanGreenTitle", "oceanBlueLabel",
                                     "oceanAdjustTrackBar", "enableOceanTextBox", "oceanLockCheckBox"}},
      {"ClipTailCheckBox", {"lowerCutoffTrackBar", "upperCutoffValue", "lowerCutoffLabel"}},  // starts checked
  };
  for (const auto& c : cases) {
    auto* check = control<TCheckBox>(c.box);
    // Both values in the braces are read once, before the first click. A box that starts unchecked
    // therefore runs through true and then false, and ClipTailCheckBox, which starts checked,
    // through false and then true. Two clicks also put the box back as it was, so a later row that
    // shares controls with this one starts from a clean state.
    for (bool on : {!check->Checked(), check->Checked()}) {
      check->Click();
      for (const char* name : c.controls) EXPECT_EQ(visible(name), on) << c.box << " " << name;
    }
  }
}

TEST(ImageProcessingInputBox, SharedAndOneWayBoxes) {
  Harness h;
  // Either bright-pixel box hides the shared trio when unchecked.
  control<TCheckBox>("enablePostCheckBox")->Click();
  // The first click checks the box and the second unchecks it. The unchecking hides the shared
  // trio even though enablePostCheckBox is still checked, so visibility follows the last box that
  // changed and not a combination of the two.
  control<TCheckBox>("blockOceanPixelsCheckBox")->Click();
  control<TCheckBox>("blockOceanPixelsCheckBox")->Click();
  EXPECT_FALSE(visible("postRedTrackBar"));
  EXPECT_TRUE(control<TCheckBox>("enablePostCheckBox")->Checked());

  // Unchecking "Interpolate Intensity Array" leaves its list shown.
  control<TCheckBox>("interpolateIntensityCheckBox")->Click();
  control<TCheckBox>("interpolateIntensityCheckBox")->Click();
  EXPECT_TRUE(visible("intensityArrayComboBox"));

  // The pan box acts when the mouse moves over it, not on the click.
  auto* pan = control<TCheckBox>("panChannelCheckBox");
  // The click alone changes the checked state and nothing else, so the bar is still hidden on the
  // next line. The mouse move that follows is what makes the dialog compare the box with its
  // controls, and the same two steps are needed to hide them again.
  pan->Click();
  EXPECT_FALSE(visible("panChannelTrackBar"));
  moveMouseOver(pan);
  for (const char* name : {"panChannelTrackBar", "panChannelTextBox", "panChannelLabel"}) EXPECT_TRUE(visible(name));
  pan->Click();
  moveMouseOver(pan);
  EXPECT_FALSE(visible("panChannelTrackBar"));
}

TEST(ImageProcessingInputBox, ChannelGroupOffersTheTrackBarsOfItsMode) {
  const char* const channelControls[] = {"redChannelTrackBar", "greenChannelTrackBar", "blueChannelTrackBar",
                                         "redChannelLabel",    "greenChannelLabel",    "blueChannelLabel",
                                         "gapChannelLevel",    "lockChannels"};
  const struct {
    const char* mode;
    // Each mode is entered by the call a command would use, after a full reset. Colour needs no
    // call because the full reset already leaves colour mode on and gap-fill mode off.
    std::function<void()> enter;
    std::vector<const char*> shown;
  } modes[] = {
      {"colour", [] {}, {"redChannelTrackBar", "greenChannelTrackBar", "blueChannelTrackBar", "redChannelLabel",
                         "greenChannelLabel", "blueChannelLabel", "lockChannels"}},
      {"grayscale", [] { box()->resetGrayscaleDefaults(); }, {"redChannelTrackBar", "redChannelLabel"}},
      {"gap fill", [] { box()->setGapFillChannelMode(true); }, {"greenChannelTrackBar", "gapChannelLevel"}},
  };
  Harness h;
  auto* rgb = control<TCheckBox>("enableRGBCheckBox");
  // The full reset at the top of each round is what keeps the rounds independent: without it the
  // grayscale mode of the second round would still be set when the gap-fill round begins.
  for (const auto& m : modes) {
    SCOPED_TRACE(m.mode);
    box()->resetAllDefaults();
    m.enter();
    rgb->setChecked(true);
    moveMouseOver(rgb);
    // The names are checked as a whole set, so a control that should stay hidden is tested as
    // strictly as one that should appear. In grayscale mode only the red bar and its label are
    // expected, because that bar then carries the single gray level.
    for (const char* name : channelControls) {
      bool expected = false;
      for (const char* s : m.shown) expected |= std::string(s) == name;
      EXPECT_EQ(visible(name), expected) << name;
    }
    // This caption is the same in the three modes, including the two in which the label is hidden.
    EXPECT_EQ(caption("gapChannelLevel"), "Gap Adjustment Level");
    rgb->setChecked(false);
    moveMouseOver(rgb);
    for (const char* name : channelControls) EXPECT_FALSE(visible(name)) << name;
  }
}

// ---- Interpolation method and histogram adjustment --------------------------------------

TEST(ImageProcessingInputBox, InterpolationChoiceSetsItsIterationBoxes) {
  Harness h;
  // After each pick: (checked, visible) of the iteration boxes and lists.
  const struct {
    const char* radio;
    // The first value is the checked state and the second the visibility. They are kept apart
    // because a box can be checked while hidden: after bilinearRadioButton, laplacianCheckBox is
    // (true, false).
    std::map<std::string, std::pair<bool, bool>> boxes;
    std::map<std::string, bool> lists;
  } picks[] = {
      {"Laplacian",
       {{"laplacianCheckBox", {true, true}}, {"laplacianCheckBox2", {false, true}},
        {"LSQRCheckBox", {false, false}}, {"ThinPlateCheckBox", {false, true}}},
       {{"laplacianComboBox", true}, {"laplacianComboBox2", false}, {"LSQRComboBox", false}}},
      {"LSQR",
       {{"laplacianCheckBox", {true, true}}, {"laplacianCheckBox2", {false, true}},
        {"LSQRCheckBox", {true, true}}, {"ThinPlateCheckBox", {false, true}}},
       {{"laplacianComboBox", true}, {"LSQRComboBox", true}}},
      {"Offset",
       {{"laplacianCheckBox", {false, false}}, {"laplacianCheckBox2", {false, false}},
        {"LSQRCheckBox", {false, false}}, {"ThinPlateCheckBox", {false, false}}},
       {{"laplacianComboBox", false}, {"LSQRComboBox", false}}},
      {"bilinearRadioButton",
       {{"laplacianCheckBox", {true, false}}, {"laplacianCheckBox2", {false, false}},
        {"LSQRCheckBox", {false, false}}, {"ThinPlateCheckBox", {false, false}}},
       {{"laplacianComboBox", false}, {"ThinPlateComboBox", false}, {"LSQRComboBox", false}}},
  };
  const char* const radios[] = {"Bicubic", "Offset", "Laplacian", "LSQR", "bilinearRadioButton"};
  // The picks run in order on one dialog, so each also tests the change from the method before it.
  // Offset clears the boxes that LSQR had set, which means the checked laplacianCheckBox in the
  // last pick comes from the bilinear choice itself and is not left over.
  for (const auto& p : picks) {
    SCOPED_TRACE(p.radio);
    control<TRadioButton>(p.radio)->Click();
    // The five radio buttons are checked together, so a pick that failed to clear the previous
    // choice would show here.
    for (const char* r : radios) EXPECT_EQ(control<TRadioButton>(r)->Checked(), std::string(r) == p.radio) << r;
    for (const auto& [name, state] : p.boxes) {
      EXPECT_EQ(control<TCheckBox>(name)->Checked(), state.first) << name;
      EXPECT_EQ(visible(name), state.second) << name;
    }
    for (const auto& [name, shown] : p.lists) EXPECT_EQ(visible(name), shown) << name;
  }
}

TEST(ImageProcessingInputBox, LaplacianBoxesExcludeEachOther) {
  Harness h;
  control<TRadioButton>("Laplacian")->Click();
  // Picking Laplacian has already checked the first box, so this click must do three things: check
  // the second box, uncheck the first and exchange the lists. The click on the first box further
  // down makes the same exchange the other way.
  control<TCheckBox>("laplacianCheckBox2")->Click();
  EXPECT_FALSE(control<TCheckBox>("laplacianCheckBox")->Checked());
  EXPECT_TRUE(visible("laplacianComboBox2"));
  EXPECT_FALSE(visible("laplacianComboBox"));
  control<TCheckBox>("laplacianCheckBox")->Click();
  EXPECT_FALSE(control<TCheckBox>("laplacianCheckBox2")->Checked());
  EXPECT_TRUE(visible("laplacianComboBox"));
  EXPECT_FALSE(visible("laplacianComboBox2"));
}

TEST(ImageProcessingInputBox, HistogramChoiceShowsCutoffsAndKeepsTheirPositions) {
  Harness h;
  const char* const cutoffs[] = {"lowerCutoffTrackBar", "upperCutoffTrackBar", "lowerCutoffLabel",
                                 "upperCutoffLabel",    "lowerCutoffValue",    "upperCutoffValue"};
  // A position of 12 differs from the reset values of this bar, 0 and 1, so hiding or showing the
  // cutoffs cannot restore a default unnoticed.
  control<TTrackBar>("lowerCutoffTrackBar")->setPosition(12);
  // The choice without adjustment stands before both the linear and the nonlinear one, so each of
  // those has to show the cutoffs from a hidden state.
  const struct {
    const char* radio;
    bool shown;
  } picks[] = {{"noHistogramAdjustButton", false},
               {"linearHistogramAdjustButton", true},
               {"noHistogramAdjustButton", false},
               {"nonlinearHistogramAdjustButton", true}};
  for (const auto& p : picks) {
    control<TRadioButton>(p.radio)->Click();
    for (const char* name : cutoffs) EXPECT_EQ(visible(name), p.shown) << p.radio << " " << name;
    EXPECT_EQ(control<TTrackBar>("lowerCutoffTrackBar")->Position(), 12);
  }
}

TEST(ImageProcessingInputBox, RemoveHighlightsFlipsItsOwnFlag) {
  Harness h;
  auto* highlights = control<TCheckBox>("removeHighlightsCheckBox");
  // The setter changes only the flag, which is why the list is still hidden on the next line. With
  // the flag at true and the box unchecked, the click shows which of the two the handler follows:
  // it flips the flag to false and hides the controls, although the box is now checked.
  box()->setHighlightControlsShown(true);  // out of step with the unchecked box
  EXPECT_FALSE(visible("sigmaDivideComboBox"));
  highlights->Click();  // checked, flag now false
  EXPECT_FALSE(box()->highlightControlsShown);
  EXPECT_FALSE(visible("removeHighlightsComboBox"));
  highlights->Click();  // unchecked, flag now true
  for (const char* name : {"removeHighlightsComboBox", "sigmaDivideComboBox", "lowerLabel", "upperLabel"})
    EXPECT_TRUE(visible(name)) << name;
  // The colour reset brings box and flag back into step, both off, so the next click on the box
  // shows the controls again.
  box()->resetColorDefaults();
  EXPECT_FALSE(highlights->Checked());
  EXPECT_FALSE(box()->highlightControlsShown);
  EXPECT_FALSE(visible("lowerLabel"));
}

// ---- Combo boxes, offsets and iteration counts -------------------------------------------

TEST(ImageProcessingInputBox, IntegerTextRule) {
  // The rule accepts an optional single minus followed by digits, within the range of a 32-bit
  // signed integer. A plus sign, a leading space and a decimal point are refused. The limits are
  // tested on both sides: 2147483647 passes and 2147483648 does not. The function is static, so no
  // Harness is needed.
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"0", true},           {"-7", true},           {"1000", true},        {"2147483647", true},
      {"-2147483648", true}, {"", false},            {"-", false},          {"--7", false},
      {"7-", false},         {"1-2", false},         {"+5", false},         {" 5", false},
      {"12a", false},        {"1.5", false},         {"2147483648", false}, {"-2147483649", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TimageProcessingInputBox::isIntegerText(c.text), c.valid) << c.text;
}

TEST(ImageProcessingInputBox, ValidatedComboBoxesRefuseBadTextAndKeepTheMember) {
  Harness h;
  // The members start at 3, 4 and 5, values that differ from the \"0\" put into a refused box.
  // That is how the test tells a member that was kept from one that was overwritten with the
  // replacement text.
  box()->rowOffset = 3;
  box()->columnOffset = 4;
  box()->thinPlateIterations = 5;
  const struct {
    const char* combo;
    const char* typed;
    const char* message;  // "" = none
    const char* textAfter;
    // A pointer to member lets one loop check whichever field belongs to the box; it is null for
    // the boxes whose member is not checked here, and the loop then skips that comparison.
    int32_t TimageProcessingInputBox::*member;
    int32_t memberAfter;
  } cases[] = {
      {"rowOffsetComboBox", "12a", "Please enter a valid number.", "0", &TimageProcessingInputBox::rowOffset, 3},
      {"rowOffsetComboBox", "-7", "", "-7", &TimageProcessingInputBox::rowOffset, -7},
      {"columnOffsetComboBox", "--2", "Please enter a valid number.", "0", &TimageProcessingInputBox::columnOffset,
       4},
      {"columnOffsetComboBox", "16", "", "16", &TimageProcessingInputBox::columnOffset, 16},
      {"ThinPlateComboBox", "-", "Please enter a valid number.", "0",
       &TimageProcessingInputBox::thinPlateIterations, 5},
      {"ThinPlateComboBox", "99999999999", "Please enter a valid number.", "0",
       &TimageProcessingInputBox::thinPlateIterations, 5},
      {"ThinPlateComboBox", "40", "", "40", &TimageProcessingInputBox::thinPlateIterations, 40},
      {"sigmaDivideComboBox", "x", "Please enter a valid integer number.", "1", nullptr, 0},
      {"removeHighlightsComboBox", "", "Please enter a valid integer number.", "1", nullptr, 0},
      {"removeHighlightsComboBox", "6", "", "6", nullptr, 0},
      {"LSQRComboBox", "abc", "", "abc", nullptr, 0},  // checked only by its getter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.combo) + " <- \"" + c.typed + "\"");
    // Messages are cleared for each row, since the Harness already holds the start-up hint and
    // earlier rows may have added their own. Without this the count of exactly one would not hold.
    h.messages.clear();
    // typeText goes through validation as a person's entry does, while setText would bypass it.
    // For \"12a\" in the row box one message appears and the text becomes \"0\", but rowOffset
    // stays 3, so box and member differ until a valid entry arrives; \"-7\" then sets both.
    control<TComboBox>(c.combo)->typeText(c.typed);
    if (*c.message) {
      ASSERT_EQ(h.messages.size(), 1u);
      EXPECT_EQ(h.messages[0].text, c.message);
    } else {
      EXPECT_TRUE(h.messages.empty());
    }
    EXPECT_EQ(control<TComboBox>(c.combo)->Text(), c.textAfter);
    if (c.member) {
      EXPECT_EQ(box()->*c.member, c.memberAfter);
    }
  }
}

TEST(ImageProcessingInputBox, IterationGettersGiveZeroForBadText) {
  Harness h;
  const struct {
    const char* combo;
    const char* text;
    std::function<int32_t()> get;
    int32_t expected;
  } cases[] = {
      {"LSQRComboBox", "40", [] { return box()->getLsqrIterations(); }, 40},
      {"LSQRComboBox", "4O", [] { return box()->getLsqrIterations(); }, 0},
      {"ThinPlateComboBox", "16", [] { return box()->getThinPlateIterations(); }, 16},
      {"laplacianComboBox", "200", [] { return box()->getLaplacianIterations(); }, 200},
      {"laplacianComboBox2", "1e3", [] { return box()->getLaplacianIterations2(); }, 0},
  };
  for (const auto& c : cases) {
    // setText skips the validation done on typing, so the bad text is still in the box when the
    // getter reads it. The getter has to cope by itself and returns 0, as for \"4O\", where the
    // second character is a letter.
    control<TComboBox>(c.combo)->setText(c.text);
    EXPECT_EQ(c.get(), c.expected) << c.combo << " " << c.text;
  }
  // Both Laplacian getters share one member, and a bad text clears it.
  control<TComboBox>("laplacianComboBox")->setText("20");
  // The first getter reads \"20\" and stores it in laplacianIterations. The second reads
  // laplacianComboBox2, which still holds \"1e3\" from the last row above, and so returns 0 and
  // stores that over the 20. A caller must therefore use a getter's result before it calls the
  // other one.
  EXPECT_EQ(box()->getLaplacianIterations(), 20);
  EXPECT_EQ(box()->getLaplacianIterations2(), 0);
  EXPECT_EQ(box()->laplacianIterations, 0);
}

TEST(ImageProcessingInputBox, ArrayOffsetsTakeValidTextWhenChecked) {
  Harness h;
  control<TComboBox>("rowOffsetComboBox")->setText("-16");
  control<TComboBox>("columnOffsetComboBox")->setText("x");  // set by code: not validated
  // The 9 shows that checking the box copies each offset on its own: the valid \"-16\" is taken
  // while the invalid \"x\" leaves the column member untouched and raises no obstacle to the row.
  box()->columnOffset = 9;
  control<TCheckBox>("ArrayOffsetsCheckBox")->Click();
  EXPECT_EQ(box()->rowOffset, -16);
  EXPECT_EQ(box()->columnOffset, 9);
  for (const char* name : {"rowOffsetComboBox", "columnOffsetComboBox", "rowOffsetLabel", "columnOffsetLabel"})
    EXPECT_TRUE(visible(name));
  // Unchecking hides the lists but does not undo the copy, so rowOffset is still -16.
  control<TCheckBox>("ArrayOffsetsCheckBox")->Click();
  EXPECT_FALSE(visible("rowOffsetComboBox"));
  EXPECT_EQ(box()->rowOffset, -16);
}

// ---- PROCESS IMAGE ---------------------------------------------------------------------

TEST(ImageProcessingInputBox, ProcessImageClosesOnlyWithIterationsChosen) {
  Harness h;
  const char* const laplacianMessage =
      "You must enter a value for Laplacian iterations in the Interpolation Method data group";
  const char* const lsqrMessage = "You must enter a value for LSQR iterations in the Interpolation Method data group";
  const struct {
    const char* setting;
    // Each function runs before the dialog is shown and builds on the state of the row before. In
    // the second LSQR row, Offset is clicked first because LSQR is still chosen with its iteration
    // box unchecked; going away and back makes the choice a real change that checks the box again.
    std::function<void()> choose;
    TModalResult result;
    const char* message;
  } cases[] = {
      {"nearest neighbour", [] { control<TRadioButton>("Offset")->Click(); }, mrOk, ""},
      {"Laplacian without iterations",
       [] {
         // Picking the method checks the first iteration box by itself, so the box has to be
         // unchecked afterwards to reach the refused state. The LSQR row below works the same way.
         control<TRadioButton>("Laplacian")->Click();
         control<TCheckBox>("laplacianCheckBox")->setChecked(false);
       },
       mrNone, laplacianMessage},
      {"Laplacian with the second list",
       [] {
         control<TRadioButton>("Laplacian")->Click();
         control<TCheckBox>("laplacianCheckBox2")->setChecked(true);
       },
       mrOk, ""},
      {"iterative without iterations",
       [] {
         control<TRadioButton>("LSQR")->Click();
         control<TCheckBox>("LSQRCheckBox")->setChecked(false);
       },
       mrNone, lsqrMessage},
      {"iterative",
       [] {
         control<TRadioButton>("Offset")->Click();
         control<TRadioButton>("LSQR")->Click();
       },
       mrOk, ""},
      {"none checked after the full reset", [] { box()->resetAllDefaults(); }, mrOk, ""},
  };
  // The handler takes the place of the person at the modal dialog. It presses the button and
  // returns mrNone, so the value that ShowModal gives back is the one the dialog set itself: mrOk
  // when it agreed to close, mrNone when it refused.
  h.onModal("imageProcessingInputBox", [](TForm*) {
    control<TButton>("Button1")->Click();
    return mrNone;  // what the button left
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    h.messages.clear();
    c.choose();
    EXPECT_EQ(box()->ShowModal(), c.result);
    if (*c.message) {
      ASSERT_EQ(h.messages.size(), 1u);
      EXPECT_EQ(h.messages[0].text, c.message);
    } else {
      EXPECT_TRUE(h.messages.empty());
    }
  }
}

// Neither OK nor the close box leaves the dialog while a number box a person
// can reach holds no whole number of its range; a box out of reach does not
// keep it open.
TEST(ImageProcessingInputBox, NumberBoxesKeepTheDialogOpenUntilTheyHoldANumber) {
  Harness h;
  const struct {
    const char* text;
    // Hiding GroupBox6 puts bitShiftComboBox out of the person's reach. The same \"abc\" that
    // keeps the dialog open while the group is shown must then let it close with mrOk and no
    // message.
    bool groupShown;
    bool closeBox;  // else OK
    TModalResult result;
    // There are two refusals: text that is no integer, and an integer outside the range. 15 is the
    // last value accepted and 16 the first refused, so both sides of the upper limit are covered.
    const char* message;
  } cases[] = {
      {"abc", true, true, mrNone, "'abc' is not a valid integer value"},
      {"abc", true, false, mrNone, "'abc' is not a valid integer value"},
      {"16", true, false, mrNone, "'16' is not a whole number from 0 to 15"},
      // Closed, the box goes on as its OK would.
      {"abc", false, true, mrOk, ""},
      {"15", true, true, mrOk, ""},
      {"15", true, false, mrOk, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + (c.closeBox ? " close box" : " OK"));
    h.messages.clear();
    box()->GroupBox6->setVisible(c.groupShown);
    // The handler is set again in each round because it refers to that round's row, and it is used
    // only by the ShowModal call just below. The text is typed inside the handler, after the
    // messages were cleared, so the single message expected also shows that typing and leaving
    // together complain just once.
    h.onModal("imageProcessingInputBox", [&c](TForm* form) {
      control<TComboBox>("bitShiftComboBox")->typeText(c.text);
      if (c.closeBox)
        form->Close();
      else
        control<TButton>("Button1")->Click();
      return mrNone;  // what the dialog left
    });
    EXPECT_EQ(box()->ShowModal(), c.result);
    if (*c.message) {
      ASSERT_EQ(h.messages.size(), 1u);
      EXPECT_EQ(h.messages[0].text, c.message);
    } else {
      EXPECT_TRUE(h.messages.empty());
    }
  }
}

// ---- Resets ------------------------------------------------------------------------------

namespace {

// These choose which reading of a control a table row checks. The numeric value also goes into the
// keys of the snapshot and before maps, so that several properties of one control do not collide.
enum Property { checkedState, position, shown, captionText, comboText };

// Turns one property into text so that numbers, states and captions can share one table. A
// component without the property, or a null one, gives \"<n/a>\", which matches no expectation
// written in the table; this also lets snapshot() ask each component for each property without
// sorting them first.
std::string read(TComponent* c, Property p) {
  switch (p) {
    case checkedState:
      if (auto* b = dynamic_cast<TCheckBox*>(c)) return b->Checked() ? "1" : "0";
      if (auto* r = dynamic_cast<TRadioButton*>(c)) return r->Checked() ? "1" : "0";
      break;
    case position:
      if (auto* t = dynamic_cast<TTrackBar*>(c)) return std::to_string(t->Position());
      break;
    case shown:
      if (auto* t = dynamic_cast<TControl*>(c)) return t->Visible() ? "1" : "0";
      break;
    case captionText:
      if (auto* t = dynamic_cast<TControl*>(c)) return t->Caption();
      break;
    case comboText:
      if (auto* t = dynamic_cast<TComboBox*>(c)) return t->Text();
      break;
  }
  return "<n/a>";
}

// A state unlike every default: every box checked, every track bar near its
// bottom, every list at "7", every control shown, the members changed.
void makeEveryOptionDirty() {
  // The order of these steps matters. Radio buttons and boxes come first because their handlers
  // can hide controls and rewrite others; positions and texts follow, then visibility, and the
  // plain members last, so that nothing set later disturbs what was set before.
  control<TRadioButton>("LSQR")->Click();
  control<TRadioButton>("linearHistogramAdjustButton")->Click();
  for (TComponent* c : everyControl())
    if (auto* check = dynamic_cast<TCheckBox*>(c)) check->setChecked(true);
  for (TComponent* c : everyControl()) {
    // An offset from the bar's own minimum keeps the value in range for bars that start at quite
    // different points. The sharpness bar, whose minimum is 150, goes to 153, which still differs
    // from its reset value of 150.
    if (auto* bar = dynamic_cast<TTrackBar*>(c)) bar->setPosition(bar->Min() + 3);
    if (auto* combo = dynamic_cast<TComboBox*>(c)) combo->setText("7");
  }
  // The caption needs its own change because the resets write it: the grayscale reset must replace
  // \"dirty\" with one text, the full and colour resets with another, and the level reset must
  // leave it.
  control<TLabel>("redChannelLabel")->setCaption("dirty");
  for (TComponent* c : everyControl())
    if (auto* shownControl = dynamic_cast<TControl*>(c)) shownControl->setVisible(true);
  box()->colorMode = false;
  box()->gapFillChannelMode = true;
  box()->highlightControlsShown = true;
  box()->rowOffset = 5;
  box()->columnOffset = 6;
  box()->thinPlateIterations = 9;
  // These controls belong to the main window and are not reached by the loops over the dialog, yet
  // the full reset clears them as well.
  for (TCheckBox* check : {MainWindow->imageProcessingCheck, MainWindow->generateBandImages}) {
    check->setChecked(true);
    check->setVisible(true);
  }
  MainWindow->elevationLabel->setVisible(true);
  MainWindow->elevationTextBox->setVisible(true);
}

// What one control reads after each reset: gray, all, colour, levels.
// "" means as it was before the reset.
struct Expect {
  const char* control;
  Property property;
  // The position in this array is the index of the reset in resets[] and the argument of
  // checkReset(), so the three must keep the same order.
  const char* after[4];
};

// Final states, side effects included: an unchecked box hides what it governs.
// The full reset, which commands run at their end, leaves what a fresh start shows.
const Expect resetExpectations[] = {
    // Input channels and glare reduction.
    {"redChannelTrackBar", position, {"0", "0", "0", "0"}},
    {"redChannelTrackBar", shown, {"0", "0", "0", ""}},
    {"greenChannelTrackBar", position, {"0", "0", "0", "0"}},
    {"blueChannelTrackBar", shown, {"0", "0", "0", "0"}},
    {"redChannelLabel", captionText, {"Grayscale Level", "Red Channel Level", "Red Channel Level", ""}},
    {"redChannelLabel", shown, {"0", "0", "0", ""}},
    {"greenChannelLabel", shown, {"0", "0", "0", "0"}},
    {"redChannelLevel", captionText, {"0", "0", "0", "0"}},
    {"redChannelLevel", shown, {"0", "0", "0", "0"}},
    {"blueChannelLevel", shown, {"0", "0", "0", "0"}},
    {"lockChannels", checkedState, {"0", "0", "", "0"}},
    {"lockChannels", shown, {"0", "0", "0", "0"}},
    {"enableRGBCheckBox", checkedState, {"0", "0", "0", "0"}},
    {"saturationCheckBox", checkedState, {"0", "0", "0", "0"}},
    {"clippingLevelTrackBar2", position, {"255", "255", "0", "255"}},
    {"clippingLevelTrackBar2", shown, {"0", "0", "0", "0"}},
    {"clippingLevel21", captionText, {"255", "255", "0", "255"}},
    {"clippingLabel2", shown, {"0", "0", "0", "0"}},
    {"desaturationTrackBar", position, {"0", "0", "0", "0"}},
    {"desaturationLevel", shown, {"0", "0", "0", "0"}},
    {"gapFillThresholdCheckBox", checkedState, {"0", "0", "0", ""}},
    {"gapFillThresholdTrackBar", position, {"30", "4", "4", ""}},
    {"gapFillThresholdTrackBar", shown, {"0", "0", "0", ""}},
    {"gapFillThresholdLevel", captionText, {"30", "4", "4", ""}},
    {"contrastStretchCheckBox", checkedState, {"0", "0", "", ""}},
    {"HistogramStretchCheckBox", checkedState, {"0", "0", "", ""}},
    // Haze and contrast.
    {"sharpnessCheckBox", checkedState, {"0", "0", "0", ""}},
    {"sharpnessTrackBar", position, {"150", "150", "150", ""}},
    {"sharpnessTrackBar", shown, {"0", "0", "0", ""}},
    {"contrastAdjustTrackBar", position, {"980", "980", "980", ""}},
    {"contrastLevelTextBox", captionText, {"980", "980", "980", ""}},
    {"contrastLevelTextBox", shown, {"0", "0", "0", ""}},
    // Interpolation method: the full reset leaves the bicubic method, which
    // the pan sharpening uses when none is checked, checked.
    {"Bicubic", checkedState, {"", "1", "", ""}},
    {"LSQR", checkedState, {"", "0", "", ""}},
    {"bilinearRadioButton", checkedState, {"", "0", "", ""}},
    {"laplacianCheckBox2", checkedState, {"", "0", "", ""}},
    {"LSQRCheckBox", checkedState, {"", "0", "", ""}},
    {"ThinPlateCheckBox", checkedState, {"", "0", "", ""}},
    {"laplacianComboBox", comboText, {"", "10", "", ""}},
    {"laplacianComboBox", shown, {"", "0", "", ""}},
    {"laplacianComboBox2", comboText, {"", "10", "", ""}},
    {"ThinPlateComboBox", comboText, {"", "0", "", ""}},
    {"ThinPlateComboBox", shown, {"", "0", "", ""}},
    {"LSQRComboBox", comboText, {"", "", "", ""}},
    {"LSQRComboBox", shown, {"", "0", "", ""}},
    // Pan-sharpening pre-processing.
    {"blockOceanPixelsCheckBox", checkedState, {"", "0", "0", ""}},
    {"enablePostCheckBox", checkedState, {"", "0", "0", ""}},
    {"panChannelCheckBox", checkedState, {"", "0", "0", ""}},
    {"removeHighlightsCheckBox", checkedState, {"", "0", "0", ""}},
    {"enableOceanAdjustCheckBox", checkedState, {"0", "0", "0", ""}},
    {"mergeIntensityCheckBox", checkedState, {"0", "0", "0", ""}},
    {"interpolateIntensityCheckBox", checkedState, {"0", "0", "0", ""}},
    {"intensityArrayComboBox", shown, {"", "", "", ""}},
    {"postLockChannels", checkedState, {"", "0", "", ""}},
    {"postLockChannels", shown, {"", "0", "0", ""}},
    {"oceanLockCheckBox", checkedState, {"", "0", "", ""}},
    {"oceanLockCheckBox", shown, {"0", "0", "0", ""}},
    {"postGreenTrackBar", position, {"", "0", "0", ""}},
    {"postGreenTrackBar", shown, {"", "0", "0", ""}},
    {"postGreenText", captionText, {"", "0", "0", ""}},
    {"redPostLevel", shown, {"", "0", "0", ""}},
    {"oceanBlueTrackBar", position, {"", "0", "0", ""}},
    {"oceanBlueTrackBar", shown, {"0", "0", "0", ""}},
    {"oceanBlueTitle", shown, {"0", "0", "0", ""}},
    {"oceanCutoffTrackBar", position, {"", "0", "0", ""}},
    {"oceanCutoffTextBox", shown, {"", "0", "0", ""}},
    {"oceanAdjustTextBox", shown, {"", "0", "0", ""}},
    {"oceanAdjustTrackBar", position, {"", "0", "0", ""}},
    {"oceanAdjustTrackBar", shown, {"0", "0", "0", ""}},
    {"oceanCutoffLevel", shown, {"", "0", "0", ""}},
    {"enableOceanTextBox", shown, {"0", "0", "0", ""}},
    {"panChannelTrackBar", position, {"", "0", "0", ""}},
    {"panChannelTrackBar", shown, {"0", "0", "0", ""}},
    {"panChannelTextBox", captionText, {"", "0", "0", ""}},
    {"panChannelTextBox", shown, {"0", "0", "0", ""}},
    {"panChannelLabel", shown, {"0", "0", "0", ""}},
    {"nonlinearHistogramAdjustButton", checkedState, {"", "1", "1", ""}},
    {"linearHistogramAdjustButton", checkedState, {"", "0", "0", ""}},
    {"ClipTailCheckBox", checkedState, {"", "1", "1", ""}},
    {"showHistogramFormCheckBox", checkedState, {"", "1", "1", ""}},
    {"lowerCutoffTrackBar", position, {"", "0", "1", ""}},
    {"upperCutoffTrackBar", position, {"", "255", "255", ""}},
    {"upperCutoffValue", captionText, {"", "255", "255", ""}},
    {"ndviTrackBar", position, {"", "100", "", ""}},
    {"ndviTrackBar", shown, {"", "0", "", ""}},
    {"ndviValue", captionText, {"", "0.5", "", ""}},
    {"ndviScaleFactorCaption", shown, {"", "0", "", ""}},
    {"xiongTrackBar", position, {"", "30", "", ""}},
    {"xiongScaleFactorValue", captionText, {"", "0.3", "", ""}},
    {"removeHighlightsComboBox", comboText, {"", "1", "1", ""}},
    {"sigmaDivideComboBox", shown, {"", "0", "0", ""}},
    {"upperLabel", shown, {"", "0", "0", ""}},
    {"ArrayOffsetsCheckBox", checkedState, {"", "0", "", ""}},
    {"rowOffsetComboBox", comboText, {"", "0", "", ""}},
    {"columnOffsetComboBox", shown, {"", "0", "", ""}},
    {"rowOffsetLabel", shown, {"", "0", "", ""}},
    // ASTER and SPOT adjustment, and the keep-settings box.
    {"ASTERAdjustCheckBox", checkedState, {"0", "0", "", ""}},
    {"redCutoffTrackBar", position, {"80", "80", "", ""}},
    {"blueCutoffTrackBar", position, {"30", "30", "", ""}},
    {"blueValueTrackBar", position, {"25", "25", "", ""}},
    {"greenAdjustTrackBar", position, {"5", "5", "", ""}},
    {"greenAdjustTrackBar", shown, {"0", "0", "", ""}},
    {"greenAdjustLabel", captionText, {"5", "5", "", ""}},
    {"blueCutoff", shown, {"0", "0", "", ""}},
    {"blueCutoffLabel", shown, {"0", "0", "", ""}},
    {"SPOTCheckBox", checkedState, {"0", "0", "", ""}},
    {"SPOTRedAdjustTrackBar", position, {"", "0", "0", ""}},
    {"SPOTRedAdjustTrackBar", shown, {"0", "0", "0", ""}},
    {"SPOTBlueCutoffAdjustTrackBar", position, {"", "0", "0", ""}},
    {"SPOTGreenCutoffAdjustLabel", shown, {"0", "0", "0", ""}},
    {"SPOTRedValue", captionText, {"", "0", "0", ""}},
    {"SPOTBlueValue", shown, {"0", "0", "0", ""}},
    {"redCheckBox", shown, {"0", "0", "", ""}},
    {"saveSettingsCheckbox", checkedState, {"", "0", "0", ""}},
    // The seven groups belong to the commands and Close.
    {"GroupBox3", shown, {"", "", "", ""}},
    {"GroupBox8", shown, {"", "", "", ""}},
};

// Covers what read() cannot reach by a control name in the dialog: its plain members and some
// controls of the main window. Values are read as int, with false and true as 0 and 1, and
// compared as text like the table above.
struct MemberExpect {
  const char* member;
  std::function<int()> read;
  const char* after[4];
};

const std::vector<MemberExpect>& memberExpectations() {
  // The list is built once and then shared by the tests that follow, while each test has its own
  // Harness. The functions therefore look up box() and MainWindow when they are called and keep no
  // pointer from the time the list was built.
  static const std::vector<MemberExpect> members = {
      {"colorMode", [] { return int(box()->colorMode); }, {"0", "1", "1", ""}},
      {"gapFillChannelMode", [] { return int(box()->gapFillChannelMode); }, {"", "0", "", ""}},
      {"highlightControlsShown", [] { return int(box()->highlightControlsShown); }, {"", "0", "0", ""}},
      {"thinPlateIterations", [] { return int(box()->thinPlateIterations); }, {"", "0", "", ""}},
      {"rowOffset", [] { return int(box()->rowOffset); }, {"", "0", "", ""}},
      {"columnOffset", [] { return int(box()->columnOffset); }, {"", "0", "", ""}},
      {"imageProcessingCheck checked", [] { return int(MainWindow->imageProcessingCheck->Checked()); },
       {"", "0", "", ""}},
      {"imageProcessingCheck shown", [] { return int(MainWindow->imageProcessingCheck->Visible()); },
       {"", "0", "", ""}},
      {"generateBandImages checked", [] { return int(MainWindow->generateBandImages->Checked()); },
       {"", "0", "", ""}},
      {"elevationTextBox shown", [] { return int(MainWindow->elevationTextBox->Visible()); }, {"", "0", "", ""}},
  };
  return members;
}

const struct {
  const char* name;
  // The resets are members without arguments, so one loop body can run whichever of them the
  // column selects.
  void (TimageProcessingInputBox::*run)();
} resets[] = {
    {"resetGrayscaleDefaults", &TimageProcessingInputBox::resetGrayscaleDefaults},
    {"resetAllDefaults", &TimageProcessingInputBox::resetAllDefaults},
    {"resetColorDefaults", &TimageProcessingInputBox::resetColorDefaults},
    {"resetChannelLevels", &TimageProcessingInputBox::resetChannelLevels},
};

// Every readable property of every control of the dialog.
std::map<std::string, std::string> snapshot() {
  // Records the whole dialog, including controls that no table row names, together with the
  // members. Comparing two snapshots thus notices a change in a place nobody thought to list, and
  // the map prints the differing key by name.
  std::map<std::string, std::string> state;
  for (TComponent* c : everyControl())
    for (Property p : {checkedState, position, shown, captionText, comboText})
      state[c->Name() + "/" + std::to_string(p)] = read(c, p);
  for (const MemberExpect& m : memberExpectations()) state[m.member] = std::to_string(m.read());
  return state;
}

// The reset is judged against a state taken after the dialog was dirtied. A blank in the table
// means that this earlier value must still be there: for rowOffset the grayscale column is blank,
// so 5 is expected, while the full reset's column asks for 0.
void checkReset(int column) {
  makeEveryOptionDirty();
  // These readings must be taken between the dirtying and the reset; taken earlier they would hold
  // the start-up values, and the blank entries would then demand a restored default.
  std::map<std::string, std::string> before;
  for (const Expect& e : resetExpectations)
    before[std::string(e.control) + std::to_string(e.property)] = read(box()->FindComponent(e.control), e.property);
  std::map<std::string, int> membersBefore;
  for (const MemberExpect& m : memberExpectations()) membersBefore[m.member] = m.read();

  (box()->*resets[column].run)();

  for (const Expect& e : resetExpectations) {
    const char* wanted = e.after[column];
    // For sharpnessTrackBar the first three columns give 150, and the blank fourth falls back to
    // the 153 recorded before the reset.
    const std::string expected = *wanted ? wanted : before[std::string(e.control) + std::to_string(e.property)];
    EXPECT_EQ(read(box()->FindComponent(e.control), e.property), expected)
        << e.control << " property " << e.property;
  }
  for (const MemberExpect& m : memberExpectations()) {
    const char* wanted = m.after[column];
    EXPECT_EQ(std::to_string(m.read()), *wanted ? wanted : std::to_string(membersBefore[m.member])) << m.member;
  }

  // Running it again changes nothing.
  const auto once = snapshot();
  (box()->*resets[column].run)();
  // A reset that toggled a flag or moved a bar by a step could pass the table once and still
  // differ the second time, so the whole snapshot is compared here and not just the listed rows.
  EXPECT_EQ(snapshot(), once);
}

}  // namespace

TEST(ImageProcessingInputBoxResets, GrayscaleDefaults) {
  Harness h;
  // The number selects both the reset and its column. Each reset has a test of its own so that it
  // starts from a fresh Harness and not from what another reset left.
  checkReset(0);
}

TEST(ImageProcessingInputBoxResets, AllDefaults) {
  Harness h;
  checkReset(1);
}

TEST(ImageProcessingInputBoxResets, ColorDefaults) {
  Harness h;
  checkReset(2);
}

TEST(ImageProcessingInputBoxResets, ChannelLevels) {
  Harness h;
  checkReset(3);
}

TEST(ImageProcessingInputBoxResets, ChannelLevelsKeepAShownRedTrackBarShown) {
  Harness h;
  auto* rgb = control<TCheckBox>("enableRGBCheckBox");
  // Checking the box takes effect on its controls only with the mouse move, so both are needed to
  // bring the channel bars up before the reset.
  rgb->setChecked(true);
  moveMouseOver(rgb);
  control<TTrackBar>("redChannelTrackBar")->setPosition(-30);
  box()->resetChannelLevels();
  // The red bar goes from -30 to 0 but stays on screen with its label, while the green bar is
  // hidden. This is the one reset that leaves the red bar's visibility alone.
  EXPECT_TRUE(visible("redChannelTrackBar"));
  EXPECT_TRUE(visible("redChannelLabel"));
  EXPECT_EQ(control<TTrackBar>("redChannelTrackBar")->Position(), 0);
  EXPECT_FALSE(visible("greenChannelTrackBar"));
}

TEST(ImageProcessingInputBoxResets, RestoreAllDefaultsRunsTheResetOfTheOpenedInput) {
  Harness h;
  for (bool grayscale : {true, false}) {
    SCOPED_TRACE(grayscale ? "grayscale" : "all");
    // The setting decides which reset Button5 runs. Grayscale comes first, so the second round
    // starts with the options that reset had left in place and shows the full reset clearing them.
    box()->setRestoreGrayscaleDefaults(grayscale);
    box()->Show();  // its button is pressed on the shown dialog
    control<TRadioButton>("LSQR")->Click();
    control<TRadioButton>("noHistogramAdjustButton")->Click();
    control<TCheckBox>("enablePostCheckBox")->setChecked(true);
    control<TTrackBar>("postRedTrackBar")->setPosition(40);
    control<TTrackBar>("sharpnessTrackBar")->setPosition(400);

    control<TButton>("Button5")->Click();

    // The sharpness bar goes back to 150 in both rounds, which proves that the button did
    // something even when the checks below find the settings kept.
    EXPECT_EQ(control<TTrackBar>("sharpnessTrackBar")->Position(), 150);
    EXPECT_EQ(box()->colorMode, !grayscale);
    EXPECT_EQ(caption("redChannelLabel"), grayscale ? "Grayscale Level" : "Red Channel Level");
    // The rest separates the two resets: the grayscale one leaves the method, the histogram choice
    // and the bright-pixel settings as they were, so postRedTrackBar still reads 40, and the full
    // one puts it at 0.
    EXPECT_EQ(control<TRadioButton>("LSQR")->Checked(), grayscale);
    EXPECT_EQ(control<TRadioButton>("noHistogramAdjustButton")->Checked(), grayscale);
    EXPECT_EQ(control<TCheckBox>("enablePostCheckBox")->Checked(), grayscale);
    EXPECT_EQ(control<TTrackBar>("postRedTrackBar")->Position(), grayscale ? 40 : 0);
  }
}

// ---- Keeping settings between commands ---------------------------------------------------

TEST(ImageProcessingInputBoxResets, CommandsKeepSettingsOnlyWhileTheBoxIsChecked) {
  Harness h;
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "not kept");
    control<TCheckBox>("sharpnessCheckBox")->setChecked(true);
    control<TTrackBar>("sharpnessTrackBar")->setPosition(321);
    control<TRadioButton>("LSQR")->Click();
    // The keep box is set last and before the snapshot, so its own state is part of what must
    // survive. The round that keeps comes first; the other ends with the box unchecked by the
    // reset itself.
    control<TCheckBox>("saveSettingsCheckbox")->setChecked(keep);
    const auto userSettings = snapshot();

    box()->resetUnlessSettingsKept();  // what a command does at its end

    if (keep) {
      // The whole snapshot has to match, because keeping settings means the call changes nothing
      // at all, and not merely the two options set above.
      EXPECT_EQ(snapshot(), userSettings);
    } else {
      EXPECT_EQ(control<TTrackBar>("sharpnessTrackBar")->Position(), 150);
      EXPECT_FALSE(control<TRadioButton>("LSQR")->Checked());
      EXPECT_FALSE(control<TCheckBox>("saveSettingsCheckbox")->Checked());
    }
  }
}

TEST(ImageProcessingInputBoxResets, PendingResetRunsTheColourResetOnce) {
  Harness h;
  ASSERT_TRUE(MainWindow->inputBoxResetPending);  // set at start-up
  // 99 is neither the 0 of the colour reset nor the 255 of the other three, so the value read
  // afterwards tells which reset ran, or that none did.
  control<TTrackBar>("clippingLevelTrackBar2")->setPosition(99);
  control<TRadioButton>("LSQR")->Click();
  box()->applyPendingReset();
  EXPECT_FALSE(MainWindow->inputBoxResetPending);
  EXPECT_EQ(control<TTrackBar>("clippingLevelTrackBar2")->Position(), 0);  // the colour reset's value
  EXPECT_TRUE(control<TRadioButton>("LSQR")->Checked());                    // left alone by it

  control<TTrackBar>("clippingLevelTrackBar2")->setPosition(99);
  // The flag was cleared by the first call, so this one must leave the bar at 99. Otherwise a
  // person's settings would be lost each time the pending reset was applied.
  box()->applyPendingReset();
  EXPECT_EQ(control<TTrackBar>("clippingLevelTrackBar2")->Position(), 99);
}
