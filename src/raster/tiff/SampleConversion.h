#pragma once
// How the 16-bit readers turn the bytes of a sample into values: one place
// for the byte order, the divisor rules and the 16-to-8 scaling, so that
// every strip and tile reader converts a sample the same way.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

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

// Copies the first three samples of count pixels lying stride bytes apart
// into three separate rows that do not overlap the source.
void splitThreeSamples(const unsigned char* source, int stride, int64_t count,
                       unsigned char* first, unsigned char* second, unsigned char* third);
// The other way: count pixels of three samples each from three rows.
void joinThreeSamples(const unsigned char* first, const unsigned char* second,
                      const unsigned char* third, int64_t count, unsigned char* out);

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

// scaleTo8 of every 16-bit sample for one divisor, built when the divisor
// changes: a row converts with one table load a sample. Below the divisor
// the value climbs by 255 / m a sample (kept exact by its remainder); from
// the divisor on it is 255.
class ScaleTable {
 public:
  // From now on a right shift by count (0 to 15) instead of any divisor; -1
  // goes back to the divisors.
  void setBitShift(int count) {
    shift_ = count < 0 ? -1 : std::min(count, 15);
    divisor_ = 0;
  }
  const uint8_t* forDivisor(uint32_t divisor) {
    if (divisor == 0) divisor = 1;
    if (!table_) table_.reset(new uint8_t[65536]);
    if (shift_ >= 0) {
      if (divisor_ != shiftKey) {
        for (uint32_t s = 0; s < 65536; ++s) table_[s] = uint8_t(std::min<uint32_t>(s >> shift_, 255));
        divisor_ = shiftKey;
      }
      return table_.get();
    }
    if (divisor == divisor_) return table_.get();
    divisor_ = divisor;
    uint32_t s = 0, value = 0, remainder = 0;
    for (; s < 65536 && s < divisor; ++s) {
      table_[s] = uint8_t(value);
      for (remainder += 255; remainder >= divisor; remainder -= divisor) ++value;
    }
    std::memset(table_.get() + s, 255, 65536 - s);
    return table_.get();
  }

 private:
  static constexpr uint32_t shiftKey = 0xFFFFFFFFu;  // no divisor is this large
  std::unique_ptr<uint8_t[]> table_;
  uint32_t divisor_ = 0;
  int shift_ = -1;
};

// The largest of count samples lying one after another from p, a sample
// equal to ignored counting as 0. Written so that the loops vectorize.
inline uint16_t largestSample16(const unsigned char* p, int64_t count, bool bigEndian,
                                uint16_t running, uint16_t ignored) {
  uint16_t largest = running;
  if (bigEndian) {
    for (int64_t c = 0; c < count; ++c) {
      uint16_t v;
      std::memcpy(&v, p + 2 * c, 2);
      v = __builtin_bswap16(v);
      v = uint16_t(uint16_t(v != ignored) * v);
      largest = std::max(largest, v);
    }
  } else {
    for (int64_t c = 0; c < count; ++c) {
      uint16_t v;
      std::memcpy(&v, p + 2 * c, 2);
      v = uint16_t(uint16_t(v != ignored) * v);
      largest = std::max(largest, v);
    }
  }
  return largest;
}

// Fill value of the gray maximum pass: it never counts as the largest sample.
constexpr uint16_t kIgnoredByMaximum = 16000;
// For the maximum passes that count every sample (a 0 never raises one).
constexpr uint16_t kNoSampleIgnored = 0;
// The 16-bit copy readers store 0 for it.
constexpr uint16_t kCopiedAsZero = 0x8000;

}  // namespace tiff_samples
