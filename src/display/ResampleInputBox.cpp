/*
 * Builds and checks a dialog with two uses: choosing a reduction factor, or entering four row and
 * column limits. rowColumnLimitsEnabled decides which check an OK click runs, storeLimits or
 * refusesMissingFactor, and a failed check shows a message and leaves the dialog open. End limits
 * can only be lowered from the values held, so they need setting before the dialog is used.
 */
#include "display/ResampleInputBox.h"

#include <charconv>

TResampleInputBox* ResampleInputBox = nullptr;

namespace {

// The whole text as an int ("1.5", "-" and overflowing texts are not).
bool parseWholeNumber(const std::string& text, int& value) {
  const char* end = text.data() + text.size();
  // from_chars stops at the first character it cannot use, so "1.5" gives 1 with stop at the
  // point; the comparison with end then turns the text down.
  auto [stop, error] = std::from_chars(text.data(), end, value);
  return error == std::errc() && stop == end;
}

}  // namespace

TResampleInputBox::TResampleInputBox(TComponent* owner) : TForm(owner, "ResampleInputBox") {
  setCaption("Resample Factor");
  // Only OK: closed by the window manager, the loaders go on with the factor
  // shown, so there must be one.
  ClosingGoesOn = true;
  setBorderStyle(bsDialog);
  setBorderIcons(0);
  setClientSize(260, 200);
  createControls();
  OnCloseQuery = [this](TObject*, bool& canClose) {
    // An OK click has run its check before setting mrOk, so only the other ways of closing a modal
    // dialog are checked here.
    if (isModal() && ModalResult() != mrOk) canClose = !refusesMissingFactor();
  };
}

void TResampleInputBox::createControls() {
  const struct {
    TLabel** label;
    const char* labelName;
    const char* caption;
    TEdit** edit;
    const char* editName;
    const char* text;
  } limits[] = {
      {&startRowsLabel, "startRowsLabel", "Start Rows", &startRowsEdit, "startRowsEdit", "0"},
      {&endRowsLabel, "endRowsLabel", "End Rows", &endRowsEdit, "endRowsEdit", ""},
      {&startColumnsLabel, "startColumnsLabel", "Start Columns", &startColumnsEdit,
       "startColumnsEdit", "0"},
      {&endColumnsLabel, "endColumnsLabel", "End Columns", &endColumnsEdit, "endColumnsEdit", ""},
  };
  int top = 12;
  // The four rows start at 12, 42, 72 and 102, leaving top at 132 for the factor; the button then
  // ends at 132 + 36 + 25 = 193, inside the client height of 200.
  for (const auto& limit : limits) {
    *limit.label = new TLabel(this, limit.labelName);
    (*limit.label)->setCaption(limit.caption);
    (*limit.label)->setBounds(12, top + 3, 100, 16);
    *limit.edit = new TEdit(this, limit.editName);
    (*limit.edit)->setText(limit.text);
    (*limit.edit)->setBounds(120, top, 120, 22);
    top += 30;
  }
  resampleLabel = new TLabel(this, "resampleLabel");
  resampleLabel->setCaption("Input Resampling Factor");
  resampleLabel->setBounds(12, top + 3, 140, 16);
  resampleComboBox = new TComboBox(this, "resampleComboBox");
  // This style allows no typing, so the text is either empty or one of the five items.
  resampleComboBox->setStyle(csDropDownList);
  for (const char* factor : {"2", "4", "5", "8", "10"}) resampleComboBox->Items()->Add(factor);
  resampleComboBox->setBounds(160, top, 80, 22);
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(92, top + 36, 75, 25);
  Button1->OnClick = [this](TObject* sender) { Button1Click(sender); };
  Button1->Default = true;
}

void TResampleInputBox::setRowColumnLimitsEnabled(bool enabled) {
  rowColumnLimitsEnabled = enabled;
  // The index export hides the factor; the next down-sampling needs it back.
  if (!enabled) {
    resampleLabel->Show();
    resampleComboBox->Show();
  }
}

bool TResampleInputBox::isNumberText(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if ((c < '0' || c > '9') && c != '.' && c != '-') return false;
  return true;
}

bool TResampleInputBox::storeLimits() {
  const std::string texts[] = {startRowsEdit->Text(), endRowsEdit->Text(),
                               startColumnsEdit->Text(), endColumnsEdit->Text()};
  int values[4] = {};
  // All four texts are parsed before a limit is stored, so one bad entry, such as an end edit
  // still empty, changes nothing.
  for (int i = 0; i < 4; ++i) {
    if (!isNumberText(texts[i]) || !parseWholeNumber(texts[i], values[i])) {
      ShowMessage("Please enter valid numbers only!");
      return false;
    }
  }
  const int newStartRow = values[0], newEndRow = values[1];
  const int newStartColumn = values[2], newEndColumn = values[3];
  // A limit outside its condition keeps the one stored before.
  if (newStartRow >= 0) startRow = newStartRow;
  // With endRow at 1200, an entry of 1300 is passed over and 1100 is stored; from the initial 0 no
  // positive end would be taken.
  if (newEndRow <= endRow) endRow = newEndRow;
  if (newStartColumn >= 0) startColumn = newStartColumn;
  if (newEndColumn <= endColumn) endColumn = newEndColumn;
  return true;
}

// Without a factor the loaders would have nothing to reduce by.
bool TResampleInputBox::refusesMissingFactor() const {
  if (rowColumnLimitsEnabled || !resampleComboBox->Text().empty()) return false;
  ShowMessage("Please choose a resampling factor.");
  return true;
}

void TResampleInputBox::Button1Click(TObject*) {
  if (rowColumnLimitsEnabled ? !storeLimits() : refusesMissingFactor()) return;
  if (isModal()) {
    setModalResult(mrOk);
  } else {
    Close();
  }
}
