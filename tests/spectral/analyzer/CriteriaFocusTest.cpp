// Where the Spectral Criteria Form gives the focus after a run that ended
// there, each way a person ends it after moving about the form with the
// keys and the mouse: the form keeps no focus of that run, and the same
// command run again gives the focus where a fresh start does, drawn as on a
// fresh start: a dialog comes up with its focus drawn.
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>
#include <functional>
#include <iostream>
#include <string>

#include "app/MainWindow.h"
#include "spectral/analyzer/AnalyzerFixtures.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/FormClosings.h"
#include "support/Harness.h"
#include "support/Keyboard.h"

namespace {

// The control with the form's focus, by name ("none" when none has it).
std::string focusOf(TForm* form) {
  QWidget* focus = form->widget()->focusWidget();
  for (TComponent* c : form->Components())
    if (auto* control = dynamic_cast<TControl*>(c); control && focus && control->widget() == focus) return c->Name();
  return focus ? "a widget of no control" : "none";
}

void pressTabIn(TForm* form) {
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent tab(type, Qt::Key_Tab, Qt::NoModifier);
    QApplication::sendEvent(form->widget()->focusWidget() ? form->widget()->focusWidget() : form->widget(), &tab);
  }
}

struct Shown {
  std::string focus;
  bool focusDrawn = false;
  bool operator==(const Shown&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << s.focus << (s.focusDrawn ? ", drawn" : ", not drawn");
}

}  // namespace

TEST(CriteriaFormFocus, TheNextRunGivesItWhereAFreshStartDoes) {
  Harness h;
  h.main()->informationMessagesOn = false;
  const std::vector<std::string> files = writeBands(h, "b", 6, 3, 3);
  // The command (on a new session of the files unless again); the person's
  // doing at the criteria form, shown, after what it showed is read.
  auto run = [&](const std::function<void(TForm*)>& person, bool again = false) {
    if (!again) {
      h.menuItem("Close1")->setEnabled(true);
      EXPECT_TRUE(h.click("Close1"));
      EXPECT_TRUE(h.open(files));
    }
    Shown shown;
    h.onModal("spectralCriteriaForm", [&](TForm* form) {
      form->Show();
      settle();
      shown = {focusOf(form), form->widget()->testAttribute(Qt::WA_KeyboardFocusChange)};
      person(form);
      return mrNone;
    });
    answer(h, "gapForm");
    EXPECT_TRUE(h.click("LandsatDNEuclidianDistance"));
    return shown;
  };
  auto cancel = [](TForm*) { spectralCriteriaForm->Button2->Click(); };
  const Shown fresh = run(cancel);
  ASSERT_NE(fresh.focus, "none");
  EXPECT_TRUE(fresh.focusDrawn) << "the dialog comes up with its focus not drawn";

  const struct {
    const char* name;
    std::function<void(TForm*)> end;
  } endings[] = {{"Cancel clicked", [](TForm*) { clickWithMouse(spectralCriteriaForm->Button2->widget()); }},
                 {"its close box", closeWithItsBox},
                 {"Escape", pressEscapeIn}};
  int checked = 0;
  for (const auto& ending : endings) {
    SCOPED_TRACE(ending.name);
    const int earlyEnds = Application->earlyEnds();
    run([&](TForm* form) {
      pressTabIn(form);
      clickWithMouse(spectralCriteriaForm->bandTrackBars[2]->widget());
      ASSERT_EQ(focusOf(form), "TrackBar3");
      ending.end(form);
    });
    ASSERT_FALSE(spectralCriteriaForm->Visible());
    ASSERT_GT(Application->earlyEnds(), earlyEnds);
    EXPECT_EQ(focusOf(spectralCriteriaForm), "none") << "the run's focus kept for the next showing";
    EXPECT_EQ(run(cancel, true), fresh) << "the same command again, on the same session";
    ++checked;
  }
  std::cout << checked << " of " << std::size(endings) << " endings checked\n";
}
