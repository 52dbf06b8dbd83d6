/*
 * Thins a band by keeping the top left sample of each step x step block. Both overloads run the
 * same template and differ in the sample type and in the AllocationManager method that makes the
 * rows.
 */
#include "display/Resample.h"

#include "session/AllocationManager.h"
#include "imageops/OperationCarrier.h"

RESAMPLE* resampler = nullptr;

namespace {

template <class T>
T** decimate(AllocationManager*& holder, T** band, int rows, int columns, int factor,
             T** (AllocationManager::*allocate)(T**, int, int)) {
  // A factor below 1 would divide by zero or step backwards: keep every pixel.
  const int step = factor < 1 ? 1 : factor;
  // The division drops a remainder: 11 rows at step 4 give 2, read from rows 0 and 4, so i * step
  // stays inside the band.
  const int outRows = rows / step;
  const int outColumns = columns / step;
  holder = new AllocationManager;
  T** reduced = nullptr;
  try {
    reduced = (holder->*allocate)(nullptr, outRows, outColumns);
  } catch (...) {
    delete holder;
    holder = nullptr;
    throw;
  }
  imageops::logLines({"  ", "Resampling input image.", "  "});
  imageops::forEachRow(0, outRows, outRows, imageops::Pump::off, [&](int i) {
    const T* source = band[i * step];
    T* out = reduced[i];
    for (int j = 0; j < outColumns; ++j) out[j] = source[j * step];
  });
  // The caller gets the rows after the manager is gone, so they must not depend on it.
  delete holder;
  holder = nullptr;
  return reduced;
}

}  // namespace

unsigned char** RESAMPLE::resampleBand(unsigned char** band, int rows, int columns, int factor) {
  return decimate(allocationManager, band, rows, columns, factor,
                  &AllocationManager::allocateByteRows);
}

uint16_t** RESAMPLE::resampleBand(uint16_t** band, int rows, int columns, int factor) {
  return decimate(allocationManager, band, rows, columns, factor,
                  &AllocationManager::allocateUInt16Rows);
}
