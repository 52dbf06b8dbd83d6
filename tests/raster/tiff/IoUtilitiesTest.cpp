// Byte assembly and the step-by-step single-precision decoder, checked
// against the platform's own float conversion.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <random>

#include "raster/tiff/IoUtilities.h"

namespace {

int32_t patternOf(float f) {
  int32_t bits;
  std::memcpy(&bits, &f, 4);
  return bits;
}

// What a saturating truncation of the float gives.
int expectedInt(float f) {
  // Exponent field 255 decodes as a huge number of the pattern's sign.
  if (std::isnan(f)) return std::signbit(f) ? INT_MIN : INT_MAX;
  // A double holds each float and both int limits exactly, so these comparisons are exact. The
  // limits return first because converting an out-of-range double to int is undefined.
  const double t = std::trunc(double(f));
  if (t >= 2147483647.0) return INT_MAX;
  if (t <= -2147483648.0) return INT_MIN;
  return int(t);
}

}  // namespace

TEST(IoUtilities, CombinesBytesUnsigned) {
  IO_UTILITIES u;
  EXPECT_EQ(u.combineTwoBytes(52, 18), 4660);
  EXPECT_EQ(u.combineTwoBytes(255, 255), 65535);
  // The low byte comes first: 1 + 2 * 256 = 513. The next case needs an unsigned result, since 128
  // in the top byte would turn an int negative.
  EXPECT_EQ(u.combineFourBytes(1, 2, 0, 0), 513u);
  EXPECT_EQ(u.combineFourBytes(0, 0, 0, 128), 0x80000000u);
  EXPECT_EQ(u.combineFourBytes(0x78, 0x56, 0x34, 0x12), 0x12345678u);
}

TEST(IoUtilities, DecodesPatternsAndKeepsTheParts) {
  struct Case {
    float value;
    int expected;
  };
  // 2147483520 is 2^31 - 128, the largest float below 2^31 and so the last one that converts
  // without saturating.
  const Case cases[] = {
      {1.0f, 1},           {3.14159f, 3},         {-3.14159f, -3},
      {std::nextafter(1.0f, 0.0f), 0},            {0.0f, 0},
      {-0.0f, 0},          {123456.7f, 123456},   {2147483520.0f, 2147483520},
      {2147483648.0f, INT_MAX},                   {1e10f, INT_MAX},
      {-1e10f, INT_MIN},   {INFINITY, INT_MAX},   {-INFINITY, INT_MIN},
      {1e-40f, 0},  // subnormal: no implicit 1, scale 2^-127
  };
  IO_UTILITIES u;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(u.decodeFloat32(patternOf(c.value)), c.expected);
  }
  // Decoding again replaces the parts left by the last case: -3.14159 is -1.5708 * 2^1. The bits
  // text is static, not part of u, so it is read before anything else is decoded.
  u.decodeFloat32(patternOf(-3.14159f));
  EXPECT_EQ(u.signBit, 1);
  EXPECT_EQ(u.exponent, 1);
  EXPECT_NEAR(double(u.mantissa), 1.5708, 1e-4);
  EXPECT_EQ(u.value, (long double)(-3.14159f));
  EXPECT_STREQ(IO_UTILITIES::mantissaBitsText, "10010010000111111010000");
}

TEST(IoUtilities, DecodeAgreesWithTheFloatOverManyPatterns) {
  IO_UTILITIES u;
  std::mt19937 random(7);
  for (int i = 0; i < 200000; ++i) {
    const int32_t bits = int32_t(random());
    float f;
    std::memcpy(&f, &bits, 4);
    const int exponentField = (uint32_t(bits) >> 23) & 255;
    ASSERT_EQ(u.decodeFloat32(bits), expectedInt(f)) << std::hex << bits;
    // Field 255 means infinity or NaN in f but decodes as a number, and field 0 has its own scale,
    // so those patterns are checked through the int alone.
    if (exponentField != 0 && exponentField != 255) {
      ASSERT_EQ(u.value, (long double)f) << std::hex << bits;
    }
  }
}
