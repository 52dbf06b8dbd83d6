#pragma once
// Reduction of an 8-bit band for display: every factor-th row and column,
// no averaging. Made with new for one call and deleted after.
class AllocationManager;

class RESAMPLE {
 public:
  AllocationManager* allocationManager = nullptr;  // only during one call

  // A new (rows / factor) x (columns / factor) band holding source
  // (factor i, factor j) at (i, j); the source is left to the caller.
  unsigned char** resampleBand(unsigned char** band, int rows, int columns, int factor);
};

// The object of the running load, null otherwise.
extern RESAMPLE* resampler;
