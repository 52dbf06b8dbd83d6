// Presses on the second band window and the NIR window: control points
// alternating with the band window, spectral picks into either group up to
// the table's 50, and the press that offers Spectral Zoom instead.
#include <gtest/gtest.h>

#include <string>

#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm5.h"
#include "geometry/RegistrationForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/Harness.h"
#include "vcl/Bitmap.h"

namespace {

void press(TImage* image, int x, int y) {
  image->mouseDown(x, y);
  image->mouseUp(x, y);
}

void blankPicture(TImage* image) {
  TBitmap* picture = image->Picture()->Bitmap();
  picture->setPixelFormat(pf8bit);
  picture->setSize(80, 80);
}

}  // namespace

TEST(OtherWindowPicks, ControlPointsAlternateBetweenTheWindows) {
  Harness h;
  blankPicture(ImageForm->Image1);
  blankPicture(ImageForm2->Image1);
  ImageForm->setGcpPicking(true);
  for (int k = 0; k < 3; ++k) {
    press(ImageForm->Image1, 10 + k, 20 + k);
    press(ImageForm2->Image1, 30 + k, 40 + k);
  }
  TForm31& form = *Form31;
  const TEdit* edits[] = {form.bigX1, form.bigY1, form.littleX1, form.littleY1,
                          form.bigX2, form.bigY2, form.littleX2, form.littleY2,
                          form.bigX3, form.bigY3, form.littleX3, form.littleY3};
  const char* expected[] = {"10", "20", "30", "40", "11", "21", "31", "41", "12", "22", "32", "42"};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(edits[i]->Text(), expected[i]) << i;
  EXPECT_TRUE(ImageForm->gcpPicking);
  EXPECT_FALSE(ImageForm2->gcpPicking);
  EXPECT_EQ(ImageForm->gcpPickState, 0);

  // A press out of turn picks nothing; an unknown state logs and changes nothing.
  press(ImageForm2->Image1, 70, 70);
  EXPECT_EQ(form.littleX1->Text(), "30");
  ImageForm->setGcpPickState(5);
  press(ImageForm->Image1, 60, 60);
  EXPECT_TRUE(h.logContains("case error"));
  EXPECT_EQ(form.bigX1->Text(), "10");
  EXPECT_EQ(form.bigX3->Text(), "12");
  EXPECT_TRUE(ImageForm->gcpPicking);
}

TEST(OtherWindowPicks, NirWindowPicksIntoEitherGroupUpToFifty) {
  Harness h;
  TspectralForm& form = *spectralForm;
  blankPicture(ImageForm5->Image1);
  form.zoomDisabledRadioButton->setChecked(true);
  form.group1RadioButton->setChecked(true);
  for (int i = 0; i < 51; ++i) press(ImageForm5->Image1, i, 2);
  EXPECT_EQ(ImageForm5->spectralPickCount1, 50);
  EXPECT_EQ(form.pickCountValue->Caption(), "50");
  EXPECT_EQ(form.getGroup1PickIndex(), 49);
  EXPECT_EQ(form.group1Pick(49)->x, 49);
  EXPECT_EQ(form.spectralXTextBox->Text(), "50");  // shown, not stored

  form.group2RadioButton->setChecked(true);
  press(ImageForm5->Image1, 7, 8);
  EXPECT_EQ(ImageForm5->spectralPickCount2, 1);
  ASSERT_TRUE(form.group2Pick(0).has_value());
  EXPECT_EQ(form.group2Pick(0)->y, 8);
  EXPECT_EQ(ImageForm5->getClickX(), 7);

  // Zoom Enabled: the press offers Spectral Zoom and picks nothing.
  form.zoomEnabledRadioButton->setChecked(true);
  h.menuItem("SpectralZoom")->setEnabled(false);
  press(ImageForm5->Image1, 9, 9);
  EXPECT_TRUE(h.menuItem("SpectralZoom")->Enabled());
  EXPECT_EQ(ImageForm5->spectralPickCount2, 1);
  EXPECT_EQ(ImageForm5->getClickY(), 9);
}
