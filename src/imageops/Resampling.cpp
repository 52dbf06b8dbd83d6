// New bands made from a source band by nearest-neighbour rescaling,
// truncation, tile copies and whole-pixel shifts.
#include <algorithm>
#include <vector>

#include "imageops/GraphicsProcessor.h"
#include "imageops/OperationCarrier.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "vcl/Application.h"

// allocateRows points this at a new object for the length of one allocation, then deletes the
// object and sets the pointer back to null. newBandFromSource later passes it to releaseRows.
AllocationManager* graphicsAllocationManager = nullptr;

namespace {

// The unnamed first parameter is there for its type alone: it picks the 8-bit or 16-bit overload,
// so newBandFromSource can pass its source band and get rows of the same sample type. The rows are
// used after the manager that allocated them is gone.
unsigned char** allocateRows(unsigned char**, int rows, int columns) {
  graphicsAllocationManager = new AllocationManager;
  unsigned char** band = graphicsAllocationManager->allocateByteRows(nullptr, rows, columns);
  delete graphicsAllocationManager;
  graphicsAllocationManager = nullptr;
  return band;
}

uint16_t** allocateRows(uint16_t**, int rows, int columns) {
  graphicsAllocationManager = new AllocationManager;
  uint16_t** band = graphicsAllocationManager->allocateUInt16Rows(nullptr, rows, columns);
  delete graphicsAllocationManager;
  graphicsAllocationManager = nullptr;
  return band;
}

// The source index of each new index; -1 where it falls outside the source.
// The product is taken in extended precision, so that one just below a
// whole number is not rounded up to it (3 rows to 9: 0 0 0 0 1 1 1 2 2).
std::vector<int> sourceIndices(int newCount, int count, double scale) {
  // A negative count becomes an empty list; cast straight to size_t it would ask for an enormous
  // one.
  std::vector<int> indices(static_cast<size_t>(std::max(newCount, 0)));
  for (int i = 0; i < newCount; ++i) {
    const long double source = static_cast<long double>(i) * scale;
    // The range is tested before the cast, so each stored index is either -1 or valid for the
    // source. Scale 1 with 3 source rows and 5 new ones gives 0 1 2 -1 -1; scale 3 from 9 rows to
    // 3 gives 0 3 6.
    indices[size_t(i)] = source >= 0 && source < count ? static_cast<int>(source) : -1;
  }
  return indices;
}

// new(i, j) = band(rowOf[i], columnOf[j]), 0 where either index is -1, one
// progress step and pump per new row; the source band is freed.
template <class Sample>
Sample** newBandFromSource(Sample** band, int rows, const std::vector<int>& rowOf,
                           const std::vector<int>& columnOf) {
  // The size of the new band is just the length of the two index lists, so an empty list makes a
  // band with no rows or no columns.
  const int newRows = int(rowOf.size()), newColumns = int(columnOf.size());
  Sample** result = allocateRows(band, newRows, newColumns);
  imageops::forEachRow(0, newRows, newRows, imageops::Pump::afterEachStep, [&](int i) {
    Sample* out = result[i];
    if (rowOf[size_t(i)] < 0) {
      std::fill(out, out + newColumns, Sample(0));
      return;
    }
    const Sample* in = band[rowOf[size_t(i)]];
    for (int j = 0; j < newColumns; ++j) out[j] = columnOf[size_t(j)] < 0 ? 0 : in[columnOf[size_t(j)]];
  });
  // Has to follow the loop, which still reads the source. It takes the source's own row count, not
  // the new one. Callers must go on with the returned pointer, as the one they passed in is no
  // longer valid.
  releaseRows(band, rows, graphicsAllocationManager);
  return result;
}

// A size not above 0 is reported (once per dimension) and scaled by 1.
double scaleFor(int count, int newCount) {
  // Old size over new size, the distance in the source between neighbouring new samples: 4 columns
  // brought to 2 give 2, so columns 0 and 2 are taken. For a new size of 0 or less the returned
  // 1.0 is never applied, since sourceIndices then makes an empty list.
  if (newCount > 0) return static_cast<double>(count) / newCount;
  ShowMessage("Images probably do not overlap.  Please check your images.");
  return 1.0;
}

// Rows and columns are scaled independently, so the proportions of the picture may change.
template <class Sample>
Sample** scaleNearest(Sample** band, int rows, int columns, int newRows, int newColumns) {
  const double columnScale = scaleFor(columns, newColumns);
  const double rowScale = scaleFor(rows, newRows);
  return newBandFromSource(band, rows, sourceIndices(newRows, rows, rowScale),
                           sourceIndices(newColumns, columns, columnScale));
}

// A scale of 1 keeps the upper left part at its original size. A larger new size is allowed: going
// from 100 rows to 120 fills the last 20 with 0.
template <class Sample>
Sample** truncateBand(Sample** band, int rows, int columns, int newRows, int newColumns) {
  return newBandFromSource(band, rows, sourceIndices(newRows, rows, 1.0),
                           sourceIndices(newColumns, columns, 1.0));
}

}  // namespace

// The result is also kept in resizedBand, so that member and the caller hold the same rows;
// freeing them through one leaves the other dangling. The 16-bit version returns its band without
// storing it.
unsigned char** graphicsProcessor::scaleNearest8(unsigned char** band, int rows, int columns,
                                                 int newRows, int newColumns) {
  resizedBand = scaleNearest(band, rows, columns, newRows, newColumns);
  return resizedBand;
}

uint16_t** graphicsProcessor::scaleNearest16(uint16_t** band, int rows, int columns, int newRows,
                                             int newColumns) {
  return scaleNearest(band, rows, columns, newRows, newColumns);
}

unsigned char** graphicsProcessor::truncate8(unsigned char** band, int rows, int columns,
                                             int newRows, int newColumns) {
  resizedBand = truncateBand(band, rows, columns, newRows, newColumns);
  return resizedBand;
}

uint16_t** graphicsProcessor::truncate16(uint16_t** band, int rows, int columns, int newRows,
                                         int newColumns) {
  return truncateBand(band, rows, columns, newRows, newColumns);
}

// Fills a destination the caller has allocated with at least tileRows by tileColumns samples, and
// leaves the source alone. The tile may hang over any edge: with 10 source columns, firstColumn 8
// and tileColumns 4, it receives columns 8 and 9, then two zeros.
unsigned char** graphicsProcessor::copyTileRows(unsigned char** source,
                                                unsigned char** destination, int sourceRows,
                                                int sourceColumns, int tileRows, int tileColumns,
                                                int firstRow, int firstColumn) {
  for (int i = 0; i < tileRows; ++i) {
    // Widened before adding, so a large firstRow plus i cannot overflow an int.
    const long long r = static_cast<long long>(firstRow) + i;
    for (int j = 0; j < tileColumns; ++j) {
      const long long c = static_cast<long long>(firstColumn) + j;
      const bool inside = r >= 0 && r < sourceRows && c >= 0 && c < sourceColumns;
      destination[i][j] = inside ? source[r][c] : 0;
    }
  }
  return destination;
}

// Moves the sample at (r, c) to (r + rowShift, c + columnShift); positive shifts go down and to
// the right. Samples pushed past an edge are lost. The input band is freed and a new one returned.
unsigned char** graphicsProcessor::shiftPixels8(unsigned char** band, int columnShift,
                                                int rowShift, int rows, int columns) {
  unsigned char** shifted = allocateBytes(rows, columns);
  imageops::logLines({"Shifting the input array"});
  {
    imageops::ProgressRun progress(rows, imageops::Pump::afterEachStep);
    for (int r = 0; r < rows; ++r) {
      // Everything is cleared first because the copy below does not reach the strip that the shift
      // uncovers.
      std::fill(shifted[r], shifted[r] + columns, 0);
      progress.step();
    }
    // Clearing and copying each run the bar over rows steps, so it goes back to 0 between them.
    feedback().setProgressPosition(0);
    // Source rows and columns whose targets lie inside the band.
    const long long firstRow = std::max(0LL, -static_cast<long long>(rowShift));
    // With 10 rows and a rowShift of 3, source rows 0 to 6 land on 3 to 9; with -3, rows 3 to 9
    // land on 0 to 6. The 64-bit arithmetic keeps extreme shifts from overflowing.
    const long long endRow = std::min<long long>(rows, static_cast<long long>(rows) - rowShift);
    const long long firstColumn = std::max(0LL, -static_cast<long long>(columnShift));
    const long long endColumn =
        std::min<long long>(columns, static_cast<long long>(columns) - columnShift);
    for (long long r = firstRow; r < endRow; ++r) {
      // A shift of at least the full width leaves nothing to copy: 5 columns shifted by 7 end at
      // -2, before the start at 0, and std::copy must not be given such a reversed range.
      if (endColumn > firstColumn)
        std::copy(band[r] + firstColumn, band[r] + endColumn, shifted[r + rowShift] + firstColumn + columnShift);
      progress.step();
    }
  }
  freeBytes(band, rows);
  return shifted;
}

// Recolours in place, to 0, 80, 0, the pixels where 1.25 times the third plane exceeds the sum of
// the other two. With 40 and 60 in the first two, a third value of 81 gives 101.25 and is changed,
// while 80 gives exactly 100 and stays.
void graphicsProcessor::adjustLandsat8Bands345Color(int rows, int columns, unsigned char** plane1,
                                                    unsigned char** plane2,
                                                    unsigned char** plane3) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (1.25L * plane3[r][c] > plane1[r][c] + plane2[r][c]) {
        plane1[r][c] = 0;
        plane2[r][c] = 80;
        plane3[r][c] = 0;
      }
}
