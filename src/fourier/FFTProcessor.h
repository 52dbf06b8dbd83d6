#pragma once
// The Fourier engine: 2-D spectra of band arrays as two float planes (real,
// imaginary; zero frequency at [0][0], unshifted), the coefficient image,
// the magnitude filter's back-transform, PSF convolution and deconvolution.
// Sizes are used as they are, never padded. Float plane allocation failures
// reach the caller as std::bad_alloc; releaseAll() then frees what is held.
#include <cstdint>
#include <fstream>

class AllocationManager;

class FFTProcessor {
 public:
  FFTProcessor() = default;
  FFTProcessor(const FFTProcessor&) = delete;
  FFTProcessor& operator=(const FFTProcessor&) = delete;

  void processMessages();

  // New planes holding the band's spectrum; the band is left unchanged.
  void forwardTransform8(unsigned char** band, int rows, int columns);
  // Each sample as v x 255 / 32768, held to 0..255.
  void forwardTransform16(uint16_t** band, int rows, int columns);
  void forwardTransformPlanes(float** real, float** imaginary, int rows, int columns);
  // In place on the band planes, divided by rows x columns.
  void inverseTransform(int rows, int columns);

  // Shows the scale factor dialog, then overwrites image with the magnitude
  // / (rows x columns) x scale of its spectrum, held to 255. Without
  // releasePlanes the spectrum stays for maskAndInverse.
  unsigned char** coefficientImage(unsigned char** image, int rows, int columns,
                                   bool releasePlanes);
  // The same for a 16-bit band, written into image (rows x columns).
  unsigned char** coefficientImage16(uint16_t** band, unsigned char** image, int rows,
                                     int columns, bool releasePlanes);
  // Zeroes the coefficients where zeroArray is 0, transforms back and writes
  // the result into zeroArray; frees the planes.
  unsigned char** maskAndInverse(unsigned char** zeroArray, int rows, int columns);

  // Convolve (or deconvolve: X / (H + t)) with a 5 x 5 kernel whose centre
  // goes to [0][0]; the band is freed, a new byte array returned.
  unsigned char** filterWithFixedPsf8(unsigned char** band, float** kernel, int rows,
                                      int columns, bool deconvolve);
  unsigned char** filterWithFixedPsf16(uint16_t** band, float** kernel, int rows, int columns,
                                       bool deconvolve);
  // The same with a band-size PSF already centred at [0][0]; band and psf are
  // freed. Null (nothing left held) when the parked spectrum was lost.
  // Whatever a filter throws, it has freed band, psf and its planes first.
  unsigned char** filterWithVariablePsf8(unsigned char** band, float** psf, int rows,
                                         int columns, bool deconvolve);
  unsigned char** filterWithVariablePsf16(uint16_t** band, float** psf, int rows, int columns,
                                          bool deconvolve);

  // rows transforms of sin(j), j < columns, with FFTReal; keeps nothing.
  void testRealTransform(int rows, int columns);

  // Frees whatever planes are still held (after a failure part-way).
  void releaseAll();

  float** realPlane = nullptr;
  float** imaginaryPlane = nullptr;
  float** psfRealPlane = nullptr;
  float** psfImaginaryPlane = nullptr;

 private:
  template <class T>
  void forwardTransformBand(T** band, int rows, int columns);
  void allocatePlanePair(float**& real, float**& imaginary, int& heldRows, int rows, int columns);
  void allocateBandPlanes(int rows, int columns);
  void allocatePsfPlanes(int rows, int columns);
  void transformPasses(float** real, float** imaginary, int rows, int columns, bool inverse);
  void writeCoefficients(unsigned char** image, int rows, int columns, float scale,
                         bool releasePlanes);
  void multiplySpectra(int rows, int columns, bool deconvolve);
  unsigned char** newOutputBytes(int rows, int columns);
  // The real plane as bytes into output; frees the planes (and output when it fails).
  unsigned char** copyRealToBytes(unsigned char** output, int rows, int columns);
  template <class T>
  unsigned char** filterFixed(T**& band, float** kernel, int rows, int columns, bool deconvolve);
  template <class T>
  unsigned char** filterVariable(T**& band, float**& psf, int rows, int columns,
                                 bool deconvolve);
  template <class T, class Filter>
  unsigned char** freeingOnFailure(T**& band, float**& psf, int rows, Filter filter);
  bool parkSpectrum(int rows, int columns);
  bool restoreSpectrum(int rows, int columns);

  AllocationManager* allocator = nullptr;
  std::fstream scratchStream;
  int bandPlaneRows_ = 0, psfPlaneRows_ = 0;
};

// The processor of the running Fourier command, null otherwise.
extern FFTProcessor* fftProcessor;

// A filtered real value as a byte: held to 0..255 (NaN gives 0), then truncated.
unsigned char realToByte(float value);
