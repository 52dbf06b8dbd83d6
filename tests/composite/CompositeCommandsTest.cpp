// Display Files | Generate RGB Composite and its variants run as a person
// runs them: File | Open with three bands, the menu item, the dialogs answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "composite/CompositeFixtures.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/RGBComparisonForm.h"
#include "batch/BatchForm.h"
#include "pansharpen/PanSharpenForm.h"

namespace {

// Opens the files and runs the command; false when the item was refused.
bool compose(Harness& h, const std::vector<std::string>& files, const std::string& command) {
  // The command is clicked only if the files opened. True means that the item could be clicked,
  // not that a composite was drawn; a command that refuses its files still returns true.
  return h.open(files) && h.click(command);
}

void closeSession(Harness& h) {
  // Inside a helper, ASSERT leaves only the helper, so the calling test goes on after a failure
  // here.
  ASSERT_TRUE(h.click("Close1"));
  // The messages and the memo are emptied so that the counts made in the next round of a loop
  // start from nothing.
  h.messages.clear();
  h.main()->Memo1->Clear();
}

}  // namespace

TEST(CompositeCommands, EngineChosenByTheSlotsFileTypes) {
  Harness h;
  struct Case {
    std::vector<std::string> names;
    // Whether the three names lead to a composite. The upper-case ending counts as ".tif", and
    // ".bmp" and ".jpg" may be mixed, but a ".tif" among bitmaps is refused, and so is the ending
    // ".tiff".
    bool engine;
  } cases[] = {
      {{"a.tif", "b.TIF", "c.tif"}, true},
      {{"a.bmp", "b.jpg", "c.bmp"}, true},
      {{"a.tif", "b.bmp", "c.tif"}, false},
      {{"a.tiff", "b.tiff", "c.tiff"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> paths;
    for (const std::string& name : c.names) {
      paths.push_back(h.tempPath(name));
      const auto at = [](int r, int col, int) { return unsigned(r * 10 + col); };
      // The search for ".tif" also finds ".tiff", so those files are real TIFFs as well and can be
      // refused only for their names.
      if (name.find(".tif") != std::string::npos || name.find(".TIF") != std::string::npos)
        writeTiff(paths.back(), {.width = 6, .height = 4}, at);
      else if (name.find(".jpg") != std::string::npos)
        writeJpeg(paths.back(), 6, 4, 3, at);
      else
        writeBmp24(paths.back(), 6, 4, at);
    }
    ASSERT_TRUE(compose(h, paths, "LandsatBandCombination")) << c.names[1];
    // A refused set brings the type message once and leaves the picture with a width of 0; an
    // accepted one brings no such message and draws all 6 columns.
    EXPECT_EQ(countMessages(h, kTypeMessage), c.engine ? 0 : 1) << c.names[1];
    EXPECT_EQ(RGBForm->Image1->Picture()->Bitmap()->Width(), c.engine ? 6 : 0) << c.names[1];
    EXPECT_EQ(h.menuItem("FlipImageNS1")->Enabled(), c.engine);
    // A refused set leaves File | Open as it was, for a correction.
    EXPECT_EQ(h.menuItem("Open1")->Enabled(), !c.engine);
    EXPECT_TRUE(h.menuItem("Close1")->Enabled());
    closeSession(h);
  }
}

TEST(CompositeCommands, SpotCompositeOfTheWorkedExample) {
  Harness h;
  // One row of two pixels. The table is indexed by column first and then by band, so each inner
  // triple holds one pixel's values in bands 1 to 3.
  const auto paths = writeBands(h.tempDir(), BandFiles::tif, 1, 2, [](int band, int, int c) {
    const unsigned pixels[2][3] = {{200, 100, 50}, {100, 250, 200}};
    return pixels[c][band];
  });
  ASSERT_TRUE(compose(h, paths, "SPOTBandCombination"));
  // Three bytes a pixel, the left pixel first: (200, 100, 50) becomes 132, 147, 75 and (100, 250,
  // 200) becomes 4, 135, 225.
  EXPECT_EQ(rgbPicture(), (std::vector<uint8_t>{132, 147, 75, 4, 135, 225}));
  EXPECT_TRUE(h.menuItem("jpg2")->Enabled());
  EXPECT_FALSE(h.menuItem("SPOTBandCombination")->Enabled());
  // The comparison window was not asked for, so nothing may be kept for it.
  EXPECT_FALSE(h.main()->rgbComparisonKept);
  EXPECT_EQ(countLogLinesStarting(h, "Elapsed processing time: "), 1);
}

TEST(CompositeCommands, SameBandsGiveOneCompositeFromEveryFileType) {
  Harness h;
  const char* commands[] = {"LandsatBandCombination", "SPOTBandCombination",
                            "ASTERBandCombination", "Generate742"};
  // The ".tif" GEOCOVER composite is drawn from scratch files by its own
  // writer; every other composite is the same from all three file types.
  for (const char* command : commands) {
    std::vector<uint8_t> fromBmp;
    // The bitmap type has to come first, because its picture is the one the two other types are
    // compared with.
    for (BandFiles type : {BandFiles::bmp, BandFiles::l1g, BandFiles::tif}) {
      // Each command and file type gets a directory of its own, so no run can pick up bands
      // written for another.
      const std::string dir = h.tempPath(std::string(command) + std::to_string(int(type)));
      std::filesystem::create_directory(dir);
      ASSERT_TRUE(compose(h, writeBands(dir, type, 9, 7), command)) << command;
      EXPECT_EQ(countMessages(h, kSizeMessage), 0) << command;
      const std::vector<uint8_t> picture = rgbPicture();
      // 9 rows of 7 columns with three bytes each make 189 bytes. An empty or short picture ends
      // the test here, before it could become the reference.
      ASSERT_EQ(picture.size(), size_t(9 * 7 * 3)) << command << " " << int(type);
      // Generate742 is still compared for the l1g bands; only its ".tif" run is left out.
      if (type == BandFiles::bmp)
        fromBmp = picture;
      else if (type == BandFiles::l1g || std::string(command) != "Generate742") {
        EXPECT_EQ(picture, fromBmp) << command << " " << int(type);
      }
      // photometric is 2, the TIFF value for RGB, after bitmap and l1g bands, while the ".tif"
      // bands leave another value there.
      EXPECT_EQ(h.main()->photometric == 2, type != BandFiles::tif);
      closeSession(h);
    }
  }
  // The GEOCOVER composite from ".tif" bands leaves none of its scratch files.
  EXPECT_FALSE(std::filesystem::exists(h.scratchDir() + "/rArrayScratchFile.bin"));
}

TEST(CompositeCommands, BandsOfDifferentSizesAreRefused) {
  Harness h;
  for (const char* command : {"LandsatBandCombination", "SPOTBandCombination",
                              "ASTERBandCombination"}) {
    // The files are written anew for each command under the same names. The second and third agree
    // with each other, so the difference of one row lies between the first and the rest.
    const std::string a = h.tempPath("a.tif"), b = h.tempPath("b.tif"), c = h.tempPath("c.tif");
    const auto at = [](int r, int col, int) { return unsigned(r + col); };
    writeTiff(a, {.width = 600, .height = 400}, at);
    writeTiff(b, {.width = 600, .height = 401}, at);
    writeTiff(c, {.width = 600, .height = 401}, at);
    // The item itself can be clicked; the refusal shows only in the message and in the picture
    // that stays empty.
    ASSERT_TRUE(compose(h, {a, b, c}, command));
    EXPECT_EQ(countMessages(h, kSizeMessage), 1) << command;
    EXPECT_TRUE(RGBForm->Image1->Picture()->Bitmap()->Empty());
    // File | Open and the command stay enabled, so the user can open other files and try again
    // without a restart.
    EXPECT_TRUE(h.menuItem("Open1")->Enabled());
    EXPECT_TRUE(h.menuItem(command)->Enabled());
    closeSession(h);
  }
}

TEST(CompositeCommands, BitmapOrL1gBandsThatCannotBeReadAreRefused) {
  Harness h;
  // A picture that is not one: no band to draw, nothing freed that was not filled.
  auto bmp = writeBands(h.tempDir(), BandFiles::bmp, 4, 5);
  // The bitmap signature followed by three bytes, far too short for a header, so the file exists
  // and has the right name but cannot be decoded.
  writeBytes(bmp[1], {'B', 'M', 1, 2, 3});
  ASSERT_TRUE(compose(h, bmp, "LandsatBandCombination"));
  EXPECT_EQ(countMessages(h, kSizeMessage), 1);
  // Only the second band is bad, yet slots 1 and 3 must be null as well: a refused set leaves no
  // band buffers behind.
  EXPECT_EQ(h.main()->bandSlot1Bytes, nullptr);
  EXPECT_EQ(h.main()->bandSlot3Bytes, nullptr);
  closeSession(h);

  // A band one byte short.
  const std::string dir = h.tempPath("short");
  std::filesystem::create_directory(dir);
  auto l1g = writeBands(dir, BandFiles::l1g, 4, 5);
  // These bands hold one byte a pixel, so 4 rows of 5 columns need 20 bytes and this file has 19.
  writeBytes(l1g[2], std::vector<uint8_t>(19, 1));
  ASSERT_TRUE(compose(h, l1g, "LandsatBandCombination"));
  EXPECT_EQ(countMessages(h, kSizeMessage), 1);
  EXPECT_TRUE(h.menuItem("Open1")->Enabled());
  EXPECT_TRUE(RGBForm->Image1->Picture()->Bitmap()->Empty());
}

TEST(CompositeCommands, OnlyGrayOrPaletteTiffsAreComposed) {
  Harness h;
  const std::string dir = h.tempDir();
  auto paths = writeBands(dir, BandFiles::tif, 3, 4);
  // The file probed at File | Open decides: an RGB file is refused.
  writeTiff(paths[0], {.width = 4, .height = 3, .samples = 3},
            [](int r, int c, int ch) { return unsigned(r + c + ch); });
  // Opening and clicking are separate here, unlike in compose, so that the file counter can be
  // read between the two.
  ASSERT_TRUE(h.open(paths));
  const int opened = h.main()->fileCounter;
  ASSERT_TRUE(h.click("LandsatBandCombination"));
  // The size of the files is the same in all three bands; what is refused is the first one's three
  // samples a pixel.
  EXPECT_EQ(countMessages(
                h, "All three grayscale images are not acceptable TIF format! Check your input files."),
            1);
  EXPECT_EQ(h.main()->fileCounter, opened) << "an early end keeps the files opened";
  closeSession(h);

  // A palette file (photometric 3, one sample a pixel) is taken.
  paths = writeBands(dir, BandFiles::tif, 3, 4);
  {
    // Written over the first band, the file that the check looks at, while the other two stay
    // grayscale.
    TIFF* tif = openLibtiffFile(paths[0], {.width = 4, .height = 3}, std::nullopt);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_PALETTE);
    std::vector<uint16_t> map(256);
    // The factor 257 spreads 0 to 255 over the 16-bit range of a TIFF colour map: 255 * 257 =
    // 65535. The same map in all three colours makes a gray ramp.
    for (int i = 0; i < 256; ++i) map[size_t(i)] = uint16_t(i * 257);
    TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data(), map.data());
    for (uint32_t r = 0; r < 3; ++r) {
      uint8_t row[4];
      // The values are those of band 0 in the common test scene, so only the photometric tag and
      // the colour map set this band apart.
      for (int c = 0; c < 4; ++c) row[c] = uint8_t(sceneSample(0, int(r), c));
      TIFFWriteScanline(tif, row, r, 0);
    }
    TIFFClose(tif);
  }
  // With information messages off, the loop at the end can demand that any message left is the
  // size warning.
  h.main()->informationMessagesOn = false;
  ASSERT_TRUE(compose(h, paths, "LandsatBandCombination"));
  // 3 is the TIFF value for a palette image; it shows that the first file's tag was taken over and
  // not refused.
  EXPECT_EQ(h.main()->photometric, 3);
  EXPECT_EQ(RGBForm->Image1->Picture()->Bitmap()->Width(), 4);
  // Its file is smaller than the georeferenced ones: the size check only warns.
  for (const auto& m : h.messages)
    EXPECT_EQ(m.text, "Warning: file sizes are not identical.");
}

TEST(CompositeCommands, UnknownBandTypesDrawNothingAndComplete) {
  Harness h;
  const auto paths = writeBands(h.tempDir(), BandFiles::tif, 3, 4);
  // Type 5 draws nothing either, but unlike 0 and 6 it is not reported as unknown.
  for (unsigned type : {0u, 5u, 6u}) {
    ASSERT_TRUE(h.open(paths));
    // Called directly, past the menu.
    h.main()->generateRgbCompositeTif(type);
    EXPECT_EQ(h.logContains("Not a recognized band type"), type != 5) << type;
    EXPECT_TRUE(RGBForm->Image1->Picture()->Bitmap()->Empty()) << type;
    // Although nothing was drawn, the command ends as a finished one: the window counts as shown,
    // saving is enabled, the composite item is disabled and the file counter returns to 0. A
    // refused set, by contrast, keeps its files opened.
    EXPECT_TRUE(h.main()->imageFormShown[TMainWindow::rgbFormIndex]);
    EXPECT_TRUE(h.menuItem("GeoTiff2")->Enabled());
    EXPECT_FALSE(h.menuItem("LandsatBandCombination")->Enabled());
    EXPECT_EQ(h.main()->fileCounter, 0);
    closeSession(h);
  }
}

TEST(CompositeCommands, SixteenBitBandsKeepTheirWordsOnlyForGrayWindows) {
  Harness h;
  const std::string dir = h.tempDir();
  // The window for gray is tried first and then left out, so the second round also shows that
  // closing the session does not carry the 16-bit state over.
  for (bool gray : {true, false}) {
    std::vector<std::string> paths;
    for (int k = 0; k < 3; ++k) {
      paths.push_back(dir + "/w" + std::to_string(k) + ".tif");
      // The largest sample is 2 * 1000 + 4 * 100 + 2 * 7 = 2414, which is below the stated maximum
      // of 4095 but too large for a byte.
      writeTiff(paths.back(), {.width = 5, .height = 3, .bits = 16, .maxSampleValue = 4095},
                [k](int r, int c, int) { return unsigned(r * 1000 + c * 100 + k * 7); });
    }
    ASSERT_TRUE(h.open(paths));
    h.main()->grayscaleCheck->setChecked(gray);
    ASSERT_TRUE(h.click("LandsatBandCombination"));
    EXPECT_EQ(h.main()->keepBoth8And16Bit, gray);
    // Without gray windows the depth stays 0, the second image window stays hidden and empty, and
    // its save item stays disabled.
    EXPECT_EQ(h.main()->dataBitDepth, gray ? 16 : 0);
    EXPECT_EQ(ImageForm2->Visible(), gray);
    EXPECT_EQ(ImageForm2->Image1->Picture()->Bitmap()->Width(), gray ? 5 : 0);
    EXPECT_EQ(h.menuItem("GeoTiff3")->Enabled(), gray);
    // The colour composite is drawn in both rounds; the box decides only about the gray window and
    // the words kept for it.
    EXPECT_EQ(RGBForm->Image1->Picture()->Bitmap()->Width(), 5);
    h.main()->grayscaleCheck->setChecked(false);
    closeSession(h);
  }
}

TEST(CompositeCommands, GeocoverRestoresTheOptionsDialog) {
  Harness h;
  const auto paths = writeBands(h.tempDir(), BandFiles::tif, 5, 6);
  ASSERT_TRUE(h.open(paths));
  // Ticked on purpose: the command has to untick it and leave the gray window empty.
  h.main()->grayscaleCheck->setChecked(true);
  TimageProcessingInputBox* box = imageProcessingInputBox;
  // The caption is changed before the run to show what is restored. Afterwards it must be the text
  // from the start of the program, not the one that stood there just before the command.
  box->SPOTCheckBox->setCaption("something else");
  ASSERT_TRUE(h.click("Generate742"));
  EXPECT_EQ(RGBForm->Image1->Picture()->Bitmap()->Width(), 6);
  EXPECT_FALSE(h.main()->grayscaleCheck->Checked());
  EXPECT_TRUE(ImageForm2->Image1->Picture()->Bitmap()->Empty());
  for (const char* name : {"rArrayScratchFile.bin", "gArrayScratchFile.bin", "bArrayScratchFile.bin"})
    EXPECT_FALSE(std::filesystem::exists(h.scratchDir() + "/" + name)) << name;
  EXPECT_EQ(box->GroupBox7->Caption(), "ASTER Adjust");
  // The dialog comes back as it was at start once the command has ended.
  EXPECT_EQ(box->greenAdjust->Caption(), "GreenAdjust");
  EXPECT_EQ(box->blueValue->Caption(), "Blue Value");
  EXPECT_EQ(box->GroupBox8->Caption(), "SPOT Adjust");
  EXPECT_EQ(box->SPOTCheckBox->Caption(), "SPOTCheckBox");
  EXPECT_EQ(box->ASTERAdjustCheckBox->Caption(), "ASTER Adjust Check Box");
  EXPECT_EQ(box->SPOTRedAdjustTrackBar->Position(), 0);
  EXPECT_EQ(box->SPOTGreenAdjustTrackBar->Position(), 0);
  EXPECT_TRUE(box->SPOTBlueCutoffTrackBar->Enabled());
  EXPECT_EQ(countMessages(h, "This utility wants bands input in this order: Green (band2), NIR "
                             "(band4), MIR (band7)"),
            1);
}

TEST(CompositeCommands, ComparisonWindowSizes) {
  Harness h;
  struct Case {
    // An image of 499 by 499 gets a window of just its size. At 800 rows by 500 columns the window
    // is 500 high, so its height no longer follows the image.
    int rows, columns, clientWidth, clientHeight;
  } cases[] = {{499, 499, 499, 499}, {800, 500, 500, 500}};
  for (const Case& c : cases) {
    const auto paths = writeBands(h.tempDir(), BandFiles::tif, c.rows, c.columns);
    ASSERT_TRUE(h.open(paths));
    h.main()->RGBComparisonImageCheckBox->setChecked(true);
    // With the normal display off, only the comparison window may receive the picture, and the RGB
    // window must stay empty and hidden.
    h.main()->rgbDisplayCheckBox->setChecked(false);
    ASSERT_TRUE(h.click("LandsatBandCombination"));
    EXPECT_EQ(RGBComparisonForm->ClientWidth(), c.clientWidth);
    EXPECT_EQ(RGBComparisonForm->ClientHeight(), c.clientHeight);
    EXPECT_TRUE(RGBComparisonForm->Visible());
    // The bitmap keeps its full width, whatever size the window has.
    EXPECT_EQ(RGBComparisonForm->Image1->Picture()->Bitmap()->Width(), c.columns);
    EXPECT_TRUE(RGBForm->Image1->Picture()->Bitmap()->Empty());
    EXPECT_FALSE(RGBForm->Visible());
    EXPECT_TRUE(h.main()->rgbComparisonKept);
    EXPECT_TRUE(h.menuItem("CloseRGBComparisonFormandReset1")->Enabled());
    // Its own close empties it.
    RGBComparisonForm->Close();
    EXPECT_TRUE(RGBComparisonForm->Image1->Picture()->Bitmap()->Empty());
    // Both boxes go back to their usual state, so that they do not carry over into the next case.
    h.main()->rgbDisplayCheckBox->setChecked(true);
    h.main()->RGBComparisonImageCheckBox->setChecked(false);
    closeSession(h);
  }
}

TEST(CompositeCommands, ElapsedTimeOncePerLevel) {
  Harness h;
  struct Case {
    BandFiles type;
    const char* command;
    // The number of elapsed-time lines in the log. It depends on the file type as well as the
    // command: the ASTER composite gives 2 lines from ".tif" bands and 3 from bitmaps, and
    // Generate742 gives 1.
    int lines;
  } cases[] = {{BandFiles::tif, "ASTERBandCombination", 2},
               {BandFiles::bmp, "ASTERBandCombination", 3},
               {BandFiles::tif, "NAPPBandCombination", 2},
               {BandFiles::l1g, "LandsatBandCombination", 2},
               {BandFiles::tif, "Generate742", 1}};
  int n = 0;
  for (const Case& c : cases) {
    // The counter gives each case a fresh directory, as several of them use the same file type.
    const std::string dir = h.tempPath("set" + std::to_string(n++));
    std::filesystem::create_directory(dir);
    ASSERT_TRUE(compose(h, writeBands(dir, c.type, 3, 3), c.command));
    // The count is for one command only, because closeSession runs after each case.
    EXPECT_EQ(countLogLinesStarting(h, "Elapsed processing time: "), c.lines) << c.command;
    closeSession(h);
  }
}

TEST(CompositeCommands, BatchProcessHandsOverToTheBatchForm) {
  Harness h;
  // Ticked beforehand, so the check below can see that the command unticks it.
  PanSharpenForm->panImageCheckBox->setChecked(true);
  // No files are opened first; the batch form is where they are added.
  ASSERT_TRUE(h.click("BatchProcessRGBTrueColorCompositeETM1"));
  // The recorded list must hold exactly this one form, so no other dialog may open on the way.
  EXPECT_EQ(h.modalForms, (std::vector<std::string>{"Form11"}));
  EXPECT_TRUE(Form11->rgbCompositeMode);
  EXPECT_FALSE(Form11->standardFourFileMode);
  EXPECT_TRUE(Form11->AddFileButton->Enabled());
  // Unticked for the batch run; enabled again once the command has ended.
  EXPECT_FALSE(PanSharpenForm->panImageCheckBox->Checked());
  EXPECT_TRUE(PanSharpenForm->panImageCheckBox->Enabled());
  // Both batch items stay disabled after the form has closed, while the box above is enabled
  // again.
  EXPECT_FALSE(h.menuItem("BatchProcessRGBTrueColorCompositeETM1")->Enabled());
  EXPECT_FALSE(h.menuItem("BatchProcessPanSharpenFiles1")->Enabled());
}
