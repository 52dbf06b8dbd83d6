// The HDF band sets of the point-spectrum generators: the ASTER L1B SWIR
// bands of one file and the seven MODIS surface-reflectance bands, written
// through the HDF4 library.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PointsFixtures.h"
#include "app/MainWindow.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "formats/hdf/HdfFixtures.h"
#include "spectral/points/SpectralForm.h"
#include "support/Harness.h"

namespace {

// Values 0, 100, 1100, 600 stretch to grey 0, 0, 255, 127; each group
// starts the cycle one column further on.
const int kSwir[4] = {0, 100, 1100, 600};
const unsigned kSwirGrey[4] = {0, 0, 255, 127};

// groups large 16-bit sets (each over the walker's large-set size), few
// enough for the first block of descriptors.
std::vector<SdDataSet> asterSets(int groups) {
  std::vector<SdDataSet> sets;
  for (int group = 0; group < groups; ++group) {
    sets.push_back({SdDataSet::uint16, 710, 710, [group](int, int c) { return kSwir[(c + group) % 4]; }});
  }
  return sets;
}

unsigned modisValue(int band, int row, int column) { return unsigned(100 * band + row % 3 + 10 * (column % 4)); }

bool clickGenerator(Harness& h, const char* command) {
  h.menuItem(command)->setEnabled(true);
  return h.click(command);
}

}  // namespace

TEST(PointSpectrumHdf, AsterSwirBandsOfOneFileAreShownAndArmed) {
  Harness h;
  freshPointSession(h);
  const std::string file = h.tempPath("AST_L1B_swir.hdf");
  writeSdFile(file, asterSets(10));
  ASSERT_TRUE(h.open({file}));
  answerBandDialog(h, 0, {9, 6, 4});
  const size_t before = h.messages.size();
  ASSERT_TRUE(clickGenerator(h, "OneBundledHDFFile1"));
  EXPECT_EQ(messageTexts(h, before), std::vector<std::string>{});
  TspectralForm& form = *spectralForm;
  EXPECT_EQ(form.getSpectrumMode(), 2);
  EXPECT_EQ(form.getRows(), 710);
  EXPECT_EQ(form.getColumns(), 710);
  EXPECT_TRUE(MainWindow->use8BitDisplayBitmaps);
  // SWIR band g (4 to 9) is large set g, as its 8-bit view.
  for (int k = 1; k <= 6; ++k) {
    ASSERT_NE(form.byteBand(k), nullptr);
    for (int c = 0; c < 4; ++c) EXPECT_EQ(form.byteBand(k)[709][c], kSwirGrey[(c + k + 3) % 4]) << k << "," << c;
  }
  // Bands 9, 6 and 4 into blue, green and red.
  const TBitmap* rgb = RGBForm->Image1->Picture()->Bitmap();
  ASSERT_EQ(rgb->Width(), 710);
  for (int c = 0; c < 4; ++c)
    EXPECT_EQ(rgb->pixel(c, 3), RGBColor(kSwirGrey[(c + 4) % 4], kSwirGrey[(c + 6) % 4], kSwirGrey[(c + 9) % 4]))
        << c;
}

TEST(PointSpectrumHdf, ModisBandsArmAndGiveReflectancesOfTheirValues) {
  Harness h;
  freshPointSession(h);
  std::vector<SdDataSet> sets = {{SdDataSet::int16, 8, 8, [](int, int) { return 0; }}};
  for (int band = 1; band <= 7; ++band)
    sets.push_back({SdDataSet::int16, 2400, 2400, [band](int r, int c) { return modisValue(band, r, c); }});
  const std::string file = h.tempPath("MOD09A1.A2010001.h08v05.hdf");
  writeSdFile(file, sets, 1);
  ASSERT_TRUE(h.open({file}));
  answerBandDialog(h, 2);
  const size_t before = h.messages.size();
  ASSERT_TRUE(clickGenerator(h, "Seven16BitBundledHDFFile1"));
  EXPECT_EQ(messageTexts(h, before), std::vector<std::string>{});
  TspectralForm& form = *spectralForm;
  EXPECT_EQ(form.getSpectrumMode(), 1000);
  EXPECT_EQ(ImageForm5->Caption(), "Band2 Image");
  EXPECT_EQ(ImageForm5->Image1->Picture()->Bitmap()->Width(), 2400);

  const int picks[][2] = {{5, 7}, {2402, 1}, {1, 2}};  // the middle one lies outside the band
  for (auto& p : picks) {
    ImageForm5->Image1->mouseDown(p[0], p[1]);
    ImageForm5->Image1->mouseUp(p[0], p[1]);
  }
  form.Button1->Click();
  for (int band = 1; band <= 7; ++band) {
    SCOPED_TRACE(band);
    const BandSamples& samples = form.group1Band(band);
    ASSERT_EQ(samples.samples.size(), 2u);
    EXPECT_NEAR(samples.mean, (modisValue(band, 7, 5) + modisValue(band, 2, 1)) * 1e-4 / 2, 1e-6);
  }
  EXPECT_TRUE(h.logContains("Band 7:"));
}

TEST(PointSpectrumHdf, RefusedHdfFilesArmNothing) {
  Harness h;
  struct Case {
    const char* fileName;
    const char* command;
    int asterGroups;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      // Groups 4 to 9 wanted, 0 to 6 held.
      {"AST_L1B_short.hdf", "OneBundledHDFFile1", 7, {"Failed to open HDF file."}},
      // No MODIS product named: nothing read, drawn or armed.
      {"MOD09XX.A2010001.hdf", "Seven16BitBundledHDFFile1", 1,
       {"This utility wants one bundled MODIS HDF file with bands 1,2,3,4,5, 6 and 7."}},
      // An HDF file under another command is refused with the reason.
      {"AST_L1B_other.hdf", "SixASTERDNBands", 10, {"Not an acceptable file type."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fileName);
    freshPointSession(h);
    const std::string file = h.tempPath(c.fileName);
    writeSdFile(file, asterSets(c.asterGroups));
    ASSERT_TRUE(h.open({file}));
    answerBandDialog(h, 4);
    spectralForm->setSpectrumMode(0);
    const size_t before = h.messages.size();
    ASSERT_TRUE(clickGenerator(h, c.command));
    EXPECT_EQ(messageTexts(h, before), c.messages);
    EXPECT_EQ(spectralForm->getSpectrumMode(), 0);
    EXPECT_FALSE(spectralForm->Visible());
    for (unsigned char** band : {MainWindow->bandSlot1Bytes, MainWindow->bandSlot4Bytes, MainWindow->bandSlot9Bytes})
      EXPECT_EQ(band, nullptr);
  }
}
