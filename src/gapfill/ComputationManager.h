#pragma once
// Writes the equations of the sparse image system into its tables: the
// discrete Laplacian of every pixel (corners, edges, interior), then one
// equation per known pixel. Each equation's entries follow the previous
// equation's in the tables' entry blocks; the pixel's own entry comes first.
#include <cstdint>
#include <initializer_list>

class Laplacian;

class ComputationManager {
 public:
  ComputationManager() = default;
  ~ComputationManager();
  ComputationManager(const ComputationManager&) = delete;
  ComputationManager& operator=(const ComputationManager&) = delete;

  // Entries of all the equations of a rows x columns image with this many
  // known pixels (rows and columns at least 2).
  static int64_t entryCount(int rows, int columns, int64_t knownPixels);

  int countKnownPixels(float** image, int rows, int columns);
  void addTopLeftCornerRow(int32_t** indexRows, int8_t** coefficientRows, int8_t* entryCounts,
                           int rows, int columns);
  void addTopRightCornerRow(int32_t** indexRows, int8_t** coefficientRows, int8_t* entryCounts,
                            int rows, int columns);
  void addBottomLeftCornerRow(int32_t** indexRows, int8_t** coefficientRows, int8_t* entryCounts,
                              int rows, int columns);
  void addBottomRightCornerRow(int32_t** indexRows, int8_t** coefficientRows,
                               int8_t* entryCounts, int rows, int columns);
  void addLeftEdgeRows(int32_t** indexRows, int8_t** coefficientRows, int8_t* entryCounts,
                       int rows, int columns);
  void addRightEdgeRows(int32_t** indexRows, int8_t** coefficientRows, int8_t* entryCounts,
                        int rows, int columns);
  void addTopEdgeRows(int32_t** indexRows, int8_t** coefficientRows, int8_t* entryCounts,
                      int rows, int columns);
  void addBottomEdgeRows(int32_t** indexRows, int8_t** coefficientRows, int8_t* entryCounts,
                         int rows, int columns);
  void addInteriorRows(int32_t** indexRows, int8_t** coefficientRows, int8_t* entryCounts,
                       int rows, int columns);
  void addDataRows(float** image, int32_t** indexRows, int8_t** coefficientRows,
                   int8_t* entryCounts, int rows, int columns);
  int getEquationCount() const { return nextEquation; }

  float* zeroValues(float* values, int count);
  int getDataRowOffset(int rows, int columns) const { return rows * columns; }
  float* fillDataValues(float* rightHandSide, float** image, int rows, int columns, int offset);
  // Fills the gaps (zeros) of the image rows in place.
  float** computeLaplacianEstimate(int rows, int columns, float** image, int laplacianIterations,
                                   int thinPlateIterations);

 private:
  // The Laplacian of every pixel of rows firstRow..lastRow and columns
  // firstColumn..lastColumn: the pixel, then its neighbours at these index offsets.
  void addLaplacianRows(int32_t** indexRows, int8_t** coefficientRows, int8_t* entryCounts,
                        int columns, int firstRow, int lastRow, int firstColumn, int lastColumn,
                        std::initializer_list<int> neighbours);
  // Points equation nextEquation at the next free entries and records its count.
  void startEquation(int32_t** indexRows, int8_t** coefficientRows, int8_t* entryCounts,
                     int count);

  Laplacian* laplacian = nullptr;
  int nextEquation = 0;
  int64_t nextEntry = 0;
};
