/*
 * Applies tables of settings to a form's controls and puts controls back to their starting state.
 * Both routes look a row's control up by name, on the given form or on a global form the row
 * names, and finish all lookups before changing anything, so a missing control throws with the
 * form untouched. Settings are then written in two passes, while restores are grouped into one
 * call per form and value mode.
 */
#include "app/ControlSettings.h"

#include <map>
#include <set>
#include <stdexcept>
#include <utility>

#include "vcl/Vcl.h"

namespace {

// A control that is neither a check box nor a radio button is left alone.
void setCheckState(TControl* control, bool on) {
  if (auto* box = dynamic_cast<TCheckBox*>(control)) box->setChecked(on);
  if (auto* button = dynamic_cast<TRadioButton*>(control)) button->setChecked(on);
}

void apply(TControl* control, const ControlSetting& s) {
  if (auto* label = dynamic_cast<TLabel*>(control); s.caption && label && label->ValueOf())
    throw std::logic_error(control->Name() + " shows its track bar's value: no caption to set");
  if (s.caption) control->setCaption(s.caption);
  if (auto* bar = dynamic_cast<TTrackBar*>(control)) {
    // Both bounds go in with one call, and the position follows, because it may lie outside the
    // old range.
    if (s.min && s.max)
      bar->setRange(*s.min, *s.max);
    else if (s.max)
      bar->setMax(*s.max);
    else if (s.min)
      bar->setMin(*s.min);
    if (s.position) bar->setPosition(*s.position);
  }
  if (s.enabled) control->setEnabled(*s.enabled);
  if (s.visible) control->setVisible(*s.visible);
}

}  // namespace

// Works on its own copy, so the caller's table keeps its values.
std::vector<ControlSetting> withoutValues(std::vector<ControlSetting> settings) {
  for (ControlSetting& s : settings) {
    s.checked.reset();
    s.position.reset();
  }
  return settings;
}

// Ticks first: a box's click shows or hides the controls that follow it,
// and what a table says of those controls is what the form then shows,
// whatever the box held before.
void applyControlSettings(TForm* form, const std::vector<ControlSetting>& settings) {
  // Holds pointers into settings, which outlives this list.
  std::vector<std::pair<TControl*, const ControlSetting*>> found;
  for (const ControlSetting& s : settings) {
    TForm* target = s.form ? dynamic_cast<TForm*>(Application->findGlobal(s.form)) : form;
    TControl* control =
        !target ? nullptr : s.control.empty() ? target : target->find<TControl>(s.control);
    if (!control && !s.form) throw std::logic_error(form->Name() + " has no control " + s.control);
    if (control) found.emplace_back(control, &s);
  }
  for (const auto& [control, s] : found)
    if (s->checked) setCheckState(control, *s->checked);
  for (const auto& [control, s] : found) apply(control, *s);
}

void restoreStartControls(TForm* form, const StartControls& controls, bool withValues) {
  std::map<std::pair<TForm*, bool>, std::set<const TControl*>> byForm;
  for (const StartControl& c : controls) {
    TForm* target = c.form ? dynamic_cast<TForm*>(Application->findGlobal(c.form)) : form;
    const TControl* control = !target ? nullptr : c.control.empty() ? target : target->find<TControl>(c.control);
    if (!control && !c.form) throw std::logic_error(form->Name() + " has no control " + c.control);
    // One form can have two groups, as rows with valueKept must not reset values while its other
    // rows may.
    if (control) byForm[{target, withValues && !c.valueKept}].insert(control);
  }
  for (const auto& [target, named] : byForm) target.first->restoreStartOf(named, target.second);
}
