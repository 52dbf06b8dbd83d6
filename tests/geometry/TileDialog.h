#pragma once
// The tiling dialog answered as a user would: the band cut into two tiles
// across and three down.
#include "geometry/TileDataForm.h"
#include "support/Harness.h"

inline void answerTwoByThreeTiles(Harness& h) {
  h.onModal("Form32", [](TForm*) {
    Form32->RadioButton1Click(nullptr);
    Form32->ComboBox1->setText("2");
    Form32->ComboBox2->setText("3");
    Form32->Button1Click(nullptr);
    return mrNone;
  });
}
