#include "geometry/SubsetCoordinateReportForm.h"

TForm20* Form20 = nullptr;

TForm20::TForm20(TComponent* owner) : TForm(owner, "Form20") {
  setCaption("Subset Coordinate Report");
  setBounds(454, 123, 406, 323);
  Memo1 = new TMemo(this, "Memo1");
  Memo1->setBounds(0, 0, ClientWidth(), ClientHeight());
  Memo1->setReadOnly(true);
  Memo1->setScrollBars(ssVertical);
}
