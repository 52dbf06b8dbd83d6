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

// The gap data form's own rows of TMainWindow::resetGapDataForm, for the
// commands that put it back with differences of their own.
const std::vector<ControlSetting>& gapDataFormRestoreSettings();
