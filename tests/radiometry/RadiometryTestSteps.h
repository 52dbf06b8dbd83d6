#pragma once
// What the radiometric command tests do alike: answer the parameter dialog,
// read the grey result back from the band window and the temperature legend
// from the colour window.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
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

// The temperature legend as it stands in the window: its value labels read
// from the warmest at the top down to the coolest, none over another or over
// the title, the top one beside the bar's red band and the bottom one beside
// its violet band.
inline void expectLegendReadsDownward(size_t levels) {
  const TLabel* title = RGBForm->legendLabels[8];
  std::vector<const TLabel*> shown;
  for (const TLabel* label : RGBForm->legendLabels)
    if (label != title && label->Visible()) shown.push_back(label);
  ASSERT_EQ(shown.size(), levels);
  std::sort(shown.begin(), shown.end(),
            [](const TLabel* a, const TLabel* b) { return a->Top() < b->Top(); });
  EXPECT_LE(title->Top() + title->Height(), shown.front()->Top());
  for (size_t i = 0; i + 1 < shown.size(); ++i) {
    EXPECT_GT(std::stoi(shown[i]->Caption()), std::stoi(shown[i + 1]->Caption()))
        << shown[i]->Name() << " above " << shown[i + 1]->Name();
    EXPECT_LE(shown[i]->Top() + shown[i]->Height(), shown[i + 1]->Top()) << shown[i]->Name();
  }
  TImage* bar = RGBForm->colorBar;
  const TBitmap* colours = bar->Picture()->Bitmap();
  // The bar's blue, green and red bytes beside the label's middle.
  const auto beside = [&](const TLabel* label) {
    EXPECT_GE(label->Left(), bar->Left() + bar->Width());
    const int row = label->Top() + label->Height() / 2 - bar->Top();
    EXPECT_TRUE(row >= 0 && row < colours->Height()) << label->Name();
    const uint8_t* px = colours->ScanLine(std::clamp(row, 0, colours->Height() - 1));
    return std::vector<int>{px[0], px[1], px[2]};
  };
  EXPECT_EQ(beside(shown.front()), (std::vector<int>{0, 0, 255}));
  EXPECT_EQ(beside(shown.back()), (std::vector<int>{255, 0, 128}));
}
