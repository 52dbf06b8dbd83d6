/*
 * Replaces the zero pixels of a band by repeated averaging of neighbours, with one template
 * serving 8-bit, 16-bit and float samples. interpolate copies the band into a mask before the
 * first sweep, so that the mask's zeros mark the unknown pixels throughout, however the band
 * changes. It then runs relax for each iteration and smooth for each refine pass, working in
 * place. The mask is allocated and freed through laplacianAllocationManager, a file-wide pointer
 * that is set only while interpolate runs, so two fills must not overlap.
 */
#include "gapfill/Laplacian.h"

#include <algorithm>
#include <cstdint>
#include <new>
#include <type_traits>

#include "platform/Wavefront.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

namespace {

// The manager of the fill in progress.
AllocationManager* laplacianAllocationManager = nullptr;

// Mean of two, three or four neighbours: integer samples drop the remainder,
// float samples keep the fraction.
template <class Sample>
Sample meanOf(Sample a, Sample b) {
  // Integer sums are taken in 32 bits: 10 and 13 give 11, where float samples give 11.5.
  if constexpr (std::is_floating_point_v<Sample>) return Sample((double(a) + b) * 0.5);
  else return Sample((uint32_t(a) + b) / 2);
}
template <class Sample>
Sample meanOf(Sample a, Sample b, Sample c) {
  if constexpr (std::is_floating_point_v<Sample>) return Sample((double(a) + b + c) * (1.0 / 3.0));
  else return Sample((uint32_t(a) + b + c) / 3);
}
template <class Sample>
Sample meanOf(Sample a, Sample b, Sample c, Sample d) {
  if constexpr (std::is_floating_point_v<Sample>) return Sample((double(a) + b + c + d) * 0.25);
  else return Sample((uint32_t(a) + b + c + d) / 4);
}

template <class Mask, class Sample>
void copyInto(Mask** mask, Sample** band, int rows, int columns) {
  if (!mask) return;
  for (int i = 0; i < rows; ++i) std::copy_n(band[i], columns, mask[i]);
}

// One relaxation sweep: borders from their inner neighbours, the unknown
// interior pixels (a wavefront of rows on all cores, with the sequential
// sweep's results), then the borders again from the updated interior.
template <class Sample, class Mask>
void relax(Sample** p, Mask** mask, int R, int C) {
  // The mask is not consulted for the border: even a known edge pixel takes its inner neighbour's
  // value, so that an unset edge beside a known pixel does not pull the interior towards 0.
  for (int i = 1; i <= R - 2; ++i) {
    p[i][0] = p[i][1];
    p[i][C - 1] = p[i][C - 2];
  }
  for (int j = 1; j <= C - 2; ++j) {
    p[0][j] = p[1][j];
    p[R - 1][j] = p[R - 2][j];
  }
  // Corners have no interior neighbour in their own row or column, so they copy the diagonal one.
  p[0][0] = p[1][1];
  p[R - 1][C - 1] = p[R - 2][C - 2];
  p[0][C - 1] = p[1][C - 2];
  p[R - 1][0] = p[R - 2][1];

  // Each pixel uses the new values above and to the left, the old ones below and to the right. In
  // a 4 x 4 byte band whose two interior rows are both 100, 0, the upper unknown becomes (0 + 0 +
  // 100 + 0) / 4 = 25 and the lower one, seeing that 25, (25 + 0 + 100 + 0) / 4 = 31.
  platform::wavefrontSweep(1, R - 1, 1, C - 1, 1, [&](int i, int from, int to) {
    for (int j = from; j < to; ++j)
      if (mask[i][j] == 0) p[i][j] = meanOf(p[i - 1][j], p[i + 1][j], p[i][j - 1], p[i][j + 1]);
  }, [] {});

  for (int i = 1; i <= R - 2; ++i) {
    p[i][0] = meanOf(p[i][1], p[i - 1][0], p[i + 1][0]);
    p[i][C - 1] = meanOf(p[i][C - 2], p[i - 1][C - 1], p[i + 1][C - 1]);
  }
  for (int j = 1; j <= C - 2; ++j) {
    p[0][j] = meanOf(p[1][j], p[0][j - 1], p[0][j + 1]);
    p[R - 1][j] = meanOf(p[R - 2][j], p[R - 1][j - 1], p[R - 1][j + 1]);
  }
  // Corners come last, since each averages two edge pixels that the loops above recompute.
  p[0][0] = meanOf(p[0][1], p[1][0]);
  p[R - 1][C - 1] = meanOf(p[R - 1][C - 2], p[R - 2][C - 1]);
  p[0][C - 1] = meanOf(p[0][C - 2], p[1][C - 1]);
  p[R - 1][0] = meanOf(p[R - 2][0], p[R - 1][1]);
}

template <class Sample>
void smooth(Sample** p, int R, int C) {
  // Without a mask test, known pixels are averaged as well; the border is read but not written.
  platform::wavefrontSweep(1, R - 1, 1, C - 1, 1, [&](int i, int from, int to) {
    for (int j = from; j < to; ++j) p[i][j] = meanOf(p[i - 1][j], p[i + 1][j], p[i][j - 1], p[i][j + 1]);
  }, [] {});
}

// The bar's maximum for a count of steps, kept inside an int.
int barMaximum(int count) { return count < 0 ? 1 : int(std::min<int64_t>(int64_t(count) + 1, INT32_MAX)); }

}  // namespace

void Laplacian::allocateMask(unsigned char**& mask) {
  mask = laplacianAllocationManager->allocateByteRows(nullptr, rows, columns);
}

void Laplacian::allocateMask(uint16_t**& mask) {
  // A refused allocation becomes a null mask, which makes interpolate skip its sweeps and return
  // the band unchanged.
  try {
    mask = laplacianAllocationManager->allocateUInt16Rows(nullptr, rows, columns);
  } catch (const std::bad_alloc&) {
    mask = nullptr;
  }
}

void Laplacian::allocateMask(double**& mask) {
  mask = laplacianAllocationManager->allocateDoubleRows(nullptr, rows, columns);
}

void Laplacian::freeMask(unsigned char**& mask) {
  if (mask) laplacianAllocationManager->freeByteRows(mask, rows);
  mask = nullptr;
}

void Laplacian::freeMask(uint16_t**& mask) {
  if (mask) laplacianAllocationManager->freeUInt16Rows(mask, rows);
  mask = nullptr;
}

void Laplacian::freeMask(double**& mask) {
  if (mask) laplacianAllocationManager->freeDoubleRows(mask, rows);
  mask = nullptr;
}

// These wrappers go through the manager, so they need a fill in progress with rows and columns
// set.
void Laplacian::allocateByteMask() { allocateMask(byteMask); }
void Laplacian::allocateWordMask() { allocateMask(wordMask); }
void Laplacian::allocateDoubleMask() { allocateMask(doubleMask); }
void Laplacian::copyByteMask(unsigned char** band) { copyInto(byteMask, band, rows, columns); }
void Laplacian::copyWordMask(uint16_t** band) { copyInto(wordMask, band, rows, columns); }
void Laplacian::copyFloatMask(float** band) { copyInto(doubleMask, band, rows, columns); }
void Laplacian::processMessages() { processPendingMessages(); }

template <class Sample, class Mask>
Sample** Laplacian::interpolate(int rowCount, int columnCount, Sample** band, int iterationCount,
                                int refinePassCount, Mask**& mask, const char* title) {
  // With a single row or column, the sweep's R - 2 or C - 2 would be the index -1.
  if (!band || rowCount < 2 || columnCount < 2) return band;
  Feedback& shown = feedback();
  shown.startProgress(barMaximum(iterationCount));
  shown.setProgressPosition(0);
  laplacianAllocationManager = new AllocationManager;
  rows = rowCount;
  columns = columnCount;
  iterations = iterationCount;
  refinePasses = refinePassCount;
  allocateMask(mask);
  // Must come before the first relax, which overwrites the zeros that mark unknown pixels.
  copyInto(mask, band, rows, columns);
  shown.logLines({" ", title});
  if (mask) {
    for (int k = 0; k < iterations; ++k) {
      relax(band, mask, rows, columns);
      shown.stepProgress();
      processMessages();
    }
  }
  shown.setProgressShown(false);
  shown.startProgress(barMaximum(refinePasses));
  if (mask && refinePasses > 0) {
    shown.log("Refining the interpolated image.");
    for (int k = 0; k < refinePasses; ++k) {
      smooth(band, rows, columns);
      shown.stepProgress();
    }
  }
  shown.setProgressShown(false);
  shown.log("Done laplacian interpolation.");
  // The mask goes first, since freeMask needs the manager that is deleted next.
  freeMask(mask);
  delete laplacianAllocationManager;
  laplacianAllocationManager = nullptr;
  return band;
}

unsigned char** Laplacian::interpolate8(int rowCount, int columnCount, unsigned char** band,
                                        int iterationCount, int refinePassCount) {
  return interpolate(rowCount, columnCount, band, iterationCount, refinePassCount, byteMask,
                     "Computing Laplacian Interpolation");
}

uint16_t** Laplacian::interpolate16(int rowCount, int columnCount, uint16_t** band,
                                    int iterationCount, int refinePassCount) {
  return interpolate(rowCount, columnCount, band, iterationCount, refinePassCount, wordMask,
                     "Computing Interpolation");
}

// Widening float to double is exact, so a mask entry is 0 exactly when the sample was.
float** Laplacian::interpolateFloat(int rowCount, int columnCount, float** band,
                                    int iterationCount, int refinePassCount) {
  return interpolate(rowCount, columnCount, band, iterationCount, refinePassCount, doubleMask,
                     "Computing Interpolation");
}
