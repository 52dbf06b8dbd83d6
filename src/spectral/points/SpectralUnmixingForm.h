#pragma once
#include <string>
#include <vector>

#include "vcl/Vcl.h"

// "Spectral Unmixing Form": the reflectance of up to five end members in
// Landsat bands 1, 2, 3, 4, 5 and 7.
class TForm41 : public TForm {
 public:
  explicit TForm41(TComponent* owner);
  std::any ownValues() const override { return caseNumber; }
  void restoreOwnValues(const std::any& values) override { putBackValues(caseNumber, values); }

  // Box [row][member]: Edit<row><member>, row 0-5 the bands 1, 2, 3, 4, 5, 7.
  TEdit* endMemberBox[6][5];
  // Columns of the fourth and fifth end member, hidden unless the unmixing uses them.
  TLabel* Label10;
  TLabel* Label11;
  TEdit* Edit03;
  TEdit* Edit13;
  TEdit* Edit23;
  TEdit* Edit33;
  TEdit* Edit43;
  TEdit* Edit53;
  TEdit* Edit04;
  TEdit* Edit14;
  TEdit* Edit24;
  TEdit* Edit34;
  TEdit* Edit44;
  TEdit* Edit54;
  TButton* Button1;  // "OK"

  void setCaseNumber(int count) { caseNumber = count; }
  int getCaseNumber() const { return caseNumber; }
  // Digits, points and minus signs only, and not empty.
  static bool isNumberText(const std::string& text);
  // Closes only when every box of the active columns holds a number.
  void Button1Click(TObject* Sender);
  // The message that refuses the boxes of the active columns, or "" when
  // each holds a number. The close box skips OK's check; the command asks.
  std::string refusal() const;
  // The value of box [row][member], once refusal() has passed them.
  float endMemberValue(int row, int member) const;

  void showColumns(int count);

 private:
  std::vector<TControl*> endMemberColumns4And5() const;
  int caseNumber = 0;
};

extern TForm41* Form41;
