// Picking pixels for the point spectra in the band windows, and the band
// display dialog's click order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PointsFixtures.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "spectral/points/BandDisplaySelectionForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/Harness.h"

namespace {

void press(TForm* window, int x, int y) {
  TImage* image = window == ImageForm5 ? ImageForm5->Image1 : window == RGBForm ? RGBForm->Image1 : ImageForm->Image1;
  image->mouseDown(x, y);
  image->mouseUp(x, y);
}

}  // namespace

TEST(PointSpectrumPicking, WindowsGroupsCountsAndCancel) {
  Harness h;
  freshPointSession(h);
  TspectralForm& form = *spectralForm;

  // Four presses: the fourth, at column 120 row 45, goes to slot 3.
  for (int i = 0; i < 3; ++i) press(ImageForm5, 10 + i, 20 + i);
  press(ImageForm5, 120, 45);
  EXPECT_TRUE(h.logContains("120  45  3"));
  EXPECT_EQ(form.pickCountValue->Caption(), "4");
  EXPECT_EQ(form.getGroup1PickIndex(), 3);
  EXPECT_EQ(form.spectralXTextBox->Text(), "120");
  EXPECT_EQ(form.spectralYTextBox->Text(), "45");

  // Group 2 in TImageForm5 leaves group 1's last index; TImageForm and
  // TRGBForm pick into group 1 whatever the choice, on their own counters.
  form.group2RadioButton->setChecked(true);
  press(ImageForm5, 7, 8);
  press(ImageForm5, 9, 9);
  EXPECT_EQ(form.getGroup2PickIndex(), 1);
  EXPECT_EQ(form.getGroup1PickIndex(), 3);
  ASSERT_TRUE(form.group2Pick(1).has_value());
  EXPECT_EQ(form.group2Pick(1)->x, 9);
  press(RGBForm, 1, 2);
  EXPECT_EQ(form.getGroup1PickIndex(), 0);
  EXPECT_EQ(form.group1Pick(0)->x, 1);
  EXPECT_EQ(form.group1Pick(0)->y, 2);
  EXPECT_EQ(form.pickCountValue->Caption(), "1");
  press(ImageForm, 3, 4);
  EXPECT_EQ(form.getGroup1PickIndex(), 0);
  EXPECT_EQ(form.group1Pick(0)->x, 3);
  EXPECT_EQ(form.getGroup2PickIndex(), 1);

  // Zoom Enabled: presses pick nothing.
  form.zoomEnabledRadioButton->Click();
  const size_t logSize = h.log().size();
  press(ImageForm, 50, 50);
  EXPECT_EQ(h.log().size(), logSize);
  form.zoomDisabledRadioButton->Click();
  EXPECT_FALSE(MainWindow->findMenuItem("SpectralZoom")->Enabled());

  // The 50th pick is the last: the counter and "Pick Count" stay at 50.
  form.group1RadioButton->setChecked(true);
  for (int i = 0; i < 55; ++i) press(ImageForm5, i, i);
  EXPECT_EQ(form.pickCountValue->Caption(), "50");
  EXPECT_EQ(form.getGroup1PickIndex(), 49);
  EXPECT_EQ(form.group1Pick(49)->x, 45);  // slots 0-3 held earlier presses of this window

  // The form hidden: a press still picks and logs.
  form.Hide();
  press(RGBForm, 77, 66);
  EXPECT_TRUE(h.logContains("77  66  1"));

  // Cancel: not accepted, Group 1 checked, the picking windows closed.
  form.group2RadioButton->setChecked(true);
  ImageForm5->Show();
  RGBForm->Show();
  form.Show();
  form.Button2->Click();
  EXPECT_FALSE(form.getAccepted());
  EXPECT_TRUE(form.group1RadioButton->Checked());
  EXPECT_FALSE(ImageForm5->Visible());
  EXPECT_FALSE(RGBForm->Visible());
  EXPECT_FALSE(form.Visible());

  // File | Close empties both groups and every counter.
  freshPointSession(h);
  EXPECT_TRUE(form.getAccepted());
  EXPECT_EQ(form.getGroup2PickIndex(), 0);
  EXPECT_FALSE(form.group2Pick(0).has_value());
  press(ImageForm5, 5, 6);
  EXPECT_TRUE(h.logContains("5  6  0"));
}

TEST(PointSpectrumPicking, BandDialogTakesBoxesInClickOrder) {
  Harness h;
  freshPointSession(h);
  TForm37& dialog = *Form37;
  for (TCheckBox* box : dialog.CheckBox) box->setEnabled(true);
  struct Case {
    std::vector<int> clicks;
    int band1, band2, band3;
    bool closes;
  };
  const Case cases[] = {
      {{3, 2, 1}, 3, 2, 1, true},
      {{1, 1, 2}, 1, 1, 2, false},  // box 1 checked then unchecked: one box left checked
      {{1, 2, 3, 4}, 1, 2, 3, false},
  };
  for (const Case& c : cases) {
    dialog.Button2->Click();
    dialog.colorRadioButton->Click();
    dialog.setModalResult(mrNone);
    for (int number : c.clicks) dialog.CheckBox[number - 1]->Click();
    EXPECT_EQ(dialog.getColorBand1(), c.band1);
    EXPECT_EQ(dialog.getColorBand2(), c.band2);
    EXPECT_EQ(dialog.getColorBand3(), c.band3);
    const size_t before = h.messages.size();
    dialog.Button1->Click();
    EXPECT_EQ(dialog.ModalResult() == mrOk, c.closes);
    if (!c.closes) {
      EXPECT_EQ(messageTexts(h, before),
                std::vector<std::string>{"You must check exactly three bands.  Please enter selections again."});
      EXPECT_EQ(dialog.getColorBand1(), 0);
      EXPECT_FALSE(dialog.CheckBox[0]->Checked());
    }
  }
  // A single band closes whatever the boxes hold; no radio button checked keeps the band.
  dialog.setModalResult(mrNone);
  dialog.grayscaleRadioButton->Click();
  dialog.CheckBox[4]->Click();
  for (TRadioButton* radio : dialog.RadioButton) radio->setChecked(false);
  dialog.Button1->Click();
  EXPECT_EQ(dialog.ModalResult(), mrOk);
  EXPECT_EQ(dialog.getSingleBand(), 4);
}
