// A number box's text read as the whole number it shows, within a range.
#include <gtest/gtest.h>

#include "platform/TextConversions.h"
#include "platform/TypedWholeNumbers.h"

// An upper end of INT_MAX changes the wording to "at least", as for 0 in 1 to INT_MAX. Text that
// is no int at all, such as 1.0 or 2147483648, gets the conversion's message instead of the
// range's.
TEST(TypedWholeNumber, TheRangeHoldsItsEndsAndNamesTheTextOutsideIt) {
  const struct {
    const char* text;
    int low, high;
    const char* refusal;  // "" when taken
  } cases[] = {
      {"0", 0, 15, ""},
      {"15", 0, 15, ""},
      {" 7 ", 0, 15, ""},
      {"16", 0, 15, "'16' is not a whole number from 0 to 15"},
      {"-1", 0, 15, "'-1' is not a whole number from 0 to 15"},
      {"1", 1, INT_MAX, ""},
      {"2147483647", 1, INT_MAX, ""},
      {"0", 1, INT_MAX, "'0' is not a whole number of at least 1"},
      {"-2147483648", INT_MIN, INT_MAX, ""},
      {"2147483648", INT_MIN, INT_MAX, "'2147483648' is not a valid integer value"},
      {"1.0", 0, 15, "'1.0' is not a valid integer value"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(wholeNumberRefusal(c.text, c.low, c.high), c.refusal);
    // The refusal returned above and the exception's message must be the same text.
    if (*c.refusal) {
      try {
        typedWholeNumber(c.text, c.low, c.high);
        // Reached only when nothing was thrown, so a missing exception fails the row.
        ADD_FAILURE() << "taken";
      } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), c.refusal);
      }
    } else {
      // stoi skips the leading blank and stops at the trailing one, so " 7 " gives 7.
      EXPECT_EQ(typedWholeNumber(c.text, c.low, c.high), std::stoi(c.text));
    }
  }
}
