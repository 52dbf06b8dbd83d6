/*
 * Turns numbers into text and text into numbers with the same result in every locale. The two
 * parsers trim the text, demand that all of it fits the expected form and return an empty optional
 * when it does not; the public functions turn that into an exception, a fallback or a yes or no.
 * Formatting first deals with non-finite values, then takes correctly rounded digits from
 * std::to_chars and, for the general format, lays them out anew.
 */
#include "platform/TextConversions.h"

#include <locale.h>

#include <algorithm>
#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <optional>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Text of a non-finite value, or nothing for a finite one.
std::optional<std::string> nonFiniteText(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  return std::nullopt;
}

std::optional<int> parseInt(const std::string& text) {
  const std::string t = Trim(text);
  const char* p = t.data();
  const char* const end = p + t.size();
  bool negative = false;
  // At most one sign is stepped over, and it must come before the '$': "-$10" gives -16.
  if (p != end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  int base = 10;
  if (p != end && *p == '$') {
    base = 16;
    ++p;
  }
  uint64_t magnitude = 0;
  // from_chars takes neither a sign nor a prefix here, so "--1" and "$-1" fail.
  const auto [stop, error] = std::from_chars(p, end, magnitude, base);
  // Text without digits, a number beyond 64 bits and leftover characters ("12a") are all refused.
  if (p == end || error != std::errc{} || stop != end) return std::nullopt;
  // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
  // Hexadecimal text has the same limit, so "$FFFFFFFF" is refused rather than wrapping to -1.
  const uint64_t limit = negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX);
  if (magnitude > limit) return std::nullopt;
  return int(negative ? -int64_t(magnitude) : int64_t(magnitude));
}

// [sign] digits [. digits] [E [sign] digits], with at least one mantissa digit.
bool isDecimalNumber(const std::string& t) {
  size_t i = 0;
  const size_t n = t.size();
  auto skipDigits = [&] {
    const size_t start = i;
    while (i < n && isDigit(t[i])) ++i;
    return i - start;
  };
  if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
  size_t mantissaDigits = skipDigits();
  if (i < n && t[i] == '.') {
    ++i;
    mantissaDigits += skipDigits();
  }
  // ".5" and "5." pass, "." alone does not.
  if (mantissaDigits == 0) return false;
  if (i < n && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < n && (t[i] == '+' || t[i] == '-')) ++i;
    if (skipDigits() == 0) return false;
  }
  return i == n;
}

std::optional<long double> parseFloat(const std::string& text) {
  const std::string t = Trim(text);
  // Checked first because strtold_l would also take "inf", "nan" and hexadecimal, and would stop
  // quietly at trailing characters.
  if (!isDecimalNumber(t)) return std::nullopt;
  // The person's locale (set by the GUI library) must not change the decimal point.
  static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
  // A successful strtold_l leaves errno alone, so an old ERANGE must be cleared.
  errno = 0;
  const long double value = strtold_l(t.c_str(), nullptr, cLocale);
  // Overflow is an error; underflow gives the nearest representable value.
  if (errno == ERANGE && std::isinf(value)) return std::nullopt;
  return value;
}

}  // namespace

std::string FloatToStr(long double value) { return FloatToStrGeneral(value, 15); }

std::string FloatToStrGeneral(long double value, int precision) {
  if (auto text = nonFiniteText(value)) return *text;
  // Negative zero also ends here and loses its sign.
  if (value == 0) return "0";
  precision = std::clamp(precision, 1, 15);
  // Rounded to the significant digits: "-d.dddddddddddddde-xx".
  char buffer[64];
  const auto written =
      std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific, precision - 1);
  std::string scientific(buffer, written.ptr);
  const bool negative = scientific[0] == '-';
  if (negative) scientific.erase(0, 1);
  const size_t e = scientific.find('e');
  const char* exponentText = scientific.c_str() + e + 1;
  if (*exponentText == '+') ++exponentText;
  int exponent = 0;
  std::from_chars(exponentText, scientific.c_str() + scientific.size(), exponent);
  // With precision 1 there is no decimal point ("1e+03"), so e is 1 and only the first digit is
  // taken. 1234.5 gives the digits "12345" and exponent 3, laid out below as "1234.5".
  std::string digits = scientific.substr(0, 1) + (e > 1 ? scientific.substr(2, e - 2) : "");
  digits.erase(digits.find_last_not_of('0') + 1);

  std::string out;
  // The exponent is the one after rounding: 999.9 at precision 3 becomes "1.00e+03" and so "1E3".
  if (exponent < -4 || exponent >= precision) {
    out = digits.substr(0, 1);
    if (digits.size() > 1) out += "." + digits.substr(1);
    out += "E" + std::to_string(exponent);
  } else if (exponent < 0) {
    // 0.00123 has exponent -3, so two zeros go before "123".
    out = "0." + std::string(size_t(-exponent - 1), '0') + digits;
  } else if (digits.size() <= size_t(exponent) + 1) {
    // 1200 has digits "12" and exponent 3; two zeros restore its size.
    out = digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
  } else {
    out = digits.substr(0, size_t(exponent) + 1) + "." + digits.substr(size_t(exponent) + 1);
  }
  return negative ? "-" + out : out;
}

std::string IntToStr(long long value) { return std::to_string(value); }

std::string FloatToStrFixed(long double value, int decimals) {
  if (auto text = nonFiniteText(value)) return *text;
  // Wide enough for the largest long double written out in full.
  std::string buffer(5000 + size_t(std::max(decimals, 0)), '\0');
  const auto written = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                     std::chars_format::fixed, std::max(decimals, 0));
  buffer.resize(size_t(written.ptr - buffer.data()));
  return buffer;
}

int StrToInt(const std::string& text) {
  if (auto value = parseInt(text)) return *value;
  throw EConvertError("'" + text + "' is not a valid integer value");
}

long double StrToFloat(const std::string& text) {
  if (auto value = parseFloat(text)) return *value;
  throw EConvertError("'" + text + "' is not a valid floating point value");
}

// Overflow also gives the fallback, not a clamped value.
int StrToIntDef(const std::string& text, int fallback) { return parseInt(text).value_or(fallback); }

bool isFloatText(const std::string& text) { return parseFloat(text).has_value(); }

std::string Trim(const std::string& text) {
  // Blanks and control characters go, as in the class library's Trim.
  auto kept = [](char c) { return static_cast<unsigned char>(c) > ' '; };
  size_t first = 0, last = text.size();
  while (first < last && !kept(text[first])) ++first;
  while (last > first && !kept(text[last - 1])) --last;
  // Text of blanks alone leaves first equal to last and gives "".
  return text.substr(first, last - first);
}
