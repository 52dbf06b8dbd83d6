// The PSF filters through the Fourier command, and the PSF Parameters Form.
#include <gtest/gtest.h>

#include <random>

#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "fourier/CommandFixtures.h"
#include "fourier/DirectDft.h"
#include "fourier/FFTProcessor.h"
#include "fourier/PsfParametersForm.h"
#include "fourier/PsfKernel.h"

namespace {

// Registers the answer to the next modal Form40: set runs while the form is up, then the form is
// accepted. Call it before the click that opens the form. Expectations on what the form shows
// belong inside set, since some controls are hidden again after the run. Variables that set
// captures by reference must still be alive at the click.
void answerPsfForm(Harness& h, const std::function<void()>& set) {
  h.onModal("Form40", [set](TForm*) {
    set();
    return mrOk;
  });
}

}  // namespace

// An 11 x 11 band is filtered at 10 x 10 and shown at 11 x 11, the added
// last row and column 0; the rest is the circular convolution.
TEST(PsfCommand, GaussianLowPassRestoresTheTrimmedSize) {
  Harness h;
  std::mt19937 random(8);
  Plane band = zeroPlane(11, 11);
  for (auto& row : band)
    for (double& v : row) v = double(random() % 256);
  const std::string path = h.tempPath("band.tif");
  writeTiff(path, {.width = 11, .height = 11}, [&](int r, int c, int) { return unsigned(band[r][c]); });
  ASSERT_TRUE(h.open({path}));
  // The low pass has no kernel size or noise threshold to offer. The bar counts thousandths, so
  // 700 is the deviation 0.7 given to the reference kernel below.
  answerPsfForm(h, [] {
    EXPECT_FALSE(Form40->GroupBox1->Visible());
    EXPECT_FALSE(Form40->noiseThresholdTrackBar->Visible());
    Form40->TrackBar2->setPosition(700);
  });
  ASSERT_TRUE(h.click("AdjustableGaussianLowPassFilter1"));

  TMainWindow* w = h.main();
  EXPECT_EQ(w->bandSlot1Rows, 11);
  EXPECT_EQ(w->bandSlot1Columns, 11);
  EXPECT_FALSE(w->fourierRowTrimmed);
  EXPECT_FALSE(w->fourierColumnTrimmed);
  EXPECT_EQ(w->bandSlot1Bytes, nullptr);
  // Both sizes are asserted because the comparison below reads every pixel of an 11 x 11 picture.
  ASSERT_EQ(bandPicture()->Width(), 11);
  ASSERT_EQ(bandPicture()->Height(), 11);

  const PsfShape gaussian = PsfShape::gaussian;
  PsfKernel kernel(5, &gaussian, 1.0f, 0.7f, 1.0f);
  kernel.normalise();
  // Only rows and columns 0 to 9 of the band enter the reference, as the filter works on the
  // trimmed size.
  Spectrum X = directDft(realSpectrumInput(10, 10, [&](int i, int j) { return band[i][j]; }));
  // The 5 x 5 kernel is wrapped round the origin so that its centre (2, 2) lands on (0, 0): i = 0
  // gives r = 2, i = 8 gives 0, i = 9 gives 1, and i = 3 gives 5, which is outside and so 0.
  // Without the wrap the expected image would be shifted by two rows and columns.
  Spectrum H = directDft(realSpectrumInput(10, 10, [&](int i, int j) {
    const int r = (i + 2) % 10, c = (j + 2) % 10;
    return r < 5 && c < 5 ? double(kernel.at(r, c)) : 0.0;
  }));
  // Multiplying the spectra point by point is the same as circular convolution of the images.
  for (int u = 0; u < 10; ++u)
    for (int v = 0; v < 10; ++v) X[u][v] *= H[u][v];
  const Plane expected = inverseReal(X);
  int mismatches = 0;
  for (int i = 0; i < 11; ++i)
    for (int j = 0; j < 11; ++j) {
      // The added row and column are tested first because expected has only 10 x 10 entries.
      const int want = i == 10 || j == 10 ? 0 : int(realToByte(float(expected[i][j])));
      // One grey level is allowed because the conversion to bytes truncates: 12.9999 gives 12 and
      // 13.0 gives 13, so a tiny rounding difference can move a pixel by one.
      mismatches += std::abs(shownValue(j, i) - want) > 1;
    }
  EXPECT_EQ(mismatches, 0);
  EXPECT_FALSE(Form40->TrackBar2->Visible() && Form40->GroupBox1->Visible());
  EXPECT_TRUE(endsWithElapsedTime(h));
}

// Both deconvolutions on a 16-bit band; kernels that cannot be placed are
// refused before anything is filtered, and nothing is shown.
TEST(PsfCommand, DeconvolutionsAndKernelsThatDoNotFit) {
  Harness h;
  const std::string path = h.tempPath("words.tif");
  writeTiff(path, {.width = 12, .height = 12, .bits = 16},
            [](int r, int c, int) { return unsigned(8000 + 300 * ((r * c) % 7)); });
  const char* const unfit = "The PSF parameters do not fit this image.";
  // The fixed-size command accepts "29" on a 12 x 12 image, where the variable one refuses it, so
  // the hidden box does not set its kernel size. The variable command also refuses the even size
  // 8, and a deviation of 0 is refused.
  const struct {
    const char* item;
    const char* kernelSize;
    int deviation;
    bool fits;
  } cases[] = {
      {"FixedKernelSize51", "29", 333, true},   {"VariableKernelSize1", "7", 333, true},
      {"VariableKernelSize1", "29", 333, false}, {"VariableKernelSize1", "8", 333, false},
      {"FixedKernelSize51", "5", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.item) + " " + c.kernelSize);
    ASSERT_TRUE(h.open({path}));
    const size_t before = h.messages.size();
    answerPsfForm(h, [&] {
      EXPECT_TRUE(Form40->GroupBox1->Visible());
      EXPECT_TRUE(Form40->noiseThresholdTrackBar->Visible());
      EXPECT_EQ(Form40->kernelSizeComboBox->Visible(), std::string(c.item) == "VariableKernelSize1");
      Form40->kernelSizeComboBox->setText(c.kernelSize);
      Form40->TrackBar2->setPosition(c.deviation);
    });
    // The picture is emptied first, so a width of 12 can come only from this run and not from the
    // case before.
    bandPicture()->setSize(0, 0);
    ASSERT_TRUE(h.click(c.item));
    // Messages pile up over the cases, so only those added since before are searched; an earlier
    // refusal would otherwise count again.
    const bool refused = std::any_of(h.messages.begin() + long(before), h.messages.end(),
                                     [&](const RecordedMessage& m) { return m.text == unfit; });
    EXPECT_EQ(refused, !c.fits);
    EXPECT_EQ(bandPicture()->Width(), c.fits ? 12 : 0);
    EXPECT_EQ(ImageForm->Visible(), c.fits) << "a refusal leaves no empty window";
    EXPECT_EQ(h.main()->bandSlot1Words, nullptr);
    // The size box must be hidden again after every run, refused or not, or the fixed-size command
    // would open with it showing.
    EXPECT_FALSE(Form40->kernelSizeComboBox->Visible());
    EXPECT_TRUE(endsWithElapsedTime(h));
    ASSERT_TRUE(h.click("Close1"));
  }
}

TEST(PsfParametersForm, LabelsFollowTheBarsAndResetRestoresTheDesign) {
  Harness h;
  TForm40* form = Form40;
  EXPECT_EQ(form->noiseThresholdTrackBar->Position(), 5);
  EXPECT_EQ(form->noiseThresholdLabel->Caption(), "0.005");  // the value the bar stands at
  EXPECT_EQ(form->Label4->Caption(), "0.333");
  EXPECT_FALSE(form->GroupBox1->Visible());

  // This bar and TrackBar2 count thousandths, while the wing bar counts hundredths: 250 reads 0.25
  // and 150 reads 1.5. Trailing zeros are dropped.
  form->noiseThresholdTrackBar->slideTo(250);
  EXPECT_EQ(form->noiseThresholdLabel->Caption(), "0.25");
  form->TrackBar2->slideTo(1500);
  EXPECT_EQ(form->Label4->Caption(), "1.5");
  form->CheckBox1->Click();
  EXPECT_TRUE(form->TrackBar1->Visible());
  form->moffatRadioButton->Click();
  EXPECT_TRUE(form->wingAdjustmentTrackBar->Visible());
  form->wingAdjustmentTrackBar->slideTo(150);
  EXPECT_EQ(form->wingPositionValue->Caption(), "1.5");
  form->kernelSizeComboBox->setText("9");

  // The reset has to undo each change made above, including which controls are visible, and not
  // just the bar positions.
  form->Button2->Click();
  EXPECT_EQ(form->TrackBar1->Position(), 200);
  EXPECT_EQ(form->TrackBar2->Position(), 333);
  EXPECT_EQ(form->noiseThresholdTrackBar->Position(), 5);
  EXPECT_EQ(form->noiseThresholdLabel->Caption(), "0.005");
  EXPECT_EQ(form->wingAdjustmentTrackBar->Position(), 100);
  EXPECT_TRUE(form->gaussianRadioButton->Checked());
  EXPECT_FALSE(form->wingAdjustmentTrackBar->Visible());
  EXPECT_EQ(form->kernelSizeComboBox->Text(), "29");
  EXPECT_FALSE(form->CheckBox1->Checked());
  EXPECT_FALSE(form->TrackBar1->Visible());

  // File | Close leaves the form as it is.
  form->TrackBar2->slideTo(900);
  // The bar stands at 900, away from its design value 333, so a reset during opening or closing
  // would show.
  const std::string path = h.tempPath("band.tif");
  writeTiff(path, {.width = 4, .height = 4}, [](int, int, int) { return 1u; });
  ASSERT_TRUE(h.open({path}));
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_EQ(form->TrackBar2->Position(), 900);
}

// With no PSF type ticked the kernel stays zero, and so does the result.
TEST(PsfCommand, NoTypeTickedGivesAZeroKernel) {
  Harness h;
  const std::string path = h.tempPath("band.tif");
  // Samples run from 0 to 63, so an all-zero picture must come from the kernel and not from the
  // band.
  writeTiff(path, {.width = 8, .height = 8}, [](int r, int c, int) { return unsigned(r * 8 + c); });
  ASSERT_TRUE(h.open({path}));
  answerPsfForm(h, [] { Form40->gaussianRadioButton->setChecked(false); });
  ASSERT_TRUE(h.click("AdjustableGaussianLowPassFilter1"));
  EXPECT_TRUE(h.messageShown("Unexpected PSF Case"));
  ASSERT_EQ(bandPicture()->Width(), 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) EXPECT_EQ(shownValue(x, y), 0);
}
