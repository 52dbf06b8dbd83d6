// Fourier Analysis on an L1G band: its size from the scene's metadata file.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/MainWindow.h"
#include "display/ResampleInputBox.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "formats/l1g/L1gMetadataFixture.h"
#include "fourier/CommandFixtures.h"
#include "fourier/FFTProcessor.h"
#include "formats/l1g/L1gReader.h"

namespace {

// A band "..._B10.L1G" of constant 10, bytesWritten long, with its metadata.
std::string writeScene(Harness& h, int lines, int samples, size_t bytesWritten) {
  // The reader takes the band's size from these metadata keys, so bytesWritten is free to disagree
  // with lines x samples. That is how a short band is made.
  writeMetadataFile(metadataFileName(h.tempDir()), sceneKeys(lines, samples));
  const std::string band = l1gBandFileName(h.tempDir(), "10");
  writeBytes(band, std::vector<uint8_t>(bytesWritten, 10));
  return band;
}

// Coefficient image at scale 1: 10 at the centre, 0 elsewhere.
void expectConstantSpectrum(int rows, int columns) {
  // The sizes are asserted before any pixel is read. A failed assertion leaves only this helper,
  // and the calling test goes on.
  ASSERT_EQ(bandPicture()->Width(), columns);
  ASSERT_EQ(bandPicture()->Height(), rows);
  // The centre uses integer halves: a 10 x 8 picture has its single bright pixel at x = 4, y = 5.
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x)
      EXPECT_EQ(shownValue(x, y), x == columns / 2 && y == rows / 2 ? 10 : 0) << x << "," << y;
}

}  // namespace

TEST(FourierL1g, ForwardTransformOfAnL1gBand) {
  Harness h;
  const std::string band = writeScene(h, 11, 10, 110);
  ASSERT_TRUE(h.open({band}));
  answerScale(h, "1");
  // Only lines logged after this point count, so a path logged while opening the band cannot
  // satisfy the search below.
  const size_t logged = h.log().size();
  ASSERT_TRUE(h.click("N2DImageTransform1"));
  // Of 11 lines and 10 samples only the odd side loses one, which gives 10 x 10 and sets the row
  // flag but not the column flag.
  expectConstantSpectrum(10, 10);
  const auto log = h.log();
  EXPECT_NE(std::find(log.begin() + std::ptrdiff_t(logged), log.end(), band), log.end());
  TMainWindow* w = h.main();
  EXPECT_TRUE(w->fourierRowTrimmed);
  EXPECT_FALSE(w->fourierColumnTrimmed);
  EXPECT_EQ(w->photometric, 1);
  EXPECT_EQ(w->bandSlot1Bytes, nullptr);
  EXPECT_EQ(fftProcessor, nullptr);
  EXPECT_EQ(l1gReader, nullptr);
  EXPECT_TRUE(ImageForm->Visible());
  for (const char* item : {"jpg1", "png2", "bmp3", "GeoTiff1", "Close1"})
    EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
  EXPECT_FALSE(h.menuItem("Open1")->Enabled());
  EXPECT_TRUE(L1GDataEntryForm->GroupBox2->Enabled());
  EXPECT_TRUE(w->latitudeCaption->Visible());
  EXPECT_TRUE(endsWithElapsedTime(h));
}

TEST(FourierL1g, ResampledBandIsTransformedAtItsReducedSize) {
  Harness h;
  const std::string band = writeScene(h, 20, 16, 320);
  ASSERT_TRUE(h.open({band}));
  h.main()->resamplingCheckBox->setChecked(true);
  // The answer must be registered before the click, because the box opens while the command runs.
  h.onModal("ResampleInputBox", [](TForm*) {
    ResampleInputBox->resampleComboBox->setText("2");
    return mrOk;
  });
  answerScale(h, "1");
  ASSERT_TRUE(h.click("N2DImageTransform1"));
  // Resampling by 2 turns 20 x 16 into 10 x 8. Both sides are even, so nothing more is trimmed.
  expectConstantSpectrum(10, 8);
  EXPECT_EQ(h.main()->bandSlot1Rows, 10);
}

TEST(FourierL1g, ShortBandEndsTheRunWithTheReason) {
  Harness h;
  // 11 x 10 needs 110 bytes, so the file is one byte short.
  const std::string band = writeScene(h, 11, 10, 109);
  ASSERT_TRUE(h.open({band}));
  const size_t before = h.messages.size(), logged = h.log().size();
  ASSERT_TRUE(h.click("N2DImageTransform1"));
  ASSERT_EQ(h.messages.size(), before + 2);  // the information hint, then why
  EXPECT_EQ(h.messages.back().text, "Operation failed.  Check your row and column counts.");
  const auto log = h.log();
  // A successful run logs the path; this one must not.
  EXPECT_EQ(std::find(log.begin() + std::ptrdiff_t(logged), log.end(), band), log.end());
  // A failed run must leave the same null pointers as a successful one, but here Open1 stays
  // enabled because no image took its place.
  EXPECT_EQ(h.main()->bandSlot1Bytes, nullptr);
  EXPECT_EQ(fftProcessor, nullptr);
  EXPECT_EQ(l1gReader, nullptr);
  EXPECT_TRUE(L1GDataEntryForm->GroupBox2->Enabled());
  EXPECT_TRUE(h.menuItem("Open1")->Enabled());
  EXPECT_TRUE(h.menuItem("N2DImageTransform1")->Enabled());
  EXPECT_TRUE(endsWithElapsedTime(h));
}
