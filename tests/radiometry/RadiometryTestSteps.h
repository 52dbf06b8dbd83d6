#pragma once
// What the radiometric command tests do alike: answer the parameter dialog
// and read the grey result back from the band window.
#include <functional>
#include <vector>

#include "app/GapForm.h"
#include "display/ImageForm.h"
#include "support/Harness.h"

// The dialog answered by pressing button after set().
inline void answerDialog(Harness& h, const std::function<void()>& set,
                         const char* button = "Button1") {
  h.onModal("gapForm", [set, button](TForm*) {
    set();
    dynamic_cast<TButton*>(gapForm->FindComponent(button))->Click();
    return mrNone;
  });
}

// The first columns grey levels of the band window's row (8- or 24-bit).
inline std::vector<int> shownRow(int row, int columns) {
  const TBitmap* bitmap = ImageForm->Image1->Picture()->Bitmap();
  const unsigned char* line = bitmap->ScanLine(row);
  const int step = bitmap->PixelFormat() == pf8bit ? 1 : 3;
  std::vector<int> levels;
  for (int c = 0; c < columns; ++c) levels.push_back(line[c * step]);
  return levels;
}
