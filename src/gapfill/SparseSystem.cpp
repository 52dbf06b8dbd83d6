/*
 * Turns a band with gaps into a sparse system of equations, and the solution of that system back
 * into a band. buildSystem takes the band over, keeps a byte copy for the output, writes the
 * equations and leaves a right-hand side and a start estimate for the solver. fillGapsFromSolution
 * then replaces only the gap pixels in the byte copy. The index and coefficient tables stay with
 * the allocation manager until releaseTables, which must come after the last product that reads
 * them.
 */
#include "gapfill/SparseSystem.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <new>

#include "gapfill/ComputationManager.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

SparseSystem::SparseSystem(int rows, int columns, int laplacianIterations,
                           int thinPlateIterations)
    : allocationManager(new AllocationManager),
      computationManager(new ComputationManager),
      rows(rows),
      columns(columns),
      laplacianIterations(laplacianIterations),
      thinPlateIterations(thinPlateIterations) {}

int32_t** SparseSystem::getIndexRows() const { return allocationManager->getWordBufferA(); }
int8_t** SparseSystem::getCoefficientRows() const { return allocationManager->getWordBufferB(); }
int8_t* SparseSystem::getEntryCounts() const { return allocationManager->getByteBuffer(); }

// Undoes a build that failed part way. It frees the rows using the current row count, so rows must
// not change between the allocation and this call. The system tables are left for releaseTables.
void SparseSystem::freeBuild() {
  if (image) allocationManager->freeFloatRows(image, rows);
  if (outputBand) allocationManager->freeByteRows(outputBand, rows);
  allocationManager->freeBuffer(rightHandSide);
  allocationManager->freeBuffer(initialEstimate);
  image = nullptr;
  // Only cleared, here and at the end of a build: the estimate is dropped together with image and
  // gets no release of its own.
  laplacianEstimate = nullptr;
  outputBand = nullptr;
  rightHandSide = nullptr;
  initialEstimate = nullptr;
}

// Owns band from the moment of the call and frees it on success and failure alike, so the caller
// must not touch it afterwards.
bool SparseSystem::buildSystem(int rowCount, int columnCount, unsigned char** band) {
  rows = rowCount;
  columns = columnCount;
  const int64_t pixels = int64_t(rows) * int64_t(columns);
  constexpr int64_t limit = std::numeric_limits<int32_t>::max();
  // Smaller bands are refused before anything is allocated. The pixel count is formed in 64 bits
  // so that the comparison with the int32 limit holds.
  if (rows < 2 || columns < 2 || pixels > limit) {
    if (band) allocationManager->freeByteRows(band, rows);
    return false;
  }
  try {
    image = allocationManager->allocateFloatRowsWithProgress(nullptr, rows, columns);
    outputBand = allocationManager->allocateByteRows(nullptr, rows, columns);
    for (int r = 0; r < rows; ++r) {
      // Both 0 and 255 count as gaps, and here they become the single value 0. The byte copy keeps
      // the original values, which is why fillGapsFromSolution tests for both.
      for (int c = 0; c < columns; ++c) image[r][c] = band[r][c] == 255 ? 0.0f : float(band[r][c]);
      std::copy_n(band[r], columns, outputBand[r]);
    }
    allocationManager->freeByteRows(band, rows);
    // Cleared so that the handler below does not free the band again if a later allocation fails.
    band = nullptr;

    knownPixels = computationManager->countKnownPixels(image, rows, columns);
    const int64_t equations = pixels + knownPixels;
    // Pixels that fit on their own may not fit with the data rows added: 1600000000 pixels with
    // 600000000 known make 2200000000 equations, above 2147483647. The exception derives from
    // std::bad_alloc, so the handler below catches it.
    if (equations > limit) throw std::bad_array_new_length();
    const int64_t entries = ComputationManager::entryCount(rows, columns, knownPixels);
    allocationManager->allocateWordBufferA(rows, columns, knownPixels, entries);
    allocationManager->allocateWordBufferB(rows, columns, knownPixels, entries);
    allocationManager->allocateByteBuffer(rows, columns, knownPixels);
    // The getters return what the manager holds at the time, so they are read after the three
    // allocations.
    int32_t** indexRows = getIndexRows();
    int8_t** coefficientRows = getCoefficientRows();
    int8_t* entryCounts = getEntryCounts();
    ComputationManager& writer = *computationManager;
    using Writer = void (ComputationManager::*)(int32_t**, int8_t**, int8_t*, int, int);
    // One writer adds the rows for corners, edges and interior in this order, through a table of
    // member pointers with a common signature.
    for (Writer add : {&ComputationManager::addTopLeftCornerRow,
                       &ComputationManager::addTopRightCornerRow,
                       &ComputationManager::addBottomLeftCornerRow,
                       &ComputationManager::addBottomRightCornerRow,
                       &ComputationManager::addLeftEdgeRows, &ComputationManager::addRightEdgeRows,
                       &ComputationManager::addTopEdgeRows, &ComputationManager::addBottomEdgeRows,
                       &ComputationManager::addInteriorRows})
      (writer.*add)(indexRows, coefficientRows, entryCounts, rows, columns);
    // The data rows follow all the others, and the right-hand side below is filled from the
    // matching offset.
    writer.addDataRows(image, indexRows, coefficientRows, entryCounts, rows, columns);
    equationCount = writer.getEquationCount();

    rightHandSide = allocationManager->allocateFloatBuffer(nullptr, equationCount);
    // Everything outside the data rows keeps a right-hand side of zero, so the whole vector is
    // cleared before the known values are put in.
    writer.zeroValues(rightHandSide, equationCount);
    writer.fillDataValues(rightHandSide, image, rows, columns,
                          writer.getDataRowOffset(rows, columns));

    feedback().logLines({"  ", "Get Laplacian initial estimate.  "});
    computeLaplacianEstimate();
    initialEstimate = allocationManager->allocateFloatBuffer(nullptr, int(pixels));
    // The solver wants one contiguous vector, so the estimate is flattened while image is still
    // allocated.
    flattenEstimate(initialEstimate, laplacianEstimate, rows, columns);
    allocationManager->freeFloatRows(image, rows);
    image = nullptr;
    laplacianEstimate = nullptr;
    return true;
  } catch (const std::bad_alloc&) {
    if (band) allocationManager->freeByteRows(band, rows);
    // Frees whatever had been made by then; the members are null again afterwards, so a later
    // release finds nothing stale.
    freeBuild();
    return false;
  }
}

float** SparseSystem::computeLaplacianEstimate() {
  laplacianEstimate = computationManager->computeLaplacianEstimate(
      rows, columns, image, laplacianIterations, thinPlateIterations);
  return laplacianEstimate;
}

float* SparseSystem::flattenEstimate(float* target, float** floatRows, int rowCount,
                                     int columnCount) {
  // Raster order: with 10 columns, row 2 and column 3 go to index 23. The functions that read the
  // solution back use the same order.
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < columnCount; ++c)
      target[size_t(r) * size_t(columnCount) + size_t(c)] = floatRows[r][c];
  return target;
}

namespace {

// Overshoot next to bright pixels stays white instead of wrapping to black.
unsigned char solutionByte(float solution) {
  // Clamping comes before the cast because a float outside the byte range has no defined
  // conversion. 254.9 gives 254, 300 gives 255, and -3 gives 0; a NaN fails both comparisons and
  // also gives 0.
  const float value = std::trunc(solution);
  return value >= 255.0f ? 255 : value > 0.0f ? (unsigned char)value : 0;
}

}  // namespace

// Converts the solution at each pixel, known ones included, unlike fillGapsFromSolution.
unsigned char** SparseSystem::solutionToBytes(const float* solution, unsigned char** output,
                                              int rowCount, int columnCount) {
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < columnCount; ++c)
      output[r][c] = solutionByte(solution[size_t(r) * size_t(columnCount) + size_t(c)]);
  return output;
}

// Pixels from 1 to 254 keep their exact input value, although the solution may differ slightly
// there. The returned rows are the member itself, so a second call would treat the filled band as
// its input.
unsigned char** SparseSystem::fillGapsFromSolution(const float* solution) {
  for (int r = 0; r < rows; ++r) {
    unsigned char* row = outputBand[r];
    const float* values = solution + size_t(r) * size_t(columns);
    for (int c = 0; c < columns; ++c)
      if (row[c] == 0 || row[c] == 255) row[c] = solutionByte(values[c]);
  }
  return outputBand;
}

// The tables are reached through the allocation manager, so they are freed before it is deleted.
// Clearing the pointers makes a second call harmless, but the table getters must not be used after
// the first.
void SparseSystem::releaseTables() {
  if (allocationManager) {
    if (int32_t** indexRows = getIndexRows()) allocationManager->freeSystemRows(indexRows);
    if (int8_t** coefficientRows = getCoefficientRows())
      allocationManager->freeSystemRows(coefficientRows);
    allocationManager->freeBuffer(getEntryCounts());
  }
  delete allocationManager;
  delete computationManager;
  allocationManager = nullptr;
  computationManager = nullptr;
}
