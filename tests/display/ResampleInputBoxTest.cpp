// The "Resample Factor" dialog: its design, OK with and without the row and
// column limits, and the number test.
#include <gtest/gtest.h>

#include <string>

#include "display/ResampleInputBox.h"
#include "support/Harness.h"

// Checks the dialog's starting state, its number test and the two ways its OK button works. In
// factor mode OK needs a chosen item; in limits mode it reads four text boxes and takes each value
// that fits the presets. Modal runs are answered by handlers registered with the harness before
// ShowModal, and these type, pick and press in place of a user. The tests share the one global
// box, so the limits test switches its mode on and off around each case.
TEST(ResampleInputBox, Design) {
  Harness h;
  TResampleInputBox* box = ResampleInputBox;
  EXPECT_EQ(box->Caption(), "Resample Factor");
  EXPECT_EQ(box->BorderStyle(), bsDialog);
  EXPECT_EQ(box->BorderIcons(), 0u);
  const struct {
    TControl* control;
    const char* text;
  } captions[] = {{box->startRowsLabel, "Start Rows"},     {box->endRowsLabel, "End Rows"},
                  {box->startColumnsLabel, "Start Columns"}, {box->endColumnsLabel, "End Columns"},
                  {box->resampleLabel, "Input Resampling Factor"}, {box->Button1, "OK"}};
  for (const auto& entry : captions) EXPECT_EQ(entry.control->Caption(), entry.text);
  EXPECT_EQ(box->startRowsEdit->Text(), "0");
  EXPECT_EQ(box->endRowsEdit->Text(), "");
  EXPECT_EQ(box->startColumnsEdit->Text(), "0");
  EXPECT_EQ(box->endColumnsEdit->Text(), "");
  EXPECT_EQ(box->resampleComboBox->Style(), csDropDownList);
  EXPECT_EQ(box->resampleComboBox->Items()->lines(),
            (std::vector<std::string>{"2", "4", "5", "8", "10"}));
  EXPECT_EQ(box->resampleComboBox->ItemIndex(), -1);
  EXPECT_FALSE(box->rowColumnLimitsEnabled);
}

TEST(ResampleInputBox, IsNumberText) {
  Harness h;
  // The test looks at the characters more than at the value: a lone "-" and "1.5" pass, although
  // neither is a whole number. Passing it is therefore not enough for a limit, as the "lone minus"
  // and "not whole" cases further down show.
  const struct {
    const char* text;
    bool number;
  } cases[] = {{"", false}, {"0", true}, {"12", true}, {"-5", true}, {"1.5", true},
               {"-", true},  {"12a", false}, {" 1", false}, {"1e3", false}};
  for (const auto& test : cases)
    EXPECT_EQ(TResampleInputBox::isNumberText(test.text), test.number) << test.text;
}

// OK with a factor chosen closes the dialog; without one it stays open.
TEST(ResampleInputBox, FactorOk) {
  Harness h;
  TResampleInputBox* box = ResampleInputBox;
  const size_t before = h.messages.size();
  h.onModal("ResampleInputBox", [box](TForm*) {
    box->Button1->Click();  // no factor yet
    // Index 1 is the second item, "4", which is the text expected after closing.
    box->resampleComboBox->pickItem(1);
    box->Button1->Click();
    // ShowModal still returns mrOk after this mrNone, so the result set by the OK press is the one
    // that counts.
    return mrNone;
  });
  EXPECT_EQ(box->ShowModal(), mrOk);
  EXPECT_EQ(box->resampleComboBox->Text(), "4");
  // One message for two presses: the first press complained and kept the dialog open, the second
  // was accepted.
  ASSERT_EQ(h.messages.size(), before + 1);
  EXPECT_EQ(h.messages.back().text, "Please choose a resampling factor.");
}

// The index export's limits: presets, then what OK takes.
TEST(ResampleInputBox, LimitsTakeOnlyValuesInsideTheirConditions) {
  Harness h;
  TResampleInputBox* box = ResampleInputBox;
  struct Case {
    const char* name;
    const char *startRow, *endRow, *startColumn, *endColumn;
    bool message;
    int expected[4];  // start row, end row, start column, end column
  };
  // A start below 0 or an end above its preset is dropped without a message, and the others are
  // still taken: 1201 leaves the end row at 1200, while 1200 itself is allowed. Text that is not a
  // whole number gives the message, and then none of the four values is taken, so a valid end row
  // of 100 also leaves 1200.
  const Case cases[] = {
      {"inside", "10", "900", "20", "700", false, {10, 900, 20, 700}},
      {"negative starts keep 0", "-5", "1200", "-1", "1000", false, {0, 1200, 0, 1000}},
      {"ends beyond the presets keep them", "0", "1201", "0", "5000", false, {0, 1200, 0, 1000}},
      {"not a number", "12a", "100", "0", "100", true, {0, 1200, 0, 1000}},
      {"not whole", "1.5", "100", "0", "100", true, {0, 1200, 0, 1000}},
      {"lone minus", "0", "-", "0", "100", true, {0, 1200, 0, 1000}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    box->setCaption("Index File Limits");
    box->resampleLabel->Hide();
    box->resampleComboBox->Hide();
    // The mode and the presets are set again for each case, since the box keeps the values taken
    // by the case before.
    box->setRowColumnLimitsEnabled(true);
    box->setStartRow(0);
    box->setEndRow(1200);
    box->setStartColumn(0);
    box->setEndColumn(1000);
    const size_t before = h.messages.size();
    bool closedByOk = false;
    h.onModal("ResampleInputBox", [&](TForm*) {
      box->startRowsEdit->typeText(test.startRow);
      box->endRowsEdit->typeText(test.endRow);
      box->startColumnsEdit->typeText(test.startColumn);
      box->endColumnsEdit->typeText(test.endColumn);
      box->Button1->Click();
      // The result is read inside the handler, while the dialog is still open; a refused OK is
      // answered with mrCancel so that ShowModal can return.
      closedByOk = box->ModalResult() == mrOk;
      return closedByOk ? mrNone : mrCancel;
    });
    box->ShowModal();
    EXPECT_EQ(closedByOk, !test.message);
    EXPECT_EQ(h.messages.size(), before + (test.message ? 1 : 0));
    if (test.message) {
      EXPECT_EQ(h.messages.back().text, "Please enter valid numbers only!");
    }
    EXPECT_EQ(box->getStartRow(), test.expected[0]);
    EXPECT_EQ(box->getEndRow(), test.expected[1]);
    EXPECT_EQ(box->getStartColumn(), test.expected[2]);
    EXPECT_EQ(box->getEndColumn(), test.expected[3]);
    box->setRowColumnLimitsEnabled(false);
    box->setCaption("Resample Factor");
    // The factor choice comes back for the next down-sampling.
    EXPECT_TRUE(box->resampleComboBox->Visible());
    EXPECT_TRUE(box->resampleLabel->Visible());
  }
}
