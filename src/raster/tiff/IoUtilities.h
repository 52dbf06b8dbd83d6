#pragma once
// Byte assembly in either byte order, label-and-number log lines, and the
// step-by-step decoding of IEEE-754 single-precision patterns.
#include <cstdint>
#include <string>

class IO_UTILITIES {
 public:
  IO_UTILITIES() = default;
  ~IO_UTILITIES() = default;

  // Parts of the last pattern decoded by decodeFloat32.
  int32_t signBit = 0;
  int32_t exponent = 0;
  long double mantissa = 0;
  long double value = 0;

  // high * 256 + low, both taken as unsigned bytes.
  int combineTwoBytes(unsigned char low, unsigned char high) const;
  // b0 + b1 * 2^8 + b2 * 2^16 + b3 * 2^24.
  uint32_t combineFourBytes(unsigned char b0, unsigned char b1, unsigned char b2,
                            unsigned char b3) const;
  // One log line: the label as given (its own blanks included), then the number.
  void logValue(const std::string& label, int64_t number) const;

  int getSignBit(int32_t pattern) const;
  int getExponent(int32_t pattern) const;
  // The 23 fraction bits as a sum of powers of two, plus the implicit 1
  // unless the exponent member (of the last decode) is -127.
  long double getMantissa(int32_t pattern);
  long double composeFloat(long double mantissaPart, int sign, int exponentPart) const;
  // The decoded value truncated toward zero; values beyond the int range
  // (and the exponent field 255) saturate at the nearest int limit, 0 for NaN.
  int decodeFloat32(int32_t pattern);

  // The fraction bits as '0'/'1' characters, most significant first.
  static char mantissaBitsText[24];
};
