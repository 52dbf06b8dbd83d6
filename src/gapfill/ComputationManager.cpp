/*
 * Assembles a sparse linear system for filling gaps in an image, with one unknown per pixel,
 * numbered r * columns + c. Laplacian equations tie each pixel to its neighbours, and data
 * equations pin the known pixels to their values. All equations are packed into one index block
 * and one coefficient block, and nextEquation and nextEntry carry the write position from one add
 * method to the next. The right-hand side is filled separately and has to follow the same equation
 * order. The Laplacian estimate is a separate path, handed on to its own object.
 */
#include "gapfill/ComputationManager.h"

#include <algorithm>

#include "gapfill/Laplacian.h"

ComputationManager::~ComputationManager() { delete laplacian; }

// A 3 x 4 image has 3 * 3 + 4 * 2 = 17 neighbour pairs, so it needs 12 + 34 = 46 entries plus the
// known pixels. Widening to 64 bits before multiplying keeps large images from overflowing int.
int64_t ComputationManager::entryCount(int rows, int columns, int64_t knownPixels) {
  // Each pixel's own entry, both ends of every pair of 4-neighbours, one per known pixel.
  const int64_t R = rows, C = columns;
  return R * C + 2 * (R * (C - 1) + C * (R - 1)) + knownPixels;
}

int ComputationManager::countKnownPixels(float** image, int rows, int columns) {
  int known = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (image[r][c] > 0.00001f) ++known;
  return known;
}

// Row 0 must already point at the start of each block, since later rows are placed relative to it.
// This advances nextEntry past the new equation, but the caller advances nextEquation after
// filling it in.
void ComputationManager::startEquation(int32_t** indexRows, int8_t** coefficientRows,
                                       int8_t* entryCounts, int count) {
  indexRows[nextEquation] = indexRows[0] + nextEntry;
  coefficientRows[nextEquation] = coefficientRows[0] + nextEntry;
  entryCounts[nextEquation] = int8_t(count);
  nextEntry += count;
}

// The centre gets minus the number of neighbours and each neighbour gets 1, so coefficients sum to
// zero and a flat area satisfies the equation: a corner is -2, 1, 1 and an interior pixel has -4
// with four ones. Bounds are inclusive, and a range such as 1 to 0 adds nothing.
void ComputationManager::addLaplacianRows(int32_t** indexRows, int8_t** coefficientRows,
                                          int8_t* entryCounts, int columns, int firstRow,
                                          int lastRow, int firstColumn, int lastColumn,
                                          std::initializer_list<int> neighbours) {
  const int count = int(neighbours.size()) + 1;
  for (int r = firstRow; r <= lastRow; ++r)
    for (int c = firstColumn; c <= lastColumn; ++c) {
      const int p = r * columns + c;
      startEquation(indexRows, coefficientRows, entryCounts, count);
      int32_t* index = indexRows[nextEquation];
      int8_t* coefficient = coefficientRows[nextEquation];
      index[0] = p;
      coefficient[0] = int8_t(1 - count);
      int j = 1;
      for (int offset : neighbours) {
        index[j] = p + offset;
        coefficient[j++] = 1;
      }
      ++nextEquation;
    }
}

// This and the eight methods below split the image by which neighbours exist. With at least two
// rows and two columns each pixel falls in exactly one group, so calling all nine gives rows *
// columns equations.
void ComputationManager::addTopLeftCornerRow(int32_t** indexRows, int8_t** coefficientRows,
                                             int8_t* entryCounts, int, int columns) {
  addLaplacianRows(indexRows, coefficientRows, entryCounts, columns, 0, 0, 0, 0, {1, columns});
}

void ComputationManager::addTopRightCornerRow(int32_t** indexRows, int8_t** coefficientRows,
                                              int8_t* entryCounts, int, int columns) {
  addLaplacianRows(indexRows, coefficientRows, entryCounts, columns, 0, 0, columns - 1,
                   columns - 1, {-1, columns});
}

void ComputationManager::addBottomLeftCornerRow(int32_t** indexRows, int8_t** coefficientRows,
                                                int8_t* entryCounts, int rows, int columns) {
  addLaplacianRows(indexRows, coefficientRows, entryCounts, columns, rows - 1, rows - 1, 0, 0,
                   {1, -columns});
}

void ComputationManager::addBottomRightCornerRow(int32_t** indexRows, int8_t** coefficientRows,
                                                 int8_t* entryCounts, int rows, int columns) {
  addLaplacianRows(indexRows, coefficientRows, entryCounts, columns, rows - 1, rows - 1,
                   columns - 1, columns - 1, {-1, -columns});
}

// In a 3 x 4 image this adds one equation, for pixel 4, with neighbours 5, 0 and 8.
void ComputationManager::addLeftEdgeRows(int32_t** indexRows, int8_t** coefficientRows,
                                         int8_t* entryCounts, int rows, int columns) {
  addLaplacianRows(indexRows, coefficientRows, entryCounts, columns, 1, rows - 2, 0, 0,
                   {1, -columns, columns});
}

void ComputationManager::addRightEdgeRows(int32_t** indexRows, int8_t** coefficientRows,
                                          int8_t* entryCounts, int rows, int columns) {
  addLaplacianRows(indexRows, coefficientRows, entryCounts, columns, 1, rows - 2, columns - 1,
                   columns - 1, {-1, -columns, columns});
}

void ComputationManager::addTopEdgeRows(int32_t** indexRows, int8_t** coefficientRows,
                                        int8_t* entryCounts, int, int columns) {
  addLaplacianRows(indexRows, coefficientRows, entryCounts, columns, 0, 0, 1, columns - 2,
                   {-1, 1, columns});
}

void ComputationManager::addBottomEdgeRows(int32_t** indexRows, int8_t** coefficientRows,
                                           int8_t* entryCounts, int rows, int columns) {
  addLaplacianRows(indexRows, coefficientRows, entryCounts, columns, rows - 1, rows - 1, 1,
                   columns - 2, {-1, 1, -columns});
}

void ComputationManager::addInteriorRows(int32_t** indexRows, int8_t** coefficientRows,
                                         int8_t* entryCounts, int rows, int columns) {
  addLaplacianRows(indexRows, coefficientRows, entryCounts, columns, 1, rows - 2, 1, columns - 2,
                   {-1, 1, -columns, columns});
}

// Adds the equation "pixel equals its value" for each non-zero pixel; zero marks a gap. The scan
// order and the test must stay the same as in fillDataValues, or values would be paired with the
// wrong pixels.
void ComputationManager::addDataRows(float** image, int32_t** indexRows, int8_t** coefficientRows,
                                     int8_t* entryCounts, int rows, int columns) {
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      if (image[r][c] == 0) continue;
      startEquation(indexRows, coefficientRows, entryCounts, 1);
      indexRows[nextEquation][0] = r * columns + c;
      coefficientRows[nextEquation][0] = 1;
      ++nextEquation;
    }
}

float* ComputationManager::zeroValues(float* values, int count) {
  std::fill_n(values, count, 0.0f);
  return values;
}

// The offset is the number of equations that come before the data equations: after 12 Laplacian
// equations, the first known value goes to element 12.
float* ComputationManager::fillDataValues(float* rightHandSide, float** image, int rows,
                                          int columns, int offset) {
  int next = offset;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (image[r][c] != 0) rightHandSide[next++] = image[r][c];
  return rightHandSide;
}

float** ComputationManager::computeLaplacianEstimate(int rows, int columns, float** image,
                                                     int laplacianIterations,
                                                     int thinPlateIterations) {
  // The previous object is dropped on each call, and the new one stays alive until the next call
  // or the destructor.
  delete laplacian;
  laplacian = new Laplacian;
  return laplacian->interpolateFloat(rows, columns, image, laplacianIterations,
                                     thinPlateIterations);
}
