#pragma once
// How the 16-bit readers turn the bytes of a sample into values: one place
// for the byte order, the divisor rules and the 16-to-8 scaling, so that
// every strip and tile reader converts a sample the same way.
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

// Fill value of the gray maximum pass: it never counts as the largest sample.
constexpr uint16_t kIgnoredByMaximum = 16000;
// The 16-bit copy readers store 0 for it.
constexpr uint16_t kCopiedAsZero = 0x8000;

}  // namespace tiff_samples
