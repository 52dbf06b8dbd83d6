#include "display/RGBForm.h"

TRGBForm* RGBForm = nullptr;

TRGBForm::TRGBForm(TComponent* owner) : TForm(owner, "RGBForm") {
  setCaption("RGB Form");
  setClientCap(500, 500);
  Image1 = new TImage(this, "Image1");
  Image1->AutoSize = true;

  MainMenu1 = new TMainMenu(this, "MainMenu1");
  addMenuTable(MainMenu1, {
      {&Highlight1, "Highlight1", "Highlight", nullptr, true},
      {&HighlightSelectedPixels1, "HighlightSelectedPixels1", "Highlight Selected Pixels",
       &Highlight1, false},
      {&unHighlight, "unHighlight", "Un Highlight Selected Pixels", &Highlight1, false},
      {&Outline1, "Outline1", "Outline", nullptr, true},
      {&OutlineSelectedRegion1, "OutlineSelectedRegion1", "Selected Region", &Outline1, true},
      {&Outline2, "Outline2", "Outline", &OutlineSelectedRegion1, false},
      {&UnOutline1, "UnOutline1", "Un-Outline", &OutlineSelectedRegion1, false},
      {&OutlineAllRegions1, "OutlineAllRegions1", "Outline All Regions", &Outline1, false},
  });
  setMenu(MainMenu1);
  HighlightSelectedPixels1->OnClick = [this](TObject* s) { HighlightSelectedPixels1Click(s); };
  unHighlight->OnClick = [this](TObject* s) { unHighlightClick(s); };
  Outline2->OnClick = [this](TObject* s) { Outline2Click(s); };
  UnOutline1->OnClick = [this](TObject* s) { UnOutline1Click(s); };
  OutlineAllRegions1->OnClick = [this](TObject* s) { OutlineAllRegions1Click(s); };

  colorBar = new TImage(this, "colorBar");
  colorBar->setBounds(8, 8, 25, 209);
  colorBar->setVisible(false);
  for (int i = 0; i < 10; ++i) {
    const std::string number = std::to_string(i + 1);
    legendLabels[i] = new TLabel(this, "Label" + number);
    legendLabels[i]->setCaption(i == 8 ? "Temperate (Degrees Kelvin)" : "Label" + number);
    legendLabels[i]->setBounds(40, 200 - 24 * (i % 9), 160, 16);
    legendLabels[i]->setVisible(false);
  }
}
