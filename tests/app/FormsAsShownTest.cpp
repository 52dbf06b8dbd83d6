// Every window as the commands of the menu show it, answered OK and
// cancelled: each value label shows its track bar's value, no visible text
// runs past the window or lies under another control, and each dialog a
// command does not leave on screen shows afterwards what it showed at start.
#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QLabel>
#include <QWidget>
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "CommandSights.h"
#include "SharedDialogTable.h"
#include "app/MainWindow.h"
#include "support/FormViews.h"

namespace {

std::string where(const Sight& s) {
  return std::string(s.row.item) + (s.modal ? " shows " : " leaves ") + s.form->Name() + ": ";
}

bool isNumberText(const std::string& text) {
  if (text.empty()) return true;
  char* end = nullptr;
  std::strtod(text.c_str(), &end);
  return end && *end == '\0';
}

// A value label shows its bar's value, and only beside a bar that is shown;
// a number beside a bar is that bar's value label.
void checkValueLabels(const Sight& s, std::set<std::string>& faults) {
  std::map<const TLabel*, const TTrackBar*> boundTo;
  std::vector<const TTrackBar*> bars;
  for (TComponent* c : s.form->Components())
    if (auto* bar = dynamic_cast<TTrackBar*>(c)) {
      bars.push_back(bar);
      if (TLabel* label = bar->ValueLabel()) {
        boundTo[label] = bar;
        if (!label->Showing()) continue;
        if (label->Caption() != bar->valueText())
          faults.insert(where(s) + label->Name() + " reads \"" + label->Caption() + "\" while " + bar->Name() +
                        " stands at " + bar->valueText());
        if (!bar->Showing()) faults.insert(where(s) + label->Name() + " shows the value of the hidden " + bar->Name());
      }
    }
  for (TComponent* c : s.form->Components()) {
    auto* label = dynamic_cast<TLabel*>(c);
    if (!label || !label->Showing() || boundTo.count(label) || !isNumberText(label->Caption())) continue;
    for (const TTrackBar* bar : bars) {
      if (!bar->Showing() || bar->Parent() != label->Parent()) continue;
      const int gap = label->Left() - (bar->Left() + bar->Width());
      const bool sameRow = label->Top() < bar->Top() + bar->Height() && bar->Top() < label->Top() + label->Height();
      if (sameRow && gap >= -4 && gap <= 60)
        faults.insert(where(s) + label->Name() + " \"" + label->Caption() + "\" beside " + bar->Name() +
                      " does not follow it");
    }
  }
}

QRect onViewport(const TForm* form, const QWidget* w, int width) {
  const QWidget* viewport = form->container()->parentWidget();
  return QRect(w->mapTo(viewport, QPoint(0, 0)), QSize(width, w->height()));
}

// The width a label's text takes on one line (its own width when it wraps).
int textWidth(const TLabel* label) {
  auto* widget = static_cast<const QLabel*>(label->widget());
  if (widget->wordWrap()) return widget->width();
  return std::max(widget->width(), QFontMetrics(widget->font()).horizontalAdvance(widget->text()));
}

// The child of `common` that holds w (w itself when it is a child).
const QWidget* branchUnder(const QWidget* common, const QWidget* w) {
  while (w && w->parentWidget() != common) w = w->parentWidget();
  return w;
}

// True when a is stacked above b (they overlap in one window).
bool above(const QWidget* a, const QWidget* b) {
  const QWidget* common = a->parentWidget();
  while (common && !common->isAncestorOf(b)) common = common->parentWidget();
  if (!common) return false;
  const QObjectList& order = common->children();
  return order.indexOf(const_cast<QWidget*>(branchUnder(common, a))) >
         order.indexOf(const_cast<QWidget*>(branchUnder(common, b)));
}

// No shown text runs past the part of the window a person sees or past the
// group that holds it, or lies under another shown control; a label may lie
// over a picture, its background.
void checkWholeText(const Sight& s, std::set<std::string>& faults) {
  const QWidget* viewport = s.form->container()->parentWidget();
  const QRect seen(QPoint(0, 0), viewport->size());
  std::vector<const TControl*> shown;
  for (TComponent* c : s.form->Components())
    if (auto* control = dynamic_cast<TControl*>(c); control && control->Showing() && control->widget())
      shown.push_back(control);
  for (const TControl* c : shown) {
    auto* label = dynamic_cast<const TLabel*>(c);
    if (!label || label->Caption().empty()) continue;
    const QRect text = onViewport(s.form, label->widget(), textWidth(label));
    if (!seen.contains(text))
      faults.insert(where(s) + label->Name() + " \"" + label->Caption() + "\" runs past the window (" +
                    std::to_string(text.right() + 1) + "," + std::to_string(text.bottom() + 1) + " of " +
                    std::to_string(seen.width()) + "x" + std::to_string(seen.height()) + ")");
    if (label->Parent() != s.form && !QRect(QPoint(0, 0), label->Parent()->widget()->size())
                                          .contains(QRect(label->widget()->pos(), text.size())))
      faults.insert(where(s) + label->Name() + " \"" + label->Caption() + "\" runs past its group " +
                    label->Parent()->Name());
    for (const TControl* other : shown) {
      if (other == c || other->widget()->isAncestorOf(label->widget())) continue;
      const QRect rect = onViewport(s.form, other->widget(), other->widget()->width());
      if (!rect.intersects(text)) continue;
      const bool background = dynamic_cast<const TImage*>(other) && above(label->widget(), other->widget());
      if (!background)
        faults.insert(where(s) + label->Name() + " \"" + label->Caption() + "\" lies under " + other->Name());
    }
  }
}

// The dialogs as they were at start, and the commands' sights checked.
class FormsAsShown : public ::testing::TestWithParam<std::string> {};

TEST_P(FormsAsShown, ValuesAndTextsAreWholeAndDialogsComeBackAsTheyStarted) {
  SightHarness h;
  ASSERT_TRUE(h.click("Off1"));
  // What follows a tick the run may keep is left out.
  struct Start {
    FormView view;
    std::set<std::string> followers;
  };
  std::map<const TForm*, Start> atStart;
  for (TForm* form : Application->forms())
    if (form->remembersDesign()) {
      const std::set<std::string> followers = tickFollowers(form);
      atStart[form] = {withoutStatesOf(viewOf(form), form, followers), followers};
    }
  std::set<std::string> faults;
  std::map<std::string, std::set<std::string>> showing;  // dialog -> the commands that show it
  h.onSight = [&](const Sight& s) {
    checkValueLabels(s, faults);
    checkWholeText(s, faults);
    if (s.modal) showing[s.form->Name()].insert(s.row.item);
    if (s.modal && !s.form->remembersDesign() && !s.form->FindComponent("Image1"))
      faults.insert(where(s) + "a dialog that does not come back as it started");
  };
  // Answered OK, cancelled, and answered OK with the options dialog shown by every band load.
  for (int pass = 0; pass < 3; ++pass) {
    const bool cancels = pass == 1;
    h.cancels = cancels;
    if (pass == 2)
      h.afterOpen = [&h] {
        TCheckBox* options = h.main()->imageProcessingCheck;
        if (options->Enabled() && options->Visible() && !options->Checked()) options->Click();
      };
    for (const Reach* row : runnableRows(GetParam())) {
      SCOPED_TRACE(row->item);
      if (!h.run(*row)) continue;
      for (const auto& [form, start] : atStart) {
        if (form->Visible()) continue;
        for (const std::string& d :
             viewDifferences(start.view, withoutStatesOf(viewOf(form), form, start.followers)))
          faults.insert(std::string(row->item) + (cancels ? " cancelled" : "") + " leaves " + form->Name() +
                        " changed: " + d);
      }
    }
  }
  // The shared dialogs' table knows every command that shows one.
  for (const auto& [dialog, commands] : showing) {
    const std::string& name = dialog;
    const auto listed = std::find_if(sharedDialogs.begin(), sharedDialogs.end(),
                                     [&](const SharedDialog& d) { return d.form == name; });
    if (listed == sharedDialogs.end()) {
      if (commands.size() > 1) faults.insert(dialog + " is shown by several commands, not in the shared table");
      continue;
    }
    for (const std::string& command : commands)
      if (std::find(listed->commands.begin(), listed->commands.end(), command) == listed->commands.end())
        faults.insert(command + " shows " + dialog + ", not in the shared table");
  }
  for (const std::string& fault : faults) ADD_FAILURE() << fault;
}

INSTANTIATE_TEST_SUITE_P(Menu, FormsAsShown, ::testing::ValuesIn(menuHeaders),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
