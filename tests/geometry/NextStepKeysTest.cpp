// Enter after a click on a button that disables or hides itself, in every
// form with such a button, as a person goes on with the keys: it presses
// the step that follows, never the button after it in tab order; and the
// subset form cuts the box it shows.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "BundleFixture.h"
#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "geometry/SubsetDataEntryForm.h"
#include "support/Harness.h"
#include "support/Keyboard.h"

namespace {

constexpr int kRows = 60, kColumns = 80;

unsigned band(int k, int r, int c) { return unsigned(r * 3 + c * 7 + k * 50) % 256; }

std::vector<std::string> writeBands(Harness& h, int count) {
  std::vector<std::string> files;
  for (int k = 0; k < count; ++k)
    files.push_back(writeGrayBand(h.tempPath("band" + std::to_string(k) + ".tif"), kRows, kColumns, 8,
                                  [k](int r, int c) { return band(k, r, c); }));
  return files;
}

// Return, where the form's window sends its keys: to its focused control, or else to itself.
void pressEnterIn(TForm* form) {
  QWidget* window = form->widget();
  QWidget* target = window->focusWidget() ? window->focusWidget() : window;
  for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
    QKeyEvent event(type, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
  }
}

// The four pixel corners typed into the subset form as it opens: the first
// corner has the keyboard, Tab goes on to the next.
void typeCorners(int ulx, int uly, int lrx, int lry) {
  const int corners[] = {ulx, uly, lrx, lry};
  for (int i = 0; i < 4; ++i) {
    if (i > 0) pressKey(Qt::Key_Tab);
    typeKeys(std::to_string(corners[i]));
  }
}

std::vector<std::string> cornersShown() {
  return {Form10->ulX->Text(), Form10->ulY->Text(), Form10->lrX->Text(), Form10->lrY->Text()};
}

// Band k of the window cut to the box from (column, row), columns x rows.
void expectCut(TForm* window, TImage* image, int k, int column, int row, int columns, int rows) {
  SCOPED_TRACE(window->Name());
  const TBitmap* shown = image->Picture()->Bitmap();
  ASSERT_EQ(shown->Width(), columns);
  ASSERT_EQ(shown->Height(), rows);
  EXPECT_EQ(grayMismatches(shown, [&](int r, int c) { return band(k, r + row, c + column); }), 0);
}

// Bands opened and the command that shows the form.
void start(Harness& h, int bands, const char* item) {
  EXPECT_TRUE(h.open(writeBands(h, bands)));
  EXPECT_TRUE(h.click(item));
}

struct Row {
  const char* name;
  std::function<TButton*(Harness&)> before;  // the form brought up; the button clicked
  std::function<void(Harness&)> between;     // what the person does after the click
  std::function<void(Harness&)> afterEnter;  // what Enter did
  TForm* (*form)();
};

TForm* subsetForm() { return Form10; }
TForm* mainWindow() { return MainWindow; }

const Row rows[] = {
    {"Subset Three Bands: Accept Pixel Entries, then Enter cuts the box typed",
     [](Harness& h) {
       start(h, 3, "SubsetThreeBands1");
       typeCorners(10, 5, 29, 24);
       return Form10->updateCoordinateButton1;
     },
     [](Harness&) {},
     [](Harness&) {
       EXPECT_FALSE(Form10->Visible());
       expectCut(ImageForm, ImageForm->Image1, 0, 10, 5, 19, 19);
       expectCut(ImageForm2, ImageForm2->Image1, 1, 10, 5, 19, 19);
       expectCut(ImageForm3, ImageForm3->Image1, 2, 10, 5, 19, 19);
     },
     subsetForm},
    {"Subset One Band: Rubber Band Box Select, the box drawn, then Enter cuts it",
     [](Harness& h) {
       start(h, 1, "N8Bitor16Bitto8Bit");
       return Form10->rubberBandButton;
     },
     [](Harness&) {
       TImage* picture = ImageForm->Image1;
       picture->mouseMove(12, 7);
       picture->mouseDown(12, 7);
       picture->mouseMove(40, 30);
       picture->mouseUp(40, 30);
     },
     [](Harness&) {
       EXPECT_FALSE(Form10->Visible());
       expectCut(ImageForm, ImageForm->Image1, 0, 12, 7, 28, 23);
     },
     subsetForm},
    {"Subset One Band: Enter refuses a box without area, then Enter presses nothing",
     [](Harness& h) {
       start(h, 1, "N8Bitor16Bitto8Bit");
       typeCorners(10, 5, 10, 40);
       clickWithMouse(Form10->updateCoordinateButton1->widget());
       h.messages.clear();
       return Form10->EnterButton;
     },
     [](Harness& h) { EXPECT_EQ(h.messages.size(), 1u); },
     [](Harness& h) {
       EXPECT_EQ(h.messages.size(), 1u);
       EXPECT_EQ(cornersShown(), (std::vector<std::string>{"10", "5", "10", "40"}));
       expectCut(ImageForm, ImageForm->Image1, 0, 0, 0, kColumns, kRows);
       EXPECT_TRUE(Form10->Visible());
     },
     subsetForm},
    {"Display | Compute Running Average: Reset Average, then Enter presses nothing",
     [](Harness& h) {
       start(h, 1, "DisplayOneFile");
       EXPECT_TRUE(h.click("ComputeRunningAverage1"));
       return h.main()->resetButton;
     },
     [](Harness&) {},
     [](Harness& h) {
       EXPECT_FALSE(h.main()->resetButton->Visible());
       EXPECT_FALSE(ImageForm->runningAverageOn);
     },
     mainWindow},
};

}  // namespace

TEST(NextStepKeys, EnterAfterAButtonTurnedItselfOffPressesTheStepThatFollows) {
  Harness h;
  h.main()->informationMessagesOn = false;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    if (h.menuItem("Close1")->Enabled()) ASSERT_TRUE(h.click("Close1"));
    TButton* button = row.before(h);
    ASSERT_TRUE(button->Showing() && button->Enabled());
    clickWithMouse(button->widget());
    ASSERT_FALSE(button->Showing() && button->Enabled()) << "the click left it on";
    row.between(h);
    pressEnterIn(row.form());
    row.afterEnter(h);
  }
}

// Subset Three Bands on 80 x 60 bands: the corners typed and accepted, then
// "2X" clicked. The form shows the doubled corners, so Enter waits for them
// to be accepted; Enter on "2X" doubles again, and corners that would lie
// beyond the picture are refused. Accepted, the doubled box is the one cut.
TEST(NextStepKeys, TheBoxTheSubsetFormShowsIsTheBoxCut) {
  Harness h;
  start(h, 3, "SubsetThreeBands1");
  typeCorners(5, 3, 19, 14);
  clickWithMouse(Form10->updateCoordinateButton1->widget());
  ASSERT_TRUE(Form10->EnterButton->Enabled());
  clickWithMouse(Form10->multiplierButton->widget());
  EXPECT_EQ(cornersShown(), (std::vector<std::string>{"10", "6", "38", "28"}));
  EXPECT_FALSE(Form10->EnterButton->Enabled()) << "Enter would cut the box accepted before";
  EXPECT_TRUE(Form10->updateCoordinateButton1->Enabled());

  h.messages.clear();
  pressEnterIn(Form10);  // "2X" has the focus: 20, 12, 76, 56 fits
  EXPECT_EQ(cornersShown(), (std::vector<std::string>{"20", "12", "76", "56"}));
  EXPECT_TRUE(h.messages.empty());
  pressEnterIn(Form10);  // 40, 24, 152, 112 does not
  ASSERT_EQ(h.messages.size(), 1u);
  EXPECT_EQ(h.messages[0].text, "Doubled, the corners would lie outside the image of 80 x 60 pixels.");
  EXPECT_EQ(cornersShown(), (std::vector<std::string>{"20", "12", "76", "56"}));
  EXPECT_FALSE(Form10->EnterButton->Enabled());

  // A corner typed after the box was accepted is not cut until it is accepted.
  clickWithMouse(Form10->updateCoordinateButton1->widget());
  ASSERT_TRUE(Form10->EnterButton->Enabled());
  Form10->lrX->typeText("70");
  EXPECT_FALSE(Form10->EnterButton->Enabled());
  clickWithMouse(Form10->updateCoordinateButton1->widget());
  pressEnterIn(Form10);
  ASSERT_FALSE(Form10->Visible());
  expectCut(ImageForm, ImageForm->Image1, 0, 20, 12, 50, 44);
  expectCut(ImageForm2, ImageForm2->Image1, 1, 20, 12, 50, 44);
  expectCut(ImageForm3, ImageForm3->Image1, 2, 20, 12, 50, 44);
}
