// Gamma against its formula: trunc((v x (1/255)) ^ e x 255), e = 1/gamma
// kept as a float.
#include <gtest/gtest.h>

#include <cmath>

#include "app/MainWindow.h"
#include "imageops/BandFixture.h"
#include "imageops/GraphicsProcessor.h"
#include "support/Harness.h"

namespace {

// The exponent is rounded to float before the power, which can move a result across a whole number
// and so change the truncated level. For level 64 and gamma 2, (64 / 255) ^ 0.5 x 255 is about
// 127.7, giving 127.
int corrected(int level, float gamma) {
  const float e = float(1.0L / gamma);
  return int(std::trunc(std::pow((long double)level * (1.0L / 255), (long double)e) * 255));
}

}  // namespace

TEST(GammaCorrect8, FollowsTheFormulaInPlace) {
  for (float gamma : {0.5f, 1.0f, 1.8f, 2.2f, 3.0f}) {
    SCOPED_TRACE(gamma);
    TestBand band = TestBand::allLevels();
    graphicsProcessor processor;
    // Input and output are the same band here, and the returned pointer must be that band, not a
    // new one.
    EXPECT_EQ(processor.gammaCorrect8(band.data, band.data, 16, 16, gamma, 0), band.data);
    for (int level = 0; level < 256; ++level)
      EXPECT_EQ(band.at(level / 16, level % 16), corrected(level, gamma)) << level;
    EXPECT_EQ(band.at(0, 0), 0);
    EXPECT_EQ(band.at(15, 15), 255);
  }
}

TEST(GammaCorrect8, WritesTheOutputBandAndLeavesTheInput) {
  TestBand input = TestBand::allLevels();
  // The fill of 7 shows that the output was really written.
  TestBand output(16, 16, [](int, int) { return 7; });
  graphicsProcessor().gammaCorrect8(output.data, input.data, 16, 16, 2.0f, 0);
  EXPECT_EQ(input.levels(), TestBand::allLevels().levels());
  EXPECT_EQ(output.at(4, 0), corrected(64, 2.0f));
}

TEST(GammaCorrect8, HidesTheProgressBarWithOrWithoutIt) {
  Harness harness;
  for (uint8_t showProgress : {uint8_t(1), uint8_t(0)}) {
    TestBand band = TestBand::allLevels();
    // The bar is shown first, so finding it hidden is the call's doing, also when showProgress is
    // 0.
    MainWindow->ProgressBar1->Show();
    graphicsProcessor().gammaCorrect8(band.data, band.data, 16, 16, 2.2f, showProgress);
    EXPECT_FALSE(MainWindow->ProgressBar1->Visible());
    EXPECT_EQ(MainWindow->ProgressBar1->Position(), 0);
    EXPECT_EQ(band.at(8, 0), corrected(128, 2.2f));
  }
}
