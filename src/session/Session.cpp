/*
 * Gives access to the current Session, or to a static one while none is installed, and manages the
 * state it carries. The session owns its tie point, transformation and geo key buffers, which are
 * replaced, reset and deleted here. Band arrays sit in slots that may share a block, so they are
 * released through a pass that frees each block once. The remaining accessors read or write single
 * fields, and the last functions test whether a TIFF header describes a gray band.
 */
#include "session/Session.h"

#include <algorithm>
#include <iterator>
#include <utility>

#include "session/AllocationManager.h"

// Every member lives in SessionState, which Close resets whole: Session
// adds its accessors and nothing else to remember.
static_assert(sizeof(Session) == sizeof(void*) + sizeof(SessionState),
              "a Session member belongs in SessionState");

namespace {
Session* current = nullptr;
}

Session& session() {
  static Session standalone;
  return current ? *current : standalone;
}

void setCurrentSession(Session* s) { current = s; }

Session::~Session() {
  // Without this, session() would go on returning a reference to the destroyed object; with it,
  // later calls get the static session.
  if (current == this) current = nullptr;
  delete[] tiePoints;
  delete[] modelTransformation;
  delete[] geoKeyBuffer;
}

// Slot arrays are not freed here, yet their pointers are overwritten with start values, so
// releaseSlotArrays has to run first if their blocks are to be freed.
void Session::resetToStartValues() {
  delete[] tiePoints;
  delete[] modelTransformation;
  delete[] geoKeyBuffer;
  SessionState start;
  // These eight values outlive the reset; another field that should survive it needs a line here
  // too.
  start.informationMessagesOn = informationMessagesOn;
  start.fileVerificationOff = fileVerificationOff;
  start.installedMemoryKb = installedMemoryKb;
  start.freeMemoryKb = freeMemoryKb;
  start.totalPagingKb = totalPagingKb;
  start.freePagingKb = freePagingKb;
  start.totalVirtualKb = totalVirtualKb;
  start.freeVirtualKb = freeVirtualKb;
  // The cast restricts the assignment to the SessionState part. It also replaces the three buffer
  // pointers deleted above, so no stale address remains.
  static_cast<SessionState&>(*this) = std::move(start);
}

// Collects addresses, not ownership: null slots are skipped and an array held by two slots appears
// once. Passed to releaseSlotArrays as kept, the result spares the arrays held at this moment.
std::set<const void*> Session::slotArrays() const {
  std::set<const void*> held;
  for (unsigned char** SessionState::*slot : slotByteArrays)
    if (this->*slot) held.insert(this->*slot);
  for (uint16_t** SessionState::*slot : slotWordArrays)
    if (this->*slot) held.insert(this->*slot);
  return held;
}

void Session::releaseSlotArrays(const std::set<const void*>& kept) {
  std::set<const void*> freed;
  auto release = [&](auto& rows) {
    if (!rows || kept.count(rows)) return;
    // Two slots can share an array. If both hold P, the first insert succeeds and P is freed,
    // while the second insert fails and that slot is just cleared. The count of 0 is enough
    // because freeRows ignores it.
    if (freed.insert(rows).second) releaseRows(rows, 0);
    rows = nullptr;
  };
  for (unsigned char** SessionState::*slot : slotByteArrays) release(this->*slot);
  for (uint16_t** SessionState::*slot : slotWordArrays) release(this->*slot);
}

// INT_MIN must not be passed, since its negation does not fit an int.
int absInt(int value) { return value < 0 ? -value : value; }

void Session::setRgbFormShown(bool shown) { imageFormShown[rgbFormIndex] = shown; }
void Session::setSlot1Rows(int rows) { bandSlot1Rows = rows; }
void Session::setSlot1Columns(int columns) { bandSlot1Columns = columns; }
void Session::setSlot2Rows(int rows) { bandSlot2Rows = rows; }
void Session::setSlot2Columns(int columns) { bandSlot2Columns = columns; }
void Session::setSlot4Rows(int rows) { bandSlot4Rows = rows; }
void Session::setSlot4Columns(int columns) { bandSlot4Columns = columns; }

void Session::setUpperLeftX(double x) { upperLeftX = x; }
void Session::setUpperLeftY(double y) { upperLeftY = y; }
double Session::getUpperLeftX() const { return upperLeftX; }
double Session::getUpperLeftY() const { return upperLeftY; }
void Session::setPixelScaleX(double x) { pixelScaleX = x; }
void Session::setPixelScaleY(double y) { pixelScaleY = y; }
void Session::storePixelScaleX(double x) { pixelScaleX = x; }
void Session::storePixelScaleY(double y) { pixelScaleY = y; }
double Session::getPixelScaleX() const { return pixelScaleX; }
double Session::getPixelScaleY() const { return pixelScaleY; }
void Session::setTiePointI(double i) { tiePointI = i; }
void Session::setTiePointJ(double j) { tiePointJ = j; }

// A fresh copy of n values; the previous copy belongs to the session, so it goes.
static double* copyDoubles(double* previous, const double* values, int n) {
  // The old copy goes before the new values are read, so values must not point into previous.
  delete[] previous;
  if (n <= 0) return nullptr;
  auto* copy = new double[size_t(n)];
  std::copy(values, values + n, copy);
  return copy;
}

void Session::copyTiePoints(const double* values, int n) {
  tiePoints = copyDoubles(tiePoints, values, n);
  // The size follows the pointer, so a zero or negative n gives size 0 with a null buffer.
  // tiePointCount and tiePointsHeld are not touched and need their own calls.
  tiePointBufferSize = tiePoints ? n : 0;
}
void Session::setTiePointCount(int count) { tiePointCount = count; }
void Session::setTiePointsHeld(bool held) { tiePointsHeld = held; }
void Session::copyModelTransformation(const double* values, int n) {
  modelTransformation = copyDoubles(modelTransformation, values, n);
  modelTransformationBufferSize = modelTransformation ? n : 0;
}
void Session::setModelTransformationHeld(bool held) { modelTransformationHeld = held; }

void Session::allocateGeoKeyBuffer(int n) {
  delete[] geoKeyBuffer;
  // Cleared before the new allocation: if that throws, the session holds an empty buffer rather
  // than a deleted address.
  geoKeyBuffer = nullptr;
  geoKeyBufferSize = 0;
  if (n <= 0) return;
  geoKeyBuffer = new unsigned char[size_t(n)]();
  geoKeyBufferSize = n;
}
unsigned char* Session::getGeoKeyBuffer() const { return geoKeyBuffer; }
void Session::setFreeGeoKeysAfterWrite(bool v) { freeGeoKeysAfterWrite = v; }
double Session::getProjectedCsCode() const { return projectedCsCode; }

void Session::setBitsPerSample(int bits) { bitsPerSample = bits; }
void Session::setUse8BitDisplayBitmaps(bool v) { use8BitDisplayBitmaps = v; }
int Session::getDataBitDepth() const { return dataBitDepth; }
bool Session::getKeepBoth8And16Bit() const { return keepBoth8And16Bit; }
bool Session::getInformationMessagesOn() const { return informationMessagesOn; }
void Session::setInMemoryPixelLimit(int limit) { inMemoryPixelLimit = limit; }
void Session::setInputBoxResetPending(bool v) { inputBoxResetPending = v; }
double Session::getInputBoxResetPending() const { return inputBoxResetPending ? 1.0 : 0.0; }
int Session::getHsiTransformArgument() const { return hsiTransformArgument; }

// These four flags are independent: setting one does not clear the others.
void Session::setPanRatio2X(bool v) { panResultDoubled = v; }
void Session::setPanRatio3X(bool v) { panResultTripled = v; }
void Session::setPanRatio4X(bool v) { panResultQuadrupled = v; }
void Session::setPanRatio6X(bool v) { panResultSextupled = v; }
void Session::setSixBandSubsetPending(bool v) { sixBandSubsetPending = v; }
void Session::setResetSubsetCornersOnClose(bool v) { resetSubsetCornersOnClose = v; }
void Session::setBatchSubsetRunning(bool v) { batchSubsetRunning = v; }
bool Session::getBatchSubsetRunning() const { return batchSubsetRunning; }
bool Session::getBatchSubsetSelected() const { return batchSubsetSelected; }
void Session::setOutputBaseName(const std::string& name) { outputBaseName = name; }
void Session::setFirstFileName(const std::string& name) { fileNameSlots[0] = name; }

void Session::keepOpenedFiles(int files) {
  openedFiles = files;
  // Whole arrays are copied, here and back again in putBackOpenedFiles, so the two arrays of each
  // pair must have equal lengths.
  std::copy(std::begin(fileNameSlots), std::end(fileNameSlots), std::begin(openedNameSlots));
  std::copy(std::begin(extensionSlots), std::end(extensionSlots), std::begin(openedExtensionSlots));
}

// Restores the names and extensions saved by the last keepOpenedFiles; the file count saved with
// them is left as it is.
void Session::putBackOpenedFiles() {
  std::copy(std::begin(openedNameSlots), std::end(openedNameSlots), std::begin(fileNameSlots));
  std::copy(std::begin(openedExtensionSlots), std::end(openedExtensionSlots), std::begin(extensionSlots));
  namesPastPanSlot = 0;
}

double Session::getExtentScaleX1() const { return extentScaleX1; }
double Session::getExtentScaleY1() const { return extentScaleY1; }
double Session::getExtentScaleX2() const { return extentScaleX2; }
double Session::getExtentScaleY2() const { return extentScaleY2; }
int Session::getRescaledRows() const { return rescaledRows; }
int Session::getRescaledColumns() const { return rescaledColumns; }
void Session::setThumbnailWidth(int width) { thumbnailWidth = width; }
void Session::setThumbnailHeight(int height) { thumbnailHeight = height; }

int Session::getZoomFactor() const { return zoomFactor; }
void Session::setZoomImageClicked(bool v) { zoomImageClicked = v; }
void Session::setZoomPointPicked(bool v) { zoomPointPicked = v; }
void Session::setZoomSourceIsRgb(bool v) { zoomSourceIsRgb = v; }
bool Session::getDecomposeAs8Bit() const { return decomposeAs8Bit; }
void Session::setHistogramFormUsed(bool v) { histogramOutputShown = v; }
int Session::getInstalledMemoryKb() const { return installedMemoryKb; }

bool grayBandLayout(const TiffHeaderLayout& l, ProbedDepth depth, ProbedPlanes planes, bool fiveSampleBundle) {
  const bool eight = l.bitsPerSample == 8, sixteen = l.bitsPerSample == 16;
  // A depth other than the two named ones accepts both 8 and 16 bits.
  const bool depthAccepted = depth == ProbedDepth::eightBit     ? eight
                             : depth == ProbedDepth::sixteenBit ? sixteen
                                                                : eight || sixteen;
  const bool samplesAccepted = l.bitsPerSampleCount == 1 || (fiveSampleBundle && l.bitsPerSampleCount == 5);
  // With one sample per pixel, separate planes and interleaved samples are laid out alike, so
  // configuration 2 can pass: under chunkyOrOnePlane, 1 sample is accepted and 3 are refused.
  const bool planesAccepted =
      l.planarConfiguration == 1 || (planes == ProbedPlanes::chunkyOrOnePlane &&
                                     l.planarConfiguration == 2 && l.samplesPerPixel == 1);
  return l.photometric == 1 && l.compression == 1 && depthAccepted && samplesAccepted && planesAccepted;
}

bool Session::grayBandProbed(ProbedDepth depth, ProbedPlanes planes, bool fiveSampleBundle) const {
  // The values are matched to TiffHeaderLayout by position, so their order here has to follow that
  // type.
  return grayBandLayout(
      {compression, photometric, bitsPerSample, bitsPerSampleCount, planarConfiguration, samplesPerPixel}, depth,
      planes, fiveSampleBundle);
}
