/*
 * Sets up the image-operations object and gives its operations a message pump and byte-band
 * allocation, with a short-lived manager for each allocate or free.
 */
#include "imageops/GraphicsProcessor.h"

#include "session/AllocationManager.h"
#include "session/Feedback.h"

graphicsProcessor* currentGraphicsProcessor = nullptr;

graphicsProcessor::graphicsProcessor() {
  // The array has no default initialiser in the class, so its flags would be indeterminate without
  // this loop.
  for (uint8_t& ask : worldView2AskBand) ask = 1;
}

void graphicsProcessor::setRegressionSamplingStep(int n) { regressionSamplingStep = n; }

void graphicsProcessor::setRegressionEnabled(uint8_t enabled) { regressionEnabled = enabled; }

void graphicsProcessor::processMessages() { feedback().pump(); }

// One allocation object per call, as every band allocation of the program.
unsigned char** graphicsProcessor::allocateBytes(int rows, int columns) {
  allocator = new AllocationManager;
  unsigned char** band = allocator->allocateByteRows(nullptr, rows, columns);
  delete allocator;
  allocator = nullptr;
  return band;
}

// rows must be the band's own row count, which is why expandThermalBand passes half of its output
// rows.
void graphicsProcessor::freeBytes(unsigned char** band, int rows) {
  allocator = new AllocationManager;
  allocator->freeByteRows(band, rows);
  delete allocator;
  allocator = nullptr;
}
