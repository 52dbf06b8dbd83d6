// The small accessors through which other subsystems reach the session.
#include <algorithm>

#include "app/MainWindow.h"

int absInt(int value) { return value < 0 ? -value : value; }

// Marks the form at the current rgbFormIndex, so that index must be set and within the array
// before the call.
void TMainWindow::setRgbFormShown(bool shown) { imageFormShown[rgbFormIndex] = shown; }
// The slot setters store the number alone; they neither allocate nor resize a band, so the caller
// keeps the sizes in step with the data.
void TMainWindow::setSlot1Rows(int rows) { bandSlot1Rows = rows; }
void TMainWindow::setSlot1Columns(int columns) { bandSlot1Columns = columns; }
void TMainWindow::setSlot2Rows(int rows) { bandSlot2Rows = rows; }
void TMainWindow::setSlot2Columns(int columns) { bandSlot2Columns = columns; }
void TMainWindow::setSlot4Rows(int rows) { bandSlot4Rows = rows; }
void TMainWindow::setSlot4Columns(int columns) { bandSlot4Columns = columns; }

void TMainWindow::setUpperLeftX(double x) { upperLeftX = x; }
void TMainWindow::setUpperLeftY(double y) { upperLeftY = y; }
double TMainWindow::getUpperLeftX() const { return upperLeftX; }
double TMainWindow::getUpperLeftY() const { return upperLeftY; }
void TMainWindow::setPixelScaleX(double x) { pixelScaleX = x; }
void TMainWindow::setPixelScaleY(double y) { pixelScaleY = y; }
// Writes the same field as setPixelScaleX, so whichever of the two is called last decides the
// value.
void TMainWindow::storePixelScaleX(double x) { pixelScaleX = x; }
void TMainWindow::storePixelScaleY(double y) { pixelScaleY = y; }
double TMainWindow::getPixelScaleX() const { return pixelScaleX; }
double TMainWindow::getPixelScaleY() const { return pixelScaleY; }
void TMainWindow::setTiePointI(double i) { tiePointI = i; }
void TMainWindow::setTiePointJ(double j) { tiePointJ = j; }

// A fresh copy of n values; the previous copy belongs to the session, so it goes.
static double* copyDoubles(double* previous, const double* values, int n) {
  // The old array is freed before the new one is filled, so values must not point into it.
  // Deleting null is allowed, which covers the first call.
  delete[] previous;
  // A count of zero or less drops the old values and leaves the session with null.
  if (n <= 0) return nullptr;
  auto* copy = new double[size_t(n)];
  std::copy(values, values + n, copy);
  return copy;
}

void TMainWindow::copyTiePoints(const double* values, int n) {
  // The result must be stored back, because the old pointer is no longer valid. The count and the
  // held flag do not follow by themselves: after copying 6 values the caller still calls
  // setTiePointCount and setTiePointsHeld.
  tiePoints = copyDoubles(tiePoints, values, n);
}
void TMainWindow::setTiePointCount(int count) { tiePointCount = count; }
void TMainWindow::setTiePointsHeld(bool held) { tiePointsHeld = held; }
void TMainWindow::copyModelTransformation(const double* values, int n) {
  // Works as for the tie points, but n is not kept anywhere here, and setModelTransformationHeld
  // is a separate call.
  modelTransformation = copyDoubles(modelTransformation, values, n);
}
void TMainWindow::setModelTransformationHeld(bool held) { modelTransformationHeld = held; }

void TMainWindow::allocateGeoKeyBuffer(int n) {
  delete[] geoKeyBuffer;
  // Pointer and size are cleared before the new allocation, so if n is not positive or new throws,
  // they still agree on an empty buffer.
  geoKeyBuffer = nullptr;
  geoKeyBufferSize = 0;
  if (n <= 0) return;
  // The empty parentheses fill the buffer with zeros.
  geoKeyBuffer = new unsigned char[size_t(n)]();
  geoKeyBufferSize = n;
}
// The session keeps ownership. The pointer is null when no buffer is held and becomes invalid at
// the next allocateGeoKeyBuffer.
unsigned char* TMainWindow::getGeoKeyBuffer() const { return geoKeyBuffer; }
void TMainWindow::setFreeGeoKeysAfterWrite(bool v) { freeGeoKeysAfterWrite = v; }
double TMainWindow::getProjectedCsCode() const { return projectedCsCode; }

void TMainWindow::setBitsPerSample(int bits) { bitsPerSample = bits; }
void TMainWindow::setUse8BitDisplayBitmaps(bool v) { use8BitDisplayBitmaps = v; }
int TMainWindow::getDataBitDepth() const { return dataBitDepth; }
bool TMainWindow::getKeepBoth8And16Bit() const { return keepBoth8And16Bit; }
bool TMainWindow::getInformationMessagesOn() const { return informationMessagesOn; }
void TMainWindow::setInMemoryPixelLimit(int limit) { inMemoryPixelLimit = limit; }
void TMainWindow::setInputBoxResetPending(bool v) { inputBoxResetPending = v; }
// Hands the flag out as a number, 1.0 for pending and 0.0 for not, while the setter takes a bool.
double TMainWindow::getInputBoxResetPending() const { return inputBoxResetPending ? 1.0 : 0.0; }
int TMainWindow::getHsiTransformArgument() const { return hsiTransformArgument; }

// The four ratio flags are independent: setting one does not clear the others, so a caller that
// changes the ratio must also reset the old flag.
void TMainWindow::setPanRatio2X(bool v) { panResultDoubled = v; }
void TMainWindow::setPanRatio3X(bool v) { panResultTripled = v; }
void TMainWindow::setPanRatio4X(bool v) { panResultQuadrupled = v; }
void TMainWindow::setPanRatio6X(bool v) { panResultSextupled = v; }
void TMainWindow::setSixBandSubsetPending(bool v) { sixBandSubsetPending = v; }
void TMainWindow::setResetSubsetCornersOnClose(bool v) { resetSubsetCornersOnClose = v; }
void TMainWindow::setBatchSubsetRunning(bool v) { batchSubsetRunning = v; }
bool TMainWindow::getBatchSubsetRunning() const { return batchSubsetRunning; }
bool TMainWindow::getBatchSubsetSelected() const { return batchSubsetSelected; }
void TMainWindow::setOutputBaseName(const std::string& name) { outputBaseName = name; }
// Replaces slot 0 only; the names in the other slots stay as they are.
void TMainWindow::setFirstFileName(const std::string& name) { fileNameSlots[0] = name; }

double TMainWindow::getExtentScaleX1() const { return extentScaleX1; }
double TMainWindow::getExtentScaleY1() const { return extentScaleY1; }
double TMainWindow::getExtentScaleX2() const { return extentScaleX2; }
double TMainWindow::getExtentScaleY2() const { return extentScaleY2; }
int TMainWindow::getRescaledRows() const { return rescaledRows; }
int TMainWindow::getRescaledColumns() const { return rescaledColumns; }
void TMainWindow::setThumbnailWidth(int width) { thumbnailWidth = width; }
void TMainWindow::setThumbnailHeight(int height) { thumbnailHeight = height; }

int TMainWindow::getZoomFactor() const { return zoomFactor; }
void TMainWindow::setZoomImageClicked(bool v) { zoomImageClicked = v; }
void TMainWindow::setZoomPointPicked(bool v) { zoomPointPicked = v; }
void TMainWindow::setZoomSourceIsRgb(bool v) { zoomSourceIsRgb = v; }
bool TMainWindow::getDecomposeAs8Bit() const { return decomposeAs8Bit; }
// The field has another name than the setter: it is histogramOutputShown that changes.
void TMainWindow::setHistogramFormUsed(bool v) { histogramOutputShown = v; }
int TMainWindow::getInstalledMemoryKb() const { return installedMemoryKb; }
