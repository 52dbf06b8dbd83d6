// The "Iterative" fill: the sparse least-squares interpolation of the gap
// cells of a pan-size array, written to the file the caller names.
#include "gapfill/LsqrDrivers.h"
#include "pansharpen/PanSharpen.h"

unsigned char** PAN_SHARPEN::lsqrResampleArrayToFile(unsigned char** array, std::fstream& stream,
                                                     const std::string& path, int lsqrIterations,
                                                     int laplacianIterations,
                                                     int thinPlateIterations, int factor) {
  (void)factor;  // the solver finds the gap cells itself
  if (failed) {
    releaseByteArray(array, panRows);
    return nullptr;
  }
  unsigned char** filled = runLsqrSolver(panRows, panColumns, lsqrIterations, laplacianIterations,
                                         thinPlateIterations, array, nullptr, nullptr, nullptr,
                                         nullptr, 1);
  if (!filled) {
    fail("could not open output file");
    return nullptr;
  }
  writeArrayToNamedFile(filled, stream, path);
  return filled;
}

unsigned char** PAN_SHARPEN::lsqrFillArrayToFile(unsigned char** array, std::fstream& stream,
                                                 const std::string& path, int lsqrIterations,
                                                 int laplacianIterations, int thinPlateIterations,
                                                 int factor) {
  return lsqrResampleArrayToFile(array, stream, path, lsqrIterations, laplacianIterations,
                                 thinPlateIterations, factor);
}
