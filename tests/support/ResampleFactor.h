#pragma once
// "Resample Factor" answered as a user answers it: an item of its list
// picked ("2", "4", "5", "8", "10"), then OK.
#include "display/ResampleInputBox.h"
#include "support/Harness.h"

inline void answerResampleFactor(Harness& h, int itemIndex) {
  h.onModal("ResampleInputBox", [itemIndex](TForm*) {
    ResampleInputBox->resampleComboBox->pickItem(itemIndex);
    ResampleInputBox->Button1->Click();
    return mrNone;
  });
}
