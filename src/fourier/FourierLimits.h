#pragma once
// Pixel counts at which the Fourier commands refuse a band or park a
// spectrum on disk. Tests lower them so that those paths run on small bands.
#include <cstdint>

struct FourierLimits {
  int64_t tiffTransformPixels = 700000000;    // modes 1 and 2 refuse this many, TIFF input
  int64_t pictureTransformPixels = 70000000;  // the same, other inputs
  int64_t psfFilterPixels = 100000000;        // the PSF filters refuse this many
  int64_t parkedSpectrumPixels = 75000000;    // more than this parks the band spectrum
};

FourierLimits& fourierLimits();
