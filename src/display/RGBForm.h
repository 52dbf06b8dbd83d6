#pragma once
#include "display/MapReadout.h"
#include "vcl/Vcl.h"
#include "vcl/Image.h"

// An image window: the picture at full size, the client area capped at 500 x 500.
class TRGBForm : public TForm, public ProbedMapReadout {
 public:
  explicit TRGBForm(TComponent* owner);

  // The shown image at full size.
  TImage* Image1;

  double cursorMapX = 0, cursorMapY = 0;
  void clearMapCoordinates() { cursorMapX = cursorMapY = 0; }
  int spectralPickCount = 0;
  void setSpectralPickCount(int count) { spectralPickCount = count; }

  // The class tools of a classified composite.
  TMainMenu* MainMenu1;
  TMenuItem* Highlight1;                // "Highlight"
  TMenuItem* HighlightSelectedPixels1;  // "Highlight Selected Pixels"
  TMenuItem* unHighlight;               // "Un Highlight Selected Pixels"
  TMenuItem* Outline1;                  // "Outline"
  TMenuItem* OutlineSelectedRegion1;    // "Selected Region"
  TMenuItem* Outline2;                  // "Outline"
  TMenuItem* UnOutline1;                // "Un-Outline"
  TMenuItem* OutlineAllRegions1;        // "Outline All Regions"
  // Each sets the Color Pixel Form's mode and shows it, offering its undo
  // next; Outline All Regions outlines at once (src/classify).
  void HighlightSelectedPixels1Click(TObject* Sender);
  void unHighlightClick(TObject* Sender);
  void Outline2Click(TObject* Sender);
  void UnOutline1Click(TObject* Sender);
  void OutlineAllRegions1Click(TObject* Sender);

  // The temperature legend shown over a surface-temperature composite.
  TImage* colorBar;
  TLabel* legendLabels[10];  // Label1 .. Label10
};

extern TRGBForm* RGBForm;
