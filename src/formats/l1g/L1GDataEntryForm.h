#pragma once
#include "vcl/Vcl.h"

class TL1GDataEntryForm : public TForm {
 public:
  explicit TL1GDataEntryForm(TComponent* owner);

  // Size of the reflective bands of headerless L1G files.
  TEdit* lengthEditBox;  // PRODUCT_LINES_REF
  TEdit* widthEditBox;   // PRODUCT_SAMPLES_REF

  // File | Close: both sizes back to "100".
  void resetForNewSession();
};

extern TL1GDataEntryForm* L1GDataEntryForm;
