// ReverseHsiBytes::row's steps in eight AVX2 lanes. This file alone is
// compiled with AVX2 instructions; the row form calls it only where the
// processor has them.
#include <immintrin.h>

#include <cstdint>

#include "pansharpen/ReverseHsiBytes.h"
#include "pansharpen/ReverseHsiRowSteps.h"

namespace pansharpen {

namespace {
struct Avx2Lanes {
  static constexpr int width = 8;
  using Floats = __m256;
  using Ints = __m256i;
  static Floats floats(float v) { return _mm256_set1_ps(v); }
  static Ints ints(int v) { return _mm256_set1_epi32(v); }
  template <class Lane>
  static Ints gatherInts(Lane lane) {
    return _mm256_setr_epi32(lane(0), lane(1), lane(2), lane(3), lane(4), lane(5), lane(6),
                             lane(7));
  }
  template <class Lane>
  static Floats gatherFloats(Lane lane) {
    return _mm256_setr_ps(lane(0), lane(1), lane(2), lane(3), lane(4), lane(5), lane(6), lane(7));
  }
  static void store(int32_t* to, Ints v) { _mm256_store_si256(reinterpret_cast<__m256i*>(to), v); }
  static Ints load(const int32_t* v) {
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(v));
  }
  // Sixteen bytes as two groups of eight lanes.
  static void widen16(const unsigned char* from, Ints (&out)[2]) {
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
    out[0] = _mm256_cvtepu8_epi32(b);
    out[1] = _mm256_cvtepu8_epi32(_mm_srli_si128(b, 8));
  }
  // Two groups of byte values as sixteen bytes. The packs work within
  // 128-bit halves, so the words are put back in order between them.
  static void narrow16(const Ints (&groups)[2], unsigned char* to) {
    const __m256i words = _mm256_permute4x64_epi64(_mm256_packs_epi32(groups[0], groups[1]), 0xD8);
    const __m128i bytes =
        _mm_packus_epi16(_mm256_castsi256_si128(words), _mm256_extracti128_si256(words, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(to), bytes);
  }
  static Floats add(Floats a, Floats b) { return _mm256_add_ps(a, b); }
  static Floats sub(Floats a, Floats b) { return _mm256_sub_ps(a, b); }
  static Floats mul(Floats a, Floats b) { return _mm256_mul_ps(a, b); }
  static Floats div(Floats a, Floats b) { return _mm256_div_ps(a, b); }
  static Floats min(Floats a, Floats b) { return _mm256_min_ps(a, b); }
  static Floats max(Floats a, Floats b) { return _mm256_max_ps(a, b); }
  // The predicates of SSE's cmplt and cmpgt: false where either is NaN.
  static Floats less(Floats a, Floats b) { return _mm256_cmp_ps(a, b, _CMP_LT_OS); }
  static Floats greater(Floats a, Floats b) { return _mm256_cmp_ps(a, b, _CMP_GT_OS); }
  static Floats orF(Floats a, Floats b) { return _mm256_or_ps(a, b); }
  static Floats andF(Floats a, Floats b) { return _mm256_and_ps(a, b); }
  static Floats andNotF(Floats a, Floats b) { return _mm256_andnot_ps(a, b); }
  static int signs(Floats mask) { return _mm256_movemask_ps(mask); }
  static Ints truncate(Floats v) { return _mm256_cvttps_epi32(v); }
  static Floats toFloats(Ints v) { return _mm256_cvtepi32_ps(v); }
  static Floats asFloats(Ints v) { return _mm256_castsi256_ps(v); }
  static Ints equal(Ints a, Ints b) { return _mm256_cmpeq_epi32(a, b); }
  static Ints orI(Ints a, Ints b) { return _mm256_or_si256(a, b); }
  static Ints andI(Ints a, Ints b) { return _mm256_and_si256(a, b); }
};
}  // namespace

int rowStepsAvx2(const ReverseHsiBytes& colours, const unsigned char* hue,
                 const unsigned char* saturation, const unsigned char* intensity,
                 unsigned char* red, unsigned char* green, unsigned char* blue, int n) {
  return colours.rowSteps<Avx2Lanes>(hue, saturation, intensity, red, green, blue, n);
}

}  // namespace pansharpen
