/*
 * Plays a user's part in the spectral form: each listed pixel is pressed and released on the
 * eligible image windows while its group's radio button is checked, so the button must be set
 * before its picks.
 */
#include "SpectrumPicks.h"

#include "CommandSights.h"
#include "enhance/XyScatterPlotForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/LibTiffWrite.h"

const int group1Picks[5][2] = {{3, 2}, {40, 30}, {63, 47}, {20, 9}, {0, 0}};
const int group2Picks[3][2] = {{5, 40}, {50, 5}, {31, 20}};

void pick(const int (&at)[2]) {
  for (TForm* form : Application->forms()) {
    // The plot window has an Image1 too, so it is left out by pointer.
    if (!form->Visible() || form == xyScatterPlotForm) continue;
    auto* image = dynamic_cast<TImage*>(form->FindComponent("Image1"));
    if (!image || !image->Showing() || !image->OnMouseDown) continue;
    image->mouseDown(at[0], at[1]);
    image->mouseUp(at[0], at[1]);
  }
}

void pickBothGroupsAndOk() {
  spectralForm->zoomDisabledRadioButton->Click();
  spectralForm->group1RadioButton->setChecked(true);
  for (const auto& at : group1Picks) pick(at);
  spectralForm->group2RadioButton->setChecked(true);
  for (const auto& at : group2Picks) pick(at);
  spectralForm->group1RadioButton->setChecked(true);
  spectralForm->Button1->Click();
}

std::vector<std::string> rapidEyeBundle(Harness& h) {
  const std::string file = h.tempPath("bundle.tif");
  // Sample k = 2, row 1, column 3 holds 2000 * 3 + 37 + 33 = 6070.
  writeLibtiffFile(file, {.width = sightPicture.width, .height = sightPicture.height, .samples = 5, .bits = 16},
                   LibtiffGeoreference{500000, 4000000, 5, 32612},
                   [](int r, int c, int k) { return unsigned(2000 * (k + 1) + 37 * r + 11 * c); });
  return {file};
}
