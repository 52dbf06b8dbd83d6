/*
 * Turns bands into two-plane spectra and back, and writes both kinds of result as bytes. Samples
 * are copied into the member planes and transformed in place, first along rows and then along
 * columns; the result is scaled into a magnitude image or masked and transformed back. The planes
 * are state shared between calls: coefficientImage without releasePlanes must come before
 * maskAndInverse, with the same rows and columns. The row count of each plane pair is kept beside
 * it, so releaseAll can free a pair that was only half made.
 */
#include "fourier/FFTProcessor.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <vector>

#include "fourier/FFTReal.h"
#include "fourier/FftScaleFactorForm.h"
#include "fourier/FourierLimits.h"
#include "fourier/LineTransform.h"
#include "fourier/ParallelPass.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "vcl/Application.h"

FFTProcessor* fftProcessor = nullptr;

// Built at the first call and shared by reference, so a changed limit holds for later callers too.
FourierLimits& fourierLimits() {
  static FourierLimits limits;
  return limits;
}

unsigned char realToByte(float value) {
  if (!(value > 0.0f)) return 0;  // NaN too
  // Both ends are settled before the cast, since converting an out-of-range float to a byte is
  // undefined. 254.9 passes through and truncates to 254.
  if (value >= 255.0f) return 255;
  return static_cast<unsigned char>(value);
}

namespace {

// Columns gathered into contiguous buffers per step of the column pass.
constexpr int columnBlock = 16;

void setBusy(bool busy) {
  if (Application) Application->setCursor(busy ? crHourGlass : crDefault);
}

// One thread's buffers in a pass: samples gathered in, transformed out.
struct PassScratch {
  // Sized by the pass: one row of samples in the row pass, sixteen whole columns in the column
  // pass. The LineTransform is const and shared by the threads; what a transform changes lives in
  // line.
  PassScratch(const LineTransform& transform, size_t samples)
      : in(samples), out(samples), line(transform.scratch()) {}
  std::vector<kiss_fft_cpx> in, out;
  LineTransform::Scratch line;
};

void restartProgress(Feedback& fb, int maximum) {
  fb.setProgressPosition(0);
  fb.startProgress(maximum);
}

}  // namespace

void FFTProcessor::processMessages() { feedback().pump(); }

// The held row count is set as soon as the first plane exists, so that
// releaseAll frees it after the second fails.
void FFTProcessor::allocatePlanePair(float**& real, float**& imaginary, int& heldRows, int rows,
                                     int columns) {
  allocator = new AllocationManager;
  try {
    real = allocator->allocateFloatRowsWithProgress(nullptr, rows, columns);
    heldRows = rows;
    imaginary = allocator->allocateFloatRowsWithProgress(nullptr, rows, columns);
  } catch (...) {
    // The allocator exists just for this call, so the member is cleared on the failing path as
    // well as the normal one. The planes made so far stay with their members for releaseAll.
    delete allocator;
    allocator = nullptr;
    throw;
  }
  delete allocator;
  allocator = nullptr;
}

void FFTProcessor::allocateBandPlanes(int rows, int columns) {
  // A spectrum left by an earlier transform is replaced.
  releaseRows(realPlane, bandPlaneRows_, allocator);
  // Both planes must go before the new pair is made: allocatePlanePair overwrites the pointers and
  // the row count that the release needs.
  releaseRows(imaginaryPlane, bandPlaneRows_, allocator);
  allocatePlanePair(realPlane, imaginaryPlane, bandPlaneRows_, rows, columns);
}

void FFTProcessor::allocatePsfPlanes(int rows, int columns) {
  allocatePlanePair(psfRealPlane, psfImaginaryPlane, psfPlaneRows_, rows, columns);
  // filterFixed writes just the kernel's cells and relies on zeros everywhere else.
  for (int r = 0; r < rows; ++r) {
    std::fill_n(psfRealPlane[r], columns, 0.0f);
    std::fill_n(psfImaginaryPlane[r], columns, 0.0f);
  }
}

void FFTProcessor::releaseAll() {
  releaseRows(realPlane, bandPlaneRows_, allocator);
  releaseRows(imaginaryPlane, bandPlaneRows_, allocator);
  releaseRows(psfRealPlane, psfPlaneRows_, allocator);
  releaseRows(psfImaginaryPlane, psfPlaneRows_, allocator);
}

template <class T>
void FFTProcessor::forwardTransformBand(T** band, int rows, int columns) {
  allocateBandPlanes(rows, columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      if constexpr (sizeof(T) == 1) {
        realPlane[r][c] = float(band[r][c]);
      } else {
        // 32768, not 65535: the upper half of the range saturates.
        const float v = float(double(band[r][c]) * 255.0 / 32768.0);
        // A sample of 16384 becomes 127.5; 40000 would give 311.3 and is held to 255.
        realPlane[r][c] = std::clamp(v, 0.0f, 255.0f);
      }
    }
    // The samples are real, and new planes are not assumed to be zeroed.
    std::fill_n(imaginaryPlane[r], columns, 0.0f);
  }
  forwardTransformPlanes(realPlane, imaginaryPlane, rows, columns);
}

void FFTProcessor::forwardTransform8(unsigned char** band, int rows, int columns) {
  forwardTransformBand(band, rows, columns);
}

void FFTProcessor::forwardTransform16(uint16_t** band, int rows, int columns) {
  forwardTransformBand(band, rows, columns);
}

// Works in place on whichever pair it is given, so the filters use it for the PSF planes as well
// as the band planes.
void FFTProcessor::forwardTransformPlanes(float** real, float** imaginary, int rows, int columns) {
  Feedback& fb = feedback();
  fb.log("Computing Fourier coefficients.  This will take a few moments...");
  setBusy(true);
  transformPasses(real, imaginary, rows, columns, false);
  setBusy(false);
  fb.log("Done computing coefficients");
}

void FFTProcessor::inverseTransform(int rows, int columns) {
  Feedback& fb = feedback();
  fb.log("Computing Fourier coefficients.  This will take a few moments...");
  setBusy(true);
  transformPasses(realPlane, imaginaryPlane, rows, columns, true);
  fb.log("  ");
  const float count = float(rows * columns);
  // The forward transform is left unscaled, so the whole factor comes off here, on both planes. A
  // 100 x 200 spectrum is divided by 20000.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) {
      realPlane[r][c] /= count;
      imaginaryPlane[r][c] /= count;
    }
  setBusy(false);
  fb.log("Done computing coefficients");
}

// Every row, then every column, each a 1-D complex transform of its length,
// rows and blocks of columns spread over the cores.
void FFTProcessor::transformPasses(float** real, float** imaginary, int rows, int columns,
                                   bool inverse) {
  if (rows == 0 || columns == 0) return;  // a band trimmed to nothing
  Feedback& fb = feedback();
  restartProgress(fb, rows);
  fb.logLines({inverse ? "Reverse transform rows." : "Forward transform rows.", "  "});
  const size_t width = size_t(columns), height = size_t(rows);
  {
    // The inner scope frees the row transform before the column transform, which has a different
    // length, is built.
    const LineTransform line(columns, inverse);
    runPassWithProgress(
        rows, columns, [&] { return PassScratch(line, width); },
        [&](int r, PassScratch& s) {
          float* re = real[r];
          float* im = imaginary[r];
          // The two float planes are interleaved into complex samples and split again afterwards.
          // Each row belongs to one work item, so threads never write to the same row.
          for (size_t c = 0; c < width; ++c) s.in[c] = {re[c], im[c]};
          line.transform(s.in.data(), s.out.data(), s.line);
          for (size_t c = 0; c < width; ++c) {
            re[c] = s.out[c].r;
            im[c] = s.out[c].i;
          }
        },
        [](int) { return 1; });
    fb.setProgressShown(false);
  }

  const LineTransform line(rows, inverse);
  restartProgress(fb, rows);
  fb.logLines({inverse ? "Reverse transform columns." : "Forward transform columns.", "  "});
  // A strided walk down one column at a time is slow on large bands: a block
  // of columns is gathered into contiguous buffers, transformed, scattered back.
  const int blocks = (columns + columnBlock - 1) / columnBlock;
  // The block count is rounded up and the last block may be narrower: 50 columns make 4 blocks of
  // 16, 16, 16 and 2. Without the min the last block would run past the row's end.
  const auto blockWidth = [&](int block) {
    return std::min(columnBlock, columns - block * columnBlock);
  };
  runPassWithProgress(
      blocks, int64_t(rows) * columnBlock,
      [&] { return PassScratch(line, height * columnBlock); },
      [&](int block, PassScratch& s) {
        const int first = block * columnBlock, count = blockWidth(block);
        for (int r = 0; r < rows; ++r) {
          const float* re = real[r] + first;
          const float* im = imaginary[r] + first;
          // Column k of the block fills its own run of height samples, so with 100 rows the sample
          // at k = 2, r = 5 goes to index 205. The outer loop is over rows so that each plane row
          // is read in one stretch.
          for (int k = 0; k < count; ++k) s.in[size_t(k) * height + size_t(r)] = {re[k], im[k]};
        }
        for (int k = 0; k < count; ++k)
          line.transform(s.in.data() + size_t(k) * height, s.out.data() + size_t(k) * height,
                         s.line);
        // Scattering reverses the same index rule. Blocks cover separate columns, so threads share
        // rows here but no elements.
        for (int r = 0; r < rows; ++r) {
          float* re = real[r] + first;
          float* im = imaginary[r] + first;
          for (int k = 0; k < count; ++k) {
            const kiss_fft_cpx& v = s.out[size_t(k) * height + size_t(r)];
            re[k] = v.r;
            im[k] = v.i;
          }
        }
      },
      blockWidth);
  fb.setProgressShown(false);
}

unsigned char** FFTProcessor::coefficientImage(unsigned char** image, int rows, int columns,
                                               bool releasePlanes) {
  // The dialog comes before the wait cursor and before any plane is allocated.
  const float scale = askFftScaleFactor();
  setBusy(true);
  forwardTransform8(image, rows, columns);
  // The image can be overwritten now because forwardTransform8 has already copied its samples into
  // the planes.
  writeCoefficients(image, rows, columns, scale, releasePlanes);
  return image;
}

unsigned char** FFTProcessor::coefficientImage16(uint16_t** band, unsigned char** image, int rows,
                                                 int columns, bool releasePlanes) {
  const float scale = askFftScaleFactor();
  setBusy(true);
  forwardTransform16(band, rows, columns);
  writeCoefficients(image, rows, columns, scale, releasePlanes);
  return image;
}

void FFTProcessor::writeCoefficients(unsigned char** image, int rows, int columns, float scale,
                                     bool releasePlanes) {
  Feedback& fb = feedback();
  restartProgress(fb, rows);
  fb.logLines({"Copying coefficients to image array", "  "});
  // Multiplied as doubles, so a large band can't overflow int. For a constant band of 100 the
  // coefficient at [0][0] is 100 x count, so with scale 1 that pixel becomes 100.
  const double count = double(rows) * double(columns);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < columns; ++c) {
      const double re = realPlane[r][c], im = imaginaryPlane[r][c];
      const float value = float(std::sqrt(re * re + im * im) / count * double(scale));
      image[r][c] = realToByte(value);
    }
    fb.stepProgress();
    processMessages();
  }
  fb.setProgressShown(false);
  // Planes that are kept stay until maskAndInverse, releaseAll or the next band transform frees
  // them.
  if (releasePlanes) releaseAll();
  setBusy(false);
}

// Needs the spectrum left in the band planes, at these same dimensions. zeroArray is mask and
// output in one: it is read completely before the inverse and written after it.
unsigned char** FFTProcessor::maskAndInverse(unsigned char** zeroArray, int rows, int columns) {
  setBusy(true);
  Feedback& fb = feedback();
  fb.log("Convolving array.  This will take a few moments...");
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (zeroArray[r][c] == 0) {
        realPlane[r][c] *= 0.0f;
        imaginaryPlane[r][c] *= 0.0f;
      }
  inverseTransform(rows, columns);
  fb.log("Computing inverse FFT.  This will take a few moments...");
  // The imaginary plane is ignored here; the real plane holds the filtered band.
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) zeroArray[r][c] = realToByte(realPlane[r][c]);
  releaseAll();
  return zeroArray;
}

void FFTProcessor::testRealTransform(int rows, int columns) {
  std::vector<float> out(size_t(std::max(columns, 0)));
  // FFTReal aborts the program unless the length is a power of two, so columns must be 1, 2, 4, 8
  // and so on; 0 aborts too.
  FFTReal transform(columns);
  std::vector<std::vector<float>> samples(size_t(rows), std::vector<float>(out.size()));
  for (auto& row : samples)
    for (int j = 0; j < columns; ++j) row[size_t(j)] = float(std::sin(double(j)));
  Feedback& fb = feedback();
  for (auto& row : samples) {
    // Each row overwrites the same out buffer. The progress bar is stepped but not started here,
    // so its range is the caller's to set.
    transform.transform_forward(out.data(), row.data());
    fb.stepProgress();
    processMessages();
  }
  fb.setProgressShown(false);
}
