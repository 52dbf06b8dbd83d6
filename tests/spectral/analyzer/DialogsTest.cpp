// The criteria dialog, the result window and the camera dialog on their
// own: handlers, targets, switching, readouts, the JPEG of the shown image,
// and screenshots of the criteria dialog and the result window.
#include <gtest/gtest.h>

#include <string>

#include "app/MainWindow.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SequoiaInputForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "support/Harness.h"
#include "support/LibjpegDecode.h"
#include "support/TestFolders.h"

namespace {

void fill(TImage* image, TColor colour, int width = 4, int height = 3) {
  TBitmap* picture = image->Picture()->Bitmap();
  picture->setPixelFormat(pf24bit);
  picture->setSize(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) picture->Canvas()->setPixel(x, y, colour);
  picture->Modified();
}

bool colourBarShown() {
  bool shown = Form44->colorBar->Visible();
  for (TLabel* label : Form44->levelLabels) EXPECT_EQ(label->Visible(), shown);
  return shown;
}

}  // namespace

TEST(AnalyzerDialogs, CriteriaLockTargetsAndOptions) {
  Harness h;
  TspectralCriteriaForm* f = spectralCriteriaForm;
  TTrackBar* bar1 = f->trackBar(1);
  TTrackBar* bar2 = f->trackBar(2);
  TTrackBar* bar3 = f->trackBar(3);
  TTrackBar* bar10 = f->trackBar(10);
  f->CheckBox8->setChecked(true);
  bar1->setPosition(1000);
  bar2->setPosition(2000);
  bar3->setPosition(3000);
  bar3->slideTo(3500);
  EXPECT_EQ(bar1->Position(), 1500);
  EXPECT_EQ(bar2->Position(), 2500);
  EXPECT_EQ(bar10->Position(), 500);
  EXPECT_EQ(f->bandValueLabels[0]->Caption(), "0.15");
  // Clamped at the ends, the offsets kept: moving back (the same bar, not
  // entered again) restores the others.
  bar3->setPosition(20000);
  EXPECT_EQ(bar1->Position(), 18000);
  EXPECT_EQ(bar10->Position(), 17000);
  bar3->setPosition(1000);
  EXPECT_EQ(bar1->Position(), -5);
  EXPECT_EQ(bar10->Position(), -5);
  bar3->setPosition(3000);
  EXPECT_EQ(bar1->Position(), 1000);
  EXPECT_EQ(bar10->Position(), 0);
  // Unlocked, a bar moves alone.
  f->CheckBox8->setChecked(false);
  bar1->slideTo(4000);
  EXPECT_EQ(bar2->Position(), 2000);

  // OK: a zero target takes its bar; a handed-over target is kept while its
  // bar still shows it, and a moved bar gives its own value.
  f->setTargetReflectance2(0.3f);
  bar2->setPosition(3000);
  f->setTargetReflectance3(0.4f);
  f->trackBar(4)->setPosition(-5);
  f->Button1->Click();
  EXPECT_FLOAT_EQ(f->getTargetReflectance1(), 0.4f);
  EXPECT_FLOAT_EQ(f->getTargetReflectance2(), 0.3f);
  EXPECT_FLOAT_EQ(f->getTargetReflectance3(), 0.3f);
  EXPECT_FLOAT_EQ(f->getTargetReflectance4(), -0.0005f);

  // Level and cutoff texts.
  f->euclideanLevelTrackBar->setPosition(8);
  EXPECT_EQ(f->euclideanLevelTextBox->Caption(), "99");
  f->upperCutoffTrackBar->setPosition(0);
  f->upperCutoffTrackBar->setPosition(250);
  EXPECT_EQ(f->upperCutoffLabel->Caption(), "2.5");
  f->setCutoffCheckBox->Click();
  EXPECT_TRUE(f->upperCutoffTrackBar->Visible());
  f->closeEuclidean->Click();
  EXPECT_TRUE(f->fractionRadioButtons[8]->Enabled());

  // Create Mask: the level bar only for the Euclidean-distance runs.
  for (int mode : {5, 500, 12, 6, 1, 600, 227}) {
    SCOPED_TRACE(mode);
    const bool distance = mode == 5 || mode == 500 || mode == 12 || mode == 6;
    f->setAnalysisType(mode);
    f->createMaskCheckBox->setEnabled(true);
    f->createMaskCheckBox->Click();
    EXPECT_TRUE(f->negativeMaskRadioButton->Enabled());
    EXPECT_EQ(f->euclideanLevelTrackBar->Enabled(), distance);
    EXPECT_EQ(f->euclideanLevelTextBox->Visible(), distance);
    f->createMaskCheckBox->Click();
    EXPECT_FALSE(f->negativeMaskRadioButton->Enabled());
    EXPECT_FALSE(f->euclideanLevelTrackBar->Enabled());
  }

  // The second spectrum moves only the bars it has values for, and nothing once freed.
  bar1->setPosition(7);
  f->trackBar(7)->setPosition(7);
  f->allocateSecondSpectrum(2);
  f->appendSecondSpectrumValue(0.25f);
  f->appendSecondSpectrumValue(0.5f);
  f->appendSecondSpectrumValue(0.75f);  // beyond the room asked for
  EXPECT_EQ(f->getSecondSpectrumCount(), 2);
  f->showSecondSpectrum();
  EXPECT_EQ(bar1->Position(), 2500);
  EXPECT_EQ(bar2->Position(), 5000);
  EXPECT_EQ(f->trackBar(7)->Position(), 7);
  f->loadSecondSpectrumAsTarget();
  EXPECT_FLOAT_EQ(f->getTargetReflectance2(), 0.5f);
  EXPECT_FLOAT_EQ(f->getTargetReflectance3(), 0.3f);
  f->freeSecondSpectrum();
  EXPECT_EQ(f->getSecondSpectrumCount(), 0);
  f->showSecondSpectrum();
  EXPECT_EQ(bar1->Position(), 2500);

  // Cancel clears the flag.
  f->Button2->Click();
  EXPECT_FALSE(f->getAccepted());

  TBitmap shot;
  f->Show();
  ASSERT_TRUE(f->grabWindow(&shot));
  EXPECT_GE(shot.Width(), 600);
  EXPECT_TRUE(shot.SaveToFile(testBinaryDir() + "/spectral_criteria_dialog.bmp"));
}

TEST(AnalyzerDialogs, ResultWindowSwitchingReadoutAndJpeg) {
  Harness h;
  TForm44* w = Form44;
  // The stepped bar: red on top, violet at the bottom.
  const TBitmap* bar = w->colorBar->Picture()->Bitmap();
  EXPECT_EQ(bar->Width(), 25);
  EXPECT_EQ(bar->Height(), 211);
  EXPECT_EQ(bar->pixel(12, 0), RGBColor(0xFE, 0, 0));
  EXPECT_EQ(bar->pixel(12, 210), RGBColor(0x82, 0, 0xFE));
  EXPECT_EQ(bar->pixel(12, 105), RGBColor(0x95, 0xFE, 0x03));

  fill(w->Image1, RGBColor(153, 102, 51));
  fill(w->Image2, RGBColor(10, 20, 30));
  fill(w->Image3, RGBColor(1, 2, 3));
  for (int level = 1; level <= 9; ++level) {
    w->setImage1Level(level, float(level) * 0.5f);
    w->setImage2Level(level, float(level) * 10);
  }
  w->Show();
  w->BaseImage1Click(nullptr);
  EXPECT_TRUE(colourBarShown());
  EXPECT_EQ(w->levelLabels[0]->Caption(), "0.5");
  EXPECT_EQ(w->levelLabels[8]->Caption(), "4.5");
  TBitmap shot;
  ASSERT_TRUE(w->grabWindow(&shot));
  EXPECT_TRUE(shot.SaveToFile(testBinaryDir() + "/spectral_result_window.bmp"));

  w->SpectralAnalyzerImage21Click(nullptr);
  EXPECT_EQ(w->getShownImage(), 2);
  EXPECT_TRUE(colourBarShown());
  EXPECT_EQ(w->levelLabels[8]->Caption(), "90");
  w->setImage2ColorBarHidden(true);
  w->SpectralAnalyzerImage21Click(nullptr);
  EXPECT_FALSE(colourBarShown());

  // Without the bar for image 1, image 1 after image 3 comes alone.
  w->setColorBarShown(false);
  w->BaseImage2Click(nullptr);
  EXPECT_FALSE(colourBarShown());
  w->BaseImage1Click(nullptr);
  EXPECT_FALSE(colourBarShown());
  EXPECT_TRUE(w->Image1->Visible());
  EXPECT_FALSE(w->Image3->Visible());

  // Readouts from the image under the mouse.
  w->Image1->mouseMove(2, 1);
  EXPECT_EQ(MainWindow->redPixelValue->Caption(), "153");
  EXPECT_EQ(MainWindow->greenPixelValue->Caption(), "102");
  EXPECT_EQ(MainWindow->bluePixelValue->Caption(), "51");
  EXPECT_EQ(MainWindow->xPositionLabel->Caption(), "2");
  w->BaseImage2Click(nullptr);
  w->Image3->mouseMove(0, 0);
  EXPECT_EQ(MainWindow->redPixelValue->Caption(), "1");
  EXPECT_EQ(MainWindow->bluePixelValue->Caption(), "3");

  // File | Save RGB Image | jpg saves the shown image 3.
  MainWindow->spectralResultShown = true;
  h.menuItem("jpg2")->setEnabled(true);
  const std::string jpeg = h.tempPath("shown.jpg");
  h.nextSaveDialog(jpeg);
  ASSERT_TRUE(h.click("jpg2"));
  const LibjpegImage decoded = decodeWithLibjpeg(jpeg, 3);
  ASSERT_TRUE(decoded.ok);
  EXPECT_EQ(decoded.width, 4);
  EXPECT_NEAR(decoded.pixels[0], 1, 3);
  EXPECT_NEAR(decoded.pixels[2], 3, 3);
}

TEST(AnalyzerDialogs, CameraDialogRowsByCamera) {
  Harness h;
  TForm52* f = Form52;
  f->TrackBar4->setPosition(0);
  EXPECT_EQ(dynamic_cast<TLabel*>(f->FindComponent("Label9"))->Caption(), "0");
  f->TrackBar5->setPosition(2000);
  EXPECT_EQ(dynamic_cast<TLabel*>(f->FindComponent("Label13"))->Caption(), "2");
  f->TrackBar6->setPosition(1250);
  EXPECT_EQ(dynamic_cast<TLabel*>(f->FindComponent("Label14"))->Caption(), "1.25");
  f->TrackBar9->setPosition(300);
  EXPECT_EQ(dynamic_cast<TLabel*>(f->FindComponent("Label19"))->Caption(), "0.3");

  f->setAnalysisType(301);
  f->RadioButton1->Click();
  EXPECT_TRUE(f->TrackBar1->Visible());
  EXPECT_TRUE(f->TrackBar8->Visible());
  EXPECT_FALSE(f->TrackBar10->Visible());
  EXPECT_FALSE(f->TrackBar9->Visible());
  f->RadioButton2->Click();
  EXPECT_FALSE(f->TrackBar1->Visible());

  f->setAnalysisType(2301);
  f->RadioButton1->Click();
  EXPECT_TRUE(f->TrackBar10->Visible());
  EXPECT_TRUE(f->TrackBar9->Visible());
  EXPECT_TRUE(f->FindComponent("Label19") && dynamic_cast<TLabel*>(f->FindComponent("Label19"))->Visible());
  f->RadioButton2->Click();
  EXPECT_FALSE(f->TrackBar10->Visible());
  EXPECT_TRUE(f->TrackBar9->Visible());  // the blue coefficient stays
}
