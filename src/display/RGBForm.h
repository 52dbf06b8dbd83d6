#pragma once
#include "display/MapReadout.h"
#include "display/PixelReadout.h"
#include "vcl/Image.h"
#include "vcl/Vcl.h"

// "RGB Form": the colour window of composites, pan-sharpened and classified
// images. It reports the cursor, draws a rubber-band box, feeds spectral
// picks and Spectral Zoom, and copies the clicked colour into the Color
// Pixel Form for the class tools of its menu. What it keeps of the image
// shown and the picks made on it, with their start values:
struct RGBFormState : ProbedMapReadout, PixelReadout {
  int clickX = 0, clickY = 0;
  int boxUpperLeftX = 0, boxUpperLeftY = 0, boxLowerRightX = 0, boxLowerRightY = 0;
  bool boxDragging = false;
  bool drawBox = false;  // Draw Box is on for the next press
  int spectralPickCount = 0;  // picks made from here into group 1, at most 50
  bool boxStarted = false;
};

class TRGBForm : public TForm, public RGBFormState {
 public:
  explicit TRGBForm(TComponent* owner);
  std::any ownValues() const override { return static_cast<const RGBFormState&>(*this); }
  void restoreOwnValues(const std::any& values) override { putBackValues<RGBFormState>(*this, values); }

  // The shown image at full size.
  TImage* Image1;

  // File | Close: the image's georeference and readout, the box and the
  // picks back to their start values.
  void resetToStartValues() { static_cast<RGBFormState&>(*this) = RGBFormState{}; }
  int getClickX() const { return clickX; }
  int getClickY() const { return clickY; }
  void setSpectralPickCount(int count) { spectralPickCount = count; }
  void setDrawBox(bool on) { drawBox = on; }

  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1Click(TObject* Sender);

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

  // The temperature legend shown over a surface-temperature composite: eight
  // colour bands from red at the top to violet at the bottom, the warmest
  // level (Label10, or Label8 when eight levels are shown) beside the top one
  // and Label1 beside the bottom one; Label9 is the title above the bar.
  TImage* colorBar;
  TLabel* legendLabels[10];  // Label1 .. Label10
  // Shows the bar and its value labels, Label1 .. Label8 and, with nine
  // levels, Label10, placed from the warmest at the top.
  void showTemperatureLegend(int levels);

 private:
  void placeLegendLevels(int levels);
  // The box's four edges in the pen's mode.
  void drawBoxEdges();
};

extern TRGBForm* RGBForm;
