#pragma once
#include "vcl/Vcl.h"

class TForm41 : public TForm {
 public:
  explicit TForm41(TComponent* owner);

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

  // File | Close: the fourth and fifth columns hidden; their texts stay.
  void resetForNewSession();

 private:
  std::vector<TControl*> endMemberColumns4And5() const;
};

extern TForm41* Form41;
