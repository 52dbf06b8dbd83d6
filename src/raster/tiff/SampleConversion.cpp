/*
 * Converts between rows of interleaved three-byte pixels and three separate rows, one per sample.
 * The two public functions choose a path: for pixels packed three bytes apart, an x86 processor
 * with SSSE3 handles sixteen at a time by table-driven shuffles and a plain loop finishes the
 * rest; otherwise the loop does the whole row. The two mask tables are built at compile time. One
 * shuffling step serves both directions, as only the tables and the placing of loads and stores
 * differ.
 */
#include "raster/tiff/SampleConversion.h"

#include <array>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSAVIR_BYTE_SHUFFLES 1
#endif

namespace tiff_samples {

namespace {

// Step is either a compile-time constant or an int64_t, so the packed case gets a stride known to
// the compiler from the same loop. The __restrict pointers require that the output rows and the
// source do not overlap.
template <class Step>
void splitScalar(const unsigned char* __restrict p, Step step, int64_t count,
                 unsigned char* __restrict first, unsigned char* __restrict second,
                 unsigned char* __restrict third) {
  for (int64_t c = 0; c < count; ++c) {
    first[c] = p[step * c];
    second[c] = p[step * c + 1];
    third[c] = p[step * c + 2];
  }
}

void joinScalar(const unsigned char* __restrict first, const unsigned char* __restrict second,
                const unsigned char* __restrict third, int64_t count, unsigned char* __restrict p) {
  for (int64_t c = 0; c < count; ++c) {
    p[3 * c] = first[c];
    p[3 * c + 1] = second[c];
    p[3 * c + 2] = third[c];
  }
}

#ifdef TESSAVIR_BYTE_SHUFFLES
// Sixteen three-byte pixels at a time, by one shuffle of each 16-byte load
// for each 16 bytes stored, the three results or-ed. masks[out][in][i] is
// the byte of load `in` that lands at byte i of store `out`, or -128 (none).
// Splitting loads the pixels and stores the three samples' rows; joining the
// other way round.
using ShuffleMasks = std::array<std::array<std::array<signed char, 16>, 3>, 3>;
constexpr ShuffleMasks kGatherMasks = [] {
  ShuffleMasks masks{};
  for (int k = 0; k < 3; ++k)
    for (int part = 0; part < 3; ++part)
      for (int i = 0; i < 16; ++i) {
        // Sample k of pixel i is byte 3i + k of the 48 loaded. For k = 1 and i = 5 that is 16:
        // outside load 0, so -128 there, and byte 0 of load 1.
        const int at = 3 * i + k - 16 * part;
        masks[size_t(k)][size_t(part)][size_t(i)] = at >= 0 && at < 16 ? static_cast<signed char>(at) : -128;
      }
  return masks;
}();
constexpr ShuffleMasks kScatterMasks = [] {
  ShuffleMasks masks{};
  for (int part = 0; part < 3; ++part)
    for (int k = 0; k < 3; ++k)
      for (int i = 0; i < 16; ++i) {
        // The reverse mapping: output byte 20 (part 1, i = 4) has 20 % 3 = 2 and 20 / 3 = 6, so it
        // comes from the third row at pixel 6.
        const int at = 16 * part + i;
        masks[size_t(part)][size_t(k)][size_t(i)] = at % 3 == k ? static_cast<signed char>(at / 3) : -128;
      }
  return masks;
}();

// The 16-byte stores `out` of three loads shuffled by masks.
__attribute__((target("ssse3"))) inline void shuffleThree(const __m128i (&loads)[3],
                                                          const __m128i (&mask)[3][3],
                                                          unsigned char* const (&out)[3],
                                                          int64_t at) {
  for (int k = 0; k < 3; ++k) {
    // A mask byte with its top bit set yields 0, and only one of the three masks names a source
    // for a given output byte, so the or merges the parts without mixing them.
    const __m128i gathered = _mm_or_si128(
        _mm_or_si128(_mm_shuffle_epi8(loads[0], mask[k][0]), _mm_shuffle_epi8(loads[1], mask[k][1])),
        _mm_shuffle_epi8(loads[2], mask[k][2]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out[k] + at), gathered);
  }
}

__attribute__((target("ssse3"))) void loadMasks(const ShuffleMasks& masks, __m128i (&mask)[3][3]) {
  for (int k = 0; k < 3; ++k)
    for (int part = 0; part < 3; ++part)
      mask[k][part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(masks[size_t(k)][size_t(part)].data()));
}

__attribute__((target("ssse3"))) void splitRgbShuffled(const unsigned char* p, int64_t count,
                                                       unsigned char* first,
                                                       unsigned char* second,
                                                       unsigned char* third) {
  unsigned char* const out[3] = {first, second, third};
  __m128i mask[3][3];
  loadMasks(kGatherMasks, mask);
  int64_t c = 0;
  // The bound keeps the 48-byte read and the 16-byte writes within the rows: 50 pixels take three
  // rounds, and the last 2 go to splitScalar.
  for (; c + 16 <= count; c += 16, p += 48) {
    const __m128i loads[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32))};
    shuffleThree(loads, mask, out, c);
  }
  splitScalar(p, std::integral_constant<int64_t, 3>{}, count - c, first + c, second + c,
              third + c);
}

__attribute__((target("ssse3"))) void joinRgbShuffled(const unsigned char* first,
                                                      const unsigned char* second,
                                                      const unsigned char* third, int64_t count,
                                                      unsigned char* p) {
  __m128i mask[3][3];
  loadMasks(kScatterMasks, mask);
  int64_t c = 0;
  for (; c + 16 <= count; c += 16) {
    const __m128i loads[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(first + c)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(second + c)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(third + c))};
    // Three adjacent outputs cover the 48 bytes of sixteen pixels, so the offset passed on is 0.
    unsigned char* const out[3] = {p + 3 * c, p + 3 * c + 16, p + 3 * c + 32};
    shuffleThree(loads, mask, out, 0);
  }
  joinScalar(first + c, second + c, third + c, count - c, p + 3 * c);
}
#endif

}  // namespace

void splitThreeSamples(const unsigned char* source, int stride, int64_t count,
                       unsigned char* first, unsigned char* second, unsigned char* third) {
  if (stride == 3) {
#ifdef TESSAVIR_BYTE_SHUFFLES
    // Asked once and kept. The check must come before the call, since the shuffling code uses
    // instructions that a processor without SSSE3 would reject.
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) return splitRgbShuffled(source, count, first, second, third);
#endif
    return splitScalar(source, std::integral_constant<int64_t, 3>{}, count, first, second, third);
  }
  // With a stride of 4, for example, the fourth byte of each pixel is skipped.
  splitScalar(source, int64_t(stride), count, first, second, third);
}

void joinThreeSamples(const unsigned char* first, const unsigned char* second,
                      const unsigned char* third, int64_t count, unsigned char* out) {
#ifdef TESSAVIR_BYTE_SHUFFLES
  static const bool shuffles = __builtin_cpu_supports("ssse3");
  if (shuffles) return joinRgbShuffled(first, second, third, count, out);
#endif
  joinScalar(first, second, third, count, out);
}

}  // namespace tiff_samples
