// The point-spectrum generators from the menu: band sets read into their
// slots, the dialog's choice drawn, the Point Spectrum Form armed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCloseEvent>
#include <QWidget>
#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "PointsFixtures.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "spectral/points/BandDisplaySelectionForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/Harness.h"
#include "support/LibTiffRead.h"
#include "support/LibTiffWrite.h"

namespace {

// The remainder keeps samples within a byte: band 9 at row 3, column 4 gives 289, stored as 33. In
// bands five columns wide each pixel of a band has its own value, so swapped rows or columns show
// up.
unsigned dn(int band, int row, int column) { return unsigned(band * 30 + row * 5 + column) % 256; }

// One menu command with the band to choose in the dialog and what must follow. The chosen band
// number need not be the file's position: the six-file SixDNBands set is asked for band 7 and
// shows file 6. The shown file is compared only for 8-bit sets.
struct SetCase {
  const char* command;
  int files, bits;
  int spectrumMode;
  int singleBand;
  const char* caption;  // of TImageForm5
  int shownFile;        // 1-based
};

}  // namespace

TEST(PointSpectrumGenerator, BandSetsLoadShowAndArm) {
  Harness h;
  // SixDNBands and SixReflectanceBands appear twice because the number of open files decides the
  // spectrum mode: six DN files give mode 1, seven give mode 21.
  const SetCase cases[] = {
      {"SixDNBands", 6, 8, 1, 7, "Band7 Image", 6},
      {"SixDNBands", 7, 8, 21, 8, "Band6 Image", 7},
      {"SixASTERDNBands", 6, 8, 2, 9, "Band9 Image", 6},
      {"NineASTERDNBands", 9, 8, 22, 9, "Band9 Image", 9},
      {"SixReflectanceBands", 6, 16, 3, 7, "Band7 Image", 6},
      {"SixReflectanceBands", 7, 16, 20, 8, "Band7 Image", 7},
      {"EightLandsat8Bands2", 8, 16, 300, 5, "Band5 Image", 5},
      {"Four12BitBands1", 4, 16, 301, 4, "Band4 Image", 4},
      {"Five12BitBands1", 5, 16, 2301, 5, "Band5 Image", 5},
      {"NineDNBandFiles", 9, 16, 5, 10, "Band10 Image", 9},
      {"DigitalGlobe16Bit", 8, 16, 6, 8, "Band8 Image", 8},
      {"Eight8BitBands1", 8, 8, 61, 4, "Band4 Image", 4},
  };
  for (const SetCase& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.files));
    freshPointSession(h);
    // The file count is part of the name, so the six-file and seven-file runs of one command don't
    // share files. The 16-bit samples start at 1000, too large for a byte.
    const std::vector<std::string> files =
        writePointBands(h, std::string(c.command) + std::to_string(c.files) + "_", c.files, 4, 5, c.bits,
                        [&](int b, int r, int col) { return c.bits == 8 ? dn(b, r, col) : 1000u * b + r * 5 + col; });
    ASSERT_TRUE(h.open(files));
    // The answer has to be in place before the click, since the dialog opens while the command
    // runs.
    answerBandDialog(h, c.singleBand);
    // Messages pile up in the harness over all the cases, so only those after this count belong to
    // the command under test.
    const size_t before = h.messages.size();
    h.menuItem(c.command)->setEnabled(true);  // whatever File | Open offered for the count
    ASSERT_TRUE(h.click(c.command));
    EXPECT_EQ(messageTexts(h, before), std::vector<std::string>{});

    TspectralForm& form = *spectralForm;
    EXPECT_EQ(form.getSpectrumMode(), c.spectrumMode);
    EXPECT_EQ(form.Caption(), "Point Spectrum Form");
    EXPECT_TRUE(form.Visible());
    EXPECT_EQ(form.getRows(), 4);
    EXPECT_EQ(form.getColumns(), 5);
    EXPECT_TRUE(MainWindow->plotWindowShown);
    EXPECT_FALSE(MainWindow->findMenuItem("jpg2")->Enabled()) << "no spectrum plotted yet";
    EXPECT_EQ(ImageForm5->Caption(), c.caption);

    // Files 4 and up moved one slot on, past the pan slot.
    if (c.files >= 4) {
      // The fourth file, files[3], belongs in slot 4. What slot 3 then holds depends on the mode,
      // and mode 2 is left out of that check.
      EXPECT_EQ(MainWindow->fileNameSlots[4], files[3]);
      const bool emptied = c.spectrumMode == 5 || c.spectrumMode == 6 || c.spectrumMode == 61;
      if (c.spectrumMode != 2) {
        EXPECT_EQ(MainWindow->fileNameSlots[3], emptied ? "" : "0");
      }
    }
    // The shown band, as libtiff reads it (8-bit sets: its grey levels).
    const TBitmap* picture = ImageForm5->Image1->Picture()->Bitmap();
    // The size is asserted first because the loops below read pixels up to column 4 and row 3.
    ASSERT_EQ(picture->Width(), 5);
    ASSERT_EQ(picture->Height(), 4);
    if (c.bits == 8) {
      const LibTiffSamples shown = readLibTiffSamples(files[c.shownFile - 1]);
      for (int r = 0; r < 4; ++r)
        for (int col = 0; col < 5; ++col)
          EXPECT_EQ(picture->pixel(col, r) & 0xFF, shown.at(r, col, 0)) << r << "," << col;
      // The arrays handed over are the set's files in opening order.
      for (int k = 1; k <= c.files; ++k) {
        // Bands are numbered from 1 here. The pointer is asserted before the next line reads
        // through it, at the band's last row and column.
        ASSERT_NE(form.byteBand(k), nullptr);
        EXPECT_EQ(form.byteBand(k)[3][4], dn(k, 3, 4)) << k;
      }
    } else {
      // A 16-bit set must not leave byte bands behind, its own or those of an earlier 8-bit case.
      EXPECT_EQ(form.byteBand(1), nullptr);
    }
    // The thermal band's gain comes ticked high when OK asks for it.
    if (c.spectrumMode == 21) EXPECT_TRUE(gapForm->highGainRadioButton->Checked());
  }
}

// Closed by its close box with "Display Color Composite" chosen and only two
// bands ticked, the band form names no composite: the single band is shown
// alone, nothing is refused, and the form waits for the picks.
TEST(PointSpectrumGenerator, CompositeClosedWithoutItsThreeBandsShowsTheSingleBand) {
  Harness h;
  freshPointSession(h);
  ASSERT_TRUE(h.open(writePointBands(h, "closed", 6, 4, 5, 8, dn)));
  h.onModal("Form37", [](TForm* form) {
    Form37->colorRadioButton->Click();
    Form37->CheckBox[0]->Click();
    Form37->CheckBox[1]->Click();
    // sendEvent delivers the close before it returns, so the modal result read below is the one
    // the close box left.
    QCloseEvent close;
    QApplication::sendEvent(form->widget(), &close);
    return form->ModalResult();
  });
  const size_t before = h.messages.size();
  ASSERT_TRUE(h.click("SixDNBands"));
  EXPECT_EQ(messageTexts(h, before), std::vector<std::string>{});
  EXPECT_FALSE(RGBForm->Visible());
  EXPECT_TRUE(ImageForm5->Visible());
  EXPECT_EQ(ImageForm5->Image1->Picture()->Bitmap()->Width(), 5);
  EXPECT_TRUE(spectralForm->Visible());
}

TEST(PointSpectrumGenerator, RefusalsAndMessages) {
  Harness h;
  // A set that must be turned away. rowsOfLast gives the last file its own height, 3 instead of 4
  // for a mismatch, and messages is the exact list expected, in order.
  struct Refusal {
    const char* command;
    int files, bits, rowsOfLast, singleBand;
    std::vector<std::string> messages;
  };
  const std::string incompatible =
      "You may have input a file type incompatible with your menu selection, i.e. an 8-bit file instead of a "
      "16-bit file";
  // The first two cases have the wrong sample depth, the third too few files for its command, the
  // next two a last file one row short. In the last case the files are right but the dialog names
  // band 6, which a six-file set doesn't offer; there the sixth file answers to band 7.
  const Refusal cases[] = {
      {"SixDNBands", 6, 16, 4, 4, {incompatible}},
      {"SixReflectanceBands", 6, 8, 4, 4, {incompatible}},
      {"NineASTERDNBands", 6, 8, 4, 4, {incompatible}},
      {"NineASTERDNBands", 9, 8, 3, 4, {"Row or column count mismatch"}},
      {"EightLandsat8Bands2", 8, 16, 3, 4, {"Row or column count mismatch"}},
      {"SixDNBands", 6, 8, 4, 6, {"Unexpected band number error"}},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + std::to_string(c.files) + " " + std::to_string(c.bits));
    freshPointSession(h);
    std::vector<std::string> files;
    for (int k = 1; k <= c.files; ++k) {
      const int rows = k == c.files ? c.rowsOfLast : 4;
      // Each file is written as a set of one band so that the last can differ in height. Its
      // number k goes into the name, since the band number would be the same for all of them.
      const std::vector<std::string> one = writePointBands(
          h, std::string("r") + c.command + std::to_string(c.bits) + "_" + std::to_string(rows) + "_" +
                 std::to_string(k) + "_",
          1, rows, 5, c.bits, [](int, int r, int col) { return unsigned(r + col); });
      files.push_back(one[0]);
    }
    ASSERT_TRUE(h.open(files));
    answerBandDialog(h, c.singleBand);
    // The mode is cleared first, so the 0 found after the command shows that the refused set
    // didn't arm one.
    spectralForm->setSpectrumMode(0);
    const size_t before = h.messages.size();
    h.menuItem(c.command)->setEnabled(true);
    ASSERT_TRUE(h.click(c.command));
    EXPECT_EQ(messageTexts(h, before), c.messages);
    // A refused set arms nothing and leaves nothing waiting for picks.
    EXPECT_EQ(spectralForm->getSpectrumMode(), 0);
    EXPECT_FALSE(spectralForm->Visible());
  }
}

TEST(PointSpectrumGenerator, RapidEyeBundleArmsItsWordsAndPlots) {
  Harness h;
  freshPointSession(h);
  const std::string file = h.tempPath("rapideye.tif");
  // One file carries all five bands as samples of each pixel. Band k + 1 runs from 100 x (k + 1)
  // at the first pixel to 50 more at the last.
  writeLibtiffFile(file, {.width = 3, .height = 2, .samples = 5, .bits = 16},
                   LibtiffGeoreference{500000, 4000000, 5, 32612},
                   [](int r, int c, int k) { return unsigned(100 * (k + 1) + 10 * (r * 3 + c)); });
  ASSERT_TRUE(h.open({file}));
  answerBandDialog(h, 0, {3, 2, 1});
  const size_t before = h.messages.size();
  h.menuItem("Five16BitBundledGeoTiffFile1")->setEnabled(true);
  ASSERT_TRUE(h.click("Five16BitBundledGeoTiffFile1"));
  EXPECT_EQ(messageTexts(h, before), std::vector<std::string>{});
  EXPECT_EQ(spectralForm->getSpectrumMode(), 224);
  ASSERT_NE(MainWindow->bandSlot5Words, nullptr);
  // Indexed by row, then column: band 5 at row 1, column 2 is 500 + 10 x (1 x 3 + 2) = 550.
  EXPECT_EQ(MainWindow->bandSlot5Words[1][2], 500u + 50u);
  // The composite: bands 3, 2, 1 into blue, green and red, each stretched alike.
  EXPECT_TRUE(RGBForm->Visible());
  // Pixel takes column before row, so this is the last pixel. It is the brightest in every band,
  // and the stretch brings all three colours to 255.
  EXPECT_EQ(RGBForm->Image1->Picture()->Bitmap()->pixel(2, 1), RGBColor(255, 255, 255));
  // The display copies went with the command.
  EXPECT_EQ(MainWindow->bandSlot1Bytes, nullptr);

  // The picks are the darkest and the brightest pixel, and each must add one sample to every band
  // below.
  ImageForm5->Image1->mouseDown(0, 0);
  ImageForm5->Image1->mouseDown(2, 1);
  h.onModal("gapForm", [](TForm*) {
    gapForm->Button1->Click();
    return mrNone;
  });
  spectralForm->Button1->Click();
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(spectralForm->group1Band(k).samples.size(), 2u) << k;
  EXPECT_TRUE(h.logContains("Band 5:"));
  EXPECT_EQ(MainWindow->bandSlot1Words, nullptr);  // used up by the conversions
}

TEST(PointSpectrumGenerator, CutBandFileStopsWithNothingArmed) {
  Harness h;
  freshPointSession(h);
  // Each band has 40 x 50 = 2000 one-byte samples, so losing 1200 bytes from its end leaves the
  // fifth file incomplete while the four before it are whole.
  std::vector<std::string> files =
      writePointBands(h, "cut", 6, 40, 50, 8, [](int b, int r, int c) { return unsigned(b + r + c); });
  std::filesystem::resize_file(files[4], std::filesystem::file_size(files[4]) - 1200);
  ASSERT_TRUE(h.open(files));
  answerBandDialog(h, 1);
  spectralForm->setSpectrumMode(0);
  h.menuItem("SixDNBands")->setEnabled(true);
  ASSERT_TRUE(h.click("SixDNBands"));
  EXPECT_EQ(spectralForm->getSpectrumMode(), 0);
  EXPECT_FALSE(spectralForm->Visible());
  // Stopping partway must leave none of these slots pointing at a band, or a later command could
  // find part of a set there.
  for (unsigned char** band : {MainWindow->bandSlot1Bytes, MainWindow->bandSlot2Bytes, MainWindow->bandSlot3Bytes,
                               MainWindow->bandSlot5Bytes, MainWindow->bandSlot6Bytes})
    EXPECT_EQ(band, nullptr);
  // The session goes on: File | Close and another command work.
  freshPointSession(h);
  EXPECT_TRUE(spectralForm->getAccepted());
}

TEST(PointSpectrumGenerator, FourBandSetShowsBandOneAndComputes) {
  Harness h;
  freshPointSession(h);
  const std::vector<std::string> files = writePointBands(h, "naip", 4, 3, 4, 8, dn);
  ASSERT_TRUE(h.open(files));
  h.menuItem("Four8BitDNFiles1")->setEnabled(true);
  ASSERT_TRUE(h.click("Four8BitDNFiles1"));
  EXPECT_EQ(spectralForm->getSpectrumMode(), 44);
  // This command shows band 1 without asking, which is why no dialog answer was prepared.
  EXPECT_EQ(std::count(h.modalForms.begin(), h.modalForms.end(), "Form37"), 0) << "no band choice";
  ASSERT_NE(spectralForm->byteBand(4), nullptr);
  // The expected value is 4 x 30 + 2 x 5 + 3 = 133.
  EXPECT_EQ(spectralForm->byteBand(4)[2][3], dn(4, 2, 3));
  EXPECT_EQ(ImageForm->Image1->Picture()->Bitmap()->pixel(3, 2) & 0xFF, dn(1, 2, 3));
  // Stretched between each band's minimum and maximum: the corners are 0 and 1.
  ImageForm->Image1->mouseDown(0, 0);
  // Column 3, row 2 is the last pixel. Band k runs from 30k to 30k + 13 without passing 255, so
  // the two picks are its minimum and maximum.
  ImageForm->Image1->mouseDown(3, 2);
  spectralForm->Button1->Click();
  for (int k = 1; k <= 4; ++k) {
    ASSERT_EQ(spectralForm->group1Band(k).samples.size(), 2u);
    EXPECT_FLOAT_EQ(spectralForm->group1Band(k).minimum, 0.0f);
    EXPECT_FLOAT_EQ(spectralForm->group1Band(k).maximum, 1.0f);
  }
  EXPECT_TRUE(h.logContains("Band 4:"));
}

// Files of the wrong depth stop a four-band set with the reason, and its
// menus are given back for another try.
TEST(PointSpectrumGenerator, FourBandSetsOfTheWrongDepthAreRefusedWithTheReason) {
  Harness h;
  for (const char* command : {"FourSPOTDNFiles", "Four8BitDNFiles1"}) {
    SCOPED_TRACE(command);
    freshPointSession(h);
    // The values themselves would fit in a byte; it is the 16-bit depth of the files that has to
    // be refused.
    ASSERT_TRUE(h.open(writePointBands(h, std::string("deep") + command, 4, 3, 4, 16, dn)));
    spectralForm->setSpectrumMode(0);
    const size_t before = h.messages.size();
    ASSERT_TRUE(h.click(command));
    EXPECT_EQ(messageTexts(h, before),
              std::vector<std::string>{"Your input files must all be type 8-bit TIFF.  Please check your input data."});
    EXPECT_EQ(spectralForm->getSpectrumMode(), 0);
    // After the refusal both four-band commands, not just the one tried, must be available again,
    // along with opening files.
    for (const char* item : {"Open1", "FourSPOTDNFiles", "Four8BitDNFiles1", "BroveyTransform", "SubsetFourBands1"})
      EXPECT_TRUE(h.menuItem(item)->Enabled()) << item;
  }
}
