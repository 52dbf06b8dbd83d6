#pragma once
#include "vcl/Vcl.h"

class CREATE_BMP_IMAGE;

// Offsets for the blue, green and red levels of the RGB window's picture,
// previewed on a chip of at most 256 x 256 pixels before they are applied.
// Non-modal: the RGB window and the menus stay usable while it is open.
class TColorBalanceForm : public TForm {
 public:
  explicit TColorBalanceForm(TComponent* owner);

  TImage* baseImage;    // the chip as the picture holds it
  TImage* adjustImage;  // the chip with the offsets
  TLabel* Label1;       // "Base Image"
  TLabel* Label2;       // "Adjust Image"
  TGroupBox* colorBalanceGroupBox;
  // Offsets for the three colours, -255 to 255.
  TTrackBar* TrackBarRed;
  TTrackBar* TrackBarGreen;
  TTrackBar* TrackBarBlue;
  TLabel* Red;
  TLabel* Green;
  TLabel* Blue;
  TLabel* redValue;
  TLabel* greenValue;
  TLabel* blueValue;
  TButton* Button1;  // "Update Color Chip"
  TButton* Button2;  // "Apply To Image"
  TButton* Button3;  // "Cancel"
  // The chip's centre column and row, moved 256 pixels a click.
  TUpDown* horizontalButton;
  TUpDown* verticalButton;
  TLabel* navigateLabel;

  unsigned char firstChipUpdate = 1;  // no chip buffer made yet for this adjustment
  unsigned char chipBufferHeld = 0;   // the drawer holds a buffer to free
  int centreColumn = 0, centreRow = 0;
  int rgbImageWidth = 0, rgbImageHeight = 0;

  // A new adjustment of the RGB window's picture: both chips at its centre.
  void setUpFromRgbImage();
  void Button1Click(TObject* sender);
  void horizontalButtonClick(TObject* sender, TUDBtnType button);
  void verticalButtonClick(TObject* sender, TUDBtnType button);
  void Button2Click(TObject* sender);
  void Button3Click(TObject* sender);
  void resetTrackBars();
  // File | Close: the adjustment in progress dropped.
  void resetForNewSession();

 private:
  void saveFirstChip();
  // The adjust chip: the saved chip with the bars' offsets.
  void previewOffsets();
  void endAdjustment();
};

extern TColorBalanceForm* ColorBalanceForm;
// The drawer of the adjustment in progress, null otherwise.
extern CREATE_BMP_IMAGE* colorBalanceBmpImage;
