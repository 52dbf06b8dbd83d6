// The per-mode set-up of the parameter form and the criteria form, seen
// from inside the first modal form of each run, and what the restore leaves.
#include <gtest/gtest.h>

#include <string>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "spectral/analyzer/AnalyzerFixtures.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"

namespace {

// One row of expectations for one mode of the multi-band engine. The values are compared with what
// the forms show while the run's first modal form is open, not with what is left afterwards.
struct SetUpCase {
  int mode;
  // The two captions belong to bandGroups[0] and bandGroups[5]; the three shown flags below belong
  // to bandGroups[5], [6] and [7]. The group numbers therefore run ahead of the array indices.
  const char* group1;
  const char* group7;
  bool group7Shown, group8Shown, group9Shown;
  // True means that the first exceed radio button must be disabled and the Euclidean cutoff group
  // visible; false means the reverse of both.
  bool distance;
  int bandBar;  // comparisonRadiusTrackBar position, -1 unchecked
};

// Shared by many rows. The test compares them with std::string captions, so the text is compared
// and not the pointer.
const char* const b1 = "Band 1 Reflectance";
const char* const b7 = "Band 7 Reflectance";

// To cover another mode, add a row. Reading the row for mode 2: group 1 is titled Band 4, group 7
// is titled Band 9, groups 8 and 9 are hidden, it is not a distance mode, and the radius bar must
// stand at 4. A last value of -1 skips the bar check.
const SetUpCase engineACases[] = {
    {1, b1, b7, true, false, false, false, -1},
    {3, b1, b7, true, false, false, false, -1},
    {5, b1, b7, true, false, false, true, -1},
    {7, b1, b7, true, false, false, true, -1},
    {500, b1, b7, true, false, false, true, -1},
    {700, b1, b7, true, false, false, true, -1},
    {200, b1, b7, true, false, false, true, -1},
    {11, b1, "Band 6 Reflectance", true, true, false, false, -1},
    {13, b1, "Band 6 Reflectance", true, true, false, false, -1},
    {12, b1, "Band 6 Reflectance", true, true, false, true, -1},
    {14, b1, "Band 6 Reflectance", true, true, false, true, -1},
    {1200, b1, "Band 6 Reflectance", true, true, false, true, -1},
    {1400, b1, "Band 6 Reflectance", true, true, false, true, -1},
    {2, "Band 4 Reflectance", "Band 9 Reflectance", true, false, false, false, 4},
    {222, "Band 4 Reflectance", "Band 9 Reflectance", true, false, false, false, 4},
    {6, "Band 4 Reflectance", "Band 9 Reflectance", true, false, false, true, 4},
    {600, "Band 4 Reflectance", "Band 9 Reflectance", true, false, false, true, 4},
    {666, "Band 4 Reflectance", "Band 9 Reflectance", true, false, false, true, 4},
    {22, b1, "Band 6 Reflectance", true, true, true, false, 1},
    {66, b1, "Band 6 Reflectance", true, true, true, true, 4},
    {4, "Band 2 Reflectance", b7, true, true, true, false, -1},
    {8, "Band 2 Reflectance", b7, true, true, true, true, -1},
    {9, b1, "Band 6 Reflectance", true, true, true, false, 1},
    {99, b1, "Band 6 Reflectance", true, true, true, false, 1},
    {10, b1, "Band 6 Reflectance", true, true, true, true, 1},
    {100, b1, "Band 6 Reflectance", true, true, true, true, 1},
    {302, b1, "Band 6 Reflectance", true, true, true, false, 1},
    {301, b1, "Band 6 Reflectance", true, true, true, true, 1},
    {303, b1, "Band 6 Reflectance", true, true, true, true, 1},
    {224, b1, b7, false, false, false, false, -1},
    {227, b1, b7, false, false, false, true, -1},
    {228, b1, b7, false, false, false, true, -1},
    {1002, b1, "Band 6 Reflectance", true, true, false, false, -1},
    {1001, b1, "Band 6 Reflectance", true, true, false, false, -1},
    {1003, b1, "Band 6 Reflectance", true, true, false, false, -1},
};

// Values copied out of the forms, because the run puts the forms back before it returns. The
// defaults are empty, false or zero, so a run that shows no form fails the caption checks instead
// of passing by chance.
struct Shown {
  std::string gapCaption, group1, group7, ninthGroup;
  bool group7Shown = false, group8Shown = false, group9Shown = false, radio1Enabled = false;
  bool twoSpectra = false, cutoffGroup = false, verificationOff = false, cancelShown = false, label3Shown = false;
  bool group5Shown = false;
  int bandBar = 0, elevation = 0, elevationMin = 0, gainMin = 0;
};

// Reads the live global forms, so it gives the per-mode state only when called from inside a modal
// form. After the run it would read the restored state.
Shown look() {
  const TspectralCriteriaForm* f = spectralCriteriaForm;
  Shown s;
  s.gapCaption = gapForm->Caption();
  s.group1 = f->bandGroups[0]->Caption();
  // Index 5 is group 7 here, index 6 is group 8 and index 7 is group 9, while index 4 is group 5.
  // Keep this mapping in step with the fields of the case table.
  s.group7 = f->bandGroups[5]->Caption();
  s.ninthGroup = f->bandGroups[7]->Caption();
  s.group5Shown = f->bandGroups[4]->Visible();
  s.group7Shown = f->bandGroups[5]->Visible();
  s.group8Shown = f->bandGroups[6]->Visible();
  s.group9Shown = f->bandGroups[7]->Visible();
  s.radio1Enabled = f->exceedRadioButtons[0]->Enabled();
  s.twoSpectra = f->TwoSpectraCheckBox->Enabled();
  s.cutoffGroup = f->euclideanCutoffGroupBox->Visible();
  // Has to be read during the run: expectRestored wants the flag false again once the run is over.
  s.verificationOff = MainWindow->fileVerificationOff;
  s.cancelShown = gapForm->Button2->Visible();
  s.label3Shown = gapForm->Label3->Visible();
  s.bandBar = gapForm->comparisonRadiusTrackBar->Position();
  s.elevation = gapForm->gapSearchExtentsTrackBar->Position();
  s.elevationMin = gapForm->gapSearchExtentsTrackBar->Min();
  s.gainMin = gapForm->absoluteGainTrackBar->Min();
  return s;
}

// Runs the mode, looks at the forms from the first one shown and cancels there.
Shown runAndLook(Harness& h, int mode, bool fourBand = false) {
  Shown seen;
  // Set by the first modal form. Without it a second form in the same run would overwrite the
  // snapshot with a later state.
  bool looked = false;
  auto respond = [&](TForm* form) {
    if (!looked) seen = look();
    looked = true;
    // The cast gives null if the form has no such component or it is not a button, and a hidden
    // button is left alone too. In both cases nothing is clicked and only mrNone is returned.
    if (auto* cancel = dynamic_cast<TButton*>(form->FindComponent("Button2")); cancel && cancel->Visible())
      cancel->Click();
    return mrNone;
  };
  // Both forms share one responder and one flag, so the snapshot comes from whichever form is
  // shown first. The responder refers to locals of this call, so it must not fire after the
  // function has returned; each call registers its own pair before it starts the run.
  h.onModal("spectralCriteriaForm", respond);
  h.onModal("gapForm", respond);
  if (fourBand)
    MainWindow->fourBandSpectralAnalyzer(mode);
  else
    MainWindow->spectralAnalyzer(mode);
  return seen;
}

// As a fresh start shows the forms.
void expectRestored() {
  // The numbers are the start-up state, which differs from what a run shows: a Landsat run shows
  // elevation 45 with a minimum of 1, and afterwards the same bar must stand at 8 again.
  EXPECT_EQ(gapForm->Caption(), "Gap Data Form");
  EXPECT_EQ(gapForm->gapSearchExtentsTrackBar->Position(), 8);
  EXPECT_EQ(gapForm->gapSearchExtentsTrackBar->Max(), 90);
  EXPECT_EQ(gapForm->gapThresholdTrackBar->Position(), 4);
  EXPECT_EQ(gapForm->gapThresholdTrackBar->Max(), 255);
  EXPECT_TRUE(gapForm->getAccepted());
  // Covers the nine bands, including those whose groups a mode had hidden. The enabled check
  // matters most for index 0, whose exceed button the distance modes disable.
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(spectralCriteriaForm->bandTrackBars[i]->Position(), 0);
    EXPECT_TRUE(spectralCriteriaForm->exceedRadioButtons[i]->Checked());
    EXPECT_TRUE(spectralCriteriaForm->exceedRadioButtons[i]->Enabled());
  }
  EXPECT_FALSE(spectralCriteriaForm->euclideanCutoffGroupBox->Visible());
  EXPECT_FALSE(MainWindow->fileVerificationOff);
}

}  // namespace

// One harness serves the whole table, so a setting that one mode failed to put back would reach
// the next row. The restore check at the end of each pass reports it under the mode that caused
// it.
TEST(AnalyzerFormSetUp, EveryModeOfTheMultiBandEngine) {
  Harness h;
  for (const SetUpCase& c : engineACases) {
    SCOPED_TRACE("mode " + std::to_string(c.mode));
    const Shown s = runAndLook(h, c.mode);
    // Modes 1001 to 1003 keep the form's ordinary caption and are left out of the sun elevation
    // checks below.
    const bool modis = c.mode >= 1001 && c.mode <= 1003;
    EXPECT_EQ(s.gapCaption, modis ? "Gap Data Form" : "TOA Reflectance Data Form");
    EXPECT_EQ(s.group1, c.group1);
    EXPECT_EQ(s.group7, c.group7);
    EXPECT_EQ(s.group7Shown, c.group7Shown);
    EXPECT_EQ(s.group8Shown, c.group8Shown);
    EXPECT_EQ(s.group9Shown, c.group9Shown);
    EXPECT_EQ(s.radio1Enabled, !c.distance);
    // The manual modes leave it as it was; the modes without a second pass disable it.
    const bool secondPass = c.mode != 200 && c.mode != 201 && c.mode != 227 && c.mode != 228 && c.mode != 666;
    // Only distance modes have a fixed expectation here. Mode 5, for example, must enable the box
    // and mode 200 must disable it.
    if (c.distance) {
      EXPECT_EQ(s.twoSpectra, secondPass);
    }
    EXPECT_EQ(s.cutoffGroup, c.distance);
    // Rows holding -1 make no claim about the bar, so a changed position there goes unnoticed by
    // this test.
    if (c.bandBar >= 0) {
      EXPECT_EQ(s.bandBar, c.bandBar);
    }
    if (!modis) {
      // Each row must reach 45 by its own set-up, since the restore after the row before has put
      // the bar back to 8.
      EXPECT_EQ(s.elevation, 45);
      EXPECT_EQ(s.elevationMin, 1);  // no zero sun elevation
    }
    // Modes that look alike on the form can differ here: 2 and 222 share captions and bar
    // position, yet only 222 turns verification off. The same holds for 600 and 666.
    const bool bundle = c.mode == 222 || c.mode == 666 || (c.mode >= 224 && c.mode <= 228) || modis;
    EXPECT_EQ(s.verificationOff, bundle);
    if (c.mode == 301 || c.mode == 303) {
      EXPECT_EQ(s.ninthGroup, "Band 9 Reflectance");
    }
    expectRestored();
  }
}

// Runs the other engine through the same snapshot helper. Some mode numbers, such as 8, 9 and 301,
// also occur in the table above but have different expectations here.
TEST(AnalyzerFormSetUp, EveryModeOfTheFourBandEngine) {
  Harness h;
  for (int mode : {8, 9, 900, 45, 44, 440, 301, 1302, 1303, 2304, 2303, 2305}) {
    SCOPED_TRACE("mode " + std::to_string(mode));
    const bool spot = mode == 8 || mode == 9 || mode == 900;
    // Taken before the run because the modes other than 8, 9 and 900 must leave the caption as
    // they found it, whatever it was.
    const std::string before = gapForm->Caption();
    const Shown s = runAndLook(h, mode, true);
    EXPECT_EQ(s.gapCaption, spot ? "TOA Reflectance Data Form" : before);
    if (spot) {
      // Mode 8 is the exception among the three: it hides Label3, and further down it alone has
      // the second-spectrum box disabled and the cutoff group hidden.
      EXPECT_EQ(s.label3Shown, mode != 8);
      EXPECT_EQ(s.gainMin, 1);  // no zero SPOT gain
    }
    // Cancel is hidden on the parameter form during the run and must be visible again after it,
    // which is checked a few lines below.
    EXPECT_FALSE(s.cancelShown);
    // Only 2303, 2304 and 2305 show bandGroups[4]. The check after the run wants it visible for
    // every mode, so the others must bring it back.
    EXPECT_EQ(s.group5Shown, mode >= 2303);
    EXPECT_FALSE(s.group7Shown);
    EXPECT_EQ(s.twoSpectra, mode != 8);
    EXPECT_EQ(s.cutoffGroup, mode != 8);
    EXPECT_TRUE(gapForm->Button2->Visible());
    EXPECT_TRUE(spectralCriteriaForm->bandGroups[4]->Visible());
    EXPECT_EQ(spectralCriteriaForm->bandGroups[5]->Caption(), "Band 7 Reflectance");
    EXPECT_FALSE(spectralCriteriaForm->euclideanCutoffGroupBox->Visible());
  }
  // The 8, 9 and 900 runs raise the minimum to 1. This is read once after the whole loop, so it
  // shows that the raised limit has not survived to the end.
  EXPECT_EQ(gapForm->absoluteGainTrackBar->Min(), 0);  // as at start
}

TEST(AnalyzerFormSetUp, ValueLabelsFollowTheirBarsRetainedOrNot) {
  Harness h;
  TspectralCriteriaForm* f = spectralCriteriaForm;
  for (bool retained : {false, true}) {
    SCOPED_TRACE(retained ? "retained" : "clear");
    f->CheckBox6->setChecked(retained);
    // Positions are reflectance times 10000, so 2500 must read 0.25 and 1234 must read 0.1234. The
    // -5 covers a small negative value, which must read -0.0005.
    f->bandTrackBars[0]->setPosition(2500);
    f->bandTrackBars[1]->setPosition(-5);
    f->bandTrackBars[5]->setPosition(1234);
    // Overwrites the captions so that correct text can only come from the run refreshing the
    // labels, not from the position changes just made.
    for (int i = 0; i < 9; ++i) f->bandValueLabels[i]->setCaption("x");
    std::string labels[3];
    // The captions are copied while the form is open, because a run without the retain tick sets
    // the bars back to 0 before the test could read them.
    answer(h, "spectralCriteriaForm", [&] {
      labels[0] = f->bandValueLabels[0]->Caption();
      labels[1] = f->bandValueLabels[1]->Caption();
      labels[2] = f->bandValueLabels[5]->Caption();
    }, "Button2");
    MainWindow->spectralAnalyzer(1);
    // Whatever was written there, the shown form reads its bars.
    EXPECT_EQ(labels[0], "0.25");
    EXPECT_EQ(labels[1], "-0.0005");
    EXPECT_EQ(labels[2], "0.1234");
    // A retained form keeps its bars; the radio buttons are enabled again either way.
    EXPECT_EQ(f->bandTrackBars[0]->Position(), retained ? 2500 : 0);
    EXPECT_TRUE(f->exceedRadioButtons[0]->Enabled());
  }
}

TEST(AnalyzerFormSetUp, StoredSunAndDayAndTheLandsat8Elevation) {
  Harness h;
  int elevation = 0, day = 0;
  // Hides the file-level look() inside this test and reads just the elevation and day bars.
  auto look = [&] {
    elevation = gapForm->gapSearchExtentsTrackBar->Position();
    day = gapForm->gapThresholdTrackBar->Position();
  };
  // Before any OK: 45 and 175.
  answer(h, "spectralCriteriaForm", look, "Button2");
  MainWindow->spectralAnalyzer(5);
  EXPECT_EQ(elevation, 45);
  EXPECT_EQ(day, 175);

  // OK on the parameter form stores its positions; modes 5 and 227 show them again.
  answer(h, "spectralCriteriaForm");
  // Moves both bars and then cancels. The next run starts with nothing stored, which the assertion
  // on getSearchExtents confirms by still reading 45.
  answer(h, "gapForm", [] {
    gapForm->gapSearchExtentsTrackBar->setPosition(60);
    gapForm->gapThresholdTrackBar->setPosition(200);
  }, "Button2");
  MainWindow->spectralAnalyzer(5);
  ASSERT_EQ(gapForm->getSearchExtents(), 45);  // Cancel stores nothing
  answer(h, "gapForm", [] {
    gapForm->gapSearchExtentsTrackBar->setPosition(60);
    gapForm->gapThresholdTrackBar->setPosition(200);
    // OK is clicked from inside the answer so that its handler stores 60 and 200, while the
    // answer's own button remains Cancel.
    gapForm->Button1->Click();
  }, "Button2");
  MainWindow->spectralAnalyzer(5);
  for (int mode : {5, 227}) {
    answer(h, "spectralCriteriaForm", look, "Button2");
    MainWindow->spectralAnalyzer(mode);
    EXPECT_EQ(elevation, 60);
    EXPECT_EQ(day, 200);
  }

  // Landsat 8: the elevation goes back to 45 even with the form retained.
  answer(h, "spectralCriteriaForm");
  answer(h, "gapForm", [] { gapForm->writeBand1CheckBox1->setChecked(true); });
  MainWindow->spectralAnalyzer(1);
  ASSERT_TRUE(gapForm->retainsSettings());
  // Moved by hand between the runs to a value that is neither the stored one nor the default.
  // Reading 45 next then proves that mode 301 sets the elevation itself.
  gapForm->gapSearchExtentsTrackBar->setPosition(30);
  answer(h, "spectralCriteriaForm", look, "Button2");
  MainWindow->spectralAnalyzer(301);
  EXPECT_EQ(elevation, 45);
  EXPECT_FALSE(gapForm->gapThresholdTrackBar->Visible());
}

// "Retain Settings" keeps the parameter form's values for the next run and
// over File | Close when the person ticked it where the form showed it. A
// tick another command left on the box (hidden, as Tasseled Cap leaves its
// "Write Float Band 1") retains nothing and is not shown as a retain tick.
TEST(AnalyzerFormSetUp, ParameterFormRetainsOnlyWhatThePersonTickedAsRetain) {
  Harness h;
  TCheckBox* box = gapForm->writeBand1CheckBox1;
  struct Seen {
    int elevation;
    bool retainTicked;
  } seen{};
  // One Landsat run, its parameter form seen and then set as given.
  auto run = [&](bool tick, int elevation) {
    answer(h, "spectralCriteriaForm");
    answer(h, "gapForm", [&, tick, elevation] {
      // Read before the answer changes anything, so it records what the run presented. The tick
      // counts only if the box is visible, carries the retain caption and is checked; a leftover
      // tick under another caption gives false.
      seen = {gapForm->gapSearchExtentsTrackBar->Position(),
              box->Visible() && box->Caption() == "Retain Settings" && box->Checked()};
      box->setChecked(tick);
      gapForm->gapSearchExtentsTrackBar->setPosition(elevation);
    });
    MainWindow->spectralAnalyzer(1);
  };
  // The item is enabled first so that the click does not depend on what the last run left. The
  // assertion inside ends only this lambda, not the test.
  auto close = [&] {
    h.menuItem("Close1")->setEnabled(true);
    ASSERT_TRUE(h.click("Close1"));
  };

  run(true, 62);
  EXPECT_TRUE(gapForm->retainsSettings());
  run(true, 62);
  EXPECT_EQ(seen.elevation, 62);
  EXPECT_TRUE(seen.retainTicked);
  close();
  // Unticks the box after looking. This run must still see 62, kept from the one before Close; the
  // run after it must see 45, since nothing was retained any more.
  run(false, 62);
  EXPECT_EQ(seen.elevation, 62) << "kept over Close";
  EXPECT_TRUE(seen.retainTicked);
  EXPECT_FALSE(gapForm->retainsSettings());
  run(false, 62);
  EXPECT_EQ(seen.elevation, 45);

  // Another command's tick, left hidden under its own caption.
  box->setCaption("Write Float Band 1");
  box->setChecked(true);
  box->Hide();
  // The 20 stands for a leftover value. If the hidden tick counted as a retain tick, the next run
  // would show 20 instead of 45.
  gapForm->gapSearchExtentsTrackBar->setPosition(20);
  run(false, 62);
  EXPECT_EQ(seen.elevation, 45);
  EXPECT_FALSE(seen.retainTicked);
  // The same hidden tick now meets Close instead of a run. Close must clear it and return the bar
  // to its start position of 8.
  box->setChecked(true);
  box->Hide();
  close();
  EXPECT_FALSE(box->Checked()) << "Close keeps nothing for it";
  EXPECT_EQ(gapForm->gapSearchExtentsTrackBar->Position(), 8);
}
