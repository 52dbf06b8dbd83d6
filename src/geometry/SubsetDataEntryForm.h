#pragma once
#include <string>
#include <utility>
#include <vector>

#include "vcl/Vcl.h"

// What the subset form holds besides its controls, each with its start
// value, which File | Close goes back to: the size of the image last read
// or displayed in the session, and the box's map corners.
struct Form10State {
  int imageHeight = 0, imageWidth = 0;
  unsigned char use8BitDisplayBitmaps = 0;
  double cornerUpperLeftX = 0, cornerUpperLeftY = 0, cornerLowerRightX = 0, cornerLowerRightY = 0;
};

// "Subset Data Entry": the subset box by the mouse, by pixel corners or by
// map corners; Enter cuts the bands the pending subset command loaded. It
// also holds the size of the image last loaded or shown.
class TForm10 : public TForm, public Form10State {
 public:
  explicit TForm10(TComponent* owner);
  std::any ownValues() const override { return static_cast<const Form10State&>(*this); }
  void restoreOwnValues(const std::any& values) override { putBackValues<Form10State>(*this, values); }

  // File | Close: every member back to its start value.
  void resetToStartValues() { static_cast<Form10State&>(*this) = Form10State{}; }
  void setImageHeight(int rows) { imageHeight = rows; }
  int setImageWidth(int columns) { return imageWidth = columns; }
  int getImageHeight() const { return imageHeight; }
  int getImageWidth() const { return imageWidth; }

  void setUse8BitDisplayBitmaps(unsigned char flag) { use8BitDisplayBitmaps = flag; }
  // Not empty, and every character from '-' to '9'.
  static bool isNumericText(const std::string& text);

  TLabel* Label1;  // how to draw the box with the mouse
  TLabel* Label6;  // how to type it instead
  TGroupBox* dataBox;  // "Manual Subset Data Entry  Panel": the eight corners
  // Manual corners in pixels and in map coordinates, each with its caption.
  TLabel* ulXLabel;
  TLabel* ulYLabel;
  TLabel* lrXLabel;
  TLabel* lrYLabel;
  TLabel* ulMapXLabel;
  TLabel* ulMapYLabel;
  TLabel* lrMapXLabel;
  TLabel* lrMapYLabel;
  TEdit* ulX;
  TEdit* ulY;
  TEdit* lrX;
  TEdit* lrY;
  TEdit* UL_CORNER_MAPX_Data;
  TEdit* UL_CORNER_MAPY_Data;
  TEdit* LR_CORNER_MAPX_Data;
  TEdit* LR_CORNER_MAPY_Data;
  TButton* EnterButton;              // "Enter"
  TButton* rubberBandButton;         // "Rubber Band Box Select"
  TButton* updateCoordinateButton1;  // "Accept Pixel Entries"
  TButton* multiplierButton;         // "2X"
  TRadioButton* pixelsRadioButton1;      // "Select by Pixels"
  TRadioButton* coordinatesRadioButton;  // "Select by Coordinates"
  TCheckBox* imageDisplayCheckBox;       // "Display Subset Images"
  TGroupBox* GroupBox1;                  // "Change Group Box"
  TCheckBox* changeCheckBox;             // "Select Change Subset"
  TRadioButton* RadioButton1;            // "First Group"
  TRadioButton* RadioButton2;            // "Second Group"

  // One batch subset step: the six held bands cut by the box the band window
  // holds, then saved as run `run`; each file's name and whether it was written.
  std::vector<std::pair<std::string, bool>> subsetBandsAndSaveRun(int run);

  void EnterButtonClick(TObject* Sender);
  void rubberBandButtonClick(TObject* Sender);
  void pixelsRadioButton1Click(TObject* Sender);
  void coordinatesRadioButtonClick(TObject* Sender);
  void updateCoordinateButton1Click(TObject* Sender);
  void multiplierButtonClick(TObject* Sender);
  void changeCheckBoxClick(TObject* Sender);
  void pixelEntryChange(TObject* Sender);

 private:
  // The four map texts hold a box: numeric, none empty, not all "0".
  bool mapEntriesValid() const;
  // The four pixel texts as whole numbers; false (with the message) when one is not.
  bool pixelEntries(int (&values)[4]) const;
};

extern TForm10* Form10;
