#pragma once
// Reduction of a band for display: every factor-th row and column, no
// averaging. Made with new for one call and deleted after.
#include <cstdint>

class AllocationManager;

class RESAMPLE {
 public:
  AllocationManager* allocationManager = nullptr;  // only during one call

  // A new (rows / factor) x (columns / factor) band holding source
  // (factor i, factor j) at (i, j); the source is left to the caller.
  unsigned char** resampleBand(unsigned char** band, int rows, int columns, int factor);
  // The same for 16-bit samples (an elevation model beside its 8-bit band).
  uint16_t** resampleBand(uint16_t** band, int rows, int columns, int factor);
};

// The object of the running load, null otherwise.
extern RESAMPLE* resampler;
