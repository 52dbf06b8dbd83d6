#pragma once
#include <climits>
#include <string>

// A number box's text as the whole number it shows. Text that is no integer
// gets StrToInt's conversion error ("'abc' is not a valid integer value");
// an integer outside low..high gets "'-3' is not a whole number from 0 to 8"
// ("... of at least 1" when there is no upper bound).

// The message for the text, or "" when it is a whole number in range.
std::string wholeNumberRefusal(const std::string& text, int low = INT_MIN, int high = INT_MAX);
// The number; EConvertError with that message otherwise.
int typedWholeNumber(const std::string& text, int low = INT_MIN, int high = INT_MAX);
