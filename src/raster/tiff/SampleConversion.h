#pragma once
// How the 16-bit readers turn the bytes of a sample into values: one place
// for the byte order, the divisor rules and the 16-to-8 scaling, so that
// every strip and tile reader converts a sample the same way.
#include <bit>
#include <cstdint>
#include <cstring>

namespace tiff_samples {

// Samples are unsigned; first byte high in a big-endian file.
inline uint16_t sample16(const unsigned char* p, bool bigEndian) {
  return bigEndian ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
}

inline uint32_t sample32(const unsigned char* p, bool bigEndian) {
  return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                   : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// Calls sink(c, s) for the count samples of a row lying stride bytes apart
// from p. The byte order is chosen once per row, so that each loop stays tight.
template <class Sink>
inline void forEachSample16(const unsigned char* p, int64_t stride, int64_t count, bool bigEndian,
                            Sink sink) {
  if (bigEndian) {
    for (int64_t c = 0; c < count; ++c, p += stride) sink(c, uint16_t(p[0] << 8 | p[1]));
  } else {
    for (int64_t c = 0; c < count; ++c, p += stride) sink(c, uint16_t(p[1] << 8 | p[0]));
  }
}

// Divisors from the maximum a caller passes (0 when the file has none).
// A maximum of 0 never divides: it stands for 255 (or 65535 where given).
inline uint32_t divisorOf(uint32_t maximum, uint32_t whenZero = 255) {
  return maximum == 0 ? whenZero : maximum;
}
// The multi-band readers scale at most by 2047.
inline uint32_t cappedDivisorOf(uint32_t maximum, uint32_t whenZero = 255) {
  return maximum == 0 ? whenZero : (maximum > 2047 ? 2047 : maximum);
}

// floor(s x 255 / m), clamped at 255 on the full value: never wraps.
inline uint8_t scaleTo8(uint16_t s, uint32_t divisor) {
  const uint32_t v = uint32_t(s) * 255u / divisor;
  return v > 255 ? uint8_t(255) : uint8_t(v);
}

// scaleTo8 for one divisor (1 to 65535) by a multiply and a shift instead of
// a division: with x = s x 255 below 2^24 and 2^(L-1) < m <= 2^L, the factor
// ceil(2^(24+L) / m) gives floor(x / m) exactly for every x, and it stays
// below 2^32, so whole rows convert in vector registers.
class Scale16To8 {
 public:
  explicit Scale16To8(uint32_t divisor) : Scale16To8(divisor, divisor == 0 ? 1 : divisor) {}
  uint8_t operator()(uint16_t s) const {
    const uint64_t v = (uint64_t(uint32_t(s) * 255u) * factor_) >> shift_;
    return v > 255 ? uint8_t(255) : uint8_t(v);
  }

 private:
  Scale16To8(uint32_t, uint32_t m)
      : shift_(24 + int(std::bit_width(m - 1))), factor_(((uint64_t(1) << shift_) + m - 1) / m) {}
  int shift_;
  uint64_t factor_;
};

// Fill value of the gray maximum pass: it never counts as the largest sample.
constexpr uint16_t kIgnoredByMaximum = 16000;
// The 16-bit copy readers store 0 for it.
constexpr uint16_t kCopiedAsZero = 0x8000;

}  // namespace tiff_samples
