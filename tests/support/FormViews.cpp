/*
 * Describes a form as a map of text lines and compares such maps. viewOf builds each line from a
 * control's caption or items, hint, range and, when asked, its visible and enabled flags.
 * tickFollowers works on the live form: it flips one tick at a time, compares the views before and
 * after, and then restores the ticks that ticksOf read at the start.
 */
#include "support/FormViews.h"

#include "vcl/Vcl.h"

namespace {

// Items A, B and C give "A/B/C"; an empty list gives an empty string.
std::string itemsOf(TStrings* items) {
  std::string all;
  for (int i = 0; i < items->Count(); ++i) all += (i ? "/" : "") + items->Strings(i);
  return all;
}

// The text a control shows that is not a value it holds.
std::string shownText(TControl* c) {
  if (dynamic_cast<TEdit*>(c) || dynamic_cast<TMemo*>(c)) return "";
  // A label tied to another value is left out, while a plain label falls through to the last line
  // and shows its caption.
  if (auto* label = dynamic_cast<TLabel*>(c); label && label->ValueOf()) return "";
  if (auto* combo = dynamic_cast<TComboBox*>(c)) return "items " + itemsOf(combo->Items());
  if (auto* list = dynamic_cast<TListBox*>(c)) return "";
  if (auto* group = dynamic_cast<TRadioGroup*>(c)) return "\"" + c->Caption() + "\" items " + itemsOf(group->Items());
  return "\"" + c->Caption() + "\"";
}

// The text starts with a space so that seen can append it as it is, for example " range 0..10".
std::string rangeOf(TControl* c) {
  if (auto* bar = dynamic_cast<TTrackBar*>(c))
    return " range " + std::to_string(bar->Min()) + ".." + std::to_string(bar->Max());
  if (auto* updown = dynamic_cast<TUpDown*>(c))
    return " range " + std::to_string(updown->Min()) + ".." + std::to_string(updown->Max());
  return "";
}

// The form's own visibility is left out, but its disabled state is noted. A hidden, disabled
// button with the caption Go reads "Go" hidden disabled, with the quotes kept around the caption.
std::string seen(TControl* c, bool isForm, bool shownStates) {
  std::string text = shownText(c);
  if (!c->Hint().empty()) text += " tip \"" + c->Hint() + "\"";
  if (shownStates && !isForm) text += c->Visible() ? " shown" : " hidden";
  if (shownStates && !c->Enabled()) text += " disabled";
  return text + rangeOf(c);
}

}  // namespace

FormView viewOf(const TForm* form, bool shownStates) {
  FormView view;
  view[""] = seen(const_cast<TForm*>(form), true, shownStates);
  for (TComponent* component : form->Components())
    if (auto* control = dynamic_cast<TControl*>(component))
      view[control->Name()] = seen(control, false, shownStates);
  return view;
}

std::map<std::string, bool> ticksOf(const TForm* form) {
  std::map<std::string, bool> ticks;
  for (TComponent* component : form->Components()) {
    if (auto* box = dynamic_cast<TCheckBox*>(component)) ticks[box->Name()] = box->Checked();
    if (auto* button = dynamic_cast<TRadioButton*>(component)) ticks[button->Name()] = button->Checked();
  }
  return ticks;
}

std::vector<std::string> viewDifferences(const FormView& was, const FormView& now) {
  std::vector<std::string> lines;
  // The first pass finds changed and vanished controls, the second those only in the later view,
  // so new controls come last.
  for (const auto& [name, before] : was) {
    const auto after = now.find(name);
    const std::string nowText = after == now.end() ? "(gone)" : after->second;
    if (nowText != before) lines.push_back((name.empty() ? "(form)" : name) + ": " + before + " -> " + nowText);
  }
  for (const auto& [name, after] : now)
    if (!was.count(name)) lines.push_back((name.empty() ? "(form)" : name) + ": (none) -> " + after);
  return lines;
}

namespace {

void setTick(TControl* c, bool on) {
  if (auto* box = dynamic_cast<TCheckBox*>(c)) box->setChecked(on);
  if (auto* button = dynamic_cast<TRadioButton*>(c)) button->setChecked(on);
}

}  // namespace

std::set<std::string> tickFollowers(TForm* form) {
  std::set<std::string> followers;
  const std::map<std::string, bool> start = ticksOf(form);
  for (const auto& [name, ticked] : start) {
    auto* tick = form->find<TControl>(name);
    const FormView before = viewOf(form);
    // Ticking a radio button can untick its neighbours, so the end of each round puts back every
    // tick, not just this one.
    setTick(tick, !ticked);
    for (const auto& [control, seenNow] : viewOf(form))
      if (seenNow != before.at(control)) followers.insert(control);
    // Back as it was: radio buttons first unticked, then the ticked ones.
    for (bool on : {false, true})
      for (const auto& [other, wasTicked] : start)
        if (wasTicked == on) setTick(form->find<TControl>(other), on);
  }
  return followers;
}

// The view is a copy, so the caller's stays as it was. Names not in the view are skipped; one that
// is in the view must also be on the form, or at throws.
FormView withoutStatesOf(FormView view, const TForm* form, const std::set<std::string>& names) {
  const FormView titles = viewOf(form, false);
  for (const std::string& name : names)
    if (view.count(name)) view[name] = titles.at(name);
  return view;
}
