#pragma once
// The least-squares system of the iterative interpolation of one 8-bit band:
// one variable per pixel (raster order); the discrete Laplacian of every
// pixel equal to 0, and every known pixel (neither 0 nor 255) equal to its
// value. It also gives the start vector (a Laplacian fill of the gaps) and
// turns a solution into the output band.
#include <cstdint>

class AllocationManager;
class ComputationManager;

class SparseSystem {
 public:
  SparseSystem(int rows, int columns, int laplacianIterations, int thinPlateIterations);
  // The caller first calls releaseTables.
  ~SparseSystem() = default;
  SparseSystem(const SparseSystem&) = delete;
  SparseSystem& operator=(const SparseSystem&) = delete;

  // Builds the tables, right-hand side, start vector and output band; frees
  // the band whatever happens. False (with nothing of the build left but the
  // tables, which releaseTables frees) when the band has fewer than two rows
  // or columns, the equations would not fit an int, or memory ran out.
  bool buildSystem(int rows, int columns, unsigned char** band);

  int32_t** getIndexRows() const;
  int8_t** getCoefficientRows() const;
  int8_t* getEntryCounts() const;
  float* getRightHandSide() const { return rightHandSide; }
  int getEquationCount() const { return equationCount; }
  int computeEquationCount() const { return rows * columns + knownPixels; }
  int getVariableCount() const { return rows * columns; }
  int getRows() const { return rows; }
  int getColumns() const { return columns; }
  float* getInitialEstimate() const { return initialEstimate; }
  unsigned char** getOutputBand() const { return outputBand; }

  float** computeLaplacianEstimate();
  float* flattenEstimate(float* target, float** floatRows, int rowCount, int columnCount);
  // Truncates toward zero and clamps to 0..255.
  unsigned char** solutionToBytes(const float* solution, unsigned char** output, int rowCount,
                                  int columnCount);
  // The output band after a solve: the band as given, its gaps (0 and 255)
  // from the solution as solutionToBytes converts it. The equations only pull
  // a known pixel towards its value; the result keeps it exactly.
  unsigned char** fillGapsFromSolution(const float* solution);
  void releaseTables();

 private:
  void freeBuild();

  AllocationManager* allocationManager;
  ComputationManager* computationManager;
  float* rightHandSide = nullptr;
  float** image = nullptr;
  unsigned char** outputBand = nullptr;
  float** laplacianEstimate = nullptr;
  int knownPixels = 0;
  int rows;
  int columns;
  float* initialEstimate = nullptr;
  int equationCount = 0;
  int laplacianIterations;
  int thinPlateIterations;
};
