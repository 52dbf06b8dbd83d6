/*
 * Creates the labels and six rows of edits for end members 4 and 5 of the unmixing form, and keeps
 * both columns hidden at start and after a session reset.
 */
#include "spectral/points/Form41.h"

TForm41* Form41 = nullptr;

TForm41::TForm41(TComponent* owner) : TForm(owner, "Form41") {
  setCaption("Spectral Unmixing Form");
  Label10 = new TLabel(this, "Label10");
  Label10->setCaption("End Member 4");
  Label10->setBounds(392, 16, 90, 16);
  Label11 = new TLabel(this, "Label11");
  Label11->setCaption("End Member 5");
  Label11->setBounds(488, 16, 90, 16);
  // Addresses of the member pointers, so the loop can assign them. Row 2 fills Edit23 and Edit24
  // at top 40 + 28 * 2 = 96.
  TEdit** column4[] = {&Edit03, &Edit13, &Edit23, &Edit33, &Edit43, &Edit53};
  TEdit** column5[] = {&Edit04, &Edit14, &Edit24, &Edit34, &Edit44, &Edit54};
  for (int band = 0; band < 6; ++band) {
    const std::string row = std::to_string(band);
    *column4[band] = new TEdit(this, "Edit" + row + "3");
    (*column4[band])->setBounds(392, 40 + 28 * band, 80, 21);
    *column5[band] = new TEdit(this, "Edit" + row + "4");
    (*column5[band])->setBounds(488, 40 + 28 * band, 80, 21);
  }
  // Must follow the loop, because the list copies the member pointers as they are now.
  for (TControl* control : endMemberColumns4And5()) control->Hide();
}

std::vector<TControl*> TForm41::endMemberColumns4And5() const {
  return {Label10, Label11, Edit03, Edit13, Edit23, Edit33, Edit43, Edit53,
          Edit04,  Edit14,  Edit24, Edit34, Edit44, Edit54};
}

void TForm41::resetForNewSession() {
  for (TControl* control : endMemberColumns4And5()) control->Hide();
}
