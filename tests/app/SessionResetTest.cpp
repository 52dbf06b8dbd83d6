// File | Close: the session reset. Windows emptied, the program's scratch
// files deleted, held arrays freed exactly once, forms and menus back to the
// start of a session.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>

#include "ShellFixtures.h"
#include "session/AllocationManager.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainMenuTable.h"
#include "app/MainWindow.h"
#include "classify/ClassificationInputForm.h"
#include "display/ImageForm.h"
#include "display/RGBComparisonForm.h"
#include "display/RGBForm.h"
#include "enhance/ColorBalanceForm.h"
#include "enhance/DataEntryForm.h"
#include "enhance/VegetationIndexInputForm.h"
#include "enhance/HistogramForm.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "batch/BatchForm.h"
#include "pansharpen/PanSharpenForm.h"
#include "radiometry/CalibrationDataInputForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SequoiaInputForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "spectral/points/BandDisplaySelectionForm.h"
#include "spectral/points/SpectralUnmixingForm.h"
#include "spectral/points/SpectralForm.h"
#include "support/Harness.h"
#include "support/LibTiffWrite.h"

namespace fs = std::filesystem;

namespace {

bool enabled(const Harness& h, const std::string& item) { return h.menuItem(item)->Enabled(); }

// The folder must exist already: an ofstream that cannot open its file raises no error and writes
// nothing.
void touch(const std::string& path) { std::ofstream(path) << "scratch"; }

// Allocates a table of rows for a test to put in one of the program's slots. Only the branch for
// the element's size is compiled, which lets one function return either byte or 16-bit rows. The
// rows outlive the local manager; the slot they are stored in holds them until Close lets them go.
template <class Element>
Element** rowsOf(int rows, int columns) {
  AllocationManager manager;
  if constexpr (sizeof(Element) == 1)
    return manager.allocateByteRows(nullptr, rows, columns);
  else
    return manager.allocateUInt16Rows(nullptr, rows, columns);
}

// Every item of the main menu, enabled or not.
std::map<std::string, bool> menuState(const Harness& h) {
  // Keyed by item name, so the state of a later session can be compared with it item by item.
  std::map<std::string, bool> state;
  for (size_t i = 0; i < mainMenuRowCount; ++i) state[mainMenuRows[i].name] = enabled(h, mainMenuRows[i].name);
  return state;
}

// Opens b1.tif to b4.tif in a single open. The names are the same on every call, so a second call
// in one test writes the same files again. A failed ASSERT here leaves only this helper, not the
// test that called it.
void openFourBands(Harness& h) {
  std::vector<std::string> files;
  for (int i = 1; i <= 4; ++i) {
    files.push_back(h.tempPath("b" + std::to_string(i) + ".tif"));
    writeTiff(files.back());
  }
  ASSERT_TRUE(h.open(files));
}

}  // namespace

// Close has to work with no file open and leave the commands that need no session enabled.
TEST(SessionReset, CloseRightAfterStartUp) {
  Harness h;
  TMainWindow* w = h.main();
  // Turned on by hand, because no file has been opened to start a session.
  w->findMenuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_TRUE(std::regex_match(h.log().back(), std::regex("Free memory is: [0-9]+")))
      << h.log().back();
  // fileCounter is the index of the last file, not a count: it is 0 with one file open and -1 with
  // none, while the text box then reads "0".
  EXPECT_EQ(w->fileCounter, -1);
  EXPECT_EQ(w->fileCounterTextBox->Caption(), "0");
  EXPECT_EQ(h.messages.size(), 1u);
  for (const char* on :
       {"Open1", "BatchProcessRGBTrueColorCompositeETM1", "BatchProcessPanSharpenFiles1",
        "BatchProcessFiveFiles1", "BatchProcessFiveFilesAJISANEAlgorithm1", "BatchProcess1",
        "BatchProcess2", "Saveas16Bit1", "Exit1", "About1"})
    EXPECT_TRUE(enabled(h, on)) << on;
  EXPECT_FALSE(enabled(h, "Close1"));
}

// Puts the windows, flags and readouts into a used state, closes, checks that each is back, and
// then opens one more file to see that the slots fill from the beginning.
TEST(SessionReset, EndsTheSessionSoOpenStartsANewOne) {
  Harness h;
  TMainWindow* w = h.main();
  // Read before any file is opened, because these two are compared after Close with what start-up
  // gave and not with a fixed value.
  const bool coordinatesShownAtStart = w->latitudeDataLabel->Visible();
  const bool processingOfferedAtStart = w->imageProcessingCheck->Enabled();
  openFourBands(h);
  // The values set from here to the Close differ from those expected after it, so a reset that
  // left one out would fail a check below. Giving a bitmap a size is enough to make it count as
  // not empty.
  ImageForm->Show();
  ImageForm->setCaption("Band 4 Result");
  ImageForm->Image1->Picture()->Bitmap()->setSize(8, 8);
  RGBForm->Show();
  RGBForm->Image1->Picture()->Bitmap()->setSize(8, 8);
  w->imageFormShown[TMainWindow::rgbFormIndex] = true;
  w->panResultDoubled = w->spectralResultShown = w->largeFileOpened = true;
  w->colorCoverageRequested = true;
  w->zoomFactor = 4;
  w->showCoordinateReadouts();

  ASSERT_TRUE(h.click("Close1"));

  EXPECT_EQ(w->fileCounter, -1);
  EXPECT_EQ(w->fileCounterTextBox->Caption(), "0");
  // The casts give the list one element type; the two form pointers have different classes.
  for (TForm* window : {static_cast<TForm*>(ImageForm), static_cast<TForm*>(RGBForm)}) {
    EXPECT_FALSE(window->Visible()) << window->Name();
  }
  EXPECT_TRUE(ImageForm->Image1->Picture()->Bitmap()->Empty());
  EXPECT_TRUE(RGBForm->Image1->Picture()->Bitmap()->Empty());
  EXPECT_EQ(ImageForm->Caption(), "Blue Band");
  EXPECT_FALSE(w->imageFormShown[TMainWindow::rgbFormIndex]);
  EXPECT_FALSE(w->panResultDoubled || w->spectralResultShown || w->largeFileOpened);
  EXPECT_FALSE(w->colorCoverageRequested);
  EXPECT_EQ(w->zoomFactor, 0);
  EXPECT_FALSE(w->xPositionLabel->Visible());
  EXPECT_FALSE(w->RadioGroup1->Visible());
  // As at start-up: no coordinate values, image processing offered by the next open.
  EXPECT_EQ(w->latitudeDataLabel->Visible(), coordinatesShownAtStart);
  EXPECT_EQ(w->latitudeDataLabel->Caption(), "");
  EXPECT_FALSE(w->imageProcessingCheck->Visible());
  EXPECT_EQ(w->imageProcessingCheck->Enabled(), processingOfferedAtStart);
  EXPECT_FALSE(w->imageProcessingCheck->Checked());

  // Every command of the one- to five-file groups is off; File | Open is on.
  for (const char* off :
       {"fourFiles", "BroveyTransform", "DisplayOneFile", "TwoFiles", "LandsatBandCombination",
        "FiveFiles1", "Close1", "DrawBox1", "Five12BitBands2", "CloseRGBComparisonFormandReset1"})
    EXPECT_FALSE(enabled(h, off)) << off;
  EXPECT_TRUE(enabled(h, "Open1"));

  // The next session fills from slot 1 again.
  const std::string next = h.tempPath("next.tif");
  writeTiff(next);
  ASSERT_TRUE(h.open({next}));
  // Slot 1 is index 0 of fileNameSlots. The open moves fileCounter from -1 to 0, and the name must
  // land at that index.
  EXPECT_EQ(w->fileCounter, 0);
  EXPECT_EQ(w->fileNameSlots[0], next);
}

// Only the program's own files are deleted; the folder goes once it is empty.
TEST(SessionReset, DeletesOnlyTheProgramsScratchFiles) {
  Harness h;
  const std::string folder = h.scratchDir();
  // A sample of the names the program gives its scratch files. Close has to know them by name, as
  // the next file put in the folder shows.
  const std::vector<std::string> own = {"rArrayScratchFile.bin", "blueArrayScratchFile.bin",
                                        "outfile3ScratchFile.bin", "band80ScratchFile.bin",
                                        "phi2ArrayScratchFile.bin"};
  fs::create_directories(folder);
  for (const std::string& name : own) touch(folder + "/" + name);
  // It has the same extension and folder as the scratch files, so a Close that deleted by
  // extension or emptied the folder would remove it and fail the check below.
  touch(folder + "/notes.bin");
  openFourBands(h);

  ASSERT_TRUE(h.click("Close1"));
  for (const std::string& name : own) EXPECT_FALSE(fs::exists(folder + "/" + name)) << name;
  EXPECT_TRUE(fs::exists(folder + "/notes.bin")) << "not the program's file";

  // With this file gone, the one scratch file made next is all the folder holds. The second Close
  // therefore empties the folder and must remove it too, which it could not do the first time.
  fs::remove(folder + "/notes.bin");
  touch(folder + "/gArrayScratchFile.bin");
  openFourBands(h);
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_FALSE(fs::exists(folder));
}

// Whatever flags name an array, each held array is freed once, whatever slot
// 1's file type; a second Close frees nothing.
TEST(SessionReset, FreesHeldArraysOnceEach) {
  Harness h;
  TMainWindow* w = h.main();
  // The two signature bytes are enough for the open to succeed, and they give slot 1 a file that
  // is not a TIFF.
  const std::string bmp = h.tempPath("scene.bmp");
  writeText(bmp, "BM");
  ASSERT_TRUE(h.open({bmp}));

  // A pointer to rows carries no length, so each count must agree with the table allocated for its
  // slot below. The counts all differ (5, 6, 12, 7, 8), so a free that used another slot's count
  // would miss rows or run past the end.
  w->bandSlot2Rows = 5, w->bandSlot3Rows = 6, w->bandSlot4Rows = 12, w->bandSlot5Rows = 7,
  w->bandSlot6Rows = 8;
  w->bandSlot2Bytes = rowsOf<unsigned char>(5, 4);
  w->bandSlot3Bytes = rowsOf<unsigned char>(6, 4);
  w->bandSlot4Bytes = rowsOf<unsigned char>(12, 8);
  w->bandSlot5Bytes = rowsOf<unsigned char>(7, 4);
  w->bandSlot6Bytes = rowsOf<unsigned char>(8, 4);
  // Flags that overlap name some arrays twice.
  w->threeBandSubsetShown = w->fourBandSubsetActive = true;
  w->fiveBandSubsetActive = w->sixBandSubsetActive = true;

  // Slot 1 now holds 16-bit words while slots 2 to 6 hold bytes, so one Close has to deal with
  // both kinds of array.
  w->dataBitDepth = 16;
  w->bandSlot1Rows = 9;
  w->bandSlot1Words = rowsOf<uint16_t>(9, 3);
  // Both flags are raised over the single array just put in slot 1, which must still be freed only
  // once.
  w->ownsSlot1Words = w->demWordsHeld = true;
  // This one count serves all three result tables, so each of them is allocated with 4 rows.
  ImageForm->subsetRows = 4;
  ImageForm->subsetResultWords1 = rowsOf<uint16_t>(4, 4);
  ImageForm->subsetResultWords2 = rowsOf<uint16_t>(4, 4);
  ImageForm->subsetResultWords3 = rowsOf<uint16_t>(4, 4);

  // Each vector lives only until the end of its statement, so these calls count on the window
  // copying the values. Six doubles make one GeoTIFF tie point and sixteen a 4 by 4 transformation
  // matrix.
  w->copyTiePoints(std::vector<double>(6, 1.0).data(), 6);
  w->setTiePointsHeld(true);
  w->copyModelTransformation(std::vector<double>(16, 2.0).data(), 16);
  w->setModelTransformationHeld(true);
  w->allocateGeoKeyBuffer(32);
  w->rgbGeoTiffSaved = true;

  // The global pointer owns the controller from here on. Close must let go of it together with its
  // elevation array and leave the pointer null.
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  {
    AllocationManager manager;
    geotiffFileController->elevationArray = manager.allocateFloatRowsWithProgress(nullptr, 3, 3);
  }
  // The same as the number of rows in the elevation array above, which has no count of its own
  // here.
  w->currentRows = 3;
  w->floatElevationShown = true;

  ASSERT_TRUE(h.click("Close1"));
  // Null pointers show that Close let the arrays go and left nothing for a later Close to free
  // again. Freeing an array twice would be undefined behaviour, which a memory checker can report
  // even when these checks pass.
  for (auto* bytes : {w->bandSlot2Bytes, w->bandSlot3Bytes, w->bandSlot4Bytes, w->bandSlot5Bytes,
                      w->bandSlot6Bytes})
    EXPECT_EQ(bytes, nullptr);
  EXPECT_EQ(w->bandSlot1Words, nullptr);
  EXPECT_EQ(w->bandSlot1Rows, 0);
  EXPECT_EQ(ImageForm->getSubset16Band1(), nullptr);
  EXPECT_EQ(ImageForm->getSubset16Band3(), nullptr);
  EXPECT_EQ(w->tiePoints, nullptr);
  EXPECT_EQ(w->modelTransformation, nullptr);
  EXPECT_EQ(w->geoKeyBuffer, nullptr);
  EXPECT_EQ(geotiffFileController, nullptr);
  EXPECT_FALSE(w->threeBandSubsetShown || w->sixBandSubsetActive || w->demWordsHeld ||
               w->floatElevationShown || w->tiePointsHeld || w->rgbGeoTiffSaved);
  // Unlike the flags checked above, this one is expected to be true after Close, although slot 1
  // no longer holds an array.
  EXPECT_TRUE(w->ownsSlot1Words);
  EXPECT_EQ(w->dataBitDepth, 0);

  // The same flags raised again over nothing: a second Close frees nothing.
  w->threeBandSubsetShown = w->sixBandSubsetActive = w->demWordsHeld = true;
  // The first Close turned its own menu item off, so it has to be enabled by hand for the second.
  w->findMenuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  // The total after both Closes is one message, the same number that a single Close with no file
  // open gives in CloseRightAfterStartUp.
  EXPECT_EQ(h.messages.size(), 1u);
}

// Pan-sharpening arrays left after a refused panchromatic band.
TEST(SessionReset, FreesThePanSharpeningArraysOfTheirDepth) {
  Harness h;
  TMainWindow* w = h.main();
  openFourBands(h);
  // The depth decides which arrays are in use: with 8 bits the bands are held in the byte slots
  // filled below, not in the word slots.
  w->bitsPerSample = 8;
  // Pointers to members let the same four slots be filled before Close and read again after it,
  // when their values have changed.
  unsigned char** TMainWindow::*slots[] = {
      &TMainWindow::bandSlot1Bytes, &TMainWindow::bandSlot2Bytes, &TMainWindow::bandSlot3Bytes,
      &TMainWindow::bandSlot4Bytes};
  int rows = 3;
  // rows++ gives the four tables 3, 4, 5 and 6 rows in slot order. The counts set next repeat
  // these numbers and must change with them.
  for (auto slot : slots) w->*slot = rowsOf<unsigned char>(rows++, 5);
  w->bandSlot1Rows = 3, w->bandSlot2Rows = 4, w->bandSlot3Rows = 5, w->bandSlot4Rows = 6;
  w->panSharpenArraysHeld = true;
  ASSERT_TRUE(h.click("Close1"));
  for (auto slot : slots) EXPECT_EQ(w->*slot, nullptr);
  EXPECT_FALSE(w->panSharpenArraysHeld);
}

// Runs a session twice, first with the save settings box ticked and then without. The sharpness
// bar follows the box, while the lower cutoff and the highlights box go back to their start both
// times.
TEST(SessionReset, SaveSettingsKeepsTheOptionsButTwo) {
  Harness h;
  TimageProcessingInputBox* options = imageProcessingInputBox;
  // Taken once before the first session, so both passes are compared with the start-up values and
  // not with what the first pass left behind.
  const int lowerCutoffAtStart = options->lowerCutoffTrackBar->Position();
  const bool highlightsRemovedAtStart = options->removeHighlightsCheckBox->Checked();
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "kept" : "reset");
    openFourBands(h);
    // This must not be the bar's starting position. In the second pass the bar has to have moved
    // away from it, and a start at Min() + 3 would look like a kept setting.
    const int sharpness = options->sharpnessTrackBar->Min() + 3;
    options->sharpnessTrackBar->setPosition(sharpness);
    options->lowerCutoffTrackBar->setPosition(40);
    options->removeHighlightsCheckBox->setChecked(false);
    options->saveSettingsCheckbox->setChecked(keep);
    ASSERT_TRUE(h.click("Close1"));
    // With the box ticked the position must be equal, and without it the position must differ, so
    // one comparison covers both passes.
    EXPECT_EQ(options->sharpnessTrackBar->Position() == sharpness, keep);
    EXPECT_EQ(options->saveSettingsCheckbox->Checked(), keep);
    // These two go back to their start whatever the box says.
    EXPECT_EQ(options->lowerCutoffTrackBar->Position(), lowerCutoffAtStart);
    EXPECT_EQ(options->removeHighlightsCheckBox->Checked(), highlightsRemovedAtStart);
    EXPECT_FALSE(options->GroupBox1->Visible());
    EXPECT_FALSE(options->xiongTrackBar->Visible());
    EXPECT_EQ(options->intensityArrayComboBox->Text(), "0");
  }
}

// The camera calibration is the user's for the whole run: File | Close
// leaves it.
TEST(SessionReset, KeepsTheCameraCalibration) {
  Harness h;
  openFourBands(h);
  // The bar counts in thousandths: 2000 is shown as "2" by Label9 and comes back as 2.0f from
  // cameraCoefficients()[1]. In the same way 500 on TrackBar1 stands for 0.5.
  Form52->TrackBar4->setPosition(2000);  // green coefficient 2
  Form52->RadioButton1->setChecked(true);
  Form52->TrackBar1->setPosition(500);  // green panel 0.5
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_EQ(Form52->TrackBar4->Position(), 2000);
  // The label is checked as well as the bar, since a Close that reset only the text would leave
  // the two telling different values.
  EXPECT_EQ(dynamic_cast<TLabel*>(Form52->FindComponent("Label9"))->Caption(), "2");
  EXPECT_TRUE(Form52->RadioButton1->Checked());
  EXPECT_EQ(Form52->TrackBar1->Position(), 500);
  EXPECT_EQ(Form52->cameraCoefficients()[1], 2.0f);
}

// The criteria bars, with their labels, stay where they were put, "Retain
// settings" ticked or not; the rest of the criteria form starts afresh.
TEST(SessionReset, KeepsTheCriteriaBars) {
  Harness h;
  openFourBands(h);
  // Left unticked so that the bars cannot owe their position after Close to this box.
  spectralCriteriaForm->CheckBox6->setChecked(false);
  spectralCriteriaForm->bandTrackBars[2]->setPosition(1234);
  const std::string barLabel = spectralCriteriaForm->bandValueLabels[2]->Caption();
  // A label still reading "0" would compare equal after Close even if the reset had cleared it, so
  // the test stops here in that case.
  ASSERT_NE(barLabel, "0");
  // Something on the same form that Close does have to reset, to show that the form is not simply
  // skipped.
  spectralCriteriaForm->TwoSpectraCheckBox->setChecked(true);
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_EQ(spectralCriteriaForm->bandTrackBars[2]->Position(), 1234);
  EXPECT_EQ(spectralCriteriaForm->bandValueLabels[2]->Caption(), barLabel);
  EXPECT_FALSE(spectralCriteriaForm->TwoSpectraCheckBox->Checked());
}

// Asking to keep the corners holds for one Close only. The first Close leaves the typed text and
// raises resetSubsetCornersOnClose again, so the second Close, without a new request, puts the
// corners back to "0".
TEST(SessionReset, SubsetCornersSurviveOneCloseWhenAsked) {
  Harness h;
  TMainWindow* w = h.main();
  openFourBands(h);
  EXPECT_TRUE(Form10->UL_CORNER_MAPX_Data->ReadOnly()) << "the fourth file";
  // One pixel corner and one map corner are typed, so both kinds of box are covered by the checks
  // after each Close.
  Form10->ulX->setText("12");
  Form10->LR_CORNER_MAPY_Data->setText("4100123.5");
  Form10->coordinatesRadioButton->setChecked(true);
  w->setResetSubsetCornersOnClose(false);
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_EQ(Form10->ulX->Text(), "12");
  EXPECT_EQ(Form10->LR_CORNER_MAPY_Data->Text(), "4100123.5");
  // Only the corner texts are kept. The choice between pixels and coordinates goes back to pixels
  // even on the Close that spares the corners.
  EXPECT_TRUE(Form10->pixelsRadioButton1->Checked());
  EXPECT_TRUE(w->resetSubsetCornersOnClose);

  openFourBands(h);
  ASSERT_TRUE(h.click("Close1"));
  EXPECT_EQ(Form10->ulX->Text(), "0");
  EXPECT_EQ(Form10->LR_CORNER_MAPY_Data->Text(), "0");
}

// Changes at least one setting on each of many forms, closes once and checks them all. A form
// added to the reset can be covered by a line before the Close that moves a value off its start
// and a line after it that expects the start again.
TEST(SessionReset, TheOtherFormsGoBackToTheirStart) {
  Harness h;
  TMainWindow* w = h.main();
  // Read from the form before anything is opened, so the test does not depend on which numbers the
  // form starts with.
  const std::string l1gLinesAtStart = L1GDataEntryForm->lengthEditBox->Text();
  const std::string l1gSamplesAtStart = L1GDataEntryForm->widthEditBox->Text();
  openFourBands(h);
  L1GDataEntryForm->lengthEditBox->setText("7");
  Form11->setRgbCompositeMode(true);
  Form11->AddFileButton->setEnabled(false);
  PanSharpenForm->ComboBox1->setText("400");
  PanSharpenForm->panImageCheckBox->setChecked(false);
  Form26->numberClusters = 12;
  Form26->distanceAlgorithm = 'c';
  Form27->Label1->Show();
  // The box is both enabled and ticked here, and both are checked after Close: unticking it alone
  // would leave it open to a click in the next session.
  Form37->CheckBox[2]->setEnabled(true);
  Form37->CheckBox[2]->setChecked(true);
  Form37->setColorBand1(3);
  Form37->setSingleBand(7);
  Form41->Edit53->Show();
  Form43->VITrackBar->setPosition(20);
  Form44->SpectralAnalyzerImage21->setEnabled(true);
  Form44->BaseImage2->setCaption("Band 5 Image");
  Form44->setColorBarShown(false);
  // The accepted flag starts as true on the criteria, spectral and gap forms, so each is set to
  // false here to make its return visible.
  spectralCriteriaForm->setAccepted(false);
  spectralCriteriaForm->TwoSpectraCheckBox->setChecked(true);
  spectralForm->setAccepted(false);
  spectralForm->zoomEnabledRadioButton->setChecked(true);
  spectralForm->pickCountValue->setCaption("9");
  gapForm->setAccepted(false);
  DataEntryForm->linearRegressionComboBox->setText("20");
  ColorBalanceForm->TrackBarRed->setPosition(-40);
  histogramForm->inputXBar->setCaption("87");
  w->histogramInputShown = true;
  // With the highlight offered, slots 1 to 3 hold the class planes. Close has to free them as well
  // as turn the item off, and currentRows below must equal the 3 rows each plane is given.
  RGBForm->HighlightSelectedPixels1->setEnabled(true);
  w->bandSlot1Bytes = rowsOf<unsigned char>(3, 3);
  w->bandSlot2Bytes = rowsOf<unsigned char>(3, 3);
  w->bandSlot3Bytes = rowsOf<unsigned char>(3, 3);
  w->currentRows = 3;

  ASSERT_TRUE(h.click("Close1"));

  EXPECT_EQ(L1GDataEntryForm->lengthEditBox->Text(), l1gLinesAtStart);
  EXPECT_EQ(L1GDataEntryForm->widthEditBox->Text(), l1gSamplesAtStart);
  EXPECT_FALSE(Form11->rgbCompositeMode);
  EXPECT_TRUE(Form11->AddFileButton->Enabled());
  EXPECT_FALSE(Form11->SavePathButton->Enabled());
  EXPECT_EQ(PanSharpenForm->ComboBox1->Text(), "10");
  EXPECT_TRUE(PanSharpenForm->panImageCheckBox->Checked());
  // The dialogs as they were at start.
  EXPECT_FALSE(PanSharpenForm->localOptimizationCheckBox->Enabled());
  EXPECT_EQ(Form26->numberClusters, 6);
  EXPECT_EQ(Form26->distanceAlgorithm, 'e');
  EXPECT_FALSE(Form27->Label1->Visible());
  EXPECT_FALSE(Form37->CheckBox[2]->Checked());
  EXPECT_FALSE(Form37->CheckBox[2]->Enabled());
  EXPECT_TRUE(Form37->RadioButton[3]->Checked());
  EXPECT_TRUE(Form37->grayscaleRadioButton->Checked());
  EXPECT_FALSE(Form37->GroupBox2->Enabled());
  EXPECT_EQ(Form37->getColorBand1(), 0);
  EXPECT_EQ(Form37->getSingleBand(), 4);
  EXPECT_FALSE(Form41->Edit53->Visible());
  EXPECT_EQ(Form43->VITrackBar->Position(), 100);
  EXPECT_EQ(Form43->Caption(), "Vegitation Index Input Form");
  EXPECT_FALSE(Form44->SpectralAnalyzerImage21->Enabled());
  EXPECT_EQ(Form44->BaseImage2->Caption(), "Band 1 Image");
  EXPECT_TRUE(Form44->getColorBarShown());
  EXPECT_TRUE(spectralCriteriaForm->getAccepted());
  EXPECT_FALSE(spectralCriteriaForm->TwoSpectraCheckBox->Checked());
  EXPECT_TRUE(spectralForm->getAccepted());
  EXPECT_TRUE(spectralForm->zoomDisabledRadioButton->Checked());
  EXPECT_EQ(spectralForm->pickCountValue->Caption(), "0");
  EXPECT_EQ(spectralForm->Caption(), "Spectral Form");  // its own title, not the scatter plot's
  EXPECT_TRUE(gapForm->getAccepted());
  EXPECT_EQ(DataEntryForm->linearRegressionComboBox->Text(), "1");
  EXPECT_EQ(ColorBalanceForm->TrackBarRed->Position(), 0);
  EXPECT_EQ(histogramForm->inputXBar->Caption(), "");
  EXPECT_FALSE(w->histogramInputShown);
  EXPECT_FALSE(RGBForm->HighlightSelectedPixels1->Enabled());
  EXPECT_EQ(w->bandSlot1Bytes, nullptr) << "the class planes of the highlight";
  EXPECT_EQ(w->bandSlot3Bytes, nullptr);
}

// Covers the command that closes the comparison window and how Close treats that window when it is
// to be kept.
TEST(SessionReset, CloseRgbComparisonClosesOnlyThatWindow) {
  Harness h;
  TMainWindow* w = h.main();
  RGBComparisonForm->Show();
  RGBForm->Show();
  // The comparison window was shown directly and not by a command, so its closing command is
  // enabled by hand.
  w->findMenuItem("CloseRGBComparisonFormandReset1")->setEnabled(true);
  ASSERT_TRUE(h.click("CloseRGBComparisonFormandReset1"));
  EXPECT_FALSE(RGBComparisonForm->Visible());
  EXPECT_TRUE(RGBForm->Visible());

  // A comparison kept on screen ("Maintain RGB Comparison Image") stays
  // through Close, and so does the command that closes it; once it is
  // closed, the next Close takes the command away.
  RGBComparisonForm->Show();
  w->rgbComparisonKept = true;
  // The order of the passes matters. The first Close must leave the closing command enabled,
  // because the second pass clicks it before closing the session. After that Close the window, the
  // command and the kept flag all have to be off.
  for (const bool shown : {true, false}) {
    SCOPED_TRACE(shown ? "comparison shown" : "comparison closed");
    if (!shown) ASSERT_TRUE(h.click("CloseRGBComparisonFormandReset1"));
    w->findMenuItem("Close1")->setEnabled(true);
    ASSERT_TRUE(h.click("Close1"));
    EXPECT_EQ(RGBComparisonForm->Visible(), shown);
    EXPECT_EQ(enabled(h, "CloseRGBComparisonFormandReset1"), shown);
    EXPECT_EQ(w->rgbComparisonKept, shown);
  }
}

// Shows each window by name, gives its pictures a size and expects one Close to hide the windows
// and empty the pictures. A new image window belongs in the list of names as well as in the reset.
TEST(SessionReset, EveryImageWindowIsClosedAndEmptied) {
  Harness h;
  const char* const windows[] = {"ImageForm",  "ImageForm2",  "ImageForm3", "ImageForm5",
                                 "ImageForm6", "ImageForm4",  "ImageForm10", "RGBForm",
                                 "thumbnailForm", "Form44"};
  std::vector<TImage*> pictures;
  for (const char* name : windows) {
    // An empty second name asks the harness for the form itself and not for a component on it.
    auto* window = dynamic_cast<TForm*>(h.component(name, ""));
    ASSERT_NE(window, nullptr) << name;
    window->Show();
    // A window may have one of these pictures, both or neither, so a missing one is passed over
    // and not counted as a failure.
    for (const char* picture : {"Image1", "Image2"})
      if (auto* image = h.get<TImage>(name, picture)) {
        image->Picture()->Bitmap()->setSize(6, 4);
        pictures.push_back(image);
      }
  }
  // Without this lower limit, renamed picture controls would leave the list empty and the last
  // loop would pass without checking anything.
  ASSERT_GE(pictures.size(), 3u);
  h.main()->findMenuItem("Close1")->setEnabled(true);
  ASSERT_TRUE(h.click("Close1"));
  for (const char* name : windows)
    EXPECT_FALSE(dynamic_cast<TForm*>(h.component(name, ""))->Visible()) << name;
  for (TImage* image : pictures) EXPECT_TRUE(image->Picture()->Bitmap()->Empty()) << image->Name();
}

// The readouts and the band window's scroll position of the closed image do
// not carry over: the next image opens at its upper-left corner with the
// readouts as at start-up.
TEST(SessionReset, ReadoutsAndScrollPositionStartAfresh) {
  Harness h;
  TMainWindow* w = h.main();
  // The order fixes the indexes used below: 0 is the x position and 2 the red value. atStart is
  // filled in the same order.
  TLabel* const readouts[] = {w->xPositionLabel, w->yPositionLabel, w->redPixelValue,
                              w->greenPixelValue, w->bluePixelValue};
  std::vector<std::string> atStart;
  for (TLabel* readout : readouts) atStart.push_back(readout->Caption());
  // The scene is 700 by 650, which leaves room for scroll positions of 150 and 120 and puts the
  // mouse position inside the image. Its samples run from 20 to 219; at column 400 and row 300 the
  // sample is 700 % 200 + 20 = 120.
  const std::string scene = h.tempPath("scene.tif");
  writeLibtiffFile(scene, {.width = 700, .height = 650}, std::nullopt,
                   [](int r, int c, int) { return unsigned(r + c) % 200 + 20; });
  // Used for both sessions, so the second display takes the same steps as the first. An ASSERT
  // that fails inside it ends the lambda only.
  auto display = [&] {
    ASSERT_TRUE(h.open({scene}));
    ASSERT_TRUE(h.click("DisplayOneFile"));
    ASSERT_TRUE(ImageForm->Visible());
  };
  display();
  ImageForm->HorzScrollBar()->setPosition(150);
  ImageForm->VertScrollBar()->setPosition(120);
  ImageForm->Image1->mouseMove(400, 300);
  // These two checks make sure the readouts really changed. If the mouse move had no effect,
  // finding the start-up texts after Close would prove nothing.
  ASSERT_EQ(w->xPositionLabel->Caption(), "400");
  ASSERT_NE(w->redPixelValue->Caption(), atStart[2]);

  ASSERT_TRUE(h.click("Close1"));
  for (size_t k = 0; k < atStart.size(); ++k)
    EXPECT_EQ(readouts[k]->Caption(), atStart[k]) << readouts[k]->Name();
  // The same file is shown again, so a scroll position other than 0 could only have come from the
  // closed session.
  display();
  EXPECT_EQ(ImageForm->HorzScrollBar()->Position(), 0);
  EXPECT_EQ(ImageForm->VertScrollBar()->Position(), 0);
  EXPECT_EQ(w->xPositionLabel->Caption(), atStart[0]);
}

// A closed session of six files leaves nothing of itself in the menus or the
// slots: the next session of one file is offered exactly what a first
// session of that file is, and the six-file commands refuse without reading
// a closed file, whether the six came in one open or one at a time.
TEST(SessionReset, AfterSixFilesTheNextSessionIsOfferedWhatAFirstOneIs) {
  Harness h;
  TMainWindow* w = h.main();
  std::vector<std::string> six;
  for (int i = 1; i <= 6; ++i) {
    six.push_back(h.tempPath("closed" + std::to_string(i) + ".tif"));
    writeTiff(six.back());
  }
  const std::string next = h.tempPath("next.tif");
  writeTiff(next);
  // This session comes before any with six files, so its menu state is the one that both later
  // passes have to reproduce.
  ASSERT_TRUE(h.open({next}));
  const std::map<std::string, bool> firstSession = menuState(h);

  for (const bool oneByOne : {true, false}) {
    SCOPED_TRACE(oneByOne ? "six opens" : "one open of six");
    // Ends the one-file session still open from before: the reference session in the first pass,
    // and the session checked at the end of the first pass in the second.
    ASSERT_TRUE(h.click("Close1"));
    if (oneByOne) {
      for (const std::string& file : six) ASSERT_TRUE(h.open({file}));
    } else {
      ASSERT_TRUE(h.open(six));
    }
    // Makes sure the six files did enable a six-file command. Otherwise finding it off later would
    // not show that Close turned it off.
    ASSERT_TRUE(enabled(h, "TasseledCapTransformation1"));
    ASSERT_TRUE(h.click("Close1"));
    ASSERT_TRUE(h.open({next}));

    int differing = 0;
    for (const auto& [name, on] : firstSession) {
      EXPECT_EQ(enabled(h, name), on) << name;
      differing += enabled(h, name) != on;
    }
    EXPECT_EQ(differing, 0);
    EXPECT_EQ(w->fileNameSlots[0], next);
    // Index 0 holds the new file, so the check starts at 1; a name left in any later slot would
    // belong to the closed session.
    for (int k = 1; k < Session::slotCount; ++k) EXPECT_EQ(w->fileNameSlots[k], "") << k;

    // Marks how long the log and the messages are now, so the checks below see only what the
    // six-file commands add.
    const size_t logged = h.log().size();
    const size_t told = h.messages.size();
    for (const char* sixFileCommand :
         {"TasseledCapTransformation1", "LandsatManualInput", "SixDNBands", "SpectralAngleMapper1",
          "ThreeEndMembers1", "SubsetSixBands1"})
      EXPECT_FALSE(h.click(sixFileCommand)) << sixFileCommand;
    EXPECT_EQ(h.log().size(), logged);
    EXPECT_EQ(h.messages.size(), told);

    // Reached all the same, the transform finds no band in the slots the
    // session has not filled, and says so.
    w->TasseledCapTransformation1Click(nullptr);
    // The handler was called directly, past the disabled menu item, so it had to find out for
    // itself that bands were missing. At least one new message shows that it said so.
    EXPECT_GT(h.messages.size(), told);
    const std::vector<std::string> lines = h.log();
    // The six files of the old session are named closed1.tif to closed6.tif and the current one
    // next.tif, so this word in a new line would mean that a closed file was used.
    for (size_t k = logged; k < lines.size(); ++k)
      EXPECT_EQ(lines[k].find("closed"), std::string::npos) << lines[k];
    // The refused transform must not have drawn a result either.
    EXPECT_TRUE(RGBForm->Image1->Picture()->Bitmap()->Empty());
  }
}
