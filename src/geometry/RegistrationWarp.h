#pragma once
// The image registration's warp: the second image pushed pixel by pixel into
// the base image's frame through an affine transform, X = a x + b y + c and
// Y = d x + e y + f (columns X, x; rows Y, y). Positions are truncated
// toward zero. The warped grid starts at base row min(0, minimum Y) and
// column min(0, minimum X); 0 in it marks a pixel no source reached.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>

namespace geometry {

struct Affine {
  double a = 1, b = 0, c = 0, d = 0, e = 1, f = 0;
  bool finite() const;
  int column(int x, int y) const { return int(std::trunc(a * x + b * y + c)); }
  int row(int x, int y) const { return int(std::trunc(d * x + e * y + f)); }
};

// The four corners of a rows x columns second image in the base frame; the
// Y values negated when the base image lies in the southern hemisphere.
struct WarpCorners {
  int ulx, uly, urx, ury, llx, lly, lrx, lry;
};
WarpCorners warpedCorners(const Affine& t, int rows, int columns, bool northern);

struct WarpExtents {
  int minX, minY, maxX, maxY;
  int rows, columns;  // the warped grid
  int rowOffset() const { return minY; }
  int columnOffset() const { return minX; }
};
// Over the grid points 0..rows and 0..columns (one beyond the last pixel).
// None for non-finite coefficients, an empty grid, or one of more than
// 400,000,000 pixels.
std::optional<WarpExtents> warpExtents(const Affine& t, int rows, int columns);

// Pushes every source pixel to its target in the warped grid (later pixels
// win); targets outside the grid are logged ("NewI is:  ", "NewJ is:  ")
// and skipped. One progress step and message pump per source row.
template <class T>
void pushPixels(T* const* source, int rows, int columns, const Affine& t, const WarpExtents& grid,
                T* const* warped);

// A rows x columns band copied into a new zeroed band enlarged by the
// negative offsets, the pixel (r, c) moving to (r - min(rowOffset, 0),
// c - min(columnOffset, 0)). The input band is freed.
template <class T>
T** shiftBand(T** band, int rows, int columns, int rowOffset, int columnOffset, int& shiftedRows,
              int& shiftedColumns);

// The upper-left rows x columns of a bandRows x bandColumns band in a new
// band, 0 where the band does not reach; the input band is freed.
template <class T>
T** cutBand(T** band, int bandRows, int bandColumns, int rows, int columns);

// Every value `from` in the band becomes `to`, with a progress step per row.
template <class T>
void replaceValue(T* const* band, int rows, int columns, T from, T to);

}  // namespace geometry
