/*
 * Builds a dialog with a grid of six band rows and five end member columns, and checks what was
 * typed into it. The case number, 3 to 5, decides how many columns are checked; showColumns() sets
 * separately which ones are seen. OK closes the form only when refusal() returns an empty message,
 * and endMemberValue() then converts single boxes without checking them again.
 */
#include "spectral/points/SpectralUnmixingForm.h"

#include <cstdlib>

TForm41* Form41 = nullptr;

TForm41::TForm41(TComponent* owner) : TForm(owner, "Form41") {
  setCaption("Spectral Unmixing Form");
  // The close box skips the OK check; the command goes on and reads the boxes.
  ClosingGoesOn = true;
  setBounds(211, 161, 625, 408);
  static const char* const bands[6] = {"Band1", "Band2", "Band3", "Band4", "Band5", "Band7"};
  static const int columnX[5] = {80, 184, 288, 392, 496};
  static const int labelX[5] = {96, 192, 296, 400, 504};
  TLabel* memberLabels[5];
  for (int member = 0; member < 5; ++member) {
    memberLabels[member] = new TLabel(this, "Label" + std::to_string(7 + member));
    memberLabels[member]->setCaption("End Member " + std::to_string(member + 1));
    memberLabels[member]->setBounds(labelX[member], 40, 90, 16);
  }
  Label10 = memberLabels[3];
  Label11 = memberLabels[4];
  for (int row = 0; row < 6; ++row) {
    const int y = 64 + 40 * row;
    TLabel* label = new TLabel(this, "Label" + std::to_string(row + 1));
    label->setCaption(bands[row]);
    label->setBounds(24, y + 8, 50, 16);
    for (int member = 0; member < 5; ++member) {
      endMemberBox[row][member] =
          new TEdit(this, "Edit" + std::to_string(row) + std::to_string(member));
      endMemberBox[row][member]->setBounds(columnX[member], y, 89, 21);
    }
  }
  // These fields are second names for the grid's last two columns: Edit23 and endMemberBox[2][3]
  // are the same box.
  TEdit** column4[] = {&Edit03, &Edit13, &Edit23, &Edit33, &Edit43, &Edit53};
  TEdit** column5[] = {&Edit04, &Edit14, &Edit24, &Edit34, &Edit44, &Edit54};
  for (int row = 0; row < 6; ++row) {
    *column4[row] = endMemberBox[row][3];
    *column5[row] = endMemberBox[row][4];
  }
  Button1 = new TButton(this, "Button1");
  Button1->setCaption("OK");
  Button1->setBounds(224, 312, 75, 25);
  Button1->OnClick = [this](TObject* s) { Button1Click(s); };
  Button1->Default = true;
  // The form starts with three columns; showColumns() brings back the others.
  for (TControl* control : endMemberColumns4And5()) control->Hide();
}

bool TForm41::isNumberText(const std::string& text) {
  if (text.empty()) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || c == '.' || c == '-')) return false;
  return true;
}

namespace {

// The whole text is one decimal number ("1.2.3" and "-" are not).
bool converts(const std::string& text) {
  char* end = nullptr;
  // strtof stops at the first character it cannot use: "1.2.3" leaves end at ".3", and "-" leaves
  // it at the start.
  std::strtof(text.c_str(), &end);
  return end != text.c_str() && *end == '\0';
}

}  // namespace

std::string TForm41::refusal() const {
  // This comes first because the count bounds the column index below. It starts at 0, so a form
  // whose case number was never set is refused.
  if (caseNumber < 3 || caseNumber > 5) return "Invalid case number";
  for (int row = 0; row < 6; ++row)
    for (int member = 0; member < caseNumber; ++member) {
      const std::string& text = endMemberBox[row][member]->Text();
      // Both tests are needed: isNumberText() stops "1e3" and "inf", which strtof accepts, and
      // converts() stops "1-2".
      if (!isNumberText(text) || !converts(text))
        return "All input text box values are not valid numbers.  All your entries must be valid rational numbers.";
    }
  return "";
}

void TForm41::Button1Click(TObject*) {
  if (const std::string message = refusal(); !message.empty()) return ShowMessage(message);
  setModalResult(mrOk);
}

float TForm41::endMemberValue(int row, int member) const {
  return std::strtof(endMemberBox[row][member]->Text().c_str(), nullptr);
}

std::vector<TControl*> TForm41::endMemberColumns4And5() const {
  return {Label10, Label11, Edit03, Edit13, Edit23, Edit33, Edit43, Edit53,
          Edit04,  Edit14,  Edit24, Edit34, Edit44, Edit54};
}

void TForm41::showColumns(int count) {
  for (int row = 0; row < 6; ++row) {
    // A count of 4 shows index 3 only; 5 shows both.
    endMemberBox[row][3]->setVisible(count >= 4);
    endMemberBox[row][4]->setVisible(count >= 5);
  }
  Label10->setVisible(count >= 4);
  Label11->setVisible(count >= 5);
}

