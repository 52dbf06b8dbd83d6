#pragma once
// The forms some commands show before they write their file, answered as a
// user would: the parameters of a radiometric correction and the index
// file's limits.
#include <functional>

#include "app/GapForm.h"
#include "display/ResampleInputBox.h"
#include "support/Harness.h"

// The parameter dialog of the radiometric corrections, asked for one
// output: the float band file or the 16-bit GeoTIFF.
inline std::function<void(Harness&)> radiometricOutput(bool floatFile) {
  return [floatFile](Harness& h) {
    h.onModal("gapForm", [floatFile](TForm*) {
      gapForm->OutputFloatToFileCheckBox->setChecked(floatFile);
      gapForm->writeBand3CheckBox->setChecked(!floatFile);
      return mrOk;
    });
  };
}

// The index file's limits: a few posts of the cell.
inline void fewPosts(Harness& h) {
  h.onModal("ResampleInputBox", [](TForm*) {
    for (TEdit* edit : {ResampleInputBox->startRowsEdit, ResampleInputBox->startColumnsEdit})
      edit->setText("0");
    for (TEdit* edit : {ResampleInputBox->endRowsEdit, ResampleInputBox->endColumnsEdit}) edit->setText("2");
    ResampleInputBox->Button1->Click();
    return mrNone;
  });
}
