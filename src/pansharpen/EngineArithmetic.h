#pragma once
// The engine's shared arithmetic and its relaxation-sweep skeleton.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "imageops/OperationCarrier.h"
#include "imageops/ParallelRowBlocks.h"
#include "platform/ParallelParts.h"
#include "platform/Wavefront.h"

namespace pansharpen {

// 1/3 rounded up in extended precision, so that 3k x third truncates to k.
inline long double thirdRoundedUp() {
  static const long double third = [] {
    long double t = 1.0L / 3.0L;
    return t * 3.0L < 1.0L ? std::nextafter(t, 1.0L) : t;
  }();
  return third;
}

// The same as sum x thirdRoundedUp() truncated (the third is rounded up by
// far less than the 1/3 that separates a quotient from the next integer, for
// every int), without an extended-precision multiply a pixel.
inline int meanOfThree(int sum) { return sum / 3; }
// Sums of samples are never negative: the quotient is the truncated sum x 0.25 (x 0.5).
inline int meanOfFour(int sum) { return sum / 4; }
inline int meanOfTwo(int sum) { return sum / 2; }

// out[x] = meanOfThree(a[x] + b[x] + c[x]) for x < n, sixteen at a time: a
// sum up to 765 times 43691 over 2^17 is its third, truncated.
inline void meansOfThreeRow(const unsigned char* a, const unsigned char* b, const unsigned char* c,
                            unsigned char* out, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128(), third = _mm_set1_epi16(short(43691));
  const auto load = [](const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  for (; x + 16 <= n; x += 16) {
    const __m128i u = load(a + x), v = load(b + x), w = load(c + x);
    const auto mean = [&](auto unpack) {
      const __m128i sum = _mm_add_epi16(_mm_add_epi16(unpack(u, zero), unpack(v, zero)), unpack(w, zero));
      return _mm_srli_epi16(_mm_mulhi_epu16(sum, third), 1);
    };
    const __m128i low = mean([](__m128i p, __m128i q) { return _mm_unpacklo_epi8(p, q); });
    const __m128i high = mean([](__m128i p, __m128i q) { return _mm_unpackhi_epi8(p, q); });
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x), _mm_packus_epi16(low, high));
  }
#endif
  for (; x < n; ++x) out[x] = static_cast<unsigned char>(meanOfThree(a[x] + b[x] + c[x]));
}

// out[2 j] = in[j - offset] and out[2 j + 1] = 0 for j = first .. last - 1,
// sixteen j at a time; gives the j it stopped at, where fewer than sixteen
// are left.
inline int spreadOntoEvenColumns(const unsigned char* in, unsigned char* out, int first, int last,
                                 int offset) {
  int j = first;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  for (; j + 16 <= last; j += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + j - offset));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j), _mm_unpacklo_epi8(v, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * j + 16), _mm_unpackhi_epi8(v, zero));
  }
#endif
  return j;
}

// out[x] = band[x] + pan[x] - intensity[x] held to 0 .. 255, or 0 where
// pan[x] is 0, sixteen at a time: the sum lies in -255 .. 510, which sixteen
// bits hold and the signed-to-unsigned pack clamps.
inline void panForIntensityRow(const unsigned char* band, const unsigned char* pan,
                               const unsigned char* intensity, unsigned char* out, int n) {
  int x = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const auto load = [](const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
  for (; x + 16 <= n; x += 16) {
    const __m128i b = load(band + x), p = load(pan + x), i = load(intensity + x);
    const __m128i low = _mm_sub_epi16(_mm_add_epi16(_mm_unpacklo_epi8(b, zero), _mm_unpacklo_epi8(p, zero)),
                                      _mm_unpacklo_epi8(i, zero));
    const __m128i high = _mm_sub_epi16(_mm_add_epi16(_mm_unpackhi_epi8(b, zero), _mm_unpackhi_epi8(p, zero)),
                                       _mm_unpackhi_epi8(i, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + x),
                     _mm_andnot_si128(_mm_cmpeq_epi8(p, zero), _mm_packus_epi16(low, high)));
  }
#endif
  for (; x < n; ++x) {
    const int t = std::clamp(band[x] + pan[x] - intensity[x], 0, 255);
    out[x] = static_cast<unsigned char>(pan[x] != 0 ? t : 0);
  }
}

inline unsigned char smallestOfThree(unsigned char a, unsigned char b, unsigned char c) {
  return std::min(a, std::min(b, c));
}

inline unsigned char clipByte(double v) {
  return static_cast<unsigned char>(v > 255.0 ? 255.0 : v < 0.0 ? 0.0 : v);
}

// Rows of about 64K samples of `width`: a part of a millisecond or more of
// the transforms' arithmetic a sample, so that a scene's rows reach every
// core (parts of a megabyte kept a 1400-row band on two).
inline int rowsPerArithmeticPart(int64_t width) { return int(platform::rowsPerPart(width, int64_t(1) << 16)); }

// body(r) for r = first .. last-1, rows of width samples that do not depend
// on each other, on every usable core; the bar counts up to barMaximum, one
// step a row.
template <class Body>
void forEachRowInParallelWithProgress(int first, int last, int barMaximum, int width, Body body) {
  const int minimumRows = rowsPerArithmeticPart(width);
  imageops::forEachRowBlockInParallel(first, last, barMaximum, minimumRows, [&](int from, int to) {
    for (int r = from; r < to; ++r) body(r);
  });
}

// body(row) for rows 0 .. rows-1 of width pixels, independent of each other,
// on the cores the process may use, without progress; small blocks stay on
// this thread.
template <class Body>
void forEachRowOnAllCores(int rows, int width, Body body) {
  const int64_t minimumRows = std::max<int64_t>(1, (int64_t(1) << 16) / std::max(width, 1));
  platform::forEachRowInParallel(rows, minimumRows, body);
}

// Each pass under its own progress step and pump.
template <class Pass>
void runPasses(int passes, Pass&& pass) {
  imageops::forEachRow(0, passes, passes, imageops::Pump::afterEachStep, [&](int) { pass(); });
}

// Cells off the grid of spacing f.
struct OffGrid {
  int f;
  bool operator()(int r, int c) const { return r % f != 0 || c % f != 0; }
};
// The same cells without a division a cell: the sweeps spent most of their
// time in the two remainders.
template <class Body>
void forEachSelected(const OffGrid& offGrid, int r, int from, int to, Body body) {
  if (r % offGrid.f != 0) {
    for (int c = from; c < to; ++c) body(c);
    return;
  }
  for (int c = from, phase = from % offGrid.f; c < to; ++c) {
    if (phase != 0) body(c);
    if (++phase == offGrid.f) phase = 0;
  }
}
struct OffGridIndex {
  int f;
  bool operator()(int i) const { return i % f != 0; }
};

// body(c) for the columns from .. to - 1 of row r that selected(r, c) picks,
// left to right.
template <class Selected, class Body>
void forEachSelected(const Selected& selected, int r, int from, int to, Body body) {
  for (int c = from; c < to; ++c)
    if (selected(r, c)) body(c);
}

// The four-neighbour mean, the cell rule of every Laplacian sweep.
inline constexpr auto fourNeighbourMean = [](unsigned char** a, int r, int c) {
  a[r][c] =
      static_cast<unsigned char>(meanOfFour(a[r - 1][c] + a[r + 1][c] + a[r][c - 1] + a[r][c + 1]));
};

// row[c] = meanOfFour(up[c] + down[c] + row[c - 1] + row[c + 1]) for c =
// first, first + 2, .. below end, whose row neighbours none of these cells
// is: no cell waits for another. Sixteen columns are worked out at once,
// the cells between kept, then stored whole.
inline void meansOfFourEveryOther(const unsigned char* up, const unsigned char* down,
                                  unsigned char* row, int first, int end) {
  int c = first;
#if defined(__SSE2__)
  const __m128i targets = _mm_set1_epi16(0x00FF);  // every block starts at a target
  const __m128i zero = _mm_setzero_si128();
  const auto load = [](const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
  // The left neighbours of a block come from the bytes the block before
  // loaded, not from the row again: a load across that block's store
  // would wait for the store.
  __m128i before = c + 16 <= end ? load(row + c - 1) : zero;
  bool firstBlock = true;
  for (; c + 16 <= end; c += 16) {
    const __m128i x = load(row + c);
    const __m128i l = firstBlock ? before : _mm_or_si128(_mm_srli_si128(before, 15), _mm_slli_si128(x, 1));
    firstBlock = false;
    before = x;
    const __m128i u = load(up + c), d = load(down + c), rt = load(row + c + 1);
    const auto quarter = [&](auto unpack) {
      const __m128i sum = _mm_add_epi16(_mm_add_epi16(unpack(u, zero), unpack(d, zero)),
                                        _mm_add_epi16(unpack(l, zero), unpack(rt, zero)));
      return _mm_srli_epi16(sum, 2);
    };
    const __m128i mean =
        _mm_packus_epi16(quarter([](__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); }),
                         quarter([](__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); }));
    const __m128i kept = _mm_andnot_si128(targets, x);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(row + c), _mm_or_si128(_mm_and_si128(mean, targets), kept));
  }
#endif
  for (; c < end; c += 2)
    row[c] = static_cast<unsigned char>(meanOfFour(up[c] + down[c] + row[c - 1] + row[c + 1]));
}

// fourNeighbourMean over the off-grid cells of row r's columns from .. to - 1
// (window: rows r - 1, r, r + 1). In a row off the grid each cell's result is
// the next one's left neighbour, a chain that would make every cell wait for
// the one before. But with s the sum of a cell's other three neighbours,
// x = (s + left) / 4 nests: (s1 + (s0 + left) / 4) / 4 = (4 s1 + s0 + left) / 16
// for whole non-negative numbers, so the k-th cell of a run of eight is
// (sum over i <= k of 4^i s_i, plus left) / 4^(k+1), and only the run's last
// cell feeds the next run. The same results, a run at a time.
inline void fourNeighbourSpan(const OffGrid& offGrid, unsigned char* const* window, int r, int from, int to) {
  const unsigned char* __restrict up = window[0];
  unsigned char* __restrict row = window[1];
  const unsigned char* __restrict down = window[2];
  int left = row[from - 1];
  if (r % offGrid.f != 0) {
    constexpr int run = 8;  // 765 x (4^8 - 1) / 3 + 255 fits an int
    // The other three neighbours' sums of a block, which wait on nothing,
    // worked out a vector at a time first (a cell's right neighbour is
    // still the sweep's old value when the cell takes it).
    constexpr int block = 4 * run;
    int c = from;
#if defined(__SSE2__)
    // In runs of four the sums fit sixteen bits (765 x 85 + 255 < 65536),
    // eight lanes a vector, two runs to a vector: each lane's weighted sum
    // by a multiply and two shifted adds within its run; then, run after
    // run, only the left cell that each run hands on, a scalar add and
    // shift; then every lane's result, (sum + left) / 4^(k+1), a multiply's
    // high half by 2^(14 - 2k).
    const __m128i weights = _mm_setr_epi16(1, 4, 16, 64, 1, 4, 16, 64);
    const __m128i notFirstOfRun = _mm_setr_epi16(-1, -1, -1, -1, 0, -1, -1, -1);
    const __m128i notFirstTwoOfRun = _mm_setr_epi16(-1, -1, -1, -1, 0, 0, -1, -1);
    const __m128i quarters = _mm_setr_epi16(1 << 14, 1 << 12, 1 << 10, 1 << 8, 1 << 14, 1 << 12, 1 << 10, 1 << 8);
    const __m128i zero = _mm_setzero_si128();
    const auto load = [](const unsigned char* at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)); };
    for (; c + block <= to; c += block) {
      __m128i sums[4];
      for (int half = 0; half < 2; ++half) {
        const __m128i u = load(up + c + 16 * half), d = load(down + c + 16 * half),
                      rt = load(row + c + 16 * half + 1);
        sums[2 * half] = _mm_add_epi16(_mm_add_epi16(_mm_unpacklo_epi8(u, zero), _mm_unpacklo_epi8(d, zero)),
                                       _mm_unpacklo_epi8(rt, zero));
        sums[2 * half + 1] = _mm_add_epi16(_mm_add_epi16(_mm_unpackhi_epi8(u, zero), _mm_unpackhi_epi8(d, zero)),
                                           _mm_unpackhi_epi8(rt, zero));
      }
      alignas(16) uint16_t weighted[block];
      for (int v = 0; v < 4; ++v) {
        __m128i w = _mm_mullo_epi16(sums[v], weights);
        w = _mm_add_epi16(w, _mm_and_si128(_mm_slli_si128(w, 2), notFirstOfRun));
        w = _mm_add_epi16(w, _mm_and_si128(_mm_slli_si128(w, 4), notFirstTwoOfRun));
        sums[v] = w;
        _mm_store_si128(reinterpret_cast<__m128i*>(weighted + 8 * v), w);
      }
      int handed[block / 4];
      for (int k = 0; k < block / 4; ++k) {
        handed[k] = left;
        left = (weighted[4 * k + 3] + left) >> 8;
      }
      __m128i results[4];
      for (int v = 0; v < 4; ++v) {
        const auto a = static_cast<short>(handed[2 * v]), b = static_cast<short>(handed[2 * v + 1]);
        results[v] = _mm_mulhi_epu16(_mm_add_epi16(sums[v], _mm_setr_epi16(a, a, a, a, b, b, b, b)), quarters);
      }
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + c), _mm_packus_epi16(results[0], results[1]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(row + c + 16), _mm_packus_epi16(results[2], results[3]));
    }
#else
    for (; c + block <= to; c += block) {
      uint16_t others[block];
      for (int k = 0; k < block; ++k) others[k] = uint16_t(up[c + k] + down[c + k] + row[c + k + 1]);
      // The results go out as bytes once the block is done: the run's
      // shifts stay constants in registers, and only `left` is carried.
      unsigned char out[block];
      for (int first = 0; first < block; first += run) {
        int weighted = 0;
#pragma GCC unroll 8
        for (int k = 0; k < run; ++k) {
          weighted += others[first + k] << (2 * k);
          out[first + k] = static_cast<unsigned char>((weighted + left) >> (2 * k + 2));
        }
        left = (weighted + left) >> (2 * run);
      }
      std::memcpy(row + c, out, block);
    }
#endif
    for (; c + run <= to; c += run) {
      int weighted = 0, results[run];
      for (int k = 0; k < run; ++k) {
        weighted += (up[c + k] + down[c + k] + row[c + k + 1]) << (2 * k);
        results[k] = (weighted + left) >> (2 * k + 2);
      }
      for (int k = 0; k < run; ++k) row[c + k] = static_cast<unsigned char>(results[k]);
      left = results[run - 1];
    }
    for (; c < to; ++c) {
      left = meanOfFour(up[c] + down[c] + left + row[c + 1]);
      row[c] = static_cast<unsigned char>(left);
    }
    return;
  }
  if (offGrid.f == 2) {
    // The odd columns of a grid row: their neighbours in the row are grid
    // cells, which no cell of the sweep changes, so no cell waits for another.
    meansOfFourEveryOther(up, down, row, from | 1, to);
    return;
  }
  for (int c = from, phase = from % offGrid.f; c < to; ++c) {
    int here = row[c];
    if (phase != 0) {
      here = meanOfFour(up[c] + down[c] + left + row[c + 1]);
      row[c] = static_cast<unsigned char>(here);
    }
    left = here;
    if (++phase == offGrid.f) phase = 0;
  }
}

// One in-place relaxation sweep over an R x C plane a, row by row, left to
// right, each cell already updated feeding the next:
// 1. interior rows and columns margin .. size - 1 - margin: every cell that
//    selected(r, c) picks takes cell(w, margin, c), w the rows r - margin ..
//    r + margin of a (w[margin] is row r); the cell touches only cells within
//    margin rows and columns of its own; the rows run as a wavefront on
//    all cores with the sequential sweep's results; afterRow() now and then
//    on the calling thread;
// 2. the first and last cells of every row 1 .. R - 2 that edgeRow(r) picks,
//    then the first- and last-row cells of every column 1 .. C - 2 that
//    edgeColumn(c) picks, take the mean of their three neighbours inside.
// The four corners are never touched.
template <int margin, class Selected, class Cell, class EdgeRow, class EdgeColumn, class AfterRow>
void relaxationSweep(unsigned char** a, int R, int C, Selected selected, Cell cell,
                     EdgeRow edgeRow, EdgeColumn edgeColumn, AfterRow afterRow) {
  platform::wavefrontSweep(
      margin, R - margin, margin, C - margin, margin,
      [&](int r, int from, int to) {
        // The cell reads its rows through a local copy of their pointers: a
        // byte stored through a[r] could otherwise alias a itself, and every
        // pointer would be read again for every cell.
        unsigned char* window[2 * margin + 1];
        for (int k = -margin; k <= margin; ++k) window[k + margin] = a[r + k];
        if constexpr (std::is_same_v<Selected, OffGrid> &&
                      std::is_same_v<Cell, std::remove_cv_t<decltype(fourNeighbourMean)>>)
          fourNeighbourSpan(selected, window, r, from, to);
        else
          forEachSelected(selected, r, from, to, [&](int c) { cell(window, margin, c); });
      },
      afterRow);
  if (C >= 2)
    for (int r = 1; r < R - 1; ++r) {
      if (!edgeRow(r)) continue;
      a[r][0] = static_cast<unsigned char>(meanOfThree(a[r][1] + a[r - 1][0] + a[r + 1][0]));
      a[r][C - 1] =
          static_cast<unsigned char>(meanOfThree(a[r][C - 2] + a[r - 1][C - 1] + a[r + 1][C - 1]));
    }
  if (R >= 2)
    for (int c = 1; c < C - 1; ++c) {
      if (!edgeColumn(c)) continue;
      a[0][c] = static_cast<unsigned char>(meanOfThree(a[1][c] + a[0][c - 1] + a[0][c + 1]));
      a[R - 1][c] =
          static_cast<unsigned char>(meanOfThree(a[R - 2][c] + a[R - 1][c - 1] + a[R - 1][c + 1]));
    }
}

}  // namespace pansharpen
