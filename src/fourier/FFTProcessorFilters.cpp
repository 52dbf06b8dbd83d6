// PSF convolution and deconvolution on the spectra, and the scratch file
// that holds a large band spectrum while the PSF spectrum is made.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fourier/FFTProcessor.h"
#include "fourier/PsfParametersForm.h"
#include "fourier/FourierLimits.h"
#include "platform/ScratchFolder.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "vcl/Application.h"

namespace {

// One fixed name, shared by parking, restoring and the clean-up after a failure, so there is room
// for one parked spectrum at a time.
const char* const scratchName = "blueArrayScratchFile.bin";

void restartProgress(Feedback& fb, int maximum) {
  fb.setProgressPosition(0);
  fb.startProgress(maximum);
}

void reportScratchFailure() {
  feedback().log("could not open output file");
  Refuse("Output file could not be opened.  Check to see of another application is using it.");
}

const char* arrayName(bool deconvolve) { return deconvolve ? "deconvolution" : "convolution"; }

}  // namespace

// Plane by plane, not a complex product: for the centre-symmetric kernels
// made here both agree.
void FFTProcessor::multiplySpectra(int rows, int columns, bool deconvolve) {
  Feedback& fb = feedback();
  restartProgress(fb, rows);
  fb.logLines({std::string("Multiplying band array and ") + arrayName(deconvolve) + " array", "  "});
  // The bar counts thousandths, so position 50 gives t = 0.05. Position 0 is raised to 0.001,
  // which keeps the divisor nonzero where a PSF coefficient is 0. Form40 is read for convolution
  // too, so it must exist in both cases.
  float t = float(Form40->noiseThresholdTrackBar->Position() * 0.001);
  if (t == 0.0f) t = 0.001f;
  for (int r = 0; r < rows; ++r) {
    float* re = realPlane[r];
    float* im = imaginaryPlane[r];
    const float* hr = psfRealPlane[r];
    const float* hi = psfImaginaryPlane[r];
    for (int c = 0; c < columns; ++c) {
      if (deconvolve) {
        // The threshold limits the gain where the PSF has little energy: with t = 0.1, a
        // coefficient of 200 over 0.9 stays 200, and over 0 it becomes 2000 instead of infinite.
        re[c] = re[c] / (hr[c] + t);
        im[c] = im[c] / (hi[c] + t);
      } else {
        re[c] = re[c] * hr[c];
        im[c] = im[c] * hi[c];
      }
    }
    fb.stepProgress();
    processMessages();
  }
  fb.setProgressShown(false);
}

unsigned char** FFTProcessor::newOutputBytes(int rows, int columns) {
  allocator = new AllocationManager;
  // The caller owns the returned rows and must free them if a later step throws, since no member
  // refers to them.
  unsigned char** output = allocator->allocateByteRows(nullptr, rows, columns);
  delete allocator;
  allocator = nullptr;
  return output;
}

unsigned char** FFTProcessor::copyRealToBytes(unsigned char** output, int rows, int columns) {
  Feedback& fb = feedback();
  restartProgress(fb, rows);
  fb.logLines({"Copying the convoluted array to the output array", "  "});
  try {
    for (int r = 0; r < rows; ++r) {
      for (int c = 0; c < columns; ++c) output[r][c] = realToByte(realPlane[r][c]);
      fb.stepProgress();
      processMessages();
    }
  } catch (...) {
    // From the call on, output belongs to this method, so it is freed here before the exception
    // goes on. The planes are left to the handler in freeingOnFailure.
    releaseRows(output, rows, allocator);
    throw;
  }
  fb.setProgressShown(false);
  releaseAll();
  if (Application) Application->setCursor(crDefault);
  return output;
}

template <class T>
unsigned char** FFTProcessor::filterFixed(T**& band, float** kernel, int rows, int columns,
                                          bool deconvolve) {
  if constexpr (sizeof(T) == 1)
    forwardTransform8(band, rows, columns);
  else
    forwardTransform16(band, rows, columns);
  // The samples now live in the planes, so the band is freed before the PSF planes are made, which
  // lowers the peak memory. The reference parameter lets the handler in freeingOnFailure see the
  // same pointer.
  releaseRows(band, rows, allocator);
  allocatePsfPlanes(rows, columns);
  // The kernel's centre K[2][2] lands at [0][0], the rest wraps around.
  for (int r = 0; r < 5; ++r)
    for (int c = 0; c < 5; ++c) {
      // Adding the size before the remainder keeps the index from going negative: with 100 rows,
      // kernel rows 0 to 4 land on 98, 99, 0, 1 and 2.
      const int u = (r - 2 + rows) % rows, v = (c - 2 + columns) % columns;
      psfRealPlane[u][v] = kernel[r][c];
      // The kernel goes into both planes on purpose. A centre-symmetric kernel has a real spectrum
      // H, and transforming k + ik gives H + iH, so each plane ends up holding H. Multiplying
      // plane by plane then equals multiplying the complex band spectrum by H.
      psfImaginaryPlane[u][v] = kernel[r][c];
    }
  Feedback& fb = feedback();
  fb.logLines({std::string("Computing forward transform ") + arrayName(deconvolve) + " array",
               "This will take a few moments...", "  "});
  forwardTransformPlanes(psfRealPlane, psfImaginaryPlane, rows, columns);
  multiplySpectra(rows, columns, deconvolve);
  // Freed before the output is allocated, again to keep the peak down.
  releaseRows(psfRealPlane, psfPlaneRows_, allocator);
  releaseRows(psfImaginaryPlane, psfPlaneRows_, allocator);
  // Allocated ahead of the inverse, so running out of memory shows before the long computation. In
  // return the inverse needs its own handler, because freeingOnFailure knows nothing of output.
  unsigned char** output = newOutputBytes(rows, columns);
  try {
    inverseTransform(rows, columns);
  } catch (...) {
    releaseRows(output, rows, allocator);
    throw;
  }
  return copyRealToBytes(output, rows, columns);
}

// A failure part-way frees what the filter was given and what it made,
// the parked spectrum's file included.
template <class T, class Filter>
unsigned char** FFTProcessor::freeingOnFailure(T**& band, float**& psf, int rows, Filter filter) {
  // The filter is a lambda that captures band by reference, and psf too where there is one, so the
  // handler works on the pointers as the filter left them. Finished output never passes through
  // the handler.
  try {
    return filter();
  } catch (...) {
    releaseRows(band, rows, allocator);
    releaseRows(psf, rows, allocator);
    releaseAll();
    // Closed before the delete, since Windows normally refuses to delete an open file. These steps
    // run for the fixed filters too, although they never park a spectrum.
    if (scratchStream.is_open()) scratchStream.close();
    deleteScratchFile(scratchName);
    removeScratchFolder();
    throw;
  }
}

unsigned char** FFTProcessor::filterWithFixedPsf8(unsigned char** band, float** kernel, int rows,
                                                  int columns, bool deconvolve) {
  // A null pointer fills the psf slot, so both kinds of filter share one failure path. The kernel
  // is not handed over and stays the caller's to free.
  float** noPsf = nullptr;
  return freeingOnFailure(band, noPsf, rows,
                          [&] { return filterFixed(band, kernel, rows, columns, deconvolve); });
}

unsigned char** FFTProcessor::filterWithFixedPsf16(uint16_t** band, float** kernel, int rows,
                                                   int columns, bool deconvolve) {
  float** noPsf = nullptr;
  return freeingOnFailure(band, noPsf, rows,
                          [&] { return filterFixed(band, kernel, rows, columns, deconvolve); });
}

template <class T>
unsigned char** FFTProcessor::filterVariable(T**& band, float**& psf, int rows, int columns,
                                             bool deconvolve) {
  Feedback& fb = feedback();
  fb.logLines({"Computing band array forward transform", "This will take a few moments...", "  "});
  if constexpr (sizeof(T) == 1)
    forwardTransform8(band, rows, columns);
  else
    forwardTransform16(band, rows, columns);
  releaseRows(band, rows, allocator);
  // Widened before multiplying: 50000 x 50000 is 2.5 billion, more than a 32-bit int holds. A band
  // exactly at the limit stays in memory.
  const bool parked = int64_t(rows) * columns > fourierLimits().parkedSpectrumPixels;
  // This is a normal return, so the handler in freeingOnFailure doesn't run and psf must be freed
  // here. The band is already gone.
  if (parked && !parkSpectrum(rows, columns)) {
    releaseAll();
    releaseRows(psf, rows, allocator);
    return nullptr;
  }
  allocatePsfPlanes(rows, columns);
  restartProgress(fb, rows);
  fb.logLines({std::string("Initializing ") + arrayName(deconvolve) + " array", "  "});
  // Both planes get the PSF for the same reason as in filterFixed: after the transform each holds
  // the real spectrum of a symmetric PSF.
  for (int r = 0; r < rows; ++r) {
    std::copy_n(psf[r], columns, psfRealPlane[r]);
    std::copy_n(psf[r], columns, psfImaginaryPlane[r]);
    fb.stepProgress();
    processMessages();
  }
  fb.setProgressShown(false);
  releaseRows(psf, rows, allocator);
  fb.logLines({std::string("Computing forward transform ") + arrayName(deconvolve) + " array",
               "This will take a few moments...", "  "});
  forwardTransformPlanes(psfRealPlane, psfImaginaryPlane, rows, columns);
  // The parked spectrum comes back only after the PSF transform is done, so its planes take no
  // memory during that step. psf has already been freed, which leaves just the planes to release.
  if (parked && !restoreSpectrum(rows, columns)) {
    releaseAll();
    return nullptr;
  }
  multiplySpectra(rows, columns, deconvolve);
  releaseRows(psfRealPlane, psfPlaneRows_, allocator);
  releaseRows(psfImaginaryPlane, psfPlaneRows_, allocator);
  fb.logLines({"Computing product array reverse transform ", "This will take a few moments...",
               "  "});
  inverseTransform(rows, columns);
  fb.logLines({"Done computing transforms", "  "});
  // Here the output is allocated after the inverse, so nothing outside the members needs guarding
  // while it runs.
  return copyRealToBytes(newOutputBytes(rows, columns), rows, columns);
}

unsigned char** FFTProcessor::filterWithVariablePsf8(unsigned char** band, float** psf, int rows,
                                                     int columns, bool deconvolve) {
  return freeingOnFailure(band, psf, rows,
                          [&] { return filterVariable(band, psf, rows, columns, deconvolve); });
}

unsigned char** FFTProcessor::filterWithVariablePsf16(uint16_t** band, float** psf, int rows,
                                                      int columns, bool deconvolve) {
  return freeingOnFailure(band, psf, rows,
                          [&] { return filterVariable(band, psf, rows, columns, deconvolve); });
}

// Each record is one row: real then imaginary float32 for every column.
bool FFTProcessor::parkSpectrum(int rows, int columns) {
  Feedback& fb = feedback();
  createScratchFolder();
  scratchStream.open(scratchPath(scratchName),
                     std::ios::out | std::ios::binary | std::ios::trunc);
  if (!scratchStream.is_open()) {
    reportScratchFailure();
    return false;
  }
  restartProgress(fb, rows);
  fb.logLines({"Writing data file to disk", "  "});
  // Two floats per column: 1000 columns make a record of 8000 bytes. restoreSpectrum relies on the
  // same layout and on the same rows and columns.
  std::vector<float> record(size_t(columns) * 2);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      record[2 * size_t(c)] = realPlane[r][c];
      record[2 * size_t(c) + 1] = imaginaryPlane[r][c];
    }
    scratchStream.write(reinterpret_cast<const char*>(record.data()),
                        std::streamsize(record.size() * sizeof(float)));
    fb.stepProgress();
    processMessages();
  }
  fb.setProgressShown(false);
  // Stream errors are sticky, so a write that failed in the loop still shows here.
  const bool written = bool(scratchStream);
  scratchStream.close();
  // The planes go whether or not the writing worked. When the file can't even be opened they are
  // still held, and filterVariable releases them.
  releaseAll();
  if (!written) {
    deleteScratchFile(scratchName);
    removeScratchFolder();
    reportScratchFailure();
  }
  return written;
}

bool FFTProcessor::restoreSpectrum(int rows, int columns) {
  // If this throws, the file is still on disk and freeingOnFailure deletes it.
  allocateBandPlanes(rows, columns);
  Feedback& fb = feedback();
  scratchStream.open(scratchPath(scratchName), std::ios::in | std::ios::binary);
  bool read = scratchStream.is_open();
  if (read) {
    restartProgress(fb, rows);
    fb.logLines({"Getting data file back", "  "});
    std::vector<float> record(size_t(columns) * 2);
    for (int r = 0; r < rows && read; ++r) {
      // A short read sets the fail bit, so a truncated file ends the loop and gives false rather
      // than a partly filled row.
      read = bool(scratchStream.read(reinterpret_cast<char*>(record.data()),
                                     std::streamsize(record.size() * sizeof(float))));
      for (int c = 0; c < columns && read; ++c) {
        realPlane[r][c] = record[2 * size_t(c)];
        imaginaryPlane[r][c] = record[2 * size_t(c) + 1];
      }
      fb.stepProgress();
      processMessages();
    }
    fb.setProgressShown(false);
    scratchStream.close();
  }
  // The file serves one restore, so it is deleted after a failed read as well. The planes then
  // stay held until the caller's releaseAll.
  deleteScratchFile(scratchName);
  removeScratchFolder();
  if (!read) reportScratchFailure();
  return read;
}
