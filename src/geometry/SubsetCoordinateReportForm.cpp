#include "geometry/SubsetCoordinateReportForm.h"

TForm20* Form20 = nullptr;

TForm20::TForm20(TComponent* owner) : TForm(owner, "Form20") {
  setCaption("Subset Coordinate Report");
  Memo1 = new TMemo(this, "Memo1");
  Memo1->setBounds(8, 8, 420, 300);
  Memo1->setReadOnly(true);
  Memo1->setScrollBars(ssVertical);
}
