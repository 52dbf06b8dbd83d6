// Every window as the commands of the menu show it, answered OK and
// cancelled: each value label shows its track bar's value, each group of
// choices and each list shows one, no visible text runs past the window or
// lies under another control, the texts drawn on pictures (plots, legends,
// statistics) are whole and apart, and each dialog a command does not leave
// on screen shows afterwards what it showed at start.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>
#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "CommandSights.h"
#include "SharedDialogTable.h"
#include "SpectrumPlotRows.h"
#include "app/MainWindow.h"
#include "spectral/points/SpectralForm.h"
#include "vcl/ComboBox.h"
#include "vcl/RadioButton.h"
#include "support/DrawnTexts.h"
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

// A value label shows its bar's value, beside every bar a person can move
// and only beside a bar that is shown; a number beside a bar is that bar's
// value label.
void checkValueLabels(const Sight& s, std::set<std::string>& faults) {
  std::map<const TLabel*, const TTrackBar*> boundTo;
  std::vector<const TTrackBar*> bars;
  for (TComponent* c : s.form->Components())
    if (auto* bar = dynamic_cast<TTrackBar*>(c)) {
      bars.push_back(bar);
      if (TLabel* label = bar->ValueLabel()) {
        boundTo[label] = bar;
        if (bar->Showing() && bar->Enabled() && !label->Showing())
          faults.insert(where(s) + bar->Name() + " is shown without its value " + label->Name());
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

// Where a title lies against its bar: just above, left on its row, or just below.
enum class TitleAt { none, above, left, below };

TitleAt titlePlace(const TControl* title, const TTrackBar* bar) {
  if (title->Parent() != bar->Parent()) return TitleAt::none;
  const bool across = title->Left() < bar->Left() + bar->Width() && bar->Left() < title->Left() + title->Width();
  const bool sameRow = title->Top() < bar->Top() + bar->Height() && bar->Top() < title->Top() + title->Height();
  const int gapAbove = bar->Top() - (title->Top() + title->Height());
  const int gapBelow = title->Top() - (bar->Top() + bar->Height());
  if (across && gapAbove >= -4 && gapAbove <= 24) return TitleAt::above;
  if (sameRow && title->Left() + title->Width() <= bar->Left()) return TitleAt::left;
  if (across && gapBelow >= -4 && gapBelow <= 24) return TitleAt::below;
  return TitleAt::none;
}

// A shown track bar carries a title: a label or check box above it, left
// of it on its row, or below it when that text is no other bar's title
// above; else the caption of a group that holds no other bar.
void checkTitledBars(const Sight& s, std::set<std::string>& faults) {
  std::set<const TControl*> values;
  std::vector<const TTrackBar*> bars;
  std::vector<const TControl*> titles;
  for (TComponent* c : s.form->Components())
    if (auto* bar = dynamic_cast<TTrackBar*>(c)) {
      if (bar->ValueLabel()) values.insert(bar->ValueLabel());
      if (bar->Showing()) bars.push_back(bar);
    }
  for (TComponent* c : s.form->Components())
    if ((dynamic_cast<TLabel*>(c) || dynamic_cast<TCheckBox*>(c)) && !values.count(static_cast<TControl*>(c)))
      if (auto* title = static_cast<TControl*>(c); title->Showing() && !title->Caption().empty())
        titles.push_back(title);
  for (const TTrackBar* bar : bars) {
    bool titled = false;
    for (const TControl* title : titles) {
      const TitleAt at = titlePlace(title, bar);
      const bool abovesAnother = std::any_of(bars.begin(), bars.end(), [&](const TTrackBar* other) {
        return other != bar && titlePlace(title, other) == TitleAt::above;
      });
      titled = titled || at == TitleAt::above || at == TitleAt::left || (at == TitleAt::below && !abovesAnother);
    }
    if (!titled && bar->Parent() != s.form && !bar->Parent()->Caption().empty())
      titled = std::count_if(bars.begin(), bars.end(), [&](const TTrackBar* b) { return b->Parent() == bar->Parent(); }) == 1;
    if (!titled) faults.insert(where(s) + bar->Name() + " is shown without a title");
  }
}

// Where a control's text lies on its control: a label's text on one line
// (its own width when it wraps), a box's or button's caption, a group's
// title; empty for a control without text.
QRect textRect(const TControl* c) {
  const QWidget* w = c->widget();
  const QFontMetrics metrics(w->font());
  if (auto* label = qobject_cast<const QLabel*>(w)) {
    if (label->text().isEmpty()) return {};
    if (label->wordWrap()) return w->rect();
    return QRect(0, 0, std::max(w->width(), metrics.horizontalAdvance(label->text())), w->height());
  }
  if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w)) {
    if (static_cast<const QAbstractButton*>(w)->text().isEmpty()) return {};
    return QRect(0, 0, std::max(w->width(), w->sizeHint().width()), w->height());
  }
  if (auto* button = qobject_cast<const QPushButton*>(w))
    return button->text().isEmpty() ? QRect() : w->rect();
  if (auto* group = qobject_cast<const QGroupBox*>(w))
    return group->title().isEmpty() ? QRect() : QRect(0, 0, metrics.horizontalAdvance(group->title()) + 12, metrics.height());
  return {};
}

// The width of the text a box shows against the room it has: an edit's
// text in its frame, a combo box's in its field beside the arrow.
std::pair<int, int> boxTextAndRoom(const QWidget* w) {
  if (auto* edit = qobject_cast<const QLineEdit*>(w))
    return {QFontMetrics(edit->font()).horizontalAdvance(edit->text()), edit->width() - 6};
  if (auto* combo = qobject_cast<const QComboBox*>(w)) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.frame = combo->hasFrame();
    const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, combo);
    return {QFontMetrics(combo->font()).horizontalAdvance(combo->currentText()), field.width() - 2};
  }
  return {0, 0};
}

// No shown text runs past the part of the window a person sees, past the
// group that holds it or past its own box, or lies under another shown
// control; a label may lie over a picture, its background.
void checkWholeText(const Sight& s, std::set<std::string>& faults) {
  const QWidget* viewport = s.form->container()->parentWidget();
  const QRect seen(QPoint(0, 0), viewport->size());
  std::vector<const TControl*> shown;
  for (TComponent* c : s.form->Components())
    if (auto* control = dynamic_cast<TControl*>(c); control && control->Showing() && control->widget())
      shown.push_back(control);
  for (const TControl* c : shown) {
    if (const auto [width, room] = boxTextAndRoom(c->widget()); width > room)
      faults.insert(where(s) + c->Name() + " shows \"" + c->Caption() + "\" in " + std::to_string(room) +
                    " pixels, less than the " + std::to_string(width) + " it takes");
    const QRect own = textRect(c);
    if (own.isEmpty()) continue;
    const std::string text = where(s) + c->Name() + " \"" + c->Caption() + "\"";
    const QRect onScreen = own.translated(c->widget()->mapTo(viewport, QPoint(0, 0)));
    if (!seen.contains(onScreen))
      faults.insert(text + " runs past the window (" + std::to_string(onScreen.right() + 1) + "," +
                    std::to_string(onScreen.bottom() + 1) + " of " + std::to_string(seen.width()) + "x" +
                    std::to_string(seen.height()) + ")");
    if (c->Parent() != s.form &&
        !QRect(QPoint(0, 0), c->Parent()->widget()->size()).contains(own.translated(c->widget()->pos())))
      faults.insert(text + " runs past its group " + c->Parent()->Name());
    for (const TControl* other : shown) {
      if (other == c || other->widget()->isAncestorOf(c->widget())) continue;
      // A group's title lies under the controls inside it that reach up to it.
      if (c->widget()->isAncestorOf(other->widget()) && !qobject_cast<const QGroupBox*>(c->widget())) continue;
      const QRect rect(other->widget()->mapTo(viewport, QPoint(0, 0)), other->widget()->size());
      if (!rect.intersects(onScreen)) continue;
      const bool background = dynamic_cast<const TImage*>(other) && stackedAbove(c->widget(), other->widget());
      if (!background) faults.insert(text + " lies under " + other->Name());
    }
  }
}

// A shown group of radio buttons a person can pick from shows a choice: a
// command reads one from it, and with none ticked it takes one unseen.
void checkRadioChoices(const Sight& s, std::set<std::string>& faults) {
  std::map<const TWinControl*, std::vector<const TRadioButton*>> groups;
  for (TComponent* c : s.form->Components())
    if (auto* radio = dynamic_cast<TRadioButton*>(c); radio && radio->Showing())
      groups[radio->Parent()].push_back(radio);
  for (const auto& group : groups) {
    const std::vector<const TRadioButton*>& radios = group.second;
    const auto any = [&radios](auto test) { return std::any_of(radios.begin(), radios.end(), test); };
    if (any([](const TRadioButton* r) { return r->Checked(); }) ||
        !any([](const TRadioButton* r) { return r->Enabled(); }))
      continue;
    std::string names;
    for (const TRadioButton* r : radios) names += " " + r->Name();
    faults.insert(where(s) + "no choice shown among" + names);
  }
}

// A shown list a person can open shows one of its items: the commands set
// what the boxes show, and nothing here types into them.
void checkComboChoices(const Sight& s, std::set<std::string>& faults) {
  for (TComponent* c : s.form->Components())
    if (auto* combo = dynamic_cast<TComboBox*>(c); combo && combo->Showing() && combo->Enabled()) {
      bool listed = false;
      for (int i = 0; i < combo->Items()->Count(); ++i) listed |= combo->Items()->Strings(i) == combo->Text();
      if (!listed) faults.insert(where(s) + combo->Name() + " shows \"" + combo->Text() + "\", not one of its items");
    }
}

// Each row runs three times: twenty rows a process.
constexpr size_t rowsPerPart = 20;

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
  // The windows that are not dialogs keep what commands wrote into them; a
  // title is not among that. Before each command every such window off
  // screen gets a mark for its title: one the command shows with the mark
  // still on relies on the title left before, which must be its title at
  // start or after File | Close.
  const std::string mark = "(title left from before)";
  std::map<TForm*, std::set<std::string>> firstTitles;
  std::map<TForm*, std::string> leftTitles;
  for (TForm* form : Application->forms())
    if (!form->remembersDesign() && form != Application->MainForm()) firstTitles[form] = {form->Caption()};
  h.menuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  for (auto& [form, titles] : firstTitles) titles.insert(form->Caption());
  h.beforeCommand = [&] {
    leftTitles.clear();
    for (const auto& [form, first] : firstTitles)
      if (!form->Visible()) {
        leftTitles[form] = form->Caption();
        form->setCaption(mark);
      }
  };
  std::set<std::string> faults;
  std::map<std::string, std::set<std::string>> showing;  // dialog -> the commands that show it
  h.onSight = [&](const Sight& s) {
    if (s.form->Caption() == mark && !firstTitles[s.form].count(leftTitles[s.form]))
      faults.insert(where(s) + "titled \"" + leftTitles[s.form] + "\", left by the command before");
    checkValueLabels(s, faults);
    checkWholeText(s, faults);
    checkDrawnTexts(where(s), s.form, faults);
    // A command that leaves the Point Spectrum Form for picks has its plot checked.
    if (s.form == spectralForm && !s.modal &&
        std::find(spectrumPlotGenerators.begin(), spectrumPlotGenerators.end(), s.row.item) ==
            spectrumPlotGenerators.end())
      faults.insert(where(s) + "the Point Spectrum Form, not among the spectrum plot generators");
    checkTitledBars(s, faults);
    checkRadioChoices(s, faults);
    checkComboChoices(s, faults);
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
      const bool ran = h.run(*row);
      for (const auto& [form, left] : leftTitles)
        if (form->Caption() == mark) form->setCaption(left);
      leftTitles.clear();
      if (!ran) continue;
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

INSTANTIATE_TEST_SUITE_P(Menu, FormsAsShown, ::testing::ValuesIn(menuParts(rowsPerPart)),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
