/*
 * Checks that a memo's line list stays exact while its text goes to the widget, for blank and
 * padded lines and for a very long run of appends.
 */
#include <gtest/gtest.h>

#include "RecordingInteraction.h"

namespace {

class Memo : public GuiTest {};

TEST_F(Memo, LinesKeepBlankAndTrailingBlankLinesThroughTheWidget) {
  TForm form(nullptr, "form");
  auto* memo = new TMemo(&form, "Memo1");
  memo->setScrollBars(ssVertical);
  memo->setReadOnly(true);
  for (const char* line : {"", "Band 1  ", "", "\tTotal", ""}) memo->Lines->Add(line);
  memo->flushToWidget();
  // The widget already holds text here, so this covers an insert between flushed lines.
  memo->Lines->Insert(1, "first");
  memo->Lines->Add("  ");
  Application->ProcessMessages();
  // Each of the seven lines ends in a newline, the last included, so blank lines stay countable.
  EXPECT_EQ(memo->Lines->Text(), "\nfirst\nBand 1  \n\n\tTotal\n\n  \n");
  memo->Clear();
  EXPECT_EQ(memo->Lines->Count(), 0);
  memo->Lines->Add("after");
  memo->flushToWidget();
  EXPECT_EQ(memo->Lines->Strings(0), "after");
}

TEST_F(Memo, HundredsOfThousandsOfAppendedLinesAreTaken) {
  TForm form(nullptr, "form");
  auto* memo = new TMemo(&form, "Memo1");
  memo->setScrollBars(ssVertical);
  for (int i = 0; i < 200000; ++i) {
    memo->Lines->Add("line " + std::to_string(i));
    if (i % 20000 == 0) Application->ProcessMessages();
  }
  Application->ProcessMessages();
  ASSERT_EQ(memo->Lines->Count(), 200000);
  EXPECT_EQ(memo->Lines->Strings(199999), "line 199999");
}

}  // namespace
