// When each control runs its events: by code or by a person, changed or not.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "RecordingInteraction.h"

namespace {

// One control of each kind on a form, every event written to the log.
struct Controls {
  // Declared first because members are initialised in order of declaration and each control below
  // is given form.get().
  std::unique_ptr<TForm> form{new TForm(nullptr, "form")};
  TCheckBox* check = new TCheckBox(form.get(), "check");
  TRadioButton* radio1 = new TRadioButton(form.get(), "radio1");
  TRadioButton* radio2 = new TRadioButton(form.get(), "radio2");
  TTrackBar* track = new TTrackBar(form.get(), "track");
  TComboBox* combo = new TComboBox(form.get(), "combo");
  TEdit* edit = new TEdit(form.get(), "edit");
  TUpDown* upDown = new TUpDown(form.get(), "upDown");
  TRadioGroup* group = new TRadioGroup(form.get(), "group");
  TListBox* list = new TListBox(form.get(), "list");
  std::vector<std::string> log;

  Controls() {
    // Makes a handler that logs the given name. It holds a copy of the name but a pointer to this
    // object, so a Controls must stay where it was built.
    auto note = [this](const std::string& what) {
      return [this, what](TObject*) { log.push_back(what); };
    };
    check->OnClick = note("check.OnClick");
    radio1->OnClick = note("radio1.OnClick");
    radio2->OnClick = note("radio2.OnClick");
    track->OnChange = note("track.OnChange");
    track->OnEnter = note("track.OnEnter");
    combo->Items()->Add("alpha");
    combo->Items()->Add("beta");
    combo->OnChange = note("combo.OnChange");
    edit->OnChange = note("edit.OnChange");
    // The edit's OnChange is already set, so writing the position logs an event here. It is also
    // why the edit starts as '0' and not empty.
    upDown->setAssociate(edit);
    // This event passes the button as a second argument, so the handlers made by note do not fit
    // it.
    upDown->OnClickButton = [this](TObject*, TUDBtnType) { log.push_back("upDown.OnClickButton"); };
    for (const char* item : {"one", "two", "three"}) group->Items()->Add(item);
    group->OnClick = note("group.OnClick");
    for (const char* item : {"red", "green", "blue"}) list->Items()->Add(item);
    list->OnClick = note("list.OnClick");
    log.clear();  // associating the edit wrote the position into it
  }

  // Puts everything the cases can change on one line. The track bar reads min..max:position, the
  // combo box 'text'#index, and the list box index/selected flags: list=1/101 means index 1 with
  // items 0 and 2 selected.
  std::string state() const {
    std::ostringstream s;
    s << "check=" << check->Checked() << " radio=" << radio1->Checked() << radio2->Checked()
      << " track=" << track->Min() << ".." << track->Max() << ":" << track->Position() << " combo='"
      << combo->Text() << "'#" << combo->ItemIndex() << " edit='" << edit->Text()
      << "' upDown=" << upDown->Position() << " group=" << group->ItemIndex()
      << " list=" << list->ItemIndex() << "/" << list->Selected(0) << list->Selected(1)
      << list->Selected(2);
    return s.str();
  }
};

// The state of untouched controls, where index -1 means nothing is chosen. It must match the
// layout of state() to the letter, as must the strings in the cases.
const std::string initial =
    "check=0 radio=00 track=0..10:0 combo=''#-1 edit='0' upDown=0 group=-1 list=-1/000";

// One case: what is done, the events expected in exact order, and the state once all of it is
// done. An empty events list demands silence.
struct EventCase {
  const char* name;
  std::function<void(Controls&)> act;
  std::vector<std::string> events;
  std::string state;
};

class EventRules : public GuiTest {};

TEST_F(EventRules, EachControlRunsItsEventsOnlyWhenTheRulesSay) {
  const std::vector<EventCase> cases = {
      {"check box checked by code",
       [](Controls& c) { c.check->setChecked(true); },
       {"check.OnClick"},
       "check=1 radio=00 track=0..10:0 combo=''#-1 edit='0' upDown=0 group=-1 list=-1/000"},
      {"check box set to what it is", [](Controls& c) { c.check->setChecked(false); }, {}, initial},
      {"check box clicked twice by a person",
       [](Controls& c) {
         // Each click flips the box and runs OnClick, so two clicks end unchecked with two events.
         c.check->Click();
         c.check->Click();
       },
       {"check.OnClick", "check.OnClick"},
       initial},
      {"radio buttons checked in turn by code",
       [](Controls& c) {
         c.radio1->setChecked(true);
         // Checking radio2 unchecks radio1, and radio1 logs nothing for losing its mark.
         c.radio2->setChecked(true);
       },
       {"radio1.OnClick", "radio2.OnClick"},
       "check=0 radio=01 track=0..10:0 combo=''#-1 edit='0' upDown=0 group=-1 list=-1/000"},
      {"code unchecks the checked radio button, leaving none",
       [](Controls& c) {
         c.radio1->setChecked(true);
         // Unchecking runs no OnClick, so the one event comes from the line above.
         c.radio1->setChecked(false);
       },
       {"radio1.OnClick"},
       initial},
      {"a person clicks the checked radio button again",
       [](Controls& c) {
         c.radio2->Click();
         // The button is already checked, so this click changes nothing and logs nothing.
         c.radio2->Click();
       },
       {"radio2.OnClick"},
       "check=0 radio=01 track=0..10:0 combo=''#-1 edit='0' upDown=0 group=-1 list=-1/000"},
      {"track bar moved by code, beyond Max, then to the same place",
       [](Controls& c) {
         c.track->setPosition(4);
         // 99 is cut to Max, 10, which still is a move from 4 and logs an event. The 10 set next
         // is where the bar already stands, so it stays silent.
         c.track->setPosition(99);
         c.track->setPosition(10);
       },
       {"track.OnChange", "track.OnChange"},
       "check=0 radio=00 track=0..10:10 combo=''#-1 edit='0' upDown=0 group=-1 list=-1/000"},
      {"track bar limits pull the position into a negative range",
       [](Controls& c) {
         // Position 0 lies within -20..10, so this logs nothing. The new Max then pulls it to -5,
         // and -30 is cut to -20: two moves, two events.
         c.track->setMin(-20);
         c.track->setMax(-5);
         c.track->setPosition(-30);
       },
       {"track.OnChange", "track.OnChange"},
       "check=0 radio=00 track=-20..-5:-20 combo=''#-1 edit='0' upDown=0 group=-1 list=-1/000"},
      {"a person slides the track bar: focus first, then the move",
       [](Controls& c) {
         c.track->slideTo(3);
         // No move this time, so OnChange is missing, but OnEnter still runs.
         c.track->slideTo(3);
       },
       {"track.OnEnter", "track.OnChange", "track.OnEnter"},
       "check=0 radio=00 track=0..10:3 combo=''#-1 edit='0' upDown=0 group=-1 list=-1/000"},
      {"code sets the combo box's text and index",
       [](Controls& c) {
         c.combo->setText("free text");
         // Choosing an item by code replaces the free text with "beta". Neither setter runs
         // OnChange, unlike the edit, whose setText does.
         c.combo->setItemIndex(1);
       },
       {},
       "check=0 radio=00 track=0..10:0 combo='beta'#1 edit='0' upDown=0 group=-1 list=-1/000"},
      {"a person types into the combo box, then picks an item",
       [](Controls& c) {
         // For a person both ways count as changes: typing text and picking an item each run
         // OnChange once.
         c.combo->typeText("typed");
         c.combo->pickItem(0);
       },
       {"combo.OnChange", "combo.OnChange"},
       "check=0 radio=00 track=0..10:0 combo='alpha'#0 edit='0' upDown=0 group=-1 list=-1/000"},
      {"a list-only combo box takes only its items",
       [](Controls& c) {
         c.combo->setStyle(csDropDownList);
         // No item has this text, so the typing is dropped without an event. "BETA" finds "beta"
         // whatever the case, and that is the one event.
         c.combo->typeText("nothing");
         c.combo->typeText("BETA");
         // Text that matches no item clears the choice, silently since code did it, which brings
         // the box back to ''#-1.
         c.combo->setText("missing");
       },
       {"combo.OnChange"},
       initial},
      {"the edit's text set by code, then the same again, then typed",
       [](Controls& c) {
         c.edit->setText("a");
         // The text is the same, so there is no second event.
         c.edit->setText("a");
         // Typing replaces the whole text, giving 'b' and not 'ab'. The up-down keeps its position
         // 0 although the edit no longer shows a number.
         c.edit->typeText("b");
       },
       {"edit.OnChange", "edit.OnChange"},
       "check=0 radio=00 track=0..10:0 combo=''#-1 edit='b' upDown=0 group=-1 list=-1/000"},
      {"a read-only edit ignores typing",
       [](Controls& c) {
         c.edit->setReadOnly(true);
         c.edit->typeText("b");
       },
       {},
       initial},
      {"the up arrow counts up and shows the position in the edit",
       [](Controls& c) { c.upDown->clickButton(btNext); },
       {"edit.OnChange", "upDown.OnClickButton"},
       "check=0 radio=00 track=0..10:0 combo=''#-1 edit='1' upDown=1 group=-1 list=-1/000"},
      {"crossed limits: the up arrow counts down",
       [](Controls& c) {
         // The limits pull the position from 0 to 10, which is written to the edit and logs its
         // first event. The up arrow moves towards Max, here downwards, so the click gives 9.
         c.upDown->setMin(10);
         c.upDown->setMax(2);
         c.upDown->clickButton(btNext);
       },
       {"edit.OnChange", "edit.OnChange", "upDown.OnClickButton"},
       "check=0 radio=00 track=0..10:0 combo=''#-1 edit='9' upDown=9 group=-1 list=-1/000"},
      {"the up-down reads what was typed into its edit",
       [](Controls& c) {
         c.edit->typeText("41");
         // The position is taken from the edit's text at the click: 41 becomes 42. The edit is
         // written before OnClickButton runs, so a handler there finds the new number in it.
         c.upDown->clickButton(btNext);
       },
       {"edit.OnChange", "edit.OnChange", "upDown.OnClickButton"},
       "check=0 radio=00 track=0..10:0 combo=''#-1 edit='42' upDown=42 group=-1 list=-1/000"},
      {"radio group index by code, the same again, then picked",
       [](Controls& c) {
         // Unlike the list box, the radio group runs OnClick for an index set by code, but only if
         // the index changes.
         c.group->setItemIndex(1);
         c.group->setItemIndex(1);
         c.group->pickItem(2);
         // There are three items, so index 7 is ignored and the choice stays at 2.
         c.group->pickItem(7);
       },
       {"group.OnClick", "group.OnClick"},
       "check=0 radio=00 track=0..10:0 combo=''#-1 edit='0' upDown=0 group=2 list=-1/000"},
      {"radio group items replaced: the index beyond them goes",
       [](Controls& c) {
         c.group->setItemIndex(2);
         // The chosen item was the last one. Its index falls back to -1 without an event.
         c.group->Items()->Delete(2);
       },
       {"group.OnClick"},
       initial},
      {"list box index by code, then a person's pick",
       [](Controls& c) {
         // Silent, as it is set by code. The pick that follows logs, and moves the single
         // selection from item 2 to item 0.
         c.list->setItemIndex(2);
         c.list->pickItem(0);
       },
       {"list.OnClick"},
       "check=0 radio=00 track=0..10:0 combo=''#-1 edit='0' upDown=0 group=-1 list=0/100"},
      {"a multi-select list box keeps what code selected",
       [](Controls& c) {
         c.list->setMultiSelect(true);
         c.list->setSelected(0, true);
         c.list->setSelected(2, true);
         // With several items selectable, the index moves on its own: item 1 becomes current but
         // not selected, and items 0 and 2 stay selected.
         c.list->setItemIndex(1);
       },
       {},
       "check=0 radio=00 track=0..10:0 combo=''#-1 edit='0' upDown=0 group=-1 list=1/101"},
  };
  for (const EventCase& ec : cases) {
    SCOPED_TRACE(ec.name);
    // Fresh controls for each case, so no case depends on another and each starts from the initial
    // state with an empty log.
    Controls c;
    ec.act(c);
    EXPECT_EQ(c.log, ec.events);
    EXPECT_EQ(c.state(), ec.state);
  }
}

}  // namespace
