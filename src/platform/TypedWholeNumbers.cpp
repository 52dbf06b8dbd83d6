/*
 * Checks typed text against a range by way of StrToInt. typedWholeNumber asks wholeNumberRefusal
 * first and throws its message, so the final StrToInt only meets text that has already converted.
 */
#include "platform/TypedWholeNumbers.h"

#include "platform/TextConversions.h"

std::string wholeNumberRefusal(const std::string& text, int low, int high) {
  int value = 0;
  try {
    value = StrToInt(text);
  } catch (const EConvertError& e) {
    return e.what();
  }
  if (value >= low && value <= high) return "";
  // INT_MAX, the default, counts as no upper bound.
  const std::string range = high == INT_MAX ? "of at least " + std::to_string(low)
                                            : "from " + std::to_string(low) + " to " + std::to_string(high);
  return "'" + text + "' is not a whole number " + range;
}

int typedWholeNumber(const std::string& text, int low, int high) {
  const std::string refusal = wholeNumberRefusal(text, low, high);
  if (!refusal.empty()) throw EConvertError(refusal);
  return StrToInt(text);
}
