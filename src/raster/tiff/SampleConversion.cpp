#include "raster/tiff/SampleConversion.h"

#include <array>
#include <type_traits>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define TESSAVIR_BYTE_SHUFFLES 1
#endif

namespace tiff_samples {

namespace {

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

#ifdef TESSAVIR_BYTE_SHUFFLES
// Sixteen three-byte pixels at a time: byte k of every pixel gathered from
// the three 16-byte loads by one shuffle each, the three results or-ed.
// masks[k][part][i] is the byte of load `part` that lands at i, or -128 (none).
constexpr auto kGatherMasks = [] {
  std::array<std::array<std::array<signed char, 16>, 3>, 3> masks{};
  for (int k = 0; k < 3; ++k)
    for (int part = 0; part < 3; ++part)
      for (int i = 0; i < 16; ++i) {
        const int at = 3 * i + k - 16 * part;
        masks[size_t(k)][size_t(part)][size_t(i)] = at >= 0 && at < 16 ? static_cast<signed char>(at) : -128;
      }
  return masks;
}();

__attribute__((target("ssse3"))) void splitRgbShuffled(const unsigned char* p, int64_t count,
                                                       unsigned char* first,
                                                       unsigned char* second,
                                                       unsigned char* third) {
  unsigned char* const out[3] = {first, second, third};
  __m128i mask[3][3];
  for (int k = 0; k < 3; ++k)
    for (int part = 0; part < 3; ++part)
      mask[k][part] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kGatherMasks[size_t(k)][size_t(part)].data()));
  int64_t c = 0;
  for (; c + 16 <= count; c += 16, p += 48) {
    const __m128i loads[3] = {_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16)),
                              _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 32))};
    for (int k = 0; k < 3; ++k) {
      const __m128i gathered =
          _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(loads[0], mask[k][0]),
                                    _mm_shuffle_epi8(loads[1], mask[k][1])),
                       _mm_shuffle_epi8(loads[2], mask[k][2]));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out[k] + c), gathered);
    }
  }
  splitScalar(p, std::integral_constant<int64_t, 3>{}, count - c, first + c, second + c,
              third + c);
}
#endif

}  // namespace

void splitThreeSamples(const unsigned char* source, int stride, int64_t count,
                       unsigned char* first, unsigned char* second, unsigned char* third) {
  if (stride == 3) {
#ifdef TESSAVIR_BYTE_SHUFFLES
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    if (shuffles) return splitRgbShuffled(source, count, first, second, third);
#endif
    return splitScalar(source, std::integral_constant<int64_t, 3>{}, count, first, second, third);
  }
  splitScalar(source, int64_t(stride), count, first, second, third);
}

}  // namespace tiff_samples
