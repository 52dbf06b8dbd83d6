#pragma once
// The band window ("Blue Band"): band slot 1 and most single-band results.
// Besides its picture it keeps the shown image's georeference, the inputs
// and results of the subset operations and the state of the mouse picks,
// which other features set and read through the accessors below.
#include <cstdint>
#include <string>

#include "display/MapReadout.h"
#include "vcl/Form.h"
#include "vcl/Image.h"
#include "vcl/MenuItem.h"

class AllocationManager;

// What the band window keeps of the image shown and the picks made on it,
// each member with its start value: File | Close goes back to these (the
// window's own subset copies freed first). Its hemisphere flag is a bool,
// so it shares only the corners.
struct ImageFormState : MapCorners {
  bool boxDragging = false;
  bool boxAnchored = false;
  bool elevationFrom8Bit = false;
  bool demLoaded = false;
  // Map coordinates of the last picked box corners, truncated toward zero.
  int cornerUpperLeftX = 0, cornerUpperLeftY = 0, cornerLowerRightX = 0, cornerLowerRightY = 0;
  AllocationManager* allocationManager = nullptr;
  // Inputs of the subset operations; they belong to the command that stored them.
  unsigned char** subsetBand1 = nullptr;
  unsigned char** subsetBand2 = nullptr;
  unsigned char** subsetBand3 = nullptr;
  unsigned char** subsetBand4 = nullptr;  // the panchromatic band
  unsigned char** subsetBand5 = nullptr;
  unsigned char** subsetBand6 = nullptr;
  uint16_t** subsetWords1 = nullptr;  // also the 16-bit elevation source of the readout
  uint16_t** subsetWords2 = nullptr;
  uint16_t** subsetWords3 = nullptr;
  // 16-bit copies made by the subset operations, owned by this window.
  uint16_t** subsetResultWords1 = nullptr;
  uint16_t** subsetResultWords2 = nullptr;
  uint16_t** subsetResultWords3 = nullptr;
  int subsetResultWordRows = 0;  // the rows of each copy, which a save may outlive in subsetRows
  int bandRows = 0, bandColumns = 0, panRows = 0, panColumns = 0;
  bool nextPickIsUpperLeft = true;
  unsigned char** subsetOutput = nullptr;
  int subsetRow = 0, subsetColumn = 0;
  bool runningAverageOn = false;
  int averageCount = 0;
  int averageMean = 0;
  int averageSum = 0;
  uint8_t lastBlue = 0;
  // Size by which the mouse position is scaled into map units; never 0.
  int imageColumns = 1, imageRows = 1;
  int secondImageColumns = 0, secondImageRows = 0;
  double secondUpperLeftX = 0, secondLowerRightX = 0, secondUpperLeftY = 0,
         secondLowerRightY = 0;
  double cursorMapX = 0, cursorMapY = 0;
  float mapWidth = 0, mapHeight = 0;
  bool northernHemisphere = false;
  unsigned redValue = 0, greenValue = 0, blueValue = 0;
  std::string pixelText;
  int pixelColor = 0;
  int maxElevation = 0, minElevation = 0;
  float elevation = 0;
  double subsetUpperLeftX = 0, subsetUpperLeftY = 0, subsetLowerRightX = 0,
         subsetLowerRightY = 0;
  int firstSceneRows = 0, firstSceneColumns = 0, secondSceneRows = 0, secondSceneColumns = 0;
  bool gcpPicking = false;
  int gcpPickState = 0;
  int modelType = 0;  // 1 projected, 2 geographic, 0 not set
  float valueScale = 1.0f;  // the pixel readout divides the red value by it
  int spectralPickCount1 = 0, spectralPickCount2 = 0;  // each stops at 50
  int clickX = 0, clickY = 0;
  bool maskMode = false;
  bool mouseDown = false;
  struct MaskPoint {
    int x = 0, y = 0;
  };
  MaskPoint maskPoints[2];
  bool nextMaskPointIsFirst = true;
  bool freehandDrawing = false;
  int zoomFactor = 0;
  bool drawBox = false;
  int subsetRows = 0, subsetColumns = 0;  // the save commands read both directly
  int subsetFirstRow = 0, subsetFirstColumn = 0;
  int boxUpperLeftX[2] = {}, boxUpperLeftY[2] = {}, boxLowerRightX[2] = {},
      boxLowerRightY[2] = {};

};

class TImageForm : public TForm, public ImageFormState {
 public:
  explicit TImageForm(TComponent* owner);
  // The picks and readouts; the subset bands and cuts it holds stay as they are.
  std::any ownValues() const override { return static_cast<const ImageFormState&>(*this); }
  void restoreOwnValues(const std::any& values) override;

  // The shown image at full size.
  TImage* Image1;

  // Mask drawing: File | Process ends it; Mask Tools sets the pen and shapes.
  TMainMenu* MainMenu1;
  TMenuItem* File1;      // "File"
  TMenuItem* Exit1;      // "Process"
  TMenuItem* Graphics1;  // "Mask Tools"
  TMenuItem* PenWidth1;  // "Pen Width"
  TMenuItem* N11;
  TMenuItem* N21;
  TMenuItem* N31;
  TMenuItem* N81;
  TMenuItem* N161;
  TMenuItem* N321;
  TMenuItem* N481;
  TMenuItem* N641;
  TMenuItem* N1281;
  TMenuItem* N2561;
  TMenuItem* Drae1;  // "Draw"
  TMenuItem* Freehand1;
  TMenuItem* Circle1;
  TMenuItem* OpenCircle1;
  TMenuItem* Rectangle1;

  // ---- Accessors ------------------------------------------------------------------------
  void setFiveBandSubsetInputs(unsigned char** band2, unsigned char** band3,
                               unsigned char** band5, unsigned char** band4, int rows,
                               int columns, int panRowCount);
  void setSixBandSubsetInputs(unsigned char** band1, unsigned char** band2,
                              unsigned char** band3, unsigned char** band4,
                              unsigned char** band5, unsigned char** band6, int rows,
                              int columns);
  void setFourBandSubsetInputs(unsigned char** band2, unsigned char** band3,
                               unsigned char** band5, int rows, int columns);
  void setPanSubsetInputs(unsigned char** band2, unsigned char** band3, unsigned char** band4,
                          int rows, int columns, int panRowCount);
  void setThreeBandSubsetInputs(unsigned char** band2, unsigned char** band3, int rows,
                                int columns);
  void setSubsetInputs16(uint16_t** words1, uint16_t** words2, uint16_t** words3);
  // The subset inputs dropped (not freed: they are the commands' arrays).
  void forgetSubsetInputs();
  // File | Close: every member back to its start value, the window's own
  // 16-bit subset copies freed; the subset inputs are the commands' arrays.
  void resetToStartValues();
  // The pan band's columns, which bound the pan cuts with panRows.
  void setPanColumns(int columns) { panColumns = columns; }
  void setBand16Array(uint16_t** words) { subsetWords1 = words; }
  uint16_t** getSubset16Band1() const { return subsetResultWords1; }
  uint16_t** getSubset16Band2() const { return subsetResultWords2; }
  uint16_t** getSubset16Band3() const { return subsetResultWords3; }
  // Each frees its copy when one is held.
  void freeSubset16Band1();
  void freeSubset16Band2();
  void freeSubset16Band3();
  void setSubsetRows(int rows) { subsetRows = rows; }
  int getSubsetRows() const { return subsetRows; }
  void setSecondImageUpperLeftX(double x) { secondUpperLeftX = x; }
  void setSecondImageUpperLeftY(double y) { secondUpperLeftY = y; }
  void setSecondImageLowerRightX(double x) { secondLowerRightX = x; }
  void setSecondImageLowerRightY(double y) { secondLowerRightY = y; }
  void setSubsetUpperLeftX(double x) { subsetUpperLeftX = x; }
  void setSubsetUpperLeftY(double y) { subsetUpperLeftY = y; }
  void setSubsetLowerRightX(double x) { subsetLowerRightX = x; }
  void setSubsetLowerRightY(double y) { subsetLowerRightY = y; }
  void setImageColumns(int columns) { imageColumns = columns; }
  void setImageRows(int rows) { imageRows = rows; }
  void setSecondImageColumns(int columns) { secondImageColumns = columns; }
  void setSecondImageRows(int rows) { secondImageRows = rows; }
  void setFirstSceneRows(int rows) { firstSceneRows = rows; }
  void setFirstSceneColumns(int columns) { firstSceneColumns = columns; }
  void setSecondSceneRows(int rows) { secondSceneRows = rows; }
  void setSecondSceneColumns(int columns) { secondSceneColumns = columns; }
  // Returns the flag it was given.
  unsigned char setNorthernHemisphere(unsigned char flag) {
    northernHemisphere = flag != 0;
    return flag;
  }
  bool isNorthernHemisphere() const { return northernHemisphere; }
  void setModelType(int type) { modelType = type; }
  // The cursor's map position and three of the picked corners; the picked
  // upper-left X stays as it is.
  void clearMapCoordinates();
  void setValueScale(float scale) { valueScale = scale; }
  void setElevationFrom8Bit(bool on) { elevationFrom8Bit = on; }
  void setMaxElevation(int value) { maxElevation = value; }
  void setMinElevation(int value) { minElevation = value; }
  void setDemLoaded(bool loaded) { demLoaded = loaded; }
  void setRunningAverage(bool on) { runningAverageOn = on; }
  // Also empties the main window's running-average readout.
  void resetRunningAverage();
  // Armed or not, the next press starts a new box.
  void setDrawBox(bool on) {
    drawBox = on;
    boxAnchored = boxDragging = false;
  }
  void setGcpPicking(bool on) { gcpPicking = on; }
  void setGcpPickState(int state) { gcpPickState = state; }
  void setSpectralPickCount(int count) { spectralPickCount1 = count; }
  void setZoomPickX(int x) { clickX = x; }
  int getZoomPickX() const { return clickX; }
  int getZoomPickY() const { return clickY; }
  void setMaskMode(bool on) { maskMode = on; }
  void setFreehandDrawing(bool on) { freehandDrawing = on; }

  // ---- Subset operations (ImageFormSubsets.cpp) ----------------------------------------
  // The box (boxUpperLeftX[0] ...) made the subset of the shown band, clamped
  // to it; the session's corners move to the cut's first row and column.
  void subsetDisplayedBand();
  void subsetDisplayedBand8();
  // Whether that clamped box holds at least one pixel of the shown band.
  bool subsetBoxHasArea();
  // Bands 2 and 3 of a three-band subset cut by the same box into their
  // windows; each source is freed and every pointer to it cleared.
  void subsetImageForm2Band();
  void subsetImageForm3Band();
  // The fifth and sixth held bands, and the pan band at the box (x1) or at
  // two, three or four times it, never past the pan band.
  void subsetImageForm5Band();
  void subsetImageForm6Band();
  void subsetPanBand();
  void subsetPanBandForSave();
  void subsetPanBand2X();
  void subsetPanBand3X();
  void subsetPanBand4X();
  // The map corners of the subset dialog as the pixel box, corners outside
  // the image put on its own corners; reported in the coordinate report.
  void cornersFromMapCoordinates();
  // The two-scene subset: box 1 out of the first scene's bands (sources 1 to
  // 3), box 2 out of the second's (4 to 6), both scenes brought to the
  // smaller box's size, drawn into the six windows.
  void subsetTwoScenes();
  // The band scaled by nearest neighbour (the input freed) and the
  // session's pixel scales changed by the same ratio.
  unsigned char** scaleSubsetToSize(unsigned char** band, int rows, int columns, int newRows,
                                    int newColumns);
  // ---- Mouse handlers -------------------------------------------------------------------
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image1MouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1MouseUp(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
  void Image1Click(TObject* Sender);
  // A spectral pick from the zoom window at the source X stored by setZoomPickX.
  void spectralPickFromZoom(int y);

  // ---- Menu handlers --------------------------------------------------------------------
  void Exit1Click(TObject* Sender);
  void N11Click(TObject* Sender);
  void N21Click(TObject* Sender);
  void N31Click(TObject* Sender);
  void N81Click(TObject* Sender);
  void N161Click(TObject* Sender);
  void N321Click(TObject* Sender);
  void N481Click(TObject* Sender);
  void N641Click(TObject* Sender);
  void N1281Click(TObject* Sender);
  void N2561Click(TObject* Sender);
  void Freehand1Click(TObject* Sender);
  void Circle1Click(TObject* Sender);
  void OpenCircle1Click(TObject* Sender);
  void Rectangle1Click(TObject* Sender);

 private:
  void buildMenu();
  void setPenWidth(int width);
  // The subset inputs' size, also the size the readout scales by.
  void setSubsetSize(int rows, int columns);
};

extern TImageForm* ImageForm;
