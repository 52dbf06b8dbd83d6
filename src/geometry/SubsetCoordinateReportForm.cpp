/*
 * Builds a read-only text window whose Memo1 the subset commands fill line by line.
 */
#include "geometry/SubsetCoordinateReportForm.h"

#include "geometry/SubsetDataEntryForm.h"

TForm20* Form20 = nullptr;

TForm20::TForm20(TComponent* owner) : TForm(owner, "Form20") {
  setCaption("Subset Coordinate Report");
  setBounds(454, 123, 406, 323);
  Memo1 = new TMemo(this, "Memo1");
  Memo1->setBounds(0, 0, ClientWidth(), ClientHeight());
  Memo1->setReadOnly(true);
  Memo1->setScrollBars(ssVertical);
}

void TForm20::setVisible(bool v) {
  // Placed only on the step from hidden to shown, so showing it again leaves a window the user has
  // moved where it is.
  if (v && !Visible() && Form10) placeBeside(*Form10);
  TForm::setVisible(v);
}

void TForm20::startRun(const std::string& heading) {
  Memo1->Lines->Add(heading);
  Memo1->Lines->Add(" ");
}
