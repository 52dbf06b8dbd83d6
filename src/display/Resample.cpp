#include "display/Resample.h"

#include "session/AllocationManager.h"
#include "imageops/OperationCarrier.h"

RESAMPLE* resampler = nullptr;

unsigned char** RESAMPLE::resampleBand(unsigned char** band, int rows, int columns, int factor) {
  // A factor below 1 would divide by zero or step backwards: keep every pixel.
  const int step = factor < 1 ? 1 : factor;
  const int outRows = rows / step;
  const int outColumns = columns / step;
  allocationManager = new AllocationManager;
  unsigned char** reduced = allocationManager->allocateByteRows(nullptr, outRows, outColumns);
  imageops::logLines({"  ", "Resampling input image.", "  "});
  imageops::forEachRow(0, outRows, outRows, imageops::Pump::off, [&](int i) {
    const unsigned char* source = band[i * step];
    unsigned char* out = reduced[i];
    for (int j = 0; j < outColumns; ++j) out[j] = source[j * step];
  });
  delete allocationManager;
  allocationManager = nullptr;
  return reduced;
}
