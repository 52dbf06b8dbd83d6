// Filling the cells between the grid samples of a plane spread onto the pan
// grid: pixel doubling, bicubic, bilinear, thin-plate, Laplacian and
// weighted relaxation; then handing the plane on or writing it to a file.
#include <algorithm>
#include <cstring>
#include <vector>

#include "pansharpen/EngineArithmetic.h"
#include "pansharpen/InterpolatorClass.h"
#include "pansharpen/LaplacianPassesTogether.h"
#include "pansharpen/PanSharpen.h"
#include "platform/ScratchFolder.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

using namespace pansharpen;
using imageops::Pump;

// ---- the fill bodies ------------------------------------------------------

namespace {
// Computes, in place, the cells between the grid samples of a plane that has already been spread.
// Each hue or saturation method pairs a row of the FillTarget table with a fill; fillAndHandOver
// runs the fill and then either keeps the plane in memory or writes it to a scratch file and
// releases it. The array variants go without that step: they write to a named file or return the
// array to the caller. subtractClientArray stands apart, since it combines two bands into one and
// fills nothing.
unsigned char byte(int v) { return static_cast<unsigned char>(v); }

int neighbourSum(unsigned char** a, int r, int c) {
  return a[r - 1][c] + a[r + 1][c] + a[r][c - 1] + a[r][c + 1];
}
int diagonalSum(unsigned char** a, int r, int c) {
  return a[r - 1][c - 1] + a[r - 1][c + 1] + a[r + 1][c - 1] + a[r + 1][c + 1];
}
// Reads two cells away in four directions, so r and c must stay at least 2 from the borders. The
// sweeps whose rules reach this far are instantiated with 2, the four-neighbour one with 1.
int farSum(unsigned char** a, int r, int c) {
  return a[r - 2][c] + a[r + 2][c] + a[r][c - 2] + a[r][c + 2];
}
int farDiagonalSum(unsigned char** a, int r, int c) {
  return a[r + 2][c + 2] + a[r - 2][c - 2] + a[r - 2][c + 2] + a[r + 2][c - 2];
}

// Cell rules as objects, so that the sweeps inline them.
constexpr auto thinPlateCell = [](unsigned char** a, int r, int c) {
  // The weights add up to 4 * 8 - 4 * 2 - 4 = 20, the divisor below, so a flat area keeps its
  // value: at 100 the sum is 3200 - 800 - 400 = 2000, and 2000 / 20 = 100.
  const int s = 8 * neighbourSum(a, r, c) - 2 * diagonalSum(a, r, c) - farSum(a, r, c);
  // The mixed signs let the sum leave the byte range. A negative sum counts by its size, and four
  // neighbours of 255 among zeros give 8160 / 20 = 408, which is cut to 255.
  const int v = (s < 0 ? -s : s) / 20;
  a[r][c] = byte(v > 255 ? 255 : v);
};

constexpr auto weightedCell = [](unsigned char** a, int r, int c) {
  // The weights add up to 4 + 4 + 0.5 * 4 = 10, hence the factor 0.1. All of them are positive, so
  // the result cannot pass 255 and needs no clamp.
  const long double sum =
      neighbourSum(a, r, c) + diagonalSum(a, r, c) + 0.5L * farDiagonalSum(a, r, c);
  a[r][c] = byte(static_cast<int>(sum * 0.1));
};

// A test that fails for each index; the thin-plate sweep passes it in the two places where the
// other sweeps pass OffGridIndex.
auto never = [](int) { return false; };
}  // namespace

// The centres through the kernel; the edges and borders by means of their
// known neighbours. Grid cells (even row and column) are never changed.
void PAN_SHARPEN::fillBicubic(unsigned char** a, int R, int C) {
  // The four-sample kernel and the border formulas need at least four rows and columns; a smaller
  // array is left as it came.
  if (R < 4 || C < 4) return;
  // With an even R the last row is not a grid row: R = 8 has grid rows 0, 2, 4 and 6, and row 7
  // has samples only above it. Rows and columns 1 and last are too near the border for the kernel,
  // so their odd cells take the mean of the two or four diagonal samples. The later steps read
  // these cells.
  if (R % 2 == 0) {
    for (int c = 1; c < C - 1; c += 2) {
      a[1][c] = byte(meanOfFour(a[0][c - 1] + a[0][c + 1] + a[2][c - 1] + a[2][c + 1]));
      a[R - 1][c] = byte(meanOfTwo(a[R - 2][c - 1] + a[R - 2][c + 1]));
    }
    for (int r = 1; r < R - 1; r += 2) {
      a[r][1] = byte(meanOfFour(a[r - 1][0] + a[r + 1][0] + a[r - 1][2] + a[r + 1][2]));
      a[r][C - 1] = byte(meanOfTwo(a[r - 1][C - 2] + a[r + 1][C - 2]));
    }
    // The corner has a single diagonal sample.
    a[R - 1][C - 1] = a[R - 2][C - 2];
  }
  // Held in a member while the centre rows run and deleted right after them.
  interpolator = new InterpolatorClass;
  // Centres write odd rows from even ones only: the rows run on all cores.
  const int centreRows = R - 3 > 3 ? (R - 3 - 3 + 1) / 2 : 0;
  // A centre row reads four rows and writes one: parts of half the rows.
  const int rowsPerPart = rowsPerArithmeticPart(2 * int64_t(C));
  imageops::forEachRowBlockInParallel(0, centreRows, R / 2, rowsPerPart, [&](int from, int to) {
    for (int k = from; k < to; ++k) {
      // k counts odd rows from 3. With R = 10, centreRows is (10 - 5) / 2 = 2, so r is 3 and 5,
      // and r + 3 reaches row 8 at most.
      const int r = 3 + 2 * k;
      // The two grid rows above and the two below. They are even rows, which no part writes, so
      // the parts do not disturb each other.
      const unsigned char* const grid[4] = {a[r - 3], a[r - 1], a[r + 1], a[r + 3]};
      interpolator->centreRowBytes(grid, C, a[r]);
    }
  });
  // For an even C, column C - 3 has just one grid column to its right, too few for the kernel, so
  // it takes the mean of its four diagonal samples. The row R - 3 is left to the next loop, which
  // also covers the cell where the two lines meet.
  for (int r = 3; r < R - 4; r += 2)
    a[r][C - 3] =
        byte(meanOfFour(a[r - 1][C - 4] + a[r - 1][C - 2] + a[r + 1][C - 4] + a[r + 1][C - 2]));
  for (int c = 3; c < C - 2; c += 2)
    a[R - 3][c] =
        byte(meanOfFour(a[R - 4][c - 1] + a[R - 4][c + 1] + a[R - 2][c - 1] + a[R - 2][c + 1]));
  delete interpolator;
  interpolator = nullptr;
  // The rest of the cells read only centres and grid cells.
  forEachRowInParallelWithProgress(1, R - 1, R, C, [&](int r) {
    // Starts at column 1 on even rows and 2 on odd ones, which picks the cells with one odd
    // coordinate. Their neighbours above, below, left and right are centres or samples, so all
    // centres must be finished before this pass, while its own rows may run in any order.
    meansOfFourEveryOther(a[r - 1], a[r + 1], a[r], r % 2 == 0 ? 1 : 2, C - 1);
  });
  // The border cells have a neighbour missing on the outside and take the mean of the three that
  // exist: here the centre to the right and the samples above and below.
  for (int r = 1; r < R - 1; r += 2)
    a[r][0] = byte(meanOfThree(a[r][1] + a[r - 1][0] + a[r + 1][0]));
  for (int r = 2; r < R - 1; r += 2)
    a[r][C - 1] = byte(meanOfThree(a[r - 1][C - 1] + a[r + 1][C - 1] + a[r][C - 2]));
  for (int c = 1; c < C - 1; c += 2)
    a[0][c] = byte(meanOfThree(a[1][c] + a[0][c - 1] + a[0][c + 1]));
  // Reads the odd cells of the last row, which the even-R block at the top has set.
  for (int c = 2; c < C - 1; c += 2)
    a[R - 1][c] = byte(meanOfThree(a[R - 1][c - 1] + a[R - 1][c + 1] + a[R - 2][c]));
  // The two remaining corners have just two neighbours each, both known by now.
  a[0][C - 1] = byte(meanOfTwo(a[0][C - 2] + a[1][C - 1]));
  a[R - 1][0] = byte(meanOfTwo(a[R - 2][0] + a[R - 1][1]));
}

// The sweeps pump as they go, not only between passes: a pass over a large
// pan band takes seconds, and the person may want to end the program.
void PAN_SHARPEN::thinPlatePasses(unsigned char** a, int R, int C, int factor, int passes) {
  // Each pass starts from the result of the one before, so more passes spread the samples'
  // influence further.
  runPasses(passes, [&] {
    relaxationSweep<2>(a, R, C, OffGrid{factor}, thinPlateCell, never, never,
                       [&] { processMessages(); });
  });
}

void PAN_SHARPEN::laplacianPasses(unsigned char** a, int R, int C, int factor, int passes) {
  // Where passesGoTogether accepts the size, one call does all the passes. With passes at 0 or
  // below the ordinary route is taken, so the joint version gets a positive count.
  if (passes > 0 && passesGoTogether(R, C)) {
    laplacianPassesTogether(a, R, C, factor, passes, [&] { processMessages(); });
    return;
  }
  runPasses(passes, [&] {
    relaxationSweep<1>(a, R, C, OffGrid{factor}, fourNeighbourMean, OffGridIndex{factor},
                       OffGridIndex{factor}, [&] { processMessages(); });
  });
}

void PAN_SHARPEN::weightedPasses(unsigned char** a, int R, int C, int factor, int passes) {
  runPasses(passes, [&] {
    relaxationSweep<2>(a, R, C, OffGrid{factor}, weightedCell, OffGridIndex{factor},
                    OffGridIndex{factor}, [&] { processMessages(); });
  });
}

// Each block between four grid samples takes the standard bilinear weights:
// the right-hand sample by the column fraction, the lower by the row
// fraction. Past the last grid row or column the last samples hold.
void PAN_SHARPEN::fillBilinear(unsigned char** a, int R, int C, int factor) {
  // factor must be at least 1: it is the divisor here and the step of both block loops.
  const float w = 1.0f / float(factor);
  imageops::ProgressRun progress(R, Pump::off);
  for (int r0 = 0; r0 < R; r0 += factor) {
    // Without a further grid row the block uses its own row twice, so the values hold downwards;
    // cB does the same for columns. With C = 10 and factor 4, the block at column 8 has cB = 8,
    // and column 9 repeats the sample.
    const int rD = r0 + factor < R ? r0 + factor : r0;
    for (int c0 = 0; c0 < C; c0 += factor) {
      const int cB = c0 + factor < C ? c0 + factor : c0;
      // Read from grid positions, which this method never writes, so the order of the blocks does
      // not matter.
      const float A = a[r0][c0], B = a[r0][cB], D = a[rD][c0], E = a[rD][cB];
      for (int n = 0; n < factor && r0 + n < R; ++n)
        for (int m = 0; m < factor && c0 + m < C; ++m) {
          // The sample itself stays exactly as it is.
          if (n == 0 && m == 0) continue;
          const float y = float(n) * w, x = float(m) * w;
          // Example along a grid row with factor 4, A = 100 and B = 200: m = 1 gives x = 0.25 and
          // 0.75 * 100 + 0.25 * 200 = 125. The cast below drops any fraction.
          const float v = float((1.0L - y) * (1.0L - x) * A + (1.0L - y) * x * B +
                                y * (1.0L - x) * D + x * y * E);
          a[r0 + n][c0 + m] = byte(static_cast<int>(v));
        }
    }
    progress.step();
  }
}

// ---- hue and saturation: fill, then hand over -------------------------------

struct PAN_SHARPEN::FillTarget {
  // Pointers to members, so one constant table serves every object; fillAndHandOver applies them
  // to this.
  unsigned char** PAN_SHARPEN::*plane;
  std::fstream PAN_SHARPEN::*stream;
  const char* file;
  // Used both when the file cannot be opened and in the call that writes the rows.
  const char* failureLine;
  const char* separator;  // " " before the writing line, or null
  const char* writingLine;
};

template <class Fill>
void PAN_SHARPEN::fillAndHandOver(const FillTarget& t, bool multispectralCount, Fill&& fill) {
  // A reference to the member itself, not a copy of the pointer, so that releaseMember acts on the
  // member.
  unsigned char**& plane = this->*t.plane;
  // After an earlier failure the plane is given back unfilled.
  if (failed || !plane) {
    releaseMember(plane, panRows);
    return;
  }
  fill(plane);
  // Widened before multiplying: 50000 x 50000 is 2,500,000,000, more than a 32-bit int holds.
  const long long count =
      multispectralCount ? (long long)rows * columns : (long long)panRows * panColumns;
  // At or below the limit the filled plane stays in its member and no file is made.
  if (count <= inMemoryPixelLimit) return;
  createScratchFolder();
  std::fstream& stream = this->*t.stream;
  if (openNew(stream, scratchPath(t.file), t.failureLine)) {
    if (t.separator) feedback().log(t.separator);
    feedback().log(t.writingLine);
    writeRows(stream, plane, panRows, panColumns, t.failureLine);
  }
  // Released whether or not the file could be opened, so past the limit the member no longer holds
  // the plane.
  releaseMember(plane, panRows);
}

// The hand-over files and lines: pixel doubling and fills of the hue, and
// the saturation's two families of lines.
const PAN_SHARPEN::FillTarget PAN_SHARPEN::hueDoubling{&PAN_SHARPEN::expandedHueArray,
                                                       &PAN_SHARPEN::hueArrayScratchFile,
                                                       "hueArrayScratchFile.bin",
                                                       "could not open hue output file",
                                                       " ",
                                                       "Writing hueArray to disk"};
const PAN_SHARPEN::FillTarget PAN_SHARPEN::hueFill{&PAN_SHARPEN::expandedHueArray,
                                                   &PAN_SHARPEN::hueArrayScratchFile,
                                                   "hueArrayScratchFile.bin",
                                                   "could not open hue output file",
                                                   nullptr,
                                                   "Writing hueArray to disk"};
const PAN_SHARPEN::FillTarget PAN_SHARPEN::saturationDoubling{
    &PAN_SHARPEN::expandedSaturationArray,
    &PAN_SHARPEN::satArrayScratchFile,
    "satArrayScratchFile.bin",
    "could not open saturation output file",
    " ",
    "Writing saturation Array to disk"};
const PAN_SHARPEN::FillTarget PAN_SHARPEN::saturationFill{&PAN_SHARPEN::expandedSaturationArray,
                                                          &PAN_SHARPEN::satArrayScratchFile,
                                                          "satArrayScratchFile.bin",
                                                          "could not open saturationoutput file",
                                                          nullptr,
                                                          "Writing saturationArray to disk"};

// One body per method over a row of the table.
void PAN_SHARPEN::doublingFill(const FillTarget& t) {
  // The count tested against the limit is the pan band's here, as in the bicubic and relaxation
  // fills.
  fillAndHandOver(t, false, [&](unsigned char** a) { replicate(a, panRows, panColumns); });
}
void PAN_SHARPEN::bicubicFill(const FillTarget& t) {
  fillAndHandOver(t, false, [&](unsigned char** a) { fillBicubic(a, panRows, panColumns); });
}
// The bilinear fill tests the multispectral pixel count against the limit.
void PAN_SHARPEN::bilinearFill(const FillTarget& t, int factor) {
  // rows and columns are the grid's size after the expansion. A pan band of 8000 x 8000 at factor
  // 4 therefore counts as 2000 x 2000 = 4,000,000 pixels, not 64,000,000.
  fillAndHandOver(t, true,
                  [&](unsigned char** a) { fillBilinear(a, panRows, panColumns, factor); });
}
// passes counts the weighted or Laplacian passes and thinPlate the thin-plate ones. The thin-plate
// passes run first, and the others then work on their result.
void PAN_SHARPEN::relaxationFill(const FillTarget& t, int passes, int factor, int thinPlate,
                                 bool weighted) {
  fillAndHandOver(t, false, [&](unsigned char** a) {
    thinPlatePasses(a, panRows, panColumns, factor, thinPlate);
    if (weighted)
      weightedPasses(a, panRows, panColumns, factor, passes);
    else
      laplacianPasses(a, panRows, panColumns, factor, passes);
  });
}

// The methods from here on come in pairs of names with the same body: each pair differs in neither
// fill nor table row, so a change to one belongs in the other too.
void PAN_SHARPEN::nearestNeighbourResampleHue() { doublingFill(hueDoubling); }
void PAN_SHARPEN::replicateHueArray() { doublingFill(hueDoubling); }
void PAN_SHARPEN::nearestNeighbourResampleSaturation() { doublingFill(saturationDoubling); }
void PAN_SHARPEN::replicateSaturationArray() { doublingFill(saturationDoubling); }
void PAN_SHARPEN::bicubicResampleHue() { bicubicFill(hueFill); }
void PAN_SHARPEN::bicubicFillHueArray() { bicubicFill(hueFill); }
// Takes the saturationDoubling row and not saturationFill, so the log gets the separator and the
// doubling's wording.
void PAN_SHARPEN::bicubicResampleSaturation() { bicubicFill(saturationDoubling); }
void PAN_SHARPEN::bicubicFillSaturationArray() { bicubicFill(saturationDoubling); }
void PAN_SHARPEN::bilinearResampleHue(int f) { bilinearFill(hueFill, f); }
void PAN_SHARPEN::bilinearFillHueArray(int f) { bilinearFill(hueFill, f); }
void PAN_SHARPEN::bilinearResampleSaturation(int f) { bilinearFill(saturationFill, f); }
void PAN_SHARPEN::bilinearFillSaturationArray(int f) { bilinearFill(saturationFill, f); }
void PAN_SHARPEN::laplacianResampleHue(int passes, int f, int thinPlate) {
  relaxationFill(hueFill, passes, f, thinPlate, false);
}
void PAN_SHARPEN::laplacianFillHueArray(int passes, int f, int thinPlate) {
  relaxationFill(hueFill, passes, f, thinPlate, false);
}
void PAN_SHARPEN::laplacianResampleSaturation(int passes, int f, int thinPlate) {
  relaxationFill(saturationFill, passes, f, thinPlate, false);
}
void PAN_SHARPEN::laplacianFillSaturationArray(int passes, int f, int thinPlate) {
  relaxationFill(saturationFill, passes, f, thinPlate, false);
}
// The trailing true selects weightedCell, which also reads diagonal and far diagonal cells, in
// place of the four-neighbour mean.
void PAN_SHARPEN::laplacianResampleHue2(int passes, int f, int thinPlate) {
  relaxationFill(hueFill, passes, f, thinPlate, true);
}
void PAN_SHARPEN::weightedFillHueArray(int passes, int f, int thinPlate) {
  relaxationFill(hueFill, passes, f, thinPlate, true);
}
void PAN_SHARPEN::laplacianResampleSaturation2(int passes, int f, int thinPlate) {
  relaxationFill(saturationFill, passes, f, thinPlate, true);
}
void PAN_SHARPEN::weightedFillSaturationArray(int passes, int f, int thinPlate) {
  relaxationFill(saturationFill, passes, f, thinPlate, true);
}

// ---- fills written to a named file ----------------------------------------

void PAN_SHARPEN::bicubicResampleArrayToFile(unsigned char** array, std::fstream& stream,
                                             const std::string& path) {
  if (failed) return;
  // Doubling first gives each cell a value, so an array too small for fillBicubic is still written
  // out filled.
  replicate(array, panRows, panColumns);
  fillBicubic(array, panRows, panColumns);
  writeArrayToNamedFile(array, stream, path);
}
void PAN_SHARPEN::bicubicFillArrayToFile(unsigned char** array, std::fstream& stream,
                                         const std::string& path) {
  bicubicResampleArrayToFile(array, stream, path);
}

// The integers come in another order than in the hue and saturation fills: Laplacian passes,
// thin-plate passes, then factor. The compiler cannot tell a swap, as all three are int.
void PAN_SHARPEN::laplacianResampleArrayToFile(unsigned char** array, std::fstream& stream,
                                               const std::string& path, int laplacian,
                                               int thinPlate, int factor) {
  if (failed) return;
  thinPlatePasses(array, panRows, panColumns, factor, thinPlate);
  laplacianPasses(array, panRows, panColumns, factor, laplacian);
  writeArrayToNamedFile(array, stream, path);
}
void PAN_SHARPEN::laplacianFillArrayToFile(unsigned char** array, std::fstream& stream,
                                           const std::string& path, int laplacian, int thinPlate,
                                           int factor) {
  laplacianResampleArrayToFile(array, stream, path, laplacian, thinPlate, factor);
}

unsigned char** PAN_SHARPEN::laplacianFillArray(unsigned char** array, int rows_, int columns_,
                                                int passes) {
  // The factor is fixed at 2, so the samples must sit at even rows and columns. The sizes are the
  // caller's, not the object's pan size.
  laplacianPasses(array, rows_, columns_, 2, passes);
  return array;
}

// ---- client arrays ------------------------------------------------------

unsigned char** PAN_SHARPEN::laplacianFillClientArray(unsigned char** array, int rows_,
                                                      int columns_, int iterations, int factor) {
  laplacianPasses(array, rows_, columns_, factor, iterations);
  return array;
}

unsigned char** PAN_SHARPEN::interpolateClientArray(unsigned char** array, int rows_, int columns_,
                                                    int iterations) {
  feedback().logLines({"Interpolating client array", " "});
  laplacianPasses(array, rows_, columns_, 2, iterations);
  return array;
}

// The pan band less k x the near infrared; a negative difference takes the
// pan band's mean (summed exactly).
unsigned char** PAN_SHARPEN::subtractClientArray(unsigned char** minuend,
                                                 unsigned char** subtrahend, int rows_,
                                                 int columns_, float ratio) {
  feedback().logLines({"Subtracting client array", " "});
  // 1000 lies above any byte, so the first non-zero pan value replaces it.
  int largest = 0, smallest = 1000;
  long long sum = 0;
  // This pass has to end before the next begins, since the results overwrite the band from which
  // largest is taken.
  for (int r = 0; r < rows_; ++r)
    for (int c = 0; c < columns_; ++c) {
      if (subtrahend[r][c] > largest) largest = subtrahend[r][c];
      if (minuend[r][c] != 0 && minuend[r][c] < smallest) smallest = minuend[r][c];
      sum += minuend[r][c];
    }
  // A ratio of 0 asks for a derived factor. A smallest non-zero pan value of 20 and a largest near
  // infrared of 200 give k = 0.1, so pan 90 and near infrared 100 become 90 - 10 = 80.
  const float k = ratio != 0.0f ? ratio : float(smallest) / float(largest);
  const long long count = (long long)rows_ * columns_;
  // Zero pan pixels count in this mean, although they never take part in the subtraction.
  const float mean = count > 0 ? float(double(sum) / double(count)) : 0.0f;
  imageops::forEachRow(0, rows_, rows_, Pump::afterEachStep, [&](int r) {
    for (int c = 0; c < columns_; ++c) {
      // A zero pan pixel stays zero and does not take the mean.
      if (minuend[r][c] == 0) {
        subtrahend[r][c] = 0;
        continue;
      }
      float t = float(minuend[r][c]) - k * float(subtrahend[r][c]);
      // Written as a negation so that NaN is caught as well: if the near infrared is zero
      // throughout, the derived k is infinite and k * 0 is NaN, which then becomes the mean.
      if (!(t >= 0.0f)) t = mean;
      // Can be reached only with a negative ratio, which adds to the pan value.
      if (t > 255.0f) t = 255.0f;
      subtrahend[r][c] = byte(static_cast<int>(t));
    }
  });
  // The result lies in the subtrahend's rows, so just the minuend is released; the caller goes on
  // with the returned array.
  releaseRows(minuend, rows_, allocationManager);
  return subtrahend;
}
