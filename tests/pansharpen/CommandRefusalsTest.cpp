// Band sets the pan-sharpening commands refuse, and the choices they make
// for the sets they take: the message, nothing drawn, the session goes on.
#include <gtest/gtest.h>

#include <string>

#include "CommandFixture.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/DisplayFixtures.h"
#include "batch/BatchForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "support/Keyboard.h"
#include "support/LibTiffRead.h"

namespace {
// Both size tests look for this text: a pan band that fits no ratio and multispectral bands of
// unequal size get the same refusal.
const char* const ratioMessage =
    "Panchromatic file must be a 2X, 3X, 4X or 6X multiple of the multispectral band files.";

// The red plane stands for all three; an empty read counts as nothing written.
bool planesWritten() { return !readBytes(scratchPath("rArrayScratchFile.bin")).empty(); }

// After a refusal the session closes and File | Open works again.
void expectSessionGoesOn(Harness& h) {
  // A failed ASSERT here leaves only this helper, not the test that called it, so the tests call
  // it as their last step.
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_TRUE(h.menuItem("Open1")->Enabled());
}
}  // namespace

// The rows fit 6X (60 / 10 = 6), but 59 columns over 10 give 5.9, so no ratio holds. Unequal sides
// alone are not the reason: a 40 x 38 pan over 10 x 10 bands is taken as 4X in
// WideRatioTurnsNearestNeighbourIntoLaplacian.
TEST(CommandRefusals, PanSizeOfNoRatioIsRefusedAndTheMenusGivenBack) {
  Harness h;
  ASSERT_TRUE(h.open(writeFourBands(h, 10, 10, 60, 59, flat(10), flat(20), flat(30), flat(40))));
  ASSERT_TRUE(h.click("fourFiles"));
  EXPECT_TRUE(h.messageShown(ratioMessage));
  // Checked before expectSessionGoesOn clicks Close1, so that the close cannot hide a menu item
  // the command left disabled.
  EXPECT_TRUE(h.menuItem("Open1")->Enabled());
  EXPECT_TRUE(h.menuItem("fourFiles")->Enabled());
  EXPECT_FALSE(planesWritten());
  // The sextupled flag is the one at risk here, since the row count on its own matches 6X.
  EXPECT_FALSE(h.main()->panResultDoubled || h.main()->panResultSextupled);
  // rfind from position 0 is a starts-with test. A refused command still logs its time, and as its
  // last line.
  EXPECT_TRUE(h.log().back().rfind("Elapsed processing time: ", 0) == 0);
  expectSessionGoesOn(h);
}

TEST(CommandRefusals, BandsOfDifferentRowCountsAreRefused) {
  Harness h;
  auto paths = writeFourBands(h, 10, 10, 20, 20, flat(10), flat(20), flat(30), flat(40));
  // Overwrites the red file with 9 rows against 10 for blue and green. The 20 x 20 pan is still 2X
  // of those two, so only the mismatch between the bands can bring the refusal.
  writeBand(paths[2], 9, 10, 30, flat(30));
  ASSERT_TRUE(h.open(paths));
  ASSERT_TRUE(h.click("fourFiles"));
  EXPECT_TRUE(h.messageShown(ratioMessage));
  EXPECT_FALSE(planesWritten());
  expectSessionGoesOn(h);
}

TEST(CommandRefusals, MixedFileTypesAreNotRecognised) {
  Harness h;
  auto paths = writeFourBands(h, 8, 8, 16, 16, flat(10), flat(20), flat(30), flat(40));
  paths[3] = h.tempPath("pan.bmp");
  // The pan is a valid bitmap of twice the band size, so neither its content nor its ratio is at
  // fault, only its being a bitmap beside three TIFF bands.
  writeBmp24(paths[3], 16, 16, [](int, int, int) { return 40; });
  ASSERT_TRUE(h.open(paths));
  ASSERT_TRUE(h.click("BroveyTransform"));
  EXPECT_TRUE(h.messageShown("You have selected a file type that TESSAVIR does not recognize.  "
                           "Please make sure you have selected the correct file type"));
  EXPECT_FALSE(planesWritten());
  expectSessionGoesOn(h);
}

TEST(CommandRefusals, BitmapThatDoesNotLoadIsRefused) {
  Harness h;
  std::vector<std::string> paths;
  for (const char* name : {"b.bmp", "g.bmp", "r.bmp"}) {
    paths.push_back(h.tempPath(name));
    writeBmp24(paths.back(), 8, 8, [](int, int, int) { return 70; });
  }
  paths.push_back(h.tempPath("p.bmp"));
  // The name and the first two bytes are a bitmap's, but five bytes cannot hold even the 14-byte
  // file header. The set therefore passes as bitmaps by type and fails only when the pan is
  // loaded.
  writeBytes(paths.back(), {'B', 'M', 1, 2, 3});
  ASSERT_TRUE(h.open(paths));
  ASSERT_TRUE(h.click("fourFiles"));
  EXPECT_TRUE(h.messageShown("A band file could not be read.  Check your input files."));
  EXPECT_FALSE(planesWritten());
  expectSessionGoesOn(h);
}

TEST(CommandRefusals, BitmapSetIsSharpenedAtThePanSize) {
  Harness h;
  std::vector<std::string> paths;
  // The green band is a JPEG on purpose: unlike a TIFF and bitmap mix, bitmaps and JPEGs together
  // are accepted as one set.
  for (const char* name : {"b.bmp", "g.jpg", "r.bmp"}) paths.push_back(h.tempPath(name));
  writeBmp24(paths[0], 8, 8, [](int, int, int) { return 70; });
  writeJpeg(paths[1], 8, 8, 3, [](int, int, int) { return 70; });
  writeBmp24(paths[2], 8, 8, [](int, int, int) { return 70; });
  paths.push_back(h.tempPath("p.bmp"));
  writeBmp24(paths[3], 16, 16, [](int, int, int) { return 70; });
  ASSERT_TRUE(h.open(paths));
  h.onModal("PanSharpenForm", [](TForm*) {
    PanSharpenForm->panImageCheckBox->setChecked(false);
    return mrOk;
  });
  ASSERT_TRUE(h.click("fourFiles"));
  // One byte per pixel at the pan size, 16 x 16 = 256; a plane left at the band size would hold
  // 64.
  EXPECT_EQ(readBytes(scratchPath("gArrayScratchFile.bin")).size(), 256u);
  EXPECT_TRUE(h.main()->panResultDoubled) << "a pan-size result needs its ratio for the saves";
  EXPECT_EQ(h.main()->currentRows, 16);
}

TEST(CommandRefusals, WideRatioTurnsNearestNeighbourIntoLaplacian) {
  Harness h;
  // 40 / 10 = 4 for the rows and 38 / 10 = 3.8 for the columns, which the command still takes as
  // 4X.
  ASSERT_TRUE(h.open(writeFourBands(h, 10, 10, 40, 38, flat(30), flat(60), flat(90), flat(60))));
  h.onModal("PanSharpenForm", [](TForm*) {
    imageProcessingInputBox->Offset->setChecked(true);
    PanSharpenForm->panImageCheckBox->setChecked(false);
    return mrOk;
  });
  ASSERT_TRUE(h.click("fourFiles"));
  TimageProcessingInputBox* box = imageProcessingInputBox;
  // The dialog was answered with Offset checked, so these values come from the command itself: at
  // this ratio it switches the choice to Laplacian and sets the count to 40.
  EXPECT_TRUE(box->Laplacian->Checked());
  EXPECT_TRUE(box->laplacianCheckBox->Checked());
  EXPECT_EQ(box->laplacianComboBox->Text(), "40");
  EXPECT_TRUE(h.logContains("Resampling hue array "));
  EXPECT_TRUE(h.logContains("Resampling saturation array "));
  EXPECT_TRUE(h.main()->panResultQuadrupled);
  EXPECT_FALSE(h.main()->panResultDoubled);
  // The plane keeps the pan's true width: 40 x 38 = 1520 bytes, not the 1600 that four times the
  // band size would give.
  EXPECT_EQ(readBytes(scratchPath("bArrayScratchFile.bin")).size(), 40u * 38u);
}

TEST(CommandRefusals, SixteenBitItemNeedsSixteenBitFiles) {
  Harness h;
  ASSERT_TRUE(h.open(writeFourBands(h, 8, 8, 16, 16, flat(10), flat(20), flat(30), flat(40))));
  // Read after opening and before the click, so the check below compares against whatever depth
  // the open session had.
  const int depth = h.main()->dataBitDepth;
  ASSERT_TRUE(h.click("N16BitFourFile1"));
  EXPECT_TRUE(h.messageShown("This menu selection requires 16-bit input data.  Please check your input files."));
  EXPECT_EQ(h.main()->dataBitDepth, depth) << "the refusal gives the session back";
  EXPECT_FALSE(planesWritten());
}

TEST(CommandRefusals, SixteenBitPlanesKeepTwoBytesPerSample) {
  Harness h;
  // Levels above 255 cannot be held in one byte, so a plane cut down to 8 bits would not go
  // unnoticed.
  ASSERT_TRUE(h.open(writeFourBands(h, 8, 8, 16, 16, flat(1000), flat(2000), flat(3000),
                                    flat(2000), ".tif", 16)));
  ASSERT_TRUE(h.click("N16BitFourFile1"));
  const auto red = readBytes(scratchPath("rArrayScratchFile.bin"));
  // 16 rows of 16 samples at two bytes each, 512 bytes in all.
  ASSERT_EQ(red.size(), 16u * 32u);
  EXPECT_TRUE(h.main()->pan16BitResultHeld);
  EXPECT_FALSE(h.main()->ownsSlot1Words);
  EXPECT_TRUE(h.menuItem("GeoTiff3")->Enabled());
  EXPECT_TRUE(h.messageShown("You can save the RGB image using the standard methods.  You may also "
                           "save the grayscale bands in 16-bit format by selecting 'File | 'Save "
                           "Subset Images' | 'GeoTiff'"));
  // Save Subset Images | GeoTiff writes the planes as 16-bit bands at the pan size.
  const struct {
    // Pairs each scratch plane with the number in its saved file's name. The numbers follow the
    // order of the input bands: blue 1, green 2, red 3.
    const char* plane;
    const char* band;
  } planes[] = {{"gArrayScratchFile.bin", "2"}, {"rArrayScratchFile.bin", "3"},
                {"bArrayScratchFile.bin", "1"}};
  std::vector<std::vector<uint8_t>> bytes;
  // The planes are read before the save, so the comparison does not depend on what the save does
  // to the scratch files.
  for (const auto& p : planes) bytes.push_back(readBytes(scratchPath(p.plane)));
  // One name is given to the dialog but three files come out, planesband1.tif to planesband3.tif.
  h.nextSaveDialog(h.tempPath("planes.tif"));
  ASSERT_TRUE(h.click("GeoTiff3"));
  for (size_t k = 0; k < 3; ++k) {
    const LibTiffSamples saved =
        readLibTiffSamples(h.tempPath(std::string("planesband") + planes[k].band + ".tif"));
    ASSERT_EQ(saved.width, 16);
    ASSERT_EQ(saved.height, 16);
    int wrong = 0;
    // i / 16 is the row and i % 16 the column. The planes hold the high byte first, so 1000 would
    // be stored as 3, 232 and read back as 3 x 256 + 232. Counting mismatches gives one failure
    // per band instead of up to 256.
    for (int i = 0; i < 256; ++i)
      wrong += saved.at(i / 16, i % 16, 0) != unsigned(bytes[k][2 * i] << 8 | bytes[k][2 * i + 1]);
    EXPECT_EQ(wrong, 0) << planes[k].band;
  }
  expectSessionGoesOn(h);
}

// The count typed as the options form opens replaces the "10" it shows.
TEST(CommandRefusals, CountTypedAsTheOptionsFormOpensReplacesItsText) {
  Harness h;
  ASSERT_TRUE(h.open(writeFourBands(h, 8, 8, 16, 16, flat(10), flat(20), flat(30), flat(40))));
  // The starting text has to be known: if the typed 5 were added to it instead of replacing it,
  // the count would not read "5" below.
  ASSERT_EQ(PanSharpenForm->ComboBox1->Text(), "10");
  h.onModal("PanSharpenForm",
            [](TForm* form) { return typeAndClick(form, "5", PanSharpenForm->Button1); });
  ASSERT_TRUE(h.click("fourFiles"));
  // The count is typed in PanSharpenForm but checked in imageProcessingInputBox, so this also
  // covers its being carried over.
  EXPECT_EQ(imageProcessingInputBox->laplacianComboBox->Text(), "5");
}

// A count refused gives the box the keyboard again, its text selected: the
// count typed next replaces it and Enter runs the command with it.
TEST(CommandRefusals, RefusedCountGivesTheBoxTheKeyboardAgain) {
  Harness h;
  ASSERT_TRUE(h.open(writeFourBands(h, 8, 8, 16, 16, flat(10), flat(20), flat(30), flat(40))));
  // Filled in by retypeAfterRefusal while the form is open and checked once the click has
  // returned.
  bool inTheBox = false;
  h.onModal("PanSharpenForm", [&](TForm* form) {
    return retypeAfterRefusal(form, PanSharpenForm->ComboBox1, PanSharpenForm->Button1, "abc", "20", inTheBox);
  });
  ASSERT_TRUE(h.click("fourFiles"));
  EXPECT_TRUE(h.messageShown("'abc' is not a valid integer value"));
  EXPECT_TRUE(inTheBox);
  EXPECT_EQ(imageProcessingInputBox->laplacianComboBox->Text(), "20");
}

TEST(CommandRefusals, BatchEntriesSelectTheirRunner) {
  Harness h;
  ASSERT_TRUE(h.click("BatchProcessPanSharpenFiles1"));
  EXPECT_TRUE(Form11->standardFourFileMode);
  ASSERT_TRUE(h.click("BatchProcessFiveFiles1"));
  // The three batch entries share Form11, so each must clear the mode set by the one before as
  // well as set its own.
  EXPECT_FALSE(Form11->standardFourFileMode);
  EXPECT_TRUE(Form11->xiongFiveFileMode);
  ASSERT_TRUE(h.click("BatchProcessFiveFilesAJISANEAlgorithm1"));
  EXPECT_FALSE(Form11->xiongFiveFileMode);
  EXPECT_TRUE(Form11->ajisaneFiveFileMode);
  ASSERT_TRUE(h.click("BatchProcessPanSharpenFiles1"));
  EXPECT_TRUE(Form11->standardFourFileMode) << "tried before the AJISANE runner";
  // Unticked for the batch run; enabled again once the command has ended.
  EXPECT_FALSE(PanSharpenForm->panImageCheckBox->Checked());
  EXPECT_TRUE(PanSharpenForm->panImageCheckBox->Enabled());
  EXPECT_EQ(h.modalForms.back(), "Form11");
}

TEST(CommandRefusals, ScratchFilesThatCannotBeWrittenEndTheRunCleanly) {
  Harness h;
  ASSERT_TRUE(h.open(writeFourBands(h, 8, 8, 16, 16, flat(30), flat(60), flat(90), flat(60))));
  // A scratch folder below a plain file cannot be made.
  writeBytes(h.tempPath("plain"), {1});
  setScratchFolder(h.tempPath("plain") + "/Scratchfile");
  ASSERT_TRUE(h.click("fourFiles"));
  // Put back before the checks, so that closing the session works with the harness's own folder
  // again.
  setScratchFolder(h.scratchDir());
  EXPECT_TRUE(h.messageShown("Scratch file could not be written.  Check the free space of the scratch folder."));
  // With no planes on disk there is no result to save or adjust, so these items stay disabled and
  // no ratio is kept.
  EXPECT_FALSE(h.menuItem("GeoTiff2")->Enabled());
  EXPECT_FALSE(h.menuItem("ColorAdjust1")->Enabled());
  EXPECT_FALSE(RGBForm->Visible());
  EXPECT_FALSE(h.main()->panResultDoubled);
  EXPECT_TRUE(h.log().back().rfind("Elapsed processing time: ", 0) == 0);
  expectSessionGoesOn(h);
}

// A one-sample "composite" fills no colour arrays: refused before the pan is read.
TEST(CommandRefusals, GrayFileAsCompositeIsTheWrongType) {
  Harness h;
  const std::string composite = h.tempPath("gray.tif"), pan = h.tempPath("pan.tif");
  writeBand(composite, 8, 8, 30, flat(50));
  // The pan is exactly 2X the composite, so the ratio cannot be what is refused.
  writeBand(pan, 16, 16, 15, flat(50));
  ASSERT_TRUE(h.open({composite, pan}));
  ASSERT_TRUE(h.click("PanSharpenfromRGBComposite1"));
  EXPECT_TRUE(h.messageShown("You may have input the wrong type of input files"));
  EXPECT_FALSE(planesWritten());
  EXPECT_FALSE(RGBForm->Visible());
  expectSessionGoesOn(h);
}
