#pragma once
// What a person sees of a window, control by control, apart from the values
// the controls hold (ticks, positions, typed text, the text of a value
// label): captions, tooltips, which controls are shown and enabled, and the
// ranges and items they offer.
#include <map>
#include <string>
#include <vector>

class TForm;

// Control name ("" for the form itself) -> what is seen of it.
using FormView = std::map<std::string, std::string>;

FormView viewOf(const TForm* form);

// One line for each control seen otherwise: "control: was -> now".
std::vector<std::string> viewDifferences(const FormView& was, const FormView& now);
