#include "display/ResampleInputBox.h"

TResampleInputBox* ResampleInputBox = nullptr;

TResampleInputBox::TResampleInputBox(TComponent* owner) : TForm(owner, "ResampleInputBox") {
  setCaption("Resample Factor");
}
