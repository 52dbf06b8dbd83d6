/*
 * Pins down the number and text conversions in both directions with tables of exact cases, plus a
 * seeded random round trip from FloatToStr through StrToFloat. Refused texts go through the
 * throwing call and its companion, StrToIntDef or isFloatText, so that the two cannot disagree on
 * what is a number.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "platform/TextConversions.h"

namespace {

// Read in both directions: the text is the expected output for FloatToStr and the input for
// StrToFloat.
struct FloatCase {
  long double value;
  const char* text;
};

TEST(FloatToStr, GeneralFormat) {
  const long double inf = std::numeric_limits<long double>::infinity();
  // Fifteen significant digits, with the form chosen after rounding: 999999999999999 stays plain,
  // while 999999999999999.5 rounds up to sixteen digits and becomes 1E15. On the small side 0.0001
  // is still plain and 0.00001 is 1E-5.
  const FloatCase cases[] = {
      {0.0L, "0"},
      {-0.0L, "0"},
      {1.0L, "1"},
      {-1.0L, "-1"},
      {100.0L, "100"},
      {1234.5L, "1234.5"},
      {0.1, "0.1"},
      {0.1 + 0.2, "0.3"},
      {1.0L / 3.0L, "0.333333333333333"},
      {2.0L / 3.0L, "0.666666666666667"},
      {-2.0L / 3.0L, "-0.666666666666667"},
      {3.14159265358979323846L, "3.14159265358979"},
      {0.1f, "0.100000001490116"},
      {123456789012345.0L, "123456789012345"},
      {999999999999999.0L, "999999999999999"},
      {999999999999999.5L, "1E15"},
      {0.99999999999999999L, "1"},
      {1e15L, "1E15"},
      {1234567890123456.0L, "1.23456789012346E15"},
      {1.5e20L, "1.5E20"},
      {1e100L, "1E100"},
      {0.0001L, "0.0001"},
      {0.00012345L, "0.00012345"},
      {1e-5L, "1E-5"},
      {2.5e-7L, "2.5E-7"},
      {-1.5e-20L, "-1.5E-20"},
      {1e-100L, "1E-100"},
      {std::nanl(""), "NAN"},
      {inf, "INF"},
      {-inf, "-INF"},
  };
  for (const auto& c : cases) EXPECT_EQ(FloatToStr(c.value), c.text) << double(c.value);
}

TEST(FloatToStr, ReadsBackWithinFifteenDigits) {
  // The fixed seed gives the same values at every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(1.0, 10.0);
  std::uniform_int_distribution<int> exponent(-30, 30);
  for (int i = 0; i < 2000; ++i) {
    const long double value = mantissa(random) * std::pow(10.0L, exponent(random));
    const std::string text = FloatToStr(value);
    // Half a unit in the fifteenth digit is 5e-15 when the mantissa is near 1, where the relative
    // error of rounding is largest.
    EXPECT_NEAR(double(StrToFloat(text) / value), 1.0, 5e-15) << text;
    EXPECT_EQ(text.find('+'), std::string::npos) << text;
    EXPECT_EQ(text.find("E0"), std::string::npos) << text;
    EXPECT_EQ(text.find("E-0"), std::string::npos) << text;
  }
}

// The exponent form appears when the whole part needs more digits than asked: 866.4 gives 866 at
// three digits but 8.7E2 at two. Rounding comes first, so 9.96 at two digits is a plain 10. A
// precision of 0 still gives one digit.
TEST(FloatToStr, FewerSignificantDigits) {
  const struct {
    long double value;
    int precision;
    const char* text;
  } cases[] = {
      {0.166700005531311L, 4, "0.1667"}, {0.166700005531311L, 1, "0.2"}, {866.400024414062L, 3, "866"},
      {866.400024414062L, 2, "8.7E2"},    {866.400024414062L, 1, "9E2"}, {-0.0049999L, 2, "-0.005"},
      {0.96L, 1, "1"},                    {9.96L, 2, "10"},             {1.23e-7L, 2, "1.2E-7"},
      {0.25L, 15, "0.25"},                {0.25L, 40, "0.25"},          {0.26L, 0, "0.3"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FloatToStrGeneral(c.value, c.precision), c.text) << double(c.value) << " " << c.precision;
}

// Fixed format keeps trailing zeros and uses no exponent, even at 1e20.
TEST(FloatToStrFixed, Decimals) {
  EXPECT_EQ(FloatToStrFixed(3.14159L, 2), "3.14");
  EXPECT_EQ(FloatToStrFixed(-1.0L, 3), "-1.000");
  EXPECT_EQ(FloatToStrFixed(2.75L, 0), "3");
  EXPECT_EQ(FloatToStrFixed(1e20L, 1), "100000000000000000000.0");
  EXPECT_EQ(FloatToStrFixed(std::nanl(""), 2), "NAN");
  EXPECT_EQ(IntToStr(-9876543210LL), "-9876543210");
}

// The sign goes before the dollar of a hexadecimal number, so -$10 is -16 and $-1 is refused.
// $80000000 is one more than the largest int and is refused, not wrapped to a negative value.
TEST(StrToInt, AcceptedAndRefusedTexts) {
  const struct {
    const char* text;
    int value;
  } accepted[] = {
      {"42", 42},       {"  42\t", 42},         {"-7", -7},
      {"+7", 7},        {"007", 7},             {"$1F", 31},
      {"$1f", 31},      {"-$10", -16},          {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& c : accepted) {
    EXPECT_EQ(StrToInt(c.text), c.value) << c.text;
    // No accepted text stands for -99, so getting it back would show that the default was used.
    EXPECT_EQ(StrToIntDef(c.text, -99), c.value) << c.text;
  }
  const char* refused[] = {"abc", "", "  ", "1.5", "12abc", "1 2", "--1", "+-1", "$",
                           "$G", "$-1", "0x1F", "2147483648", "-2147483649",
                           "99999999999999999999999", "$80000000"};
  for (const char* text : refused) {
    EXPECT_THROW(StrToInt(text), EConvertError) << text;
    EXPECT_EQ(StrToIntDef(text, -99), -99) << text;
  }
}

// The two ends of the range differ: 1e-99999 is too small to hold and reads as 0, while 1e99999 is
// refused.
TEST(StrToFloat, AcceptedAndRefusedTexts) {
  const FloatCase accepted[] = {
      {1.5L, "1.5"},   {-2500.0L, " -2.5e3 "}, {0.5L, ".5"}, {5.0L, "5."},
      {1e-5L, "1E-5"}, {3.0L, "+3"},           {0.0L, "1e-99999"},
  };
  for (const auto& c : accepted) {
    EXPECT_EQ(StrToFloat(c.text), c.value) << c.text;
    EXPECT_TRUE(isFloatText(c.text)) << c.text;
  }
  const char* refused[] = {"abc", "", " ", ".", "e5", "1e", "1e+", "1.2.3", "1,5",
                           "inf", "nan", "0x10", "1e99999", "- 1", "1 2"};
  for (const char* text : refused) {
    EXPECT_THROW(StrToFloat(text), EConvertError) << text;
    EXPECT_FALSE(isFloatText(text)) << text;
  }
}

TEST(Conversions, ErrorMessagesQuoteTheTextAsGiven) {
  // The generic parameter lets one lambda take both converters. When nothing is thrown it returns
  // a text that matches none of the expected messages.
  const auto message = [](auto convert, const std::string& text) -> std::string {
    try {
      convert(text);
    } catch (const EConvertError& e) {
      return e.what();
    }
    return "no error";
  };
  EXPECT_EQ(message(StrToInt, "abc"), "'abc' is not a valid integer value");
  EXPECT_EQ(message(StrToInt, " 1.5"), "' 1.5' is not a valid integer value");
  EXPECT_EQ(message(StrToFloat, "abc"), "'abc' is not a valid floating point value");
}

TEST(Trim, BlanksAndControlCharactersAtBothEnds) {
  EXPECT_EQ(Trim("  a b \t\r\n"), "a b");
  // The control character 1 is cut off but 127 stays. The two bytes of the last case are negative
  // where char is signed, so a plain signed comparison with the blank would strip them.
  EXPECT_EQ(Trim("\x01x\x7f"), "x\x7f");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim("\xc3\xa9"), "\xc3\xa9");
}

}  // namespace
