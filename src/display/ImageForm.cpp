/*
 * Sets up the band window with its picture, mouse handling and mask menu, and keeps the state that
 * subset cutting and the readouts work from. The subset setters store the callers' row pointers
 * without copying them, and forgetSubsetInputs drops those pointers without freeing anything. The
 * 16-bit result copies are different: the window releases them itself, using one shared row count
 * and its allocation manager. A reset therefore frees them before clearing the state, and a
 * restore puts saved values back around the arrays held at that moment.
 */
#include "display/ImageForm.h"

#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/ImageWindow.h"
#include "vcl/Canvas.h"

// Null until the window is created, which is why preparePicture's check for the band window tests
// it before use.
TImageForm* ImageForm = nullptr;

TImageForm::TImageForm(TComponent* owner) : TForm(owner, "ImageForm") {
  setCaption("Blue Band");
  setCursor(crCross);
  Image1 = addWindowPicture(this);
  bindPictureMouse(this);
  // Copied after bindPictureMouse, so the window answers mouse moves with the handler the picture
  // has by then.
  OnMouseMove = Image1->OnMouseMove;
  buildMenu();
  // Kept above the other windows.
  setFormStyle(fsStayOnTop);
}

void TImageForm::buildMenu() {
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  // Each row names the field to fill, the item's name, its caption and its parent's field. Parents
  // are given by address because the fields are not yet filled when the table is written, and each
  // parent stands before its children.
  addMenuTable(MainMenu1, {
      {&File1, "File1", "File", nullptr},
      {&Exit1, "Exit1", "Process", &File1},
      {&Graphics1, "Graphics1", "Mask Tools", nullptr},
      {&PenWidth1, "PenWidth1", "Pen Width", &Graphics1},
      {&N11, "N11", "1", &PenWidth1},
      {&N21, "N21", "2", &PenWidth1},
      {&N31, "N31", "4", &PenWidth1},
      {&N81, "N81", "8", &PenWidth1},
      {&N161, "N161", "16", &PenWidth1},
      {&N321, "N321", "32", &PenWidth1},
      {&N481, "N481", "48", &PenWidth1},
      {&N641, "N641", "64", &PenWidth1},
      {&N1281, "N1281", "128", &PenWidth1},
      {&N2561, "N2561", "256", &PenWidth1},
      {&Drae1, "Drae1", "Draw", &Graphics1},
      {&Freehand1, "Freehand1", "Freehand ON/OFF", &Drae1},
      {&Circle1, "Circle1", "Closed Circle", &Drae1},
      {&OpenCircle1, "OpenCircle1", "Open Circle", &Drae1},
      {&Rectangle1, "Rectangle1", "Rectangle", &Drae1},
  });
  PenWidth1->setSubmenu(true);
  Drae1->setSubmenu(true);
  // Only the mask drawing of the Fourier filter opens both menus.
  File1->setEnabled(false);
  Graphics1->setEnabled(false);

  // Copies the item pointers themselves, so it has to follow addMenuTable, which fills them.
  const struct {
    TMenuItem* item;
    void (TImageForm::*handler)(TObject*);
  } handlers[] = {
      {Exit1, &TImageForm::Exit1Click},   {N11, &TImageForm::N11Click},
      {N21, &TImageForm::N21Click},       {N31, &TImageForm::N31Click},
      {N81, &TImageForm::N81Click},       {N161, &TImageForm::N161Click},
      {N321, &TImageForm::N321Click},     {N481, &TImageForm::N481Click},
      {N641, &TImageForm::N641Click},     {N1281, &TImageForm::N1281Click},
      {N2561, &TImageForm::N2561Click},   {Freehand1, &TImageForm::Freehand1Click},
      {Circle1, &TImageForm::Circle1Click}, {OpenCircle1, &TImageForm::OpenCircle1Click},
      {Rectangle1, &TImageForm::Rectangle1Click},
  };
  // The handler is captured by value, since the table is local and gone by the time an item is
  // clicked.
  for (const auto& entry : handlers)
    entry.item->OnClick = [this, handler = entry.handler](TObject* sender) {
      (this->*handler)(sender);
    };
  setMenu(MainMenu1);
}

// ---- Subset inputs -------------------------------------------------------------------

void TImageForm::setSubsetSize(int rows, int columns) {
  bandRows = rows;
  bandColumns = columns;
  // The readout's size follows the band size here; a setter that must not change it writes
  // bandRows and bandColumns directly.
  imageRows = rows;
  imageColumns = columns;
}

// Band 5 comes before band 4 in the parameters. All four have the same type, so swapped arguments
// would compile unnoticed.
void TImageForm::setFiveBandSubsetInputs(unsigned char** band2, unsigned char** band3,
                                         unsigned char** band5, unsigned char** band4, int rows,
                                         int columns, int panRowCount) {
  subsetBand2 = band2;
  subsetBand3 = band3;
  subsetBand5 = band5;
  subsetBand4 = band4;
  // Kept apart from rows, as the pan band can have a row count of its own; panColumns is not
  // touched.
  panRows = panRowCount;
  setSubsetSize(rows, columns);
}

// The only one that leaves the readout's image size as it is.
void TImageForm::setSixBandSubsetInputs(unsigned char** band1, unsigned char** band2,
                                        unsigned char** band3, unsigned char** band4,
                                        unsigned char** band5, unsigned char** band6, int rows,
                                        int columns) {
  subsetBand1 = band1;
  subsetBand2 = band2;
  subsetBand3 = band3;
  subsetBand4 = band4;
  subsetBand5 = band5;
  subsetBand6 = band6;
  bandRows = rows;
  bandColumns = columns;
  // Band 4 is the second scene's first band, cut at the box itself.
  panRows = rows;
  panColumns = columns;
}

// Takes bands 2, 3 and 5. subsetBand4 keeps its earlier pointer until another setter or
// forgetSubsetInputs changes it.
void TImageForm::setFourBandSubsetInputs(unsigned char** band2, unsigned char** band3,
                                         unsigned char** band5, int rows, int columns) {
  subsetBand2 = band2;
  subsetBand3 = band3;
  subsetBand5 = band5;
  setSubsetSize(rows, columns);
}

void TImageForm::setPanSubsetInputs(unsigned char** band2, unsigned char** band3,
                                    unsigned char** band4, int rows, int columns,
                                    int panRowCount) {
  subsetBand2 = band2;
  subsetBand3 = band3;
  subsetBand4 = band4;
  panRows = panRowCount;
  setSubsetSize(rows, columns);
}

void TImageForm::setThreeBandSubsetInputs(unsigned char** band2, unsigned char** band3, int rows,
                                          int columns) {
  subsetBand2 = band2;
  subsetBand3 = band3;
  setSubsetSize(rows, columns);
}

// Stores no size, so the row and column counts must come from one of the byte band setters.
void TImageForm::setSubsetInputs16(uint16_t** words1, uint16_t** words2, uint16_t** words3) {
  subsetWords1 = words1;
  subsetWords2 = words2;
  subsetWords3 = words3;
}

// Clears input pointers only: the sizes and the 16-bit result copies stay.
void TImageForm::forgetSubsetInputs() {
  for (unsigned char** TImageForm::*band : {&TImageForm::subsetBand1, &TImageForm::subsetBand2,
                                            &TImageForm::subsetBand3, &TImageForm::subsetBand4,
                                            &TImageForm::subsetBand5, &TImageForm::subsetBand6})
    this->*band = nullptr;
  setSubsetInputs16(nullptr, nullptr, nullptr);
}

// The copies go first because the assignment overwrites their pointers, row count and allocation
// manager, after which they could no longer be released. Only the ImageFormState part is renewed;
// the picture and menu remain.
void TImageForm::resetToStartValues() {
  freeSubset16Band1();
  freeSubset16Band2();
  freeSubset16Band3();
  static_cast<ImageFormState&>(*this) = ImageFormState{};
}

void TImageForm::restoreOwnValues(const std::any& values) {
  // Taken before the saved values go in. Saved pointers may name arrays released since, so the
  // current ones are put back afterwards.
  const ImageFormState now = *this;
  putBackValues<ImageFormState>(*this, values);
  allocationManager = now.allocationManager;
  subsetBand1 = now.subsetBand1, subsetBand2 = now.subsetBand2, subsetBand3 = now.subsetBand3;
  subsetBand4 = now.subsetBand4, subsetBand5 = now.subsetBand5, subsetBand6 = now.subsetBand6;
  subsetWords1 = now.subsetWords1, subsetWords2 = now.subsetWords2, subsetWords3 = now.subsetWords3;
  subsetResultWords1 = now.subsetResultWords1, subsetResultWords2 = now.subsetResultWords2;
  subsetResultWords3 = now.subsetResultWords3, subsetResultWordRows = now.subsetResultWordRows;
  // Sizes must stay with their arrays: a saved count of 500 beside a current array of 300 rows
  // would lead past its end.
  bandRows = now.bandRows, bandColumns = now.bandColumns, panRows = now.panRows, panColumns = now.panColumns;
  subsetOutput = now.subsetOutput, subsetRow = now.subsetRow, subsetColumn = now.subsetColumn;
  subsetRows = now.subsetRows, subsetColumns = now.subsetColumns;
  subsetFirstRow = now.subsetFirstRow, subsetFirstColumn = now.subsetFirstColumn;
}

// ---- 16-bit subset copies ------------------------------------------------------------------

void TImageForm::freeSubset16Band1() {
  // Does nothing when no copy is held. The three copies share subsetResultWordRows, so they must
  // all have that many rows.
  if (subsetResultWords1) releaseRows(subsetResultWords1, subsetResultWordRows, allocationManager);
}

void TImageForm::freeSubset16Band2() {
  if (subsetResultWords2) releaseRows(subsetResultWords2, subsetResultWordRows, allocationManager);
}

void TImageForm::freeSubset16Band3() {
  if (subsetResultWords3) releaseRows(subsetResultWords3, subsetResultWordRows, allocationManager);
}

// ---- Picks and readouts ----------------------------------------------------------------------

void TImageForm::clearMapCoordinates() {
  cursorMapX = 0;
  cursorMapY = 0;
  cornerUpperLeftY = 0;
  cornerLowerRightX = 0;
  cornerLowerRightY = 0;
}

// Count and sum are cleared together: an old sum of 30 left beside a count of 0 would make a next
// sample of 10 average 40.
void TImageForm::resetRunningAverage() {
  averageCount = 0;
  averageSum = 0;
  averageMean = 0;
  MainWindow->runningAverageValue->setCaption("");
}

// ---- Menu ------------------------------------------------------------------------------------

// Closing ends the modal mask drawing.
void TImageForm::Exit1Click(TObject*) { Close(); }

void TImageForm::setPenWidth(int width) { Image1->Canvas()->Pen()->Width = width; }

void TImageForm::N11Click(TObject*) { setPenWidth(1); }
void TImageForm::N21Click(TObject*) { setPenWidth(2); }
// The width is 4 despite the name, matching the caption in buildMenu. Caption and width are
// written separately and must be changed together.
void TImageForm::N31Click(TObject*) { setPenWidth(4); }
void TImageForm::N81Click(TObject*) { setPenWidth(8); }
void TImageForm::N161Click(TObject*) { setPenWidth(16); }
void TImageForm::N321Click(TObject*) { setPenWidth(32); }
void TImageForm::N481Click(TObject*) { setPenWidth(48); }
void TImageForm::N641Click(TObject*) { setPenWidth(64); }
void TImageForm::N1281Click(TObject*) { setPenWidth(128); }
// A further width needs a menu field, a row in each of buildMenu's two tables and a handler like
// this one.
void TImageForm::N2561Click(TObject*) { setPenWidth(256); }
