// The subset operations of the band window: the box cut out of the shown
// band and out of the held sources of the other bands, and the box from
// the map corners typed into the subset dialog.
#include <algorithm>
#include <cmath>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"

namespace {

// The normalised box: rows and columns from the first row and column.
struct Box {
  int firstRow = 0, firstColumn = 0, rows = 0, columns = 0;
};

// Box i (a scene's; 0 for every other cut), corners in any order, cut to
// the band of rows x columns: what lies outside the band is left out, what
// lies inside stays where it is (a box from -3 keeps its right edge, it is
// not moved onto the band). The band's own size, not the window's readout
// scale, which a rubber-band release leaves at 1 until the next move.
Box normalisedBox(const TImageForm& f, int rows, int columns, int i = 0) {
  const auto [top, bottom] = std::minmax(f.boxUpperLeftY[i], f.boxLowerRightY[i]);
  const auto [left, right] = std::minmax(f.boxUpperLeftX[i], f.boxLowerRightX[i]);
  Box b;
  b.firstRow = std::clamp(top, 0, rows);
  b.firstColumn = std::clamp(left, 0, columns);
  b.rows = std::clamp(bottom, 0, rows) - b.firstRow;
  b.columns = std::clamp(right, 0, columns) - b.firstColumn;
  return b;
}

// The cut of one source of sourceRows x sourceColumns; cells the box asks
// for beyond the source are 0, so that no cut reads outside it.
unsigned char** cutBox(const Box& b, int sourceRows, int sourceColumns,
                       const std::function<unsigned char(int, int)>& sample) {
  unsigned char** work = AllocationManager().allocateByteRows(nullptr, b.rows, b.columns);
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.columns; ++c) {
      const int sr = b.firstRow + r, sc = b.firstColumn + c;
      work[r][c] = sr < sourceRows && sc < sourceColumns ? sample(sr, sc) : 0;
    }
  return work;
}

// Above 8 bits: the box of a 16-bit source copied into result, the source
// freed (sourceRows rows) and every pointer to it cleared.
void cutWords(TImageForm& f, const Box& b, uint16_t**& source, int sourceRows, int sourceColumns,
              uint16_t**& result, uint16_t** Session::*slot) {
  if (MainWindow->dataBitDepth <= 8 || source == nullptr) return;
  AllocationManager allocator;
  if (result) allocator.freeUInt16Rows(result, f.subsetResultWordRows);  // an earlier cut's copy
  result = allocator.allocateUInt16Rows(nullptr, b.rows, b.columns);
  f.subsetResultWordRows = b.rows;
  for (int r = 0; r < b.rows; ++r)
    for (int c = 0; c < b.columns; ++c) {
      const int sr = b.firstRow + r, sc = b.firstColumn + c;
      result[r][c] = sr < sourceRows && sc < sourceColumns ? source[sr][sc] : 0;
    }
  allocator.freeUInt16Rows(source, sourceRows);
  if (MainWindow->*slot == source) MainWindow->*slot = nullptr;
  source = nullptr;
}

// The session's corners follow the cut: the image's corner moved by the
// cut's first row and column times the pixel size.
void moveGeoreference(TImageForm& f, const Box& b) {
  TMainWindow& w = *MainWindow;
  w.upperLeftX += b.firstColumn * w.pixelScaleX;
  w.upperLeftY -= b.firstRow * w.pixelScaleY;
  f.setUpperLeftX(w.upperLeftX);
  f.setUpperLeftY(w.upperLeftY);
  f.setLowerRightX(w.upperLeftX + b.columns * w.pixelScaleX);
  f.setLowerRightY(w.upperLeftY - b.rows * w.pixelScaleY);
}

// The shown band is the window's picture, at the band's full size.
void cutShownBand(TImageForm& f, bool eightBitPalette) {
  TBitmap* picture = f.Image1->Picture()->Bitmap();
  const int bandRows = picture->Height(), bandColumns = picture->Width();
  const Box b = normalisedBox(f, bandRows, bandColumns);
  f.subsetRows = b.rows;
  f.subsetColumns = b.columns;
  f.subsetFirstRow = b.firstRow;
  f.subsetFirstColumn = b.firstColumn;
  if (!Form10->imageDisplayCheckBox->Checked()) f.Hide();
  const bool palette = picture->PixelFormat() == pf8bit;
  unsigned char** work = cutBox(b, bandRows, bandColumns, [&](int r, int c) {
    const unsigned char* line = picture->constScanLine(r);
    return palette ? line[c] : line[3 * c + 2];
  });
  picture->setSize(0, 0);
  CREATE_BMP_IMAGE drawer;
  subsetBmpImage = &drawer;
  if (eightBitPalette) {
    drawer.writeGray8ToImageFormSubset(work, b.rows, b.columns);
  } else {
    drawer.writeGray24ToImageFormSubset(work, b.rows, b.columns);
  }
  subsetBmpImage = nullptr;
  AllocationManager().freeByteRows(work, b.rows);
  MainWindow->bandSlot1Rows = b.rows;
  MainWindow->bandSlot1Columns = b.columns;
  cutWords(f, b, f.subsetWords1, bandRows, bandColumns, f.subsetResultWords1,
           &Session::bandSlot1Words);
  moveGeoreference(f, b);
  f.imageRows = b.rows;
  f.imageColumns = b.columns;
  Form10->setImageHeight(b.rows);
  Form10->setImageWidth(b.columns);
}

using Draw = bool (CREATE_BMP_IMAGE::*)(unsigned char**, int, int);

// One held source: where it is kept, the window it is drawn into and, for
// the pan band, the factor its box is taken at. Bands 2 and 3 carry their
// 16-bit sources too.
struct HeldCut {
  unsigned char** TImageForm::*source;
  unsigned char** Session::*slot;
  Draw draw;
  int factor;  // 0: a multispectral band; 1 to 4: the pan band, box times factor
  uint16_t** TImageForm::*words = nullptr;
  uint16_t** TImageForm::*wordsResult = nullptr;
  uint16_t** Session::*wordsSlot = nullptr;
};

using F = TImageForm;
using D = CREATE_BMP_IMAGE;
const HeldCut kBand2 = {&F::subsetBand2, &Session::bandSlot2Bytes, &D::writeGray24ToImageForm2, 0,
                        &F::subsetWords2, &F::subsetResultWords2, &Session::bandSlot2Words};
const HeldCut kBand3 = {&F::subsetBand3, &Session::bandSlot3Bytes, &D::writeGray24ToImageForm3, 0,
                        &F::subsetWords3, &F::subsetResultWords3, &Session::bandSlot3Words};
const HeldCut kBand5 = {&F::subsetBand5, &Session::bandSlot5Bytes, &D::writeGray24ToImageForm5, 0};
const HeldCut kBand6 = {&F::subsetBand6, &Session::bandSlot6Bytes, &D::writeGray24ToImageForm6, 0};
const HeldCut kPan1 = {&F::subsetBand4, &Session::bandSlot4Bytes, &D::writeGray24ToImageForm4, 1};
const HeldCut kPan2 = {&F::subsetBand4, &Session::bandSlot4Bytes, &D::writeGray8ToImageForm4, 2};
const HeldCut kPan3 = {&F::subsetBand4, &Session::bandSlot4Bytes, &D::writeGray24ToImageForm4, 3};
const HeldCut kPan4 = {&F::subsetBand4, &Session::bandSlot4Bytes, &D::writeGray24ToImageForm4, 4};

// The held source cut by the last normalised box (the pan band's at k times
// the box, within the pan band), drawn, then freed with every pointer to it.
void cutHeldBand(TImageForm& f, const HeldCut& cut) {
  const int k = std::max(cut.factor, 1);
  const Box b{k * f.subsetFirstRow, k * f.subsetFirstColumn, k * f.subsetRows,
              k * f.subsetColumns};
  // The pan band is panRows x panColumns; a cut never reads past it.
  const int sourceRows = cut.factor > 0 ? f.panRows : f.bandRows;
  const int sourceColumns = cut.factor > 0 ? f.panColumns : f.bandColumns;
  if (cut.words)
    cutWords(f, b, f.*cut.words, f.bandRows, f.bandColumns, f.*cut.wordsResult, cut.wordsSlot);
  unsigned char**& source = f.*cut.source;
  if (source == nullptr) return;
  const Box inside{b.firstRow, b.firstColumn,
                   std::clamp(std::min(b.rows, sourceRows - b.firstRow), 0, b.rows),
                   std::clamp(std::min(b.columns, sourceColumns - b.firstColumn), 0, b.columns)};
  const Box& kept = cut.factor > 0 ? inside : b;
  unsigned char** work =
      cutBox(kept, sourceRows, sourceColumns, [&](int r, int c) { return source[r][c]; });
  AllocationManager().freeByteRows(source, sourceRows);
  // One source, cut once: every pointer to it goes with it.
  if (MainWindow->*cut.slot == source) MainWindow->*cut.slot = nullptr;
  source = nullptr;
  CREATE_BMP_IMAGE drawer;
  subsetBmpImage = &drawer;
  (drawer.*cut.draw)(work, kept.rows, kept.columns);
  subsetBmpImage = nullptr;
  AllocationManager().freeByteRows(work, kept.rows);
}

}  // namespace

void TImageForm::subsetDisplayedBand() { cutShownBand(*this, false); }

void TImageForm::subsetDisplayedBand8() { cutShownBand(*this, true); }

bool TImageForm::subsetBoxHasArea() {
  const TBitmap* picture = Image1->Picture()->Bitmap();
  const Box b = normalisedBox(*this, picture->Height(), picture->Width());
  return b.rows > 0 && b.columns > 0;
}

void TImageForm::subsetImageForm2Band() { cutHeldBand(*this, kBand2); }

void TImageForm::subsetImageForm3Band() {
  cutHeldBand(*this, kBand3);
  MainWindow->threeBandSubsetShown = false;
}

void TImageForm::subsetImageForm5Band() { cutHeldBand(*this, kBand5); }
void TImageForm::subsetImageForm6Band() { cutHeldBand(*this, kBand6); }
void TImageForm::subsetPanBand() { cutHeldBand(*this, kPan1); }
void TImageForm::subsetPanBandForSave() { cutHeldBand(*this, kPan1); }
void TImageForm::subsetPanBand2X() { cutHeldBand(*this, kPan2); }
void TImageForm::subsetPanBand3X() { cutHeldBand(*this, kPan3); }
void TImageForm::subsetPanBand4X() { cutHeldBand(*this, kPan4); }

// ---- Two scenes -----------------------------------------------------------------------

unsigned char** TImageForm::scaleSubsetToSize(unsigned char** band, int rows, int columns,
                                              int newRows, int newColumns) {
  TMainWindow& w = *MainWindow;
  unsigned char** scaled = graphicsProcessor().scaleNearest8(band, rows, columns, newRows, newColumns);
  const char* const noOverlap = "Images probably do not overlap.  Please check your images.";
  if (newRows > 0) {
    w.pixelScaleY = rows * w.pixelScaleY / newRows;
  } else {
    ShowMessage(noOverlap);
  }
  if (newColumns > 0) {
    w.pixelScaleX = columns * w.pixelScaleX / newColumns;
  } else {
    ShowMessage(noOverlap);
  }
  return scaled;
}

namespace {

struct SceneBand {
  unsigned char** TImageForm::*source;
  unsigned char** Session::*slot;
  Draw draw;
};
const SceneBand kSceneBands[2][3] = {
    {{&F::subsetBand1, &Session::bandSlot1Bytes, &D::writeGray8ToImageForm},
     {&F::subsetBand2, &Session::bandSlot2Bytes, &D::writeGray8ToImageForm2},
     {&F::subsetBand3, &Session::bandSlot3Bytes, &D::writeGray8ToImageForm3}},
    {{&F::subsetBand4, &Session::bandSlot4Bytes, &D::writeGray8ToImageForm4},
     {&F::subsetBand5, &Session::bandSlot5Bytes, &D::writeGray8ToImageForm5},
     {&F::subsetBand6, &Session::bandSlot6Bytes, &D::writeGray8ToImageForm6}}};

// A scene's three bands cut by its box, scaled to the common size when it
// is not that size already (the pixel scales once a scene), drawn, freed.
void cutScene(TImageForm& f, int scene, const Box& b, int sceneRows, int sceneColumns,
              int commonRows, int commonColumns) {
  const bool scaled = b.rows != commonRows || b.columns != commonColumns;
  for (int k = 0; k < 3; ++k) {
    const SceneBand& band = kSceneBands[scene][k];
    unsigned char**& source = f.*band.source;
    if (source == nullptr) continue;
    unsigned char** work =
        cutBox(b, sceneRows, sceneColumns, [&](int r, int c) { return source[r][c]; });
    AllocationManager().freeByteRows(source, sceneRows);
    if (MainWindow->*band.slot == source) MainWindow->*band.slot = nullptr;
    source = nullptr;
    if (scaled)
      work = k == 0 ? f.scaleSubsetToSize(work, b.rows, b.columns, commonRows, commonColumns)
                    : graphicsProcessor().scaleNearest8(work, b.rows, b.columns, commonRows,
                                                        commonColumns);
    CREATE_BMP_IMAGE drawer;
    subsetBmpImage = &drawer;
    (drawer.*band.draw)(work, commonRows, commonColumns);
    subsetBmpImage = nullptr;
    AllocationManager().freeByteRows(work, commonRows);
  }
}

}  // namespace

void TImageForm::subsetTwoScenes() {
  TForm* const windows[] = {ImageForm, ImageForm2, ImageForm3, ImageForm4, ImageForm5};
  for (int k = 0; k < 5; ++k) windows[k]->setCaption("Band " + std::to_string(k + 1) + " Form");
  const Box first = normalisedBox(*this, firstSceneRows, firstSceneColumns, 0);
  const Box second = normalisedBox(*this, secondSceneRows, secondSceneColumns, 1);
  if (!Form10->imageDisplayCheckBox->Checked()) Hide();
  // The subset's corner is box 1's, in the first scene's map units per pixel
  // (its own size: a release over the band leaves imageRows at 1).
  TMainWindow& w = *MainWindow;
  if (firstSceneColumns > 0 && firstSceneRows > 0) {
    w.upperLeftX = upperLeftX + first.firstColumn * (lowerRightX - upperLeftX) / firstSceneColumns;
    w.upperLeftY = upperLeftY + first.firstRow * (lowerRightY - upperLeftY) / firstSceneRows;
  }
  // Both scenes end at the smaller box's size.
  const bool secondSmaller = second.rows < first.rows || second.columns < first.columns;
  const int rows = secondSmaller ? second.rows : first.rows;
  const int columns = secondSmaller ? second.columns : first.columns;
  cutScene(*this, 0, first, firstSceneRows, firstSceneColumns, rows, columns);
  cutScene(*this, 1, second, secondSceneRows, secondSceneColumns, rows, columns);
  subsetRows = rows;
  subsetColumns = columns;
  imageRows = rows;
  imageColumns = columns;
  w.bandSlot1Rows = rows;
  w.bandSlot1Columns = columns;
  w.sixBandSubsetActive = false;
}

// ---- The box from map corners -----------------------------------------------------------

namespace {

// One scene's outer corners and size, and which box its corners go to.
struct SceneExtent {
  double upperLeftX, upperLeftY, lowerRightX, lowerRightY;
  int rows, columns;
  int box;                // 0: the first box, 1: the second scene's
  const char* finishing;  // "" or "2", after the finishing labels
};

// The entered corners as the scene's pixel box; a corner outside the scene
// (on either side) is put on the scene's own corner, so the box never
// reaches past it. Reported in the coordinate report.
void boxFromCorners(TImageForm& f, const SceneExtent& e) {
  struct Corner {
    TEdit* text;
    double entered;
    bool isX;
    double sceneCorner;
    int* box;
    const char* label;
  };
  const int i = e.box;
  const Corner corners[] = {
      {Form10->UL_CORNER_MAPX_Data, f.subsetUpperLeftX, true, e.upperLeftX, &f.boxUpperLeftX[i], " UL longitude "},
      {Form10->UL_CORNER_MAPY_Data, f.subsetUpperLeftY, false, e.upperLeftY, &f.boxUpperLeftY[i], " UL latitude  "},
      {Form10->LR_CORNER_MAPX_Data, f.subsetLowerRightX, true, e.lowerRightX, &f.boxLowerRightX[i], " LR longitude "},
      {Form10->LR_CORNER_MAPY_Data, f.subsetLowerRightY, false, e.lowerRightY, &f.boxLowerRightY[i], " LR latitude  "},
  };
  int whole[4] = {};
  TStrings* report = Form20->Memo1->Lines;
  for (int k = 0; k < 4; ++k) {
    const Corner& c = corners[k];
    if (!TForm10::isNumericText(c.text->Text())) {
      ShowMessage("Please enter a valid numerical value");
      continue;
    }
    const double low = c.isX ? e.upperLeftX : e.lowerRightY;
    const double high = c.isX ? e.lowerRightX : e.upperLeftY;
    const bool inside = std::trunc(low) <= std::trunc(c.entered) &&
                        std::trunc(c.entered) <= std::trunc(high);
    const double reported = inside ? c.entered : c.sceneCorner;
    whole[k] = int(std::trunc(reported));
    if (!inside)
      ShowMessage("Selected corner coordinates outside of image extents.  Defaulting to corner coordinates");
    const double d = c.isX ? e.lowerRightX - e.upperLeftX : e.lowerRightY - e.upperLeftY;
    const double origin = c.isX ? e.upperLeftX : e.upperLeftY;
    const int size = c.isX ? e.columns : e.rows;
    int pixel = 0;
    if (c.isX ? d > 0 : d != 0) pixel = int(std::trunc((whole[k] - origin) / d * size));
    (c.isX ? f.cursorMapX : f.cursorMapY) = reported;
    report->Add(c.label + FloatToStr(reported));
    *c.box = std::max(pixel, 0);
  }
  const std::string n = e.finishing;
  report->Add(" UR longitude" + n + " " + std::to_string(whole[2]));
  report->Add(" UR latitude" + n + "  " + std::to_string(whole[1]));
  report->Add(" LL longitude" + n + " " + std::to_string(whole[0]));
  report->Add(" LL latitude" + n + "  " + std::to_string(whole[3]));
  report->Add(" ");
}

}  // namespace

// The corners are read against the shown band's own size: a rubber-band or
// Draw Box release leaves imageRows and imageColumns at 1 until the next move.
void TImageForm::cornersFromMapCoordinates() {
  if (!Form10->coordinatesRadioButton->Checked()) return;
  const TBitmap* picture = Image1->Picture()->Bitmap();
  boxFromCorners(*this, {upperLeftX, upperLeftY, lowerRightX, lowerRightY, picture->Height(),
                         picture->Width(), 0, ""});
  Form10->ulX->setText(std::to_string(boxUpperLeftX[0]));
  Form10->ulY->setText(std::to_string(boxUpperLeftY[0]));
  Form10->lrX->setText(std::to_string(boxLowerRightX[0]));
  Form10->lrY->setText(std::to_string(boxLowerRightY[0]));
  if (MainWindow->sixBandSubsetActive)
    boxFromCorners(*this, {secondUpperLeftX, secondUpperLeftY, secondLowerRightX,
                           secondLowerRightY, secondImageRows, secondImageColumns, 1, "2"});
}
