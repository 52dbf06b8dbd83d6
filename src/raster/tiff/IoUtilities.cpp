/*
 * Assembles integers from single bytes, and takes a 32-bit float pattern apart into sign, exponent
 * and mantissa before multiplying them back together as an int. decodeFloat32 runs these steps and
 * keeps the parts in members. The fraction bits pass through a static text buffer that the objects
 * share, so two decodes must not run at once.
 */
#include "raster/tiff/IoUtilities.h"

#include <climits>
#include <cmath>

#include "raster/tiff/TiffLog.h"

char IO_UTILITIES::mantissaBitsText[24] = {};

int IO_UTILITIES::combineTwoBytes(unsigned char low, unsigned char high) const {
  return high * 256 + low;
}

uint32_t IO_UTILITIES::combineFourBytes(unsigned char b0, unsigned char b1, unsigned char b2,
                                        unsigned char b3) const {
  return uint32_t(b0) | (uint32_t(b1) << 8) | (uint32_t(b2) << 16) | (uint32_t(b3) << 24);
}

void IO_UTILITIES::logValue(const std::string& label, int64_t number) const {
  tiffLog(label + std::to_string(number));
}

int IO_UTILITIES::getSignBit(int32_t pattern) const { return pattern < 0 ? 1 : 0; }

int IO_UTILITIES::getExponent(int32_t pattern) const {
  return int((uint32_t(pattern) >> 23) & 255u) - 127;
}

long double IO_UTILITIES::getMantissa(int32_t pattern) {
  uint32_t bits = uint32_t(pattern) & 0x7FFFFFu;
  for (int position = 22; position >= 0; --position) {
    mantissaBitsText[position] = (bits & 1u) ? '1' : '0';
    bits >>= 1;
  }
  mantissaBitsText[23] = '\0';
  long double sum = 0;
  for (int i = 0; i <= 22; ++i) sum += (mantissaBitsText[i] - '0') * std::pow(2.0, -(i + 1));
  if (exponent != -127) sum += 1.0L;
  return sum;
}

long double IO_UTILITIES::composeFloat(long double mantissaPart, int sign,
                                       int exponentPart) const {
  const double scale = std::pow(-1.0, sign) * std::pow(2.0, exponentPart);
  return scale * mantissaPart;
}

int IO_UTILITIES::decodeFloat32(int32_t pattern) {
  signBit = getSignBit(pattern);
  exponent = getExponent(pattern);
  // Must follow the exponent line, as getMantissa reads that member for the implicit 1. For
  // 0x40400000 the sign is 0, the exponent 1, the mantissa 1.5 and the result 3.
  mantissa = getMantissa(pattern);
  value = composeFloat(mantissa, signBit, exponent);
  if (std::isnan(value)) return 0;
  // The limits are tested before the cast, since converting an out-of-range floating value to int
  // is undefined.
  if (value >= static_cast<long double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<long double>(INT_MIN)) return INT_MIN;
  return int(value);
}
