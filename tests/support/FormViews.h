#pragma once
// What a person sees of a window, control by control, apart from the values
// the controls hold (ticks, positions, typed text, the text of a value
// label): captions, tooltips, which controls are shown and enabled, and the
// ranges and items they offer.
#include <map>
#include <set>
#include <string>
#include <vector>

class TForm;

// Control name ("" for the form itself) -> what is seen of it.
using FormView = std::map<std::string, std::string>;

// Without shownStates, only titles, tooltips, ranges and items.
FormView viewOf(const TForm* form, bool shownStates = true);

// The ticks of the form's check boxes and radio buttons, by name.
std::map<std::string, bool> ticksOf(const TForm* form);

// The controls whose shown or enabled state follows a tick of the form:
// each check box and radio button is ticked the other way and back, as a
// person would, and what moved with it is noted.
std::set<std::string> tickFollowers(TForm* form);

// The view without the shown and enabled states of these controls.
FormView withoutStatesOf(FormView view, const TForm* form, const std::set<std::string>& names);

// One line for each control seen otherwise: "control: was -> now" (a
// control only one of them has is "(gone)" or "(none)" in the other).
std::vector<std::string> viewDifferences(const FormView& was, const FormView& now);
