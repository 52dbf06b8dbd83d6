/*
 * Keeps the state the pan-sharpening stages share: pointers to the input bands, the two grid
 * sizes, the adjustments and a failed flag, with the helpers that allocate, release and write
 * rows. Bands and sizes have to be set first, since the loops and releases take their counts from
 * them. An error goes through fail, which logs a line and sets the flag; the pan-band steps then
 * return at once, so they can be called in a row without a check between them.
 */
#include <algorithm>
#include <cstdint>

#include "pansharpen/EngineArithmetic.h"
#include "pansharpen/PanSharpen.h"
#include "platform/ScratchFolder.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

using namespace pansharpen;

PAN_SHARPEN::PAN_SHARPEN() = default;

// Planes the engine made and still holds (a run stopped early, or kept in
// memory under the limit) go with it; the caller's bands stay the caller's.
PAN_SHARPEN::~PAN_SHARPEN() {
  // Hue and saturation planes have the bands' row count, the expanded ones the pan band's, so rows
  // and panRows must still be the counts the planes were made with.
  releaseMember(hueArray, rows);
  releaseMember(saturationArray, rows);
  releaseMember(expandedHueArray, panRows);
  releaseMember(expandedSaturationArray, panRows);
  releaseMember(expandedRedArray, panRows);
  releaseMember(expandedGreenArray, panRows);
  releaseMember(expandedBlueArray, panRows);
  releaseMember(expandedRedArray16, panRows);
  releaseMember(expandedGreenArray16, panRows);
  releaseMember(expandedBlueArray16, panRows);
}

void PAN_SHARPEN::setInputBands(unsigned char** blue, unsigned char** green, unsigned char** red,
                                unsigned char** pan, int rows_, int columns_, int panRows_,
                                int panColumns_) {
  // Only the pointers are kept: nothing is copied, so the arrays must stay alive while the engine
  // works, and stages such as the fast reverse transform release them.
  blueArray = blue;
  greenArray = green;
  redArray = red;
  panArray = pan;
  setSizes(rows_, columns_, panRows_, panColumns_);
}

void PAN_SHARPEN::setBands(unsigned char** blue, unsigned char** green, unsigned char** red,
                           unsigned char** pan, int rows_, int columns_, int panRows_,
                           int panColumns_) {
  setInputBands(blue, green, red, pan, rows_, columns_, panRows_, panColumns_);
}

void PAN_SHARPEN::setInputBands16(uint16_t** blue, uint16_t** green, uint16_t** red, uint16_t** pan,
                                  int rows_, int columns_, int panRows_, int panColumns_) {
  blueArray16 = blue;
  greenArray16 = green;
  redArray16 = red;
  panArray16 = pan;
  setSizes(rows_, columns_, panRows_, panColumns_);
}

void PAN_SHARPEN::setBands16(uint16_t** blue, uint16_t** green, uint16_t** red, uint16_t** pan,
                             int rows_, int columns_, int panRows_, int panColumns_) {
  setInputBands16(blue, green, red, pan, rows_, columns_, panRows_, panColumns_);
}

void PAN_SHARPEN::setInputBandsWithNir(unsigned char** blue, unsigned char** green,
                                       unsigned char** red, unsigned char** nir,
                                       unsigned char** pan, int rows_, int columns_, int panRows_,
                                       int panColumns_) {
  blueArray = blue;
  greenArray = green;
  redArray = red;
  nirArray = nir;
  // The pan band goes to sphericalPanArray here and panArray is left as it was, so the steps that
  // work on panArray do not see this one.
  sphericalPanArray = pan;
  setSizes(rows_, columns_, panRows_, panColumns_);
}

void PAN_SHARPEN::setBandsWithNir(unsigned char** blue, unsigned char** green, unsigned char** red,
                                  unsigned char** nir, unsigned char** pan, int rows_, int columns_,
                                  int panRows_, int panColumns_) {
  setInputBandsWithNir(blue, green, red, nir, pan, rows_, columns_, panRows_, panColumns_);
}

void PAN_SHARPEN::setSizes(int rows_, int columns_, int panRows_, int panColumns_) {
  rows = rows_;
  columns = columns_;
  panRows = panRows_;
  panColumns = panColumns_;
}

void PAN_SHARPEN::setPanSize(int panRows_, int panColumns_) {
  panRows = panRows_;
  panColumns = panColumns_;
}

void PAN_SHARPEN::setPixelLimit(int limit) { inMemoryPixelLimit = limit; }
void PAN_SHARPEN::setInMemoryPixelLimit(int limit) { setPixelLimit(limit); }
void PAN_SHARPEN::setLinearRegressionValue(int value) { linearRegressionValue = value; }
void PAN_SHARPEN::setAdjustments(const ColourAdjustments& a) { adjustments = a; }

void PAN_SHARPEN::processMessages() { feedback().pump(); }

template <class T>
T** PAN_SHARPEN::newRows(int count, int width) {
  allocationManager = new AllocationManager;
  T** array;
  if constexpr (sizeof(T) == 1)
    array = allocationManager->allocateByteRows(nullptr, count, width);
  else
    array = allocationManager->allocateUInt16Rows(nullptr, count, width);
  delete allocationManager;
  allocationManager = nullptr;
  return array;
}
// The template bodies are in this file, while ReverseHsi.cpp calls them for both sample types;
// without these instantiations the link would fail.
template unsigned char** PAN_SHARPEN::newRows<unsigned char>(int, int);
template uint16_t** PAN_SHARPEN::newRows<uint16_t>(int, int);

template <class T>
void PAN_SHARPEN::releaseMember(T**& array, int count) {
  // Null is skipped, so a plane that was never made can be passed too. The pointer comes by
  // reference: fastReverse goes over its bands twice and relies on finding null the second time.
  if (array) releaseRows(array, count, allocationManager);
}
template void PAN_SHARPEN::releaseMember<unsigned char>(unsigned char**&, int);
template void PAN_SHARPEN::releaseMember<uint16_t>(uint16_t**&, int);

void PAN_SHARPEN::releaseByteArray(unsigned char** array, int count) {
  // The pointer is a copy, so the caller's own variable keeps the old address and must not be used
  // again.
  releaseRows(array, count, allocationManager);
}
void PAN_SHARPEN::freeArray(unsigned char** array, int count) { releaseByteArray(array, count); }
void PAN_SHARPEN::releaseUInt16Array(uint16_t** array, int count) {
  releaseRows(array, count, allocationManager);
}
void PAN_SHARPEN::freeArray16(uint16_t** array, int count) { releaseUInt16Array(array, count); }

// ---- scratch files ------------------------------------------------------

void PAN_SHARPEN::fail(const std::string& line) {
  feedback().log(line);
  // The flag stays set, as nothing in these methods clears it, so one failure makes the later
  // stages skip their work.
  failed = true;
}

bool PAN_SHARPEN::openNew(std::fstream& stream, const std::string& path, const std::string& line) {
  // trunc creates the file or empties an old one, and opening for both directions lets fastReverse
  // read back what it wrote through the same stream.
  stream.open(path, std::ios::in | std::ios::out | std::ios::binary | std::ios::trunc);
  if (!stream.is_open()) fail(line);
  return stream.is_open();
}

bool PAN_SHARPEN::openExisting(std::fstream& stream, const std::string& path,
                               const std::string& line) {
  // Rows are read one at a time: a large buffer saves a call for each.
  constexpr size_t bufferBytes = size_t(1) << 20;
  // The stream uses the buffer without owning it, so readBuffers has to keep it alive for as long
  // as the stream reads.
  readBuffers.push_back(std::make_unique<char[]>(bufferBytes));
  stream.rdbuf()->pubsetbuf(readBuffers.back().get(), std::streamsize(bufferBytes));
  stream.open(path, std::ios::in | std::ios::binary);
  if (!stream.is_open()) fail(line);
  return stream.is_open();
}

void PAN_SHARPEN::writeRowRuns(std::fstream& stream, unsigned char* const* array, int count,
                               int width, const std::function<void(int)>& afterWrite) {
  // At most 4 MiB go out in one write, but at least one row: a width of 1000 gives 4194 rows.
  const int64_t rowsPerWrite = std::max<int64_t>(1, (int64_t(1) << 22) / std::max(width, 1));
  for (int r = 0; r < count && stream;) {
    // The run grows only while each row starts where the one before it ends in memory, so rows
    // that lie apart are written one by one. A failed stream ends the loop early, and the caller
    // has to test it.
    int end = r + 1;
    while (end < count && end - r < rowsPerWrite && array[end] == array[end - 1] + width) ++end;
    stream.write(reinterpret_cast<const char*>(array[r]), std::streamsize(end - r) * width);
    if (afterWrite) afterWrite(end - r);
    r = end;
  }
}

bool PAN_SHARPEN::writeRows(std::fstream& stream, unsigned char** array, int count, int width,
                            const std::string& line) {
  {
    // The bar steps a row at a time and messages are pumped after each write.
    imageops::ProgressRun progress(count, imageops::Pump::off);
    writeRowRuns(stream, array, count, width, [&](int written) {
      for (int r = 0; r < written; ++r) progress.step();
      processMessages();
    });
  }
  // Flushing before the test brings errors of still buffered bytes to light; closing can fail too
  // and is tested after it.
  stream.flush();
  const bool written = bool(stream);
  stream.close();
  if (!written || stream.fail()) fail(line);
  // An earlier failure also gives false here, even when this file was written in full.
  return !failed;
}

void PAN_SHARPEN::writeArrayToNamedFile(unsigned char** array, std::fstream& stream,
                                        const std::string& path) {
  const std::string line = "could not open output file";
  // The folder has to exist before the file can be created. The array must have the pan size, as
  // panRows and panColumns set what is written.
  createScratchFolder();
  if (!openNew(stream, path, line)) return;
  feedback().log("Writing array to disk");
  writeRows(stream, array, panRows, panColumns, line);
}

// ---- the pan band ---------------------------------------------------------

void PAN_SHARPEN::adjustPanArray() {
  if (failed) return;
  const int offset = adjustments.panChannelOn ? adjustments.panChannel : 0;
  feedback().log(" ");
  if (offset == 0) return;  // every pixel stays
  imageops::forEachRow(0, panRows, panRows, imageops::Pump::afterEachStep, [&](int r) {
    // Pixels of 0 stay 0: with an offset of 20 a pixel of 100 becomes 120, and one of 0 is
    // untouched.
    unsigned char* row = panArray[r];
    for (int c = 0; c < panColumns; ++c)
      if (row[c] != 0) row[c] = clipByte(row[c] + offset);
  });
}

// The intensity lands on the pan cells of the multispectral grid, k = panRows / rows.
void PAN_SHARPEN::mergeIntensityArray() {
  if (failed || rows <= 0) return;
  const int k = panRows / rows;
  imageops::forEachRow(0, rows, rows, imageops::Pump::afterEachStep, [&](int i) {
    if (k * i >= panRows) return;
    for (int j = 0; j < columns && k * j < panColumns; ++j)
      panArray[k * i][k * j] = static_cast<unsigned char>(
          meanOfThree(redArray[i][j] + greenArray[i][j] + blueArray[i][j]));
  });
}
void PAN_SHARPEN::mergeIntensityIntoPan() { mergeIntensityArray(); }

unsigned char PAN_SHARPEN::minimumOfThree(unsigned char a, unsigned char b, unsigned char c) {
  // The result is also left in minimumValue, so calls from several threads would write the same
  // member.
  minimumValue = pansharpen::smallestOfThree(a, b, c);
  return minimumValue;
}

// Copies each selected cell right and down; border cells of odd rows and
// columns take the mean of their three neighbours.
void PAN_SHARPEN::interpolateIntensityArray(int iterations) {
  if (failed) return;
  const int R = panRows, C = panColumns;
  auto odd = [](int i) { return i % 2 != 0; };
  runPasses(iterations, [&] {
    relaxationSweep<1>(
        panArray, R, C, [](int r, int c) { return r % 2 != 0 || c % 2 != 0; },
        [](unsigned char** a, int r, int c) {
          a[r][c + 1] = a[r][c];
          a[r + 1][c] = a[r][c];
        },
        odd, odd, [] {});
  });
}
