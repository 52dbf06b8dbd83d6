#pragma once
#include <stdexcept>
#include <string>

// Raised by StrToInt and StrToFloat on text that is not a number.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// General format: up to 15 significant digits, no trailing zeros, exponent
// form ("1E-5", "1.5E20") when the exponent is below -4 or at least 15.
std::string FloatToStr(long double value);
// The same with up to `precision` (1 to 15) significant digits; the exponent
// form from an exponent of `precision` up.
std::string FloatToStrGeneral(long double value, int precision);
std::string IntToStr(long long value);
// Fixed number of decimals ("%.*f"), C locale.
std::string FloatToStrFixed(long double value, int decimals);
// Leading and trailing blanks allowed; anything else raises EConvertError
// with the class library's message ("'abc' is not a valid integer value").
int StrToInt(const std::string& text);
long double StrToFloat(const std::string& text);
// The same, returning the fallback instead of raising.
int StrToIntDef(const std::string& text, int fallback);
// Whether StrToFloat would accept the text.
bool isFloatText(const std::string& text);
std::string Trim(const std::string& text);
