#pragma once
// Tables of control settings: the shared dialogs are prepared for a command
// and put back afterwards by writing only the properties a row names.
#include <optional>
#include <string>
#include <vector>

class TForm;

// One control and what it gets; unset fields stay as they are. No form
// name means the table's own form; an empty control name means the form
// itself. Applied in this order: check state, caption, range, position,
// enabled, visible.
struct ControlSetting {
  const char* form = nullptr;
  std::string control;
  std::optional<bool> checked = {};
  const char* caption = nullptr;
  std::optional<int> min = {}, max = {};
  std::optional<int> position = {};
  std::optional<bool> enabled = {};
  std::optional<bool> visible = {};
};

// The rows without the values they set (checks and positions): what a
// dialog shows when its settings are kept from the last run.
std::vector<ControlSetting> withoutValues(std::vector<ControlSetting> settings);

// Applies the rows in order. A control of `form` that does not exist is a
// programming error (thrown); one of another window that does not exist yet
// is left out.
void applyControlSettings(TForm* form, const std::vector<ControlSetting>& settings);

// A control a command puts back as a fresh start shows it. No form name
// means the list's own form; an empty control name means the form itself
// (its title). A kept value (a tick, position or text the person chose and
// the form keeps for its next use) stays; the rest goes back.
struct StartControl {
  const char* form = nullptr;
  std::string control;
  bool valueKept = false;
};
using StartControls = std::vector<StartControl>;

// Puts each control back as the program made it (TForm::restoreStartOf):
// its title, caption, range, shown and enabled states and, with values,
// its tick, position and text. Without values, what the user set stays
// (a form that retains its settings). Missing controls are treated as in
// applyControlSettings.
void restoreStartControls(TForm* form, const StartControls& controls, bool withValues = true);

// The gap data form's controls that TMainWindow::resetGapDataForm puts back,
// for the commands that put back more with it.
const StartControls& gapDataFormRestoreControls();
