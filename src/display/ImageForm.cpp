#include "display/ImageForm.h"

#include "app/AllocationManager.h"

TImageForm* ImageForm = nullptr;

TImageForm::TImageForm(TComponent* owner) : TForm(owner, "ImageForm") {
  setCaption("Blue Band");
  setClientCap(500, 500);
  Image1 = new TImage(this, "Image1");
  Image1->AutoSize = true;
}

void TImageForm::clearMapCoordinates() {
  cursorMapX = cursorMapY = 0;
  upperLeftX = upperLeftY = lowerRightX = lowerRightY = 0;
}

namespace {
// Frees one kept copy once: the pointer is cleared with the free.
void freeSubsetCopy(uint16_t**& copy, int rows) {
  if (!copy) return;
  allocationManager = new AllocationManager;
  allocationManager->freeUInt16Rows(copy, rows);
  delete allocationManager;
  allocationManager = nullptr;
  copy = nullptr;
}
}  // namespace

void TImageForm::freeSubset16Band1() { freeSubsetCopy(subset16Band1, subsetRows); }
void TImageForm::freeSubset16Band2() { freeSubsetCopy(subset16Band2, subsetRows); }
void TImageForm::freeSubset16Band3() { freeSubsetCopy(subset16Band3, subsetRows); }
