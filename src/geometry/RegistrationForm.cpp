/*
 * Registers a second image onto a base image with an affine transform. Clicks reach
 * pickControlPoint, which fills the fields and passes the turn to the other window; Enter goes
 * through Button1Click to solveTransform and then to the 8-bit or 16-bit warp. Both warps begin
 * with prepareWarp, which sizes the grid and makes the buffers, and end with finishWarp, which
 * updates the session and drops the helpers. In between, bands move from member to member while
 * their sizes sit in separate members, so the order of the steps matters.
 */
#include "geometry/RegistrationForm.h"

#include <algorithm>

#include "app/CommandRun.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "gapfill/GaussianProcessor.h"
#include "gapfill/Laplacian.h"
#include "geometry/SubsetDataEntryForm.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

TForm31* Form31 = nullptr;

namespace {

using geometry::pushPixels;
using geometry::replaceValue;

TBitmap* baseBitmap() { return ImageForm->Image1->Picture()->Bitmap(); }
TBitmap* secondBitmap() { return ImageForm2->Image1->Picture()->Bitmap(); }

const char* const kNoTransform =
    "The control points give no usable transformation.  Pick three points that do not lie on one "
    "line.";
const char* const kTooLarge =
    "The registered image would be too large.  Memory resources exceeded.";

// A point's read-only field with its caption ("X1", "y3") just left of it.
TEdit* pointEdit(TForm* form, const std::string& name, const std::string& caption, int left,
                 int top) {
  TLabel* label = new TLabel(form, name + "Label");
  label->setCaption(caption);
  label->setBounds(left - 22, top + 4, 18, 16);
  TEdit* edit = new TEdit(form, name);
  edit->setBounds(left, top, 50, 22);
  edit->setText("0");
  edit->setReadOnly(true);
  return edit;
}

// A new rows x columns band holding band's pixels, or 0s when band is null.
template <class T>
T** zeroedCopy(T** band, int rows, int columns) {
  T** copy = nullptr;
  if constexpr (sizeof(T) == 1)
    copy = AllocationManager().allocateByteRows(nullptr, rows, columns);
  else
    copy = AllocationManager().allocateUInt16Rows(nullptr, rows, columns);
  for (int r = 0; r < rows; ++r) {
    if (band)
      std::copy(band[r], band[r] + columns, copy[r]);
    else
      std::fill(copy[r], copy[r] + columns, T(0));
  }
  return copy;
}

}  // namespace

TForm31::TForm31(TComponent* owner) : TForm(owner, "Form31") {
  setCaption("Image Registration Form");
  setFormStyle(fsStayOnTop);
  Label16 = new TLabel(this, "Label16");
  Label16->setCaption(
      "Click on a point on the first image then click on the corrresponding point on the second "
      "image.  Repeat for three total points.");
  Label16->setWordWrap(true);
  Label16->setBounds(8, 8, 370, 40);
  TEdit** big[] = {&bigX1, &bigY1, &bigX2, &bigY2, &bigX3, &bigY3};
  TEdit** little[] = {&littleX1, &littleY1, &littleX2, &littleY2, &littleX3, &littleY3};
  TLabel** titles[] = {&Label13, &Label14, &Label15};
  for (int p = 0; p < 3; ++p) {
    const int top = 56 + 30 * p;
    *titles[p] = new TLabel(this, "Label" + std::to_string(13 + p));
    (*titles[p])->setCaption("Point " + std::to_string(p + 1));
    (*titles[p])->setBounds(8, top + 4, 50, 16);
    const std::string n = std::to_string(p + 1);
    *big[2 * p] = pointEdit(this, "bigX" + n, "X" + n, 84, top);
    *big[2 * p + 1] = pointEdit(this, "bigY" + n, "Y" + n, 162, top);
    *little[2 * p] = pointEdit(this, "littleX" + n, "x" + n, 250, top);
    *little[2 * p + 1] = pointEdit(this, "littleY" + n, "y" + n, 328, top);
  }
  auto button = [&](const std::string& name, const char* caption, int left,
                    void (TForm31::*handler)(TObject*)) {
    TButton* b = new TButton(this, name);
    b->setCaption(caption);
    b->setBounds(left, 150, 75, 25);
    // The handler pointer is captured by value because the lambda runs on a click, after this
    // constructor's locals are gone.
    b->OnClick = [this, handler](TObject* sender) { (this->*handler)(sender); };
    return b;
  };
  Button1 = button("Button1", "Enter", 48, &TForm31::Button1Click);
  Button3 = button("Button3", "Clear", 156, &TForm31::Button3Click);
  Button2 = button("Button2", "Cancel", 264, &TForm31::Button2Click);
  Button1->Default = true;
  Button2->Cancel = true;
  setClientWidth(386);
  setClientHeight(190);
}

// The old copy is freed with firstRows, so that must still be its row count when this is called.
// Later releases of the new copy use firstRows too, so it must then equal bandRows.
void TForm31::setFirstBand8(unsigned char** band, int bandRows, int bandColumns) {
  releaseRows(firstBand8, firstRows);
  firstBand8 = zeroedCopy(band, bandRows, bandColumns);
}

// Tests characters, not the form of the number: "1.5" and "3-4" pass, "+5" fails, and empty text
// passes. solveTransform therefore checks the converted value as well.
bool TForm31::isIntegerText(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '-' && ch <= '9'; });
}

void TForm31::processMessages() { feedback().pump(); }

void TForm31::releaseBands() {
  releaseRows(firstBand8, firstRows);
  releaseRows(secondBand8, secondRows);
  releaseRows(warpedBand8, rows);
  releaseRows(shiftedFirstBand8, shiftedFirstRows);
  releaseRows(warpedBand16, rows);
  if (MainWindow) {
    // The session may share the 16-bit arrays, so its slots are compared and cleared while the
    // members still hold the addresses, before the release.
    if (MainWindow->bandSlot1Words == firstBand16) MainWindow->setBandSlot1Words(nullptr);
    if (MainWindow->bandSlot2Words == secondBand16) MainWindow->setBandSlot2Words(nullptr);
  }
  releaseRows(firstBand16, firstBand16Rows);
  releaseRows(secondBand16, secondBand16Rows);
}

void TForm31::pickControlPoint(int window, int x, int y) {
  const bool base = window == 1;
  bool& picking = base ? ImageForm->gcpPicking : ImageForm2->gcpPicking;
  int& state = base ? ImageForm->gcpPickState : ImageForm2->gcpPickState;
  if (!picking) return;
  if (state < 0 || state > 2) {
    feedback().log("case error");
    return;
  }
  TEdit* const bigEdits[] = {bigX1, bigY1, bigX2, bigY2, bigX3, bigY3};
  TEdit* const littleEdits[] = {littleX1, littleY1, littleX2, littleY2, littleX3, littleY3};
  TEdit* const* edits = base ? bigEdits : littleEdits;
  edits[2 * state]->setText(std::to_string(x));
  edits[2 * state + 1]->setText(std::to_string(y));
  // The state counts this window's own clicks. At state 1 a base click fills bigX2 and bigY2 and
  // leaves 2; the third click wraps to 0, so a fourth overwrites point 1.
  state = (state + 1) % 3;
  // Passing the turn keeps the pairs matched: a second click in the same window is ignored until
  // the other image has its point.
  picking = false;
  (base ? ImageForm2->gcpPicking : ImageForm->gcpPicking) = true;
}

void TForm31::Button3Click(TObject*) {
  for (TEdit* edit : {bigX1, bigY1, bigX2, bigY2, bigX3, bigY3, littleX1, littleY1, littleX2,
                      littleY2, littleX3, littleY3})
    edit->setText("0");
  // Both counters must go back together; with one left behind, point 1 of one image would be
  // paired with a later point of the other.
  ImageForm->setGcpPickState(0);
  ImageForm2->setGcpPickState(0);
  ImageForm->setGcpPicking(true);
  ImageForm2->setGcpPicking(false);
}

void TForm31::Button2Click(TObject*) { Close(); }

// A mode other than 1 or 2, such as the initial 0, does nothing and leaves the form open.
void TForm31::Button1Click(TObject*) {
  if (mode == 1) solveEightBitRegistration();
  if (mode == 2) solveSixteenBitRegistration();
}

bool TForm31::solveTransform() {
  Close();
  ImageForm->setGcpPicking(false);
  ImageForm2->setGcpPicking(false);
  // This order is the layout of points: base X and Y, then second x and y, so pair p starts at
  // index 4 * p.
  TEdit* const edits[12] = {bigX1,    bigY1,    littleX1, littleY1, bigX2,    bigY2,
                            littleX2, littleY2, bigX3,    bigY3,    littleX3, littleY3};
  for (int k = 0; k < 12; ++k) {
    const std::string text = edits[k]->Text();
    const int value = isIntegerText(text) ? StrToIntDef(text, 0) : 0;
    // StrToIntDef gives 0 for text it cannot convert, so "1.5" passes the character test and is
    // caught here. Empty text goes through as 0 and meets the next test.
    if (!isIntegerText(text) || (value == 0 && text != "0" && !text.empty())) {
      ShowMessage("Encountered illegal integer string");
      points[k] = 1;
    } else {
      points[k] = value;
    }
  }
  // The fields start at "0", so 0 counts as a point not picked; a click in row or column 0 is
  // refused too.
  if (std::any_of(points, points + 12, [](int32_t v) { return v <= 0; })) {
    ShowMessage("Please enter non zero transformation coordinates");
    Close();
    return false;
  }
  // Three points on one line (on either image) leave the system singular,
  // which the elimination's rounding can hide; the integer test cannot miss it.
  auto onOneLine = [this](int x) {
    // x is the index of the first X: 0 for the base image, 2 for the second. The result is a cross
    // product: (1,1), (2,2), (3,3) give 1 * 2 - 1 * 2 = 0. Coordinates are positive 32-bit values
    // by now, so 64 bits hold the products and their difference.
    const int64_t x1 = points[x], y1 = points[x + 1], x2 = points[x + 4], y2 = points[x + 5],
                  x3 = points[x + 8], y3 = points[x + 9];
    return (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1) == 0;
  };
  if (onOneLine(0) || onOneLine(2)) {
    ShowMessage(kNoTransform);
    releaseBands();
    return false;
  }
  gaussianProcessor = new GaussianProcessor;
  const bool solved = gaussianProcessor->solveAffine(points[0], points[1], points[2], points[3],
                                                     points[4], points[5], points[6], points[7],
                                                     points[8], points[9], points[10], points[11]);
  transform = {gaussianProcessor->getXCoefficient1(), gaussianProcessor->getXCoefficient2(),
               gaussianProcessor->getXCoefficient3(), gaussianProcessor->getYCoefficient1(),
               gaussianProcessor->getYCoefficient2(), gaussianProcessor->getYCoefficient3()};
  delete gaussianProcessor;
  gaussianProcessor = nullptr;
  // Non-finite coefficients must stop here: logWarpedCorners converts its results to int before
  // warpExtents makes its own check, and that conversion would be undefined.
  if (!solved || !transform.finite()) {
    ShowMessage(kNoTransform);
    releaseBands();
    return false;
  }
  return true;
}

void TForm31::solveEightBitRegistration() {
  if (solveTransform()) warpEightBitPair();
}

void TForm31::solveSixteenBitRegistration() {
  if (solveTransform()) warpSixteenBitPair();
}

void TForm31::logWarpedCorners() {
  corners = geometry::warpedCorners(transform, secondRows, secondColumns,
                                    ImageForm->isNorthernHemisphere());
  const struct {
    const char* label;
    int value;
  } lines[] = {{"ULX is:  ", corners.ulx}, {"ULY is:  ", corners.uly}, {"URX is:  ", corners.urx},
               {"URY is:  ", corners.ury}, {"LLX is:  ", corners.llx}, {"LLY is:  ", corners.lly},
               {"LRX is:  ", corners.lrx}, {"LRY is:  ", corners.lry}};
  for (const auto& line : lines) feedback().log(line.label + std::to_string(line.value));
  feedback().log("  ");
}

// On failure rows, columns and the offsets keep their old values. Minimum Y -20 and maximum Y 480
// give 500 rows and rowOffset -20; 30 and 530 give 530 rows, the first 30 lying above the moved
// image.
bool TForm31::computeWarpExtents() {
  const std::optional<geometry::WarpExtents> found =
      geometry::warpExtents(transform, secondRows, secondColumns);
  if (!found) return false;
  extents = *found;
  feedback().logLines({"minimum X is:  " + std::to_string(extents.minX),
                       "minimum Y is:  " + std::to_string(extents.minY),
                       "maximum X is:  " + std::to_string(extents.maxX),
                       "maximum Y is:  " + std::to_string(extents.maxY), "  "});
  rows = extents.rows;
  columns = extents.columns;
  feedback().logLines(
      {"rows is:  " + std::to_string(rows), "columns is:  " + std::to_string(columns), "  "});
  rowOffset = extents.rowOffset();
  columnOffset = extents.columnOffset();
  return true;
}

void TForm31::warpSecondBand8() {
  feedback().logLines({"rowOffset is:  " + std::to_string(rowOffset),
                       "columnOffset is:  " + std::to_string(columnOffset)});
  pushPixels(secondBand8, secondRows, secondColumns, transform, extents, warpedBand8);
}

void TForm31::warpSecondBands() {
  warpSecondBand8();
  // The same transform and grid as for the 8-bit band keep the two aligned pixel for pixel. The
  // source can go afterwards, as cutToCommonSize16 refills secondBand16.
  pushPixels(secondBand16, secondRows, secondColumns, transform, extents, warpedBand16);
  releaseRows(secondBand16, secondBand16Rows);
}

void TForm31::shiftFirstBand8() {
  shiftedFirstBand8 = geometry::shiftBand(firstBand8, firstRows, firstColumns, rowOffset,
                                          columnOffset, shiftedFirstRows, shiftedFirstColumns);
  // shiftBand has freed the old rows; a pointer left here would be freed again by releaseBands.
  firstBand8 = nullptr;
}

// Uses the same offsets and input size as shiftFirstBand8, so the result is shiftedFirstRows x
// shiftedFirstColumns too; cutToCommonSize16 relies on that.
void TForm31::shiftFirstBand16() {
  int shiftedRows = 0, shiftedColumns = 0;
  firstBand16 = geometry::shiftBand(firstBand16, firstRows, firstColumns, rowOffset, columnOffset,
                                    shiftedRows, shiftedColumns);
  firstBand16Rows = shiftedRows;
}

// A shifted base of 520 rows and a second image of 480 give 480 common rows. rows and columns must
// still describe the warped grid here, so this has to run before cutToCommonSize8 overwrites them.
void TForm31::cutToCommonSize16() {
  const int commonRows = std::min(shiftedFirstRows, secondRows);
  const int commonColumns = std::min(shiftedFirstColumns, secondColumns);
  firstBand16 = geometry::cutBand(firstBand16, shiftedFirstRows, shiftedFirstColumns, commonRows,
                                  commonColumns);
  secondBand16 = geometry::cutBand(warpedBand16, rows, columns, commonRows, commonColumns);
  warpedBand16 = nullptr;
  firstBand16Rows = secondBand16Rows = commonRows;
}

void TForm31::cutToCommonSize8() {
  const int commonRows = std::min(shiftedFirstRows, secondRows);
  const int commonColumns = std::min(shiftedFirstColumns, secondColumns);
  firstBand8 = geometry::cutBand(shiftedFirstBand8, shiftedFirstRows, shiftedFirstColumns,
                                 commonRows, commonColumns);
  shiftedFirstBand8 = nullptr;
  secondBand8 = geometry::cutBand(warpedBand8, rows, columns, commonRows, commonColumns);
  warpedBand8 = nullptr;
  // From here on rows and columns are the common size, which the drawing, the releases and
  // getCommonRows depend on.
  rows = commonRows;
  columns = commonColumns;
}

// Only negative offsets move the corner. With columnOffset -10, rowOffset -20 and 30-unit pixels,
// the upper-left X falls by 300 and the Y rises by 600, since map Y decreases down the rows.
void TForm31::applyShiftedGeoreference(int height, int width) {
  TMainWindow& w = *MainWindow;
  const double sx = w.getPixelScaleX(), sy = w.getPixelScaleY();
  const double ulx = w.getUpperLeftX() + std::min(columnOffset, 0) * sx;
  const double uly = w.getUpperLeftY() - std::min(rowOffset, 0) * sy;
  feedback().logLines({"ULX is:  " + FloatToStr(ulx), "ULY is:  " + FloatToStr(uly)});
  // Kept as real numbers (degrees too); the lower-right lies below the
  // upper-left in both hemispheres.
  const double lrx = width * sx + ulx;
  const double lry = uly - height * sy;
  w.setUpperLeftX(ulx);
  w.setUpperLeftY(uly);
  // A GeoTIFF tie point has six values, the raster position first and the map position from index
  // 3; shorter arrays are left alone.
  if (w.tiePoints && w.tiePointCount >= 6) {
    w.tiePoints[3] = ulx;
    w.tiePoints[4] = uly;
  }
  w.setSlot1Rows(height);
  w.setSlot1Columns(width);
  ImageForm->setImageRows(height);
  ImageForm->setImageColumns(width);
  ImageForm->setUpperLeftX(ulx);
  ImageForm->setUpperLeftY(uly);
  ImageForm->setLowerRightX(lrx);
  ImageForm->setLowerRightY(lry);
  Form10->setImageHeight(height);
  Form10->setImageWidth(width);
}

// Counterpart of prepareWarp. rows and columns now match the picture drawn in the second window:
// the warped grid after an 8-bit run, the common size after a 16-bit one.
void TForm31::finishWarp() {
  awaitedStepDone();
  MainWindow->setSlot2Rows(rows);
  MainWindow->setSlot2Columns(columns);
  delete allocationManager;
  allocationManager = nullptr;
  delete bmpImage;
  bmpImage = nullptr;
}

// The extents come before the allocations because rows and columns size the warped bands. The
// helpers are made after the size is accepted, so a refusal has just the bands to free.
bool TForm31::prepareWarp(bool sixteenBit) {
  logWarpedCorners();
  if (!computeWarpExtents()) {
    ShowMessage(kTooLarge);
    releaseBands();
    return false;
  }
  allocationManager = new AllocationManager;
  bmpImage = new CREATE_BMP_IMAGE;
  warpedBand8 = zeroedCopy<unsigned char>(nullptr, rows, columns);
  if (sixteenBit) warpedBand16 = zeroedCopy<uint16_t>(nullptr, rows, columns);
  secondBand8 = zeroedCopy<unsigned char>(nullptr, secondRows, secondColumns);
  bmpImage->copyBandFromImageForm2(secondBand8, secondRows, secondColumns);
  // 0 marks what no pixel reached: source zeros go in as 1.
  replaceValue<unsigned char>(secondBand8, secondRows, secondColumns, 0, 1);
  if (sixteenBit) replaceValue<uint16_t>(secondBand16, secondRows, secondColumns, 0, 1);
  return true;
}

void TForm31::warpEightBitPair() {
  if (!prepareWarp(false)) return;
  warpSecondBand8();
  // In a grid with more rows or columns than the source, some pixels may have received nothing and
  // still hold 0; the interpolation is for these.
  if (secondRows < rows || secondColumns < columns)
    Laplacian().interpolate8(rows, columns, warpedBand8, 50, 0);
  // Undoes the marking from prepareWarp. It must follow the interpolation, or black source pixels
  // would look like gaps. Source values 0 and 1 both end as 0.
  replaceValue<unsigned char>(warpedBand8, rows, columns, 1, 0);
  bmpImage->writeGray8ToBitmapForImageForm2(warpedBand8, rows, columns, secondBitmap());
  releaseRows(warpedBand8, rows);
  releaseRows(secondBand8, secondRows);
  // A negative offset means the warped grid begins above or left of the base image, so the base is
  // redrawn with the same margin. Otherwise both start at the same corner and the base picture
  // stays.
  if (rowOffset < 0 || columnOffset < 0) {
    shiftFirstBand8();
    bmpImage->writeGray8ToBitmapForImageFormNoLog(shiftedFirstBand8, shiftedFirstRows,
                                                  shiftedFirstColumns, baseBitmap());
    applyShiftedGeoreference(shiftedFirstRows, shiftedFirstColumns);
    releaseRows(shiftedFirstBand8, shiftedFirstRows);
  } else {
    releaseRows(firstBand8, firstRows);
  }
  finishWarp();
}

void TForm31::warpSixteenBitPair() {
  if (!prepareWarp(true)) return;
  warpSecondBands();
  // Already pushed into warpedBand8, and cutToCommonSize8 will store the registered band in this
  // same member.
  releaseRows(secondBand8, secondRows);
  if (secondRows < rows || secondColumns < columns) {
    Laplacian().interpolate8(rows, columns, warpedBand8, 50, 0);
    Laplacian().interpolate16(rows, columns, warpedBand16, 50, 0);
  }
  replaceValue<unsigned char>(warpedBand8, rows, columns, 1, 0);
  replaceValue<uint16_t>(warpedBand16, rows, columns, 1, 0);
  // Shifted (when an offset is negative) and cut to the common size in every case.
  const bool shifted = rowOffset < 0 || columnOffset < 0;
  shiftFirstBand8();
  shiftFirstBand16();
  cutToCommonSize16();
  cutToCommonSize8();
  bmpImage->writeGray8ToBitmapForImageFormNoLog(firstBand8, rows, columns, baseBitmap());
  bmpImage->writeGray8ToBitmapForImageForm2(secondBand8, rows, columns, secondBitmap());
  releaseRows(firstBand8, rows);
  releaseRows(secondBand8, rows);
  if (shifted) {
    applyShiftedGeoreference(rows, columns);
  } else {
    MainWindow->setSlot1Rows(rows);
    MainWindow->setSlot1Columns(columns);
  }
  finishWarp();
  // The session gets the addresses while the form stays the owner; releaseBands clears these slots
  // before freeing the pair.
  MainWindow->setBandSlot1Words(firstBand16);
  MainWindow->setBandSlot2Words(secondBand16);
}
