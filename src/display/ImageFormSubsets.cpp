// The subset operations of the band window: the box cut out of the shown
// band and out of the held sources of the other bands, and the box from
// the map corners typed into the subset dialog.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "geometry/Form10.h"
#include "geometry/Form20.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"

namespace {

// The normalised box: rows and columns from the first row and column.
struct Box {
  int firstRow = 0, firstColumn = 0, rows = 0, columns = 0;
};

// Corners in any order, clamped to the image: the box never reaches past it.
Box normalisedBox(const TImageForm& f) {
  Box b;
  b.firstRow = std::clamp(std::min(f.boxUpperLeftY[0], f.boxLowerRightY[0]), 0, f.imageRows);
  b.firstColumn = std::clamp(std::min(f.boxUpperLeftX[0], f.boxLowerRightX[0]), 0, f.imageColumns);
  b.rows = std::min(std::abs(f.boxUpperLeftY[0] - f.boxLowerRightY[0]), f.imageRows - b.firstRow);
  b.columns =
      std::min(std::abs(f.boxUpperLeftX[0] - f.boxLowerRightX[0]), f.imageColumns - b.firstColumn);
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
void cutWords(const Box& b, uint16_t**& source, int sourceRows, int sourceColumns,
              uint16_t**& result, uint16_t** Session::*slot) {
  if (MainWindow->dataBitDepth <= 8 || source == nullptr) return;
  AllocationManager allocator;
  result = allocator.allocateUInt16Rows(nullptr, b.rows, b.columns);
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

void cutShownBand(TImageForm& f, bool eightBitPalette) {
  const Box b = normalisedBox(f);
  f.subsetRows = b.rows;
  f.subsetColumns = b.columns;
  f.subsetFirstRow = b.firstRow;
  f.subsetFirstColumn = b.firstColumn;
  if (!Form10->imageDisplayCheckBox->Checked()) f.Hide();
  TBitmap* picture = f.Image1->Picture()->Bitmap();
  const bool palette = picture->PixelFormat() == pf8bit;
  unsigned char** work = cutBox(b, picture->Height(), picture->Width(), [&](int r, int c) {
    const unsigned char* line = picture->ScanLine(r);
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
  cutWords(b, f.subsetWords1, f.imageRows, f.imageColumns, f.subsetResultWords1,
           &Session::bandSlot1Words);
  moveGeoreference(f, b);
  f.imageRows = b.rows;
  f.imageColumns = b.columns;
  Form10->setImageHeight(b.rows);
  Form10->setImageWidth(b.columns);
}

// The held source of a band cut by the last normalised box, drawn, freed.
void cutHeldBand(TImageForm& f, unsigned char**& source, unsigned char** Session::*slot,
                 bool (CREATE_BMP_IMAGE::*draw)(unsigned char**, int, int), uint16_t**& words,
                 uint16_t**& wordsResult, uint16_t** Session::*wordsSlot) {
  const Box b{f.subsetFirstRow, f.subsetFirstColumn, f.subsetRows, f.subsetColumns};
  cutWords(b, words, f.bandRows, f.bandColumns, wordsResult, wordsSlot);
  if (source == nullptr) return;
  unsigned char** work =
      cutBox(b, f.bandRows, f.bandColumns, [&](int r, int c) { return source[r][c]; });
  AllocationManager().freeByteRows(source, f.bandRows);
  // One source, cut once: every pointer to it goes with it.
  if (MainWindow->*slot == source) MainWindow->*slot = nullptr;
  source = nullptr;
  CREATE_BMP_IMAGE drawer;
  subsetBmpImage = &drawer;
  (drawer.*draw)(work, b.rows, b.columns);
  subsetBmpImage = nullptr;
  AllocationManager().freeByteRows(work, b.rows);
}

}  // namespace

void TImageForm::subsetDisplayedBand() { cutShownBand(*this, false); }

void TImageForm::subsetDisplayedBand8() { cutShownBand(*this, true); }

void TImageForm::subsetImageForm2Band() {
  cutHeldBand(*this, subsetBand2, &Session::bandSlot2Bytes, &CREATE_BMP_IMAGE::writeGray24ToImageForm2,
              subsetWords2, subsetResultWords2, &Session::bandSlot2Words);
}

void TImageForm::subsetImageForm3Band() {
  cutHeldBand(*this, subsetBand3, &Session::bandSlot3Bytes, &CREATE_BMP_IMAGE::writeGray24ToImageForm3,
              subsetWords3, subsetResultWords3, &Session::bandSlot3Words);
  MainWindow->threeBandSubsetActive = false;
}

// ---- The box from map corners -----------------------------------------------------------

void TImageForm::cornersFromMapCoordinates() {
  if (!Form10->coordinatesRadioButton->Checked()) return;
  struct Corner {
    TEdit* text;
    double entered;
    bool isX;
    double imageCorner;
    int* box;
    const char* label;
  };
  const Corner corners[] = {
      {Form10->UL_CORNER_MAPX_Data, subsetUpperLeftX, true, upperLeftX, &boxUpperLeftX[0], " UL longitude "},
      {Form10->UL_CORNER_MAPY_Data, subsetUpperLeftY, false, upperLeftY, &boxUpperLeftY[0], " UL latitude  "},
      {Form10->LR_CORNER_MAPX_Data, subsetLowerRightX, true, lowerRightX, &boxLowerRightX[0], " LR longitude "},
      {Form10->LR_CORNER_MAPY_Data, subsetLowerRightY, false, lowerRightY, &boxLowerRightY[0], " LR latitude  "},
  };
  int whole[4] = {};
  TStrings* report = Form20->Memo1->Lines;
  for (int i = 0; i < 4; ++i) {
    const Corner& k = corners[i];
    if (!TForm10::isNumericText(k.text->Text())) {
      ShowMessage("Please enter a valid numerical value");
      continue;
    }
    const double low = k.isX ? upperLeftX : lowerRightY;
    const double high = k.isX ? lowerRightX : upperLeftY;
    const bool inside = std::trunc(low) <= std::trunc(k.entered) &&
                        std::trunc(k.entered) <= std::trunc(high);
    const double reported = inside ? k.entered : k.imageCorner;
    whole[i] = int(std::trunc(reported));
    if (!inside)
      ShowMessage("Selected corner coordinates outside of image extents.  Defaulting to corner coordinates");
    const double d = k.isX ? lowerRightX - upperLeftX : lowerRightY - upperLeftY;
    const double origin = k.isX ? upperLeftX : upperLeftY;
    const int size = k.isX ? imageColumns : imageRows;
    int pixel = 0;
    if (k.isX ? d > 0 : d != 0) pixel = int(std::trunc((whole[i] - origin) / d * size));
    (k.isX ? cursorMapX : cursorMapY) = reported;
    report->Add(k.label + FloatToStr(reported));
    *k.box = std::max(pixel, 0);
  }
  report->Add(" UR longitude " + std::to_string(whole[2]));
  report->Add(" UR latitude  " + std::to_string(whole[1]));
  report->Add(" LL longitude " + std::to_string(whole[0]));
  report->Add(" LL latitude  " + std::to_string(whole[3]));
  report->Add(" ");
  Form10->ulX->setText(std::to_string(boxUpperLeftX[0]));
  Form10->ulY->setText(std::to_string(boxUpperLeftY[0]));
  Form10->lrX->setText(std::to_string(boxLowerRightX[0]));
  Form10->lrY->setText(std::to_string(boxLowerRightY[0]));
}
