/*
 * Checks how TStrings breaks a text into lines, joins them again and finds a line by content.
 */
#include <gtest/gtest.h>

#include "vcl/Strings.h"

TEST(Strings, TextSplitsOnEveryLineBreakAndKeepsBlankLines) {
  TStrings s;
  s.setText("a\r\n\nb  \rc\n");
  ASSERT_EQ(s.Count(), 4);
  EXPECT_EQ(s[1], "");
  EXPECT_EQ(s[2], "b  ");
  EXPECT_EQ(s.Text(), "a\n\nb  \nc\n");
  EXPECT_EQ(s.IndexOf("B  "), 2);
  EXPECT_EQ(s.IndexOf("b"), -1);
}
