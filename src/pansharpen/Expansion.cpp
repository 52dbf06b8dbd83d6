// Spreading a band or component onto the pan grid, and pixel doubling.
#include <algorithm>
#include <cstring>

#include "pansharpen/EngineArithmetic.h"
#include "pansharpen/PanSharpen.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

using imageops::forEachRow;
using imageops::Pump;

// Places the samples of a small plane at multiples of a factor in a pan-sized array of zeros, so
// that a later fill can compute the cells between them. spread does the placing and gets its sizes
// as arguments. expandToPanGrid wraps it for the object's own bands and sets rows and columns to
// the grid's size on the way, so a caller that still needs the source's row count must save it
// first. The client variants return a new array and release the source. The doubling methods work
// in place and expect samples at even rows and columns.
template <class T>
T** PAN_SHARPEN::spread(T** source, int sourceRows, int sourceColumns, int newRows_,
                        int newColumns_, int factor, int rowOffset, int columnOffset, T** into) {
  // A null into means a fresh array; otherwise the given rows are overwritten and returned.
  T** target = into ? into : newRows<T>(newRows_, newColumns_);
  // Whole cells only: 7 columns at factor 2 give gridColumns = 3, so samples land on columns 0, 2
  // and 4, and column 6 stays zero.
  const int gridRows = newRows_ / factor, gridColumns = newColumns_ / factor;
  // The columns whose source lies inside.
  const int first = std::max(0, columnOffset);
  // Keeps j - columnOffset inside the source row. With 5 source columns, an offset of -1 and a
  // wide enough grid, j runs from 0 to 3 and reads source columns 1 to 4.
  const int last = std::min(gridColumns, sourceColumns + columnOffset);
  // A negative column count would turn into a huge size_t, hence the clamp to 0.
  const size_t rowBytes = sizeof(T) * size_t(std::max(newColumns_, 0));
  // Each row zeroed and its grid cells set while it is in the cache: one
  // pass over the array.
  pansharpen::forEachRowInParallelWithProgress(0, newRows_, newRows_, newColumns_, [&](int r) {
    T* out = target[r];
    std::memset(out, 0, rowBytes);
    // A positive rowOffset moves the source down the grid: with factor 2 and rowOffset 1, output
    // row 2 has i = 1 and takes source row 0, while output row 0 has si = -1 and stays zero.
    const int i = r / factor, si = i - rowOffset;
    if (r % factor != 0 || i >= gridRows || si < 0 || si >= sourceRows) return;
    const T* in = source[si];
    int j = first;
    // Single-byte samples at factor 2 go through a helper that returns the column where the plain
    // loop goes on; the other cases run that loop from first.
    if constexpr (sizeof(T) == 1)
      if (factor == 2) j = pansharpen::spreadOntoEvenColumns(in, out, first, last, columnOffset);
    for (; j < last; ++j) out[factor * j] = in[j - columnOffset];
  });
  return target;
}
template unsigned char** PAN_SHARPEN::spread(unsigned char**, int, int, int, int, int, int, int,
                                             unsigned char**);

namespace {
// The last column takes the last grid column, then the last row the last
// grid row (where the array has room for them).
template <class T>
void copyEdges(T** a, int R, int C, int gridRow, int gridColumn, bool lastColumn, bool lastRow) {
  // The column goes first, so that the row copied afterwards already carries its last cell and the
  // corner is filled too. The range tests skip a grid line that falls outside the array.
  if (lastColumn && gridColumn >= 0 && gridColumn < C)
    for (int r = 0; r < R; ++r) a[r][C - 1] = a[r][gridColumn];
  if (lastRow && gridRow >= 0 && gridRow < R && R > 0)
    std::memcpy(a[R - 1], a[gridRow], sizeof(T) * size_t(C));
}

template <class T>
void replicateCells(T** a, int R, int C) {
  // Rounds up so that an odd R includes its last row: R = 5 gives rows 0, 2 and 4. The copy
  // downwards then has R / 2 = 2 pairs, row 0 to 1 and row 2 to 3.
  const int pairs = (R + 1) / 2;
  pansharpen::forEachRowOnAllCores(pairs, C, [&](int k) {
    for (int c = 0; c + 1 < C; c += 2) a[2 * k][c + 1] = a[2 * k][c];
  });
  // Must follow the pass above: it copies whole even rows, whose odd columns have to be set by
  // then.
  pansharpen::forEachRowOnAllCores(R / 2, C, [&](int k) {
    std::memcpy(a[2 * k + 1], a[2 * k], sizeof(T) * size_t(C));
  });
}
}  // namespace

template <class T>
T** PAN_SHARPEN::expandToPanGrid(T** source, int factor, int rowOffset, int columnOffset,
                                 bool edgeCopies, T** into) {
  // Saved before the members change, since spread needs the source's own size.
  const int sourceRows = rows, sourceColumns = columns;
  expandedColumns = panColumns;
  expandedRows = panRows;
  // From here on rows and columns describe the grid, and the next band expanded is read with these
  // sizes.
  columns = panColumns / factor;
  rows = panRows / factor;
  T** target = spread(source, sourceRows, sourceColumns, panRows, panColumns, factor, rowOffset,
                      columnOffset, into);
  // Edges are copied where the grid's count is not a multiple of factor. With panRows 24 and
  // factor 4, rows is 6 and 6 % 4 is 2, so grid row 20 is copied into row 23.
  if (edgeCopies && rows > 0 && columns > 0)
    copyEdges(target, panRows, panColumns, factor * (rows - 1), factor * (columns - 1),
              rows % factor != 0, columns % factor != 0);
  return target;
}

template unsigned char** PAN_SHARPEN::expandToPanGrid(unsigned char**, int, int, int, bool,
                                                      unsigned char**);
template uint16_t** PAN_SHARPEN::expandToPanGrid(uint16_t**, int, int, int, bool, uint16_t**);

// Leaves band allocated, unlike the hue and saturation versions below, which release their source.
unsigned char** PAN_SHARPEN::expandArrayByFactor(unsigned char** band, int factor) {
  return expandToPanGrid(band, factor, 0, 0, true);
}
unsigned char** PAN_SHARPEN::expandArray(unsigned char** band, int factor) {
  return expandArrayByFactor(band, factor);
}
uint16_t** PAN_SHARPEN::expandArrayByFactor16(uint16_t** band, int factor) {
  return expandToPanGrid(band, factor, 0, 0, true);
}
uint16_t** PAN_SHARPEN::expandArray16(uint16_t** band, int factor) {
  return expandArrayByFactor16(band, factor);
}

void PAN_SHARPEN::expandHueArray(int factor, int rowOffset, int columnOffset) {
  // expandToPanGrid changes rows, and hueArray has to be released with the count that held on
  // entry.
  const int sourceRows = rows;
  // After a failure nothing is expanded, but the source is still released. At factor 2 the hue
  // asks for no edge copies; the saturation asks for them at any factor.
  if (!failed)
    expandedHueArray = expandToPanGrid(hueArray, factor, rowOffset, columnOffset, factor != 2);
  releaseMember(hueArray, sourceRows);
}

void PAN_SHARPEN::expandSaturationArray(int factor, int rowOffset, int columnOffset) {
  const int sourceRows = rows;
  if (!failed)
    expandedSaturationArray =
        expandToPanGrid(saturationArray, factor, rowOffset, columnOffset, true);
  releaseMember(saturationArray, sourceRows);
}

void PAN_SHARPEN::replicate(unsigned char** a, int R, int C) { replicateCells(a, R, C); }

uint16_t** PAN_SHARPEN::replicateArray16(uint16_t** array, int rows_, int columns_) {
  replicateCells(array, rows_, columns_);
  return array;
}
uint16_t** PAN_SHARPEN::replicatePixels16(uint16_t** array, int rows_, int columns_) {
  return replicateArray16(array, rows_, columns_);
}

// ---- client arrays ------------------------------------------------------

unsigned char** PAN_SHARPEN::expandClientArray(unsigned char** source, int sourceRows,
                                               int sourceColumns, int newRows_, int newColumns_) {
  feedback().logLines({"Expanding client array", " "});
  unsigned char** target =
      spread(source, sourceRows, sourceColumns, newRows_, newColumns_, 2, 0, 0);
  // The source is used up here: the caller goes on with the returned array alone.
  releaseRows(source, sourceRows, allocationManager);
  return target;
}

uint16_t** PAN_SHARPEN::expandClientArray16(uint16_t** source, int sourceRows, int sourceColumns,
                                            int newRows_, int newColumns_) {
  feedback().logLines({"Expanding client array", " "});
  uint16_t** target = spread(source, sourceRows, sourceColumns, newRows_, newColumns_, 2, 0, 0);
  releaseRows(source, sourceRows, allocationManager);
  return target;
}

unsigned char** PAN_SHARPEN::expandClientArrayByFactor(unsigned char** source, int sourceRows,
                                                       int sourceColumns, int newRows_,
                                                       int newColumns_, int factor) {
  feedback().logLines({"Expanding client array", " "});
  unsigned char** target =
      spread(source, sourceRows, sourceColumns, newRows_, newColumns_, factor, 0, 0);
  // The edge position follows from the source's size: 3 source columns at factor 4 put the last
  // sample in column 8, which is copied to column 11 of a 12-column array. An empty source has no
  // last sample to copy.
  if (sourceRows > 0 && sourceColumns > 0)
    copyEdges(target, newRows_, newColumns_, factor * (sourceRows - 1),
              factor * (sourceColumns - 1), true, true);
  releaseRows(source, sourceRows, allocationManager);
  return target;
}
unsigned char** PAN_SHARPEN::expandClientArrayWithOffset(unsigned char** source, int sourceRows,
                                                         int sourceColumns, int newRows_,
                                                         int newColumns_, int factor) {
  return expandClientArrayByFactor(source, sourceRows, sourceColumns, newRows_, newColumns_,
                                   factor);
}

unsigned char** PAN_SHARPEN::reflectClientArray(unsigned char** array, int rows_, int columns_) {
  feedback().logLines({"Reflecting client array", " "});
  // Sets the same cells as replicate, but through forEachRow with a pump after each step. Even
  // rows are completed first, because the second pass copies them whole into the odd rows.
  forEachRow(0, rows_, rows_, Pump::afterEachStep, [&](int r) {
    if (r % 2 == 0)
      for (int c = 0; c + 1 < columns_; c += 2) array[r][c + 1] = array[r][c];
  });
  forEachRow(0, rows_, rows_, Pump::afterEachStep, [&](int r) {
    if (r % 2 == 0 && r + 1 < rows_) std::memcpy(array[r + 1], array[r], size_t(columns_));
  });
  return array;
}
