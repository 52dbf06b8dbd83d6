// The System switches, the band-image check box, the readouts, the numeric
// text check and the message pump's guard.
#include <gtest/gtest.h>

#include <chrono>

#include "support/Harness.h"
#include "app/MainWindow.h"

// Compared whole, so it must match the program's message letter for letter.
static const char* const caution =
    "Caution: this sentinal protects against invalid band file entry by checking for identical "
    "byte count.  Turning this off increases the risk of an access violation and program crash.";

TEST(SystemMenu, InformationMessagesSwitchRelabels) {
  Harness h;
  TMainWindow* w = h.main();
  EXPECT_EQ(w->systemLabel1->Caption(), "Information  Messages ON");
  ASSERT_TRUE(h.click("Off1"));
  EXPECT_FALSE(w->getInformationMessagesOn());
  EXPECT_EQ(w->systemLabel1->Caption(), "Information Message    OFF");
  ASSERT_TRUE(h.click("On1"));
  EXPECT_TRUE(w->getInformationMessagesOn());
  // Not the start-up caption: after a switch the label reads "Message" with four spaces, even when
  // it is back at ON.
  EXPECT_EQ(w->systemLabel1->Caption(), "Information Message    ON");
  EXPECT_EQ(h.messages.size(), 1u) << "no message besides the start-up hint";
}

TEST(SystemMenu, FileVerificationOffCautionsEveryTime) {
  Harness h;
  TMainWindow* w = h.main();
  // The start-up hint is already recorded, so new messages are counted from here.
  const size_t before = h.messages.size();
  ASSERT_TRUE(h.click("Off2"));
  // The switch is already off, yet the second click must caution again.
  ASSERT_TRUE(h.click("Off2"));
  ASSERT_EQ(h.messages.size(), before + 2);
  EXPECT_EQ(h.messages[before].text, caution);
  EXPECT_EQ(h.messages[before + 1].text, caution);
  EXPECT_TRUE(w->fileVerificationOff);
  EXPECT_EQ(w->systemLabel2->Caption(), "File Size Verification Check  OFF");

  ASSERT_TRUE(h.click("On2"));
  EXPECT_EQ(h.messages.size(), before + 2);
  EXPECT_FALSE(w->fileVerificationOff);
  EXPECT_EQ(w->systemLabel2->Caption(), "File Size Verification Check  ON");
}

TEST(SystemMenu, GenerateBandImagesShowsAndChecksTheRgbBox) {
  Harness h;
  TMainWindow* w = h.main();
  w->generateBandImages->setChecked(true);
  EXPECT_TRUE(w->rgbCheck->Visible());
  // The box is checked from start-up on, though hidden, so this half only changes its visibility;
  // the change of the check itself shows when the switch goes off.
  EXPECT_TRUE(w->rgbCheck->Checked());
  w->generateBandImages->setChecked(false);
  EXPECT_FALSE(w->rgbCheck->Visible());
  EXPECT_FALSE(w->rgbCheck->Checked());
}

TEST(SystemMenu, CoordinateReadoutsAppearWithDrawBox) {
  Harness h;
  TMainWindow* w = h.main();
  w->showCoordinateReadouts();
  // The casts give the braced list a single element type, which the loop needs to deduce it.
  for (TControl* c : {(TControl*)w->latitudeCaption, (TControl*)w->longitudeDataLabel,
                      (TControl*)w->coordinateLabel, (TControl*)w->yPositionLabel,
                      (TControl*)w->bluePixelValue, (TControl*)w->RadioGroup1,
                      (TControl*)w->UTMRadioButton})
    EXPECT_TRUE(c->Visible()) << c->Name();
  // The elevation readout is not part of the set and stays hidden.
  EXPECT_FALSE(w->elevationLabel->Visible());
  EXPECT_TRUE(h.menuItem("DrawBox1")->Enabled());
}

TEST(NumericText, AcceptsOnlyNumbersMadeOfDigitsPointsAndMinus) {
  // A minus counts only in front and a point only once, and at least one digit is needed. "1e5"
  // fails although strtod would read it. "/" sits between "." and "0" in ASCII, so a plain range
  // test from "." to "9" would let it through.
  const struct {
    const char* text;
    bool numeric;
  } cases[] = {
      {"123", true},      {"-45.5", true},  {"0.25", true},   {"-0", true},
      {".5", true},       {"1e5", false},   {"1 2", false},   {" 12", false},
      {"12a", false},     {"", false},      {"/", false},     {"1-2", false},
      {"1.2.3", false},   {"1/2", false},   {"--1", false},   {"-", false},
  };
  for (const auto& c : cases) EXPECT_EQ(TMainWindow::isNumericText(c.text), c.numeric) << c.text;
}

// A command pumps messages in its loop; a menu click that arrives meanwhile
// is refused instead of running inside it.
TEST(MessagePump, MenuClickWhilePumpingIsRefused) {
  Harness h;
  TMainWindow* w = h.main();
  // These start at the values that fail the checks below, so a callback that never runs cannot
  // pass the test.
  bool nestedClickAccepted = true;
  bool commandWasRunning = false;
  bool delivered = false;
  // Takes the place of On1's own handler, so the click runs a command that only pumps until the
  // posted callback has tried its nested click. The deadline of ten seconds keeps a lost callback
  // from hanging the test.
  h.menuItem("On1")->OnClick = [&](TObject*) {
    Application->postToEventLoop([&] {
      delivered = true;
      commandWasRunning = Application->commandRunning();
      nestedClickAccepted = h.click("Off1");
    });
    // The loop's pump delivers every few tens of milliseconds: rows until it has.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!delivered && std::chrono::steady_clock::now() < end) w->processMessages();
  };
  ASSERT_TRUE(h.click("On1"));
  EXPECT_TRUE(commandWasRunning);
  EXPECT_FALSE(nestedClickAccepted);
  EXPECT_TRUE(w->informationMessagesOn);
  // Still the start-up wording, which shows that the refused click did not relabel anything.
  EXPECT_EQ(w->systemLabel1->Caption(), "Information  Messages ON");

  EXPECT_TRUE(h.click("Off1")) << "accepted again once the command ended";
  EXPECT_FALSE(w->informationMessagesOn);
}
