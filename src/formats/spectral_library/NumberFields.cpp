/*
 * Checks a field by hand against the number form the library files use, and only then converts it
 * with std::from_chars.
 */
#include "formats/spectral_library/NumberFields.h"

#include <cctype>
#include <charconv>

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// value is written only on success; on false it keeps what the caller had in it.
bool parseLibraryNumber(const std::string& text, double& value) {
  size_t at = text.find_first_not_of(' ');
  if (at == std::string::npos) return false;
  size_t end = text.find_last_not_of(' ') + 1;
  bool negative = false;
  // The sign is taken off here because std::from_chars rejects a leading plus; a minus is applied
  // to the result at the end.
  if (text[at] == '+' || text[at] == '-') negative = text[at++] == '-';
  const size_t mantissa = at;
  int digits = 0, points = 0;
  for (; at < end && (isDigit(text[at]) || text[at] == '.'); ++at)
    text[at] == '.' ? ++points : ++digits;
  if (points > 1 || (digits == 0 && points == 0)) return false;
  if (at < end && (text[at] == 'E' || text[at] == 'e')) {
    size_t exponent = at + 1;
    if (exponent < end && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
    const size_t first = exponent;
    while (exponent < end && isDigit(text[exponent])) ++exponent;
    if (exponent == first) return false;
    at = exponent;
  }
  if (at != end) return false;
  if (digits == 0) {
    value = 0;  // a lone point
    return true;
  }
  // Locale-free: the point is the decimal separator whatever the system says.
  double magnitude = 0;
  // A number of valid form can still fail here: 1E999 is out of range for a double and gives
  // false.
  const auto [stop, error] = std::from_chars(text.data() + mantissa, text.data() + end, magnitude);
  if (error != std::errc() || stop != text.data() + end) return false;
  value = negative ? -magnitude : magnitude;
  return true;
}
