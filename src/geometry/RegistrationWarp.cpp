/*
 * Does the pixel work of the registration on bands held as arrays of row pointers. warpExtents
 * sizes the target grid, pushPixels writes the source into it, and shiftBand and cutBand bring
 * bands to a matching frame and size. The last two free their input and return a new band, while
 * pushPixels and replaceValue work on arrays the caller keeps.
 */
#include "geometry/RegistrationWarp.h"

#include <algorithm>

#include "imageops/OperationCarrier.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

namespace geometry {

namespace {

using imageops::forEachRow;
using imageops::Pump;

constexpr double kLargestGrid = 400000000;

template <class T>
T** allocateZeroed(int rows, int columns);
template <>
unsigned char** allocateZeroed(int rows, int columns) {
  unsigned char** band = AllocationManager().allocateByteRows(nullptr, rows, columns);
  for (int r = 0; r < rows; ++r) std::fill(band[r], band[r] + columns, 0);
  return band;
}
template <>
uint16_t** allocateZeroed(int rows, int columns) {
  uint16_t** band = AllocationManager().allocateUInt16Rows(nullptr, rows, columns);
  for (int r = 0; r < rows; ++r) std::fill(band[r], band[r] + columns, uint16_t(0));
  return band;
}

// The pointer arrives by value, so the caller's own variable still holds the freed address and
// must be replaced, as shiftFirstBand8 does.
void release(unsigned char** band, int rows) { releaseRows(band, rows); }
void release(uint16_t** band, int rows) { releaseRows(band, rows); }

}  // namespace

bool Affine::finite() const {
  for (double v : {a, b, c, d, e, f})
    if (!std::isfinite(v)) return false;
  return true;
}

// Corners are taken at columns and rows, one past the last pixel. With a = 1, c = 100 and 500
// columns, urx is 600 when b is 0 or not.
WarpCorners warpedCorners(const Affine& t, int rows, int columns, bool northern) {
  const double s = northern ? 1 : -1;
  auto tr = [](double v) { return int(std::trunc(v)); };
  const double R = rows, C = columns;
  return {tr(t.c),
          tr(s * t.f),
          tr(t.a * C + t.c),
          tr(s * (t.d * C + t.f)),
          tr(t.b * R + t.c),
          tr(s * (t.e * R + t.f)),
          tr(t.a * C + t.b * R + t.c),
          tr(s * (t.d * C + t.e * R + t.f))};
}

std::optional<WarpExtents> warpExtents(const Affine& t, int rows, int columns) {
  if (!t.finite() || rows <= 0 || columns <= 0) return std::nullopt;
  double minX = 50000, minY = 50000, maxX = -50000, maxY = -50000;
  for (int y = 0; y <= rows; ++y)
    for (int x = 0; x <= columns; ++x) {
      const double X = std::trunc(t.a * x + t.b * y + t.c);
      const double Y = std::trunc(t.d * x + t.e * y + t.f);
      minX = std::min(minX, X), maxX = std::max(maxX, X);
      minY = std::min(minY, Y), maxY = std::max(maxY, Y);
    }
  // The scan includes the point past the last pixel, so the maximum already serves as a count: an
  // unmoved 100-row image has maximum Y 100 and gets rows 0 to 99. With -20 to 80 the size is 80 +
  // 20 = 100.
  const double gridRows = minY < 0 ? maxY - minY : maxY;
  const double gridColumns = minX < 0 ? maxX - minX : maxX;
  // Beyond the program's large-file size the bands could not all be held.
  if (!(gridRows >= 1 && gridColumns >= 1) || gridRows * gridColumns > kLargestGrid)
    return std::nullopt;
  // Both sides are at least 1 and their product is at most kLargestGrid, so neither side can
  // exceed that limit and the conversions to int fit.
  return WarpExtents{int(minX), int(minY), int(maxX), int(maxY), int(gridRows), int(gridColumns)};
}

template <class T>
void pushPixels(T* const* source, int rows, int columns, const Affine& t, const WarpExtents& grid,
                T* const* warped) {
  // With rowOffset -20 a pixel bound for base row -20 lands in grid row 0. A positive offset gives
  // shift 0, so base row 30 stays grid row 30.
  const int rowShift = std::min(grid.rowOffset(), 0),
            columnShift = std::min(grid.columnOffset(), 0);
  forEachRow(0, rows, rows, Pump::afterEachStep, [&](int y) {
    for (int x = 0; x < columns; ++x) {
      const int targetColumn = t.column(x, y) - columnShift;
      const int targetRow = t.row(x, y) - rowShift;
      const bool rowOut = targetRow < 0 || targetRow >= grid.rows;
      const bool columnOut = targetColumn < 0 || targetColumn >= grid.columns;
      if (rowOut) feedback().log("NewI is:  " + std::to_string(targetRow));
      if (columnOut) feedback().log("NewJ is:  " + std::to_string(targetColumn));
      if (!rowOut && !columnOut) warped[targetRow][targetColumn] = source[y][x];
    }
  });
}

template <class T>
T** shiftBand(T** band, int rows, int columns, int rowOffset, int columnOffset, int& shiftedRows,
              int& shiftedColumns) {
  // rowOffset -20 on a 500-row band gives down = 20 and 520 rows, the first 20 left at 0; a
  // positive offset adds nothing.
  const int down = -std::min(rowOffset, 0), right = -std::min(columnOffset, 0);
  shiftedRows = rows + down;
  shiftedColumns = columns + right;
  T** shifted = allocateZeroed<T>(shiftedRows, shiftedColumns);
  forEachRow(0, rows, rows, Pump::afterEachStep,
             [&](int r) { std::copy(band[r], band[r] + columns, shifted[r + down] + right); });
  release(band, rows);
  return shifted;
}

template <class T>
T** cutBand(T** band, int bandRows, int bandColumns, int rows, int columns) {
  T** cut = allocateZeroed<T>(rows, columns);
  // Copying stops at the smaller size on each axis: 480 rows cut to 500 leave rows 480 to 499 at
  // 0.
  const int copiedRows = std::min(rows, bandRows), copiedColumns = std::min(columns, bandColumns);
  for (int r = 0; r < copiedRows; ++r) std::copy(band[r], band[r] + copiedColumns, cut[r]);
  release(band, bandRows);
  return cut;
}

template <class T>
void replaceValue(T* const* band, int rows, int columns, T from, T to) {
  forEachRow(0, rows, rows, Pump::afterEachStep, [&](int r) {
    for (int c = 0; c < columns; ++c)
      if (band[r][c] == from) band[r][c] = to;
  });
}

// The template bodies are in this source file, so callers elsewhere can link just the pixel types
// instantiated here; a new type needs its own lines.
template void pushPixels(unsigned char* const*, int, int, const Affine&, const WarpExtents&,
                         unsigned char* const*);
template void pushPixels(uint16_t* const*, int, int, const Affine&, const WarpExtents&,
                         uint16_t* const*);
template unsigned char** shiftBand(unsigned char**, int, int, int, int, int&, int&);
template uint16_t** shiftBand(uint16_t**, int, int, int, int, int&, int&);
template unsigned char** cutBand(unsigned char**, int, int, int, int);
template uint16_t** cutBand(uint16_t**, int, int, int, int);
template void replaceValue(unsigned char* const*, int, int, unsigned char, unsigned char);
template void replaceValue(uint16_t* const*, int, int, uint16_t, uint16_t);

}  // namespace geometry
