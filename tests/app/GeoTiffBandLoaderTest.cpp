// The GeoTIFF band loaders as a command runs them: File | Open, the main
// window's check boxes and dialogs answered as a person would, then the
// band read through the command's controller, down-sampled, processed and
// drawn. Pixels are compared with libtiff's reading of the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "ShellFixtures.h"
#include "session/AllocationManager.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/GrayTiffFixture.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm4.h"
#include "display/ResampleInputBox.h"
#include "geometry/SubsetDataEntryForm.h"
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/PanSharpenForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/Harness.h"
#include "support/ResampleFactor.h"

namespace {

// What a command does around its loads: a controller and a drawer for the
// run, the loads, then (in the test) a look at the arrays before release.
class CommandRun {
 public:
  // The two objects are put into globals, and controller() reads the same global, so a test finds
  // the loaded bands there. Runs must not overlap: a second one would overwrite both pointers
  // while the first is still alive.
  CommandRun() {
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    displayBmpImage = new CREATE_BMP_IMAGE;
  }
  // Arrays are released before the controller is deleted, because the release methods belong to
  // it. Each release needs the row count the array was made with. It is read from the window at
  // this moment, so a test must not change currentRows or panRows while the run still holds bands.
  ~CommandRun() {
    GEOTIFF_FILE_CONTROLLER* c = geotiffFileController;
    const int rows = MainWindow->currentRows;
    for (unsigned char** band : {c->band1Array, c->band2Array, c->band7Array})
      if (band) c->releaseBandArray8(band, rows);
    // Band 4 takes panRows, since the panchromatic loader leaves currentRows at the size of the
    // other bands: 60 rows against 30 in the test that loads both.
    if (c->band4Array) c->releaseBandArray8(c->band4Array, MainWindow->panRows);
    for (uint16_t** band : {c->band1Array16, c->band2Array16})
      if (band) c->releaseBandArray16(band, rows);
    delete geotiffFileController;
    // The global is cleared as well as deleted, so that later code sees a null pointer and not a
    // dead controller.
    geotiffFileController = nullptr;
    delete displayBmpImage;
    displayBmpImage = nullptr;
  }
  // Runs the loader as the running command.
  bool load(bool (TMainWindow::*loader)()) {
    // Two outcomes are kept apart. That the command ran at all is expected here, while the
    // loader's own result goes back to the caller, so a test can expect a failed load inside a
    // command that ran. The value starts as false in case the loader is never reached.
    bool filled = false;
    EXPECT_TRUE(Application->runCommand([&] { filled = (MainWindow->*loader)(); }));
    return filled;
  }
  GEOTIFF_FILE_CONTROLLER* controller() const { return geotiffFileController; }
};

// An 8-bit bitmap has one byte for a pixel and the other format three, so x = 5 reads byte 5 or
// byte 15. For 8 bits this is the palette index, and for 24 bits just the first channel;
// expectPicture checks that the other two agree with it.
int grayAt(const TBitmap* bitmap, int x, int y) {
  const uint8_t* line = bitmap->ScanLine(y);
  return bitmap->PixelFormat() == pf8bit ? line[x] : line[3 * x];
}

// Every pixel of the picture against expected(row, column).
void expectPicture(const TBitmap* picture, int rows, int columns,
                   const std::function<int(int, int)>& expected) {
  // The size is checked first, so the loops below cannot read past a smaller bitmap. A failed
  // ASSERT leaves only this helper, and the calling test carries on with its next statement.
  ASSERT_EQ(picture->Width(), columns);
  ASSERT_EQ(picture->Height(), rows);
  for (int r = 0; r < rows; ++r) {
    const uint8_t* line = picture->ScanLine(r);
    for (int c = 0; c < columns; ++c) {
      if (picture->PixelFormat() == pf24bit) {
        ASSERT_EQ(line[3 * c], line[3 * c + 1]);
        ASSERT_EQ(line[3 * c], line[3 * c + 2]);
      }
      ASSERT_EQ(grayAt(picture, c, r), expected(r, c)) << "row " << r << ", column " << c;
    }
  }
}

// The lines must appear in this order, but others may stand between them. Each search starts after
// the previous match, so a line listed twice needs two entries in the log. An empty list is found
// in any log.
bool logHasInOrder(const Harness& h, const std::vector<std::string>& lines) {
  const std::vector<std::string> log = h.log();
  auto at = log.begin();
  for (const std::string& line : lines) {
    at = std::find(at, log.end(), line);
    if (at == log.end()) return false;
    ++at;
  }
  return true;
}

// Returns the full path, so a call can stand directly in a list of files to open.
std::string writeBand(Harness& h, const std::string& name, const GrayTiff& spec) {
  const std::string path = h.tempPath(name);
  writeGrayTiff(path, spec);
  return path;
}

}  // namespace

// An 8-bit GeoTIFF in slot 1 with Generate Grayscale Band Images on: the
// band window holds the file's samples, sized and georeferenced.
TEST(GeoTiffBandLoader, EightBitGeoTiffInSlotOneIsShownInTheBandWindow) {
  struct Case {
    const char* name;
    GrayTiff spec;
  };
  // The numbers are width, height, bits per sample and rows per strip, then the big-endian flag.
  // Neither height is a multiple of its strip, so the last strip is short: 37 rows make four
  // strips of 8 and one of 5, and 530 rows make eight of 64 and one of 18.
  const Case cases[] = {
      {"small, little-endian, strips of 8", {41, 37, 8, 8}},
      {"wider than the window, big-endian, strips of 64", {640, 530, 8, 64, true}},
  };
  Harness h;
  TMainWindow* w = h.main();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    GrayTiff spec = test.spec;
    spec.georeferenced = true;
    // The first five letters of the case name give each case its own file, small.tif and
    // wider.tif.
    const std::string path = writeBand(h, std::string(test.name).substr(0, 5) + ".tif", spec);
    h.click("Close1");
    ASSERT_TRUE(h.open({path}));
    EXPECT_EQ(ImageForm->modelType, 1);
    w->grayscaleCheck->setChecked(true);
    w->dataBitDepth = 8;
    // The log keeps growing through both cases, so its length is noted here to pick out the lines
    // of this load below.
    const size_t logBefore = h.log().size();

    CommandRun run;
    ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffSlot1));

    const GraySamples file = readGrayTiff(path);
    const TBitmap* picture = ImageForm->Image1->Picture()->Bitmap();
    EXPECT_EQ(picture->PixelFormat(), pf24bit);
    expectPicture(picture, file.height, file.width,
                  [&](int r, int c) { return file.at(r, c); });
    // The picture was compared in full above. This looks at the controller's own array, indexed by
    // row and then column, at every seventh row and fifth column.
    for (int r = 0; r < file.height; r += 7)
      for (int c = 0; c < file.width; c += 5)
        ASSERT_EQ(run.controller()->band1Array[r][c], file.at(r, c));

    // The scroll ranges follow the image while the client area stops at 500 each way. The 41 by 37
    // image gets a window of its own size; the 640 by 530 one gets 500 by 500 with ranges of 640
    // and 530.
    EXPECT_EQ(ImageForm->HorzScrollBar()->Range(), spec.width);
    EXPECT_EQ(ImageForm->VertScrollBar()->Range(), spec.height);
    EXPECT_EQ(ImageForm->ClientWidth(), std::min(spec.width, 500));
    EXPECT_EQ(ImageForm->ClientHeight(), std::min(spec.height, 500));
    EXPECT_TRUE(ImageForm->Visible());
    EXPECT_TRUE(w->imageFormShown[TMainWindow::imageFormIndex]);

    EXPECT_DOUBLE_EQ(ImageForm->upperLeftX, spec.upperLeftX);
    EXPECT_DOUBLE_EQ(ImageForm->upperLeftY, spec.upperLeftY);
    // X grows with the column, but Y falls as the row number grows, so the height is subtracted
    // for the lower corner.
    EXPECT_DOUBLE_EQ(ImageForm->lowerRightX, spec.upperLeftX + spec.width * spec.pixelSize);
    EXPECT_DOUBLE_EQ(ImageForm->lowerRightY, spec.upperLeftY - spec.height * spec.pixelSize);
    EXPECT_TRUE(ImageForm->isNorthernHemisphere());

    EXPECT_EQ(w->currentRows, spec.height);
    EXPECT_EQ(w->currentColumns, spec.width);
    EXPECT_EQ(w->bandSlot1Rows, spec.height);
    EXPECT_EQ(w->bandSlot1Columns, spec.width);
    EXPECT_EQ(Form10->imageHeight, spec.height);
    EXPECT_EQ(Form10->imageWidth, spec.width);

    const std::vector<std::string> log = h.log();
    const std::vector<std::string> run1(log.begin() + long(logBefore), log.end());
    // These three entries must be direct neighbours in the log, which is why std::search is used
    // and not logHasInOrder, which allows gaps.
    const std::vector<std::string> drawing = {"  ", "Writing image data to the bitmap display object",
                                              "  "};
    EXPECT_TRUE(std::search(run1.begin(), run1.end(), drawing.begin(), drawing.end()) != run1.end());
    EXPECT_TRUE(logHasInOrder(h, {"Reading strip data and decoding.",
                                  "Writing image data to the bitmap display object"}));
    EXPECT_FALSE(w->ProgressBar1->Visible());
  }
}

// Factor 4 on a band of 1000 rows by 999 columns: 250 x 249 from every
// fourth row and column, for slot 1 and, without asking again, slot 2.
TEST(GeoTiffBandLoader, ResamplingKeepsEveryFactorthRowAndColumn) {
  Harness h;
  TMainWindow* w = h.main();
  // 999 is not a multiple of 4, which tests the rounding: 999 / 4 gives 249 columns, the last
  // taken from source column 992. Column 996 exists, but starts an incomplete group and is
  // dropped.
  const GrayTiff spec{999, 1000, 8, 64};
  const std::string first = writeBand(h, "b1.tif", spec);
  const std::string second = writeBand(h, "b2.tif", spec);
  ASSERT_TRUE(h.open({first, second}));
  w->grayscaleCheck->setChecked(true);
  w->resamplingCheckBox->setChecked(true);
  // The answer has to be set up before the loads, because the dialog comes up while the first of
  // them runs.
  answerResampleFactor(h, 1);  // "4"

  CommandRun run;
  ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffSlot1));
  ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffSlot2));
  EXPECT_EQ(std::count(h.modalForms.begin(), h.modalForms.end(), "ResampleInputBox"), 1);

  const GraySamples file = readGrayTiff(first);
  // Result row 2, column 3 must be source row 8, column 12. Both files are written from the same
  // spec, so the samples of the first serve as the expectation for both slots.
  auto source = [&](int i, int j) { return file.at(4 * i, 4 * j); };
  EXPECT_EQ(w->resampleFactor, 4);
  EXPECT_EQ(w->bandSlot1Rows, 250);
  EXPECT_EQ(w->bandSlot1Columns, 249);
  EXPECT_EQ(w->bandSlot2Rows, 250);
  EXPECT_EQ(w->bandSlot2Columns, 249);
  // The current size is the down-sampled one, not that of the file. CommandRun releases the 8-bit
  // arrays by this count.
  EXPECT_EQ(w->currentRows, 250);
  EXPECT_EQ(Form10->imageHeight, 250);
  EXPECT_EQ(Form10->imageWidth, 249);
  for (int i = 0; i < 250; ++i)
    for (int j = 0; j < 249; ++j) {
      ASSERT_EQ(run.controller()->band1Array[i][j], source(i, j));
      ASSERT_EQ(run.controller()->band2Array[i][j], source(i, j));
    }
  expectPicture(ImageForm->Image1->Picture()->Bitmap(), 250, 249, source);
  expectPicture(ImageForm2->Image1->Picture()->Bitmap(), 250, 249, source);
  EXPECT_EQ(ImageForm->HorzScrollBar()->Range(), 249);
  // The same line is asked for twice, so each of the two loads must have logged its own
  // down-sampling.
  EXPECT_TRUE(logHasInOrder(h, {"Resampling input image.", "Resampling input image."}));
}

// The chain runs its operations in its fixed order, each as its box says,
// with the loader's arguments: the same as running them one by one.
TEST(GeoTiffBandLoader, ProcessingChainRunsTheCheckedOperationsInOrder) {
  struct Case {
    const char* name;
    bool preset;  // the pan-sharpening form's Landsat colour enhancement
    // Besides being the expected log, an empty list here marks the case in which the chain must
    // not run.
    std::vector<std::string> operationLines;
  };
  const Case cases[] = {
      {"all six boxes", false,
       {"Applying haze reduction algorithm", "Adjusting contrast.", "Saturation adjust",
        "Adjusting brightness", "Histogram stretch", "Linear histogram stretch"}},
      {"Landsat enhancement preset", true,
       {"Applying haze reduction algorithm", "Adjusting contrast.", "Linear histogram stretch"}},
      {"no box", false, {}},
  };
  Harness h;
  TMainWindow* w = h.main();
  TimageProcessingInputBox* box = imageProcessingInputBox;
  const std::string path = writeBand(h, "chain.tif", {63, 47, 8, 16});
  const GraySamples file = readGrayTiff(path);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    h.click("Close1");
    // The input box is one form shared by the cases, so sliders moved in one pass would otherwise
    // carry over into the next.
    box->resetAllDefaults();
    ASSERT_TRUE(h.open({path}));
    // All six boxes start unticked. Those found ticked after the load were set by the dialog's
    // answer or by the preset, and the calculation by hand follows them.
    for (TCheckBox* check : {box->sharpnessCheckBox, box->contrastAdjustCheckBox,
                             box->saturationCheckBox, box->enableRGBCheckBox,
                             box->contrastStretchCheckBox, box->HistogramStretchCheckBox})
      check->setChecked(false);
    PanSharpenForm->LandsatEnhancementCheckBox->setChecked(test.preset);
    // For the preset the main window's box is left off on purpose. It is expected to be ticked
    // after the load, so the loader has to switch it on itself.
    w->imageProcessingCheck->setChecked(!test.preset && !test.operationLines.empty());
    // Set to true so that a change can be seen: a load that runs the chain must clear it, and one
    // without operations must leave it alone.
    w->use8BitDisplayBitmaps = true;
    // This runs in the middle of the load, when the dialog is shown, so the ticks and sliders are
    // in place before the operations start. With the preset it only confirms and leaves the
    // settings as they are.
    h.onModal("imageProcessingInputBox", [&](TForm*) {
      if (!test.preset) {
        for (TCheckBox* check : {box->sharpnessCheckBox, box->contrastAdjustCheckBox,
                                 box->saturationCheckBox, box->enableRGBCheckBox,
                                 box->contrastStretchCheckBox, box->HistogramStretchCheckBox})
          check->setChecked(true);
        box->sharpnessTrackBar->setPosition(150);
        box->contrastAdjustTrackBar->setPosition(700);
        box->blueChannelTrackBar->setPosition(25);
      }
      return mrOk;
    });
    const size_t logBefore = h.log().size();
    CommandRun run;
    ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffSlot1));

    // The same operations by hand, in the chain's order, on libtiff's samples.
    AllocationManager manager;
    // Each operation returns the array to go on with, so expected is reassigned at every step, and
    // the last pointer is the one compared and freed.
    unsigned char** expected = manager.allocateByteRows(nullptr, file.height, file.width);
    for (int r = 0; r < file.height; ++r)
      for (int c = 0; c < file.width; ++c) expected[r][c] = uint8_t(file.at(r, c));
    graphicsProcessor byHand;
    const int rows = file.height, columns = file.width;
    // The hundredths on the slider become a factor: position 150 gives 1.5, and the preset's 233
    // gives 2.33.
    if (box->sharpnessCheckBox->Checked())
      expected = byHand.sharpen8(expected, rows, columns, box->sharpnessTrackBar->Position() * 0.01f);
    // The slider counts downwards from 2100: position 700 gives 2093, and the preset's 1000 gives
    // 2090.
    if (box->contrastAdjustCheckBox->Checked())
      expected = byHand.adjustContrast8(expected, rows, columns,
                                        2100.0f - box->contrastAdjustTrackBar->Position() * 0.01f);
    // The dialog's answer does not move these two sliders, so they are read from the form, as the
    // loader left them.
    if (box->saturationCheckBox->Checked())
      expected = byHand.adjustSaturation8(expected, rows, columns,
                                          box->clippingLevelTrackBar2->Position(),
                                          box->desaturationTrackBar->Position());
    if (box->enableRGBCheckBox->Checked())
      expected = byHand.adjustBrightness8(expected, rows, columns,
                                          float(box->blueChannelTrackBar->Position()));
    if (box->contrastStretchCheckBox->Checked())
      expected = byHand.proportionalStretch8(expected, rows, columns);
    if (box->HistogramStretchCheckBox->Checked())
      expected = byHand.linearStretch8(expected, rows, columns);

    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c)
        ASSERT_EQ(run.controller()->band1Array[r][c], expected[r][c]) << r << ", " << c;
    manager.freeByteRows(expected, rows);

    const std::vector<std::string> log = h.log();
    std::vector<std::string> operations;
    // Whole entries are compared, so "Linear histogram stretch" does not also count as "Histogram
    // stretch", and an entry is collected once at most.
    for (size_t i = logBefore; i < log.size(); ++i)
      for (const char* line : {"Applying haze reduction algorithm", "Adjusting contrast.",
                               "Saturation adjust", "Adjusting brightness", "Histogram stretch",
                               "Linear histogram stretch"})
        if (log[i] == line) operations.push_back(line);
    // The by-hand run logs the same lines again after the loader's.
    ASSERT_EQ(operations.size(), 2 * test.operationLines.size());
    // The first half belongs to the loader and the second to the calculation by hand. With all six
    // boxes there are twelve entries, and the first six are checked for their order.
    EXPECT_EQ(std::vector<std::string>(operations.begin(), operations.begin() + long(test.operationLines.size())),
              test.operationLines);
    EXPECT_EQ(w->use8BitDisplayBitmaps, test.operationLines.empty());
    // The test sets none of these values itself; they must come from the preset.
    if (test.preset) {
      EXPECT_TRUE(w->imageProcessingCheck->Checked());
      EXPECT_EQ(box->sharpnessTrackBar->Position(), 233);
      EXPECT_EQ(box->contrastAdjustTrackBar->Position(), 1000);
      EXPECT_TRUE(box->enablePostCheckBox->Checked());
      EXPECT_EQ(box->postRedTrackBar->Position(), 20);
      EXPECT_EQ(box->postGreenTrackBar->Position(), 15);
      EXPECT_EQ(box->postBlueTrackBar->Position(), 20);
    }
    PanSharpenForm->LandsatEnhancementCheckBox->setChecked(false);
  }
}

// A file the controller cannot fill: the loader says so, nothing is drawn,
// no array is left to work on, and the session goes on.
TEST(GeoTiffBandLoader, UnreadableFilesAreReportedToTheCaller) {
  struct Case {
    const char* name;
    // A function and not a path, because the table is built before the harness that supplies the
    // temporary folder exists.
    std::function<std::string(Harness&)> file;
    std::string logLine;
    std::string message;  // "" when none
  };
  const Case cases[] = {
      {"not a TIFF",
       [](Harness& h) {
         const std::string path = h.tempPath("text.tif");
         writeText(path, "just some words\n");
         return path;
       },
       "File Read Error.  Not a .tif file.", ""},
      {"compressed",
       [](Harness& h) {
         GrayTiff spec{40, 30};
         spec.compression = COMPRESSION_LZW;
         return writeBand(h, "lzw.tif", spec);
       },
       "Not an acceptabe .tiff file.", ""},
      {"too large to allocate",
       [](Harness& h) {
         const std::string path = h.tempPath("huge.tif");
         // 50000 x 50000 is 2,500,000,000 pixels, more than a signed 32-bit integer can hold.
         writeSparseGrayTiff(path, 50000, 50000);
         return path;
       },
       "The image of 50000 x 50000 pixels is too large to load.",
       "Processing error.  Memory resources may have been exceeded."},
  };
  Harness h;
  TMainWindow* w = h.main();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    h.click("Close1");
    const std::string path = test.file(h);
    h.open({path});
    // File | Open refuses a file that is no TIFF at all; a command may still
    // be handed one in its slot.
    w->fileNameSlots[0] = path;
    w->grayscaleCheck->setChecked(true);
    // An earlier step may have left the window visible. Hiding it first means that finding it
    // visible afterwards can only be the loader's doing.
    ImageForm->Hide();
    // Counted after the file is opened, so that a message from File | Open is not taken for one
    // from the loader.
    const size_t messagesBefore = h.messages.size();
    CommandRun run;
    EXPECT_FALSE(run.load(&TMainWindow::loadGeoTiffSlot1));
    EXPECT_TRUE(h.logContains(test.logLine));
    EXPECT_EQ(run.controller()->band1Array, nullptr);
    EXPECT_FALSE(ImageForm->Visible());
    EXPECT_TRUE(h.exitCodes.empty());
    // The first two files are reported in the log alone; the one that is too large must also bring
    // up exactly one message.
    if (test.message.empty()) {
      EXPECT_EQ(h.messages.size(), messagesBefore);
    } else {
      ASSERT_EQ(h.messages.size(), messagesBefore + 1);
      EXPECT_EQ(h.messages.back().text, test.message);
    }
  }
}

// Sixteen-bit bands into the 8-bit array: scaled against the file's
// MaxSampleValue (little-endian slot 1) or the largest sample found.
TEST(GeoTiffBandLoader, SixteenBitBandsAreScaledToEightBits) {
  struct Case {
    const char* name;
    GrayTiff spec;
  };
  GrayTiff withMaximum{45, 33, 16, 8};
  withMaximum.maxSampleValue = 2047;
  GrayTiff bigEndian{45, 33, 16, 8, true};
  const Case cases[] = {{"MaxSampleValue 2047", withMaximum}, {"big-endian, scanned", bigEndian}};
  Harness h;
  TMainWindow* w = h.main();
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    h.click("Close1");
    const std::string path = writeBand(h, test.spec.bigEndian ? "be16.tif" : "le16.tif", test.spec);
    ASSERT_TRUE(h.open({path}));
    w->grayscaleCheck->setChecked(true);
    w->dataBitDepth = 8;
    CommandRun run;
    ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffSlot1));

    const GraySamples file = readGrayTiff(path);
    // A negative value means that the spec sets no maximum. The largest sample of the whole file
    // is then the expected divisor.
    int maximum = test.spec.maxSampleValue;
    if (maximum < 0) maximum = *std::max_element(file.values.begin(), file.values.end());
    EXPECT_TRUE(h.logContains(" MaxSampleValue is: " + std::to_string(maximum)));
    // Integer division drops the fraction: with a maximum of 2047 a sample of 1000 becomes 255000
    // / 2047 = 124. The cap matters when samples exceed the maximum the file declares, as 3000
    // would give 373. The product stays within an int even for 65535.
    auto scaled = [&](int r, int c) { return std::min(file.at(r, c) * 255 / maximum, 255); };
    expectPicture(ImageForm->Image1->Picture()->Bitmap(), file.height, file.width, scaled);
  }
}

// A data depth of 12 with both arrays kept: slot 1 is drawn as an 8-bit
// picture without log lines, slot 2 as a 24-bit one.
TEST(GeoTiffBandLoader, DeepDataDrawsSlotOneAsEightBitPalette) {
  Harness h;
  TMainWindow* w = h.main();
  GrayTiff spec{30, 20, 16, 5};
  spec.maxSampleValue = 4095;
  const std::string first = writeBand(h, "d1.tif", spec);
  const std::string second = writeBand(h, "d2.tif", spec);
  ASSERT_TRUE(h.open({first, second}));
  w->grayscaleCheck->setChecked(true);
  w->dataBitDepth = 12;
  w->keepBoth8And16Bit = true;
  CommandRun run;
  ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffSlot1));
  // The log is copied before slot 2 is loaded, so the count covers the drawing of slot 1 alone.
  const std::vector<std::string> log = h.log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "Writing image data to the bitmap display object"), 0);
  EXPECT_EQ(ImageForm->Image1->Picture()->Bitmap()->PixelFormat(), pf8bit);
  EXPECT_EQ(ImageForm->Image1->Picture()->Bitmap()->Width(), 30);
  ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffSlot2));
  EXPECT_EQ(ImageForm2->Image1->Picture()->Bitmap()->PixelFormat(), pf24bit);
  // The five-file commands' slot 1: always 24-bit, and no dialog for the chain.
  auto releaseSlot1 = [&run] {
    // Slot 1 is loaded three times in this test, and its two arrays are given back before each
    // reload. The 20 is the row count of the file and must change with the spec above.
    run.controller()->releaseBandArray8(run.controller()->band1Array, 20);
    run.controller()->releaseBandArray16(run.controller()->band1Array16, 20);
  };
  releaseSlot1();
  w->imageProcessingCheck->setChecked(true);
  // Earlier loads may have shown dialogs, so the test compares the count before and after and does
  // not expect zero.
  const size_t dialogs = h.modalForms.size();
  ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffSlot1ForFiveFile));
  EXPECT_EQ(h.modalForms.size(), dialogs);
  EXPECT_EQ(ImageForm->Image1->Picture()->Bitmap()->PixelFormat(), pf24bit);
  // Switched off again because the last load is compared with plainly scaled samples, which the
  // processing chain would alter.
  w->imageProcessingCheck->setChecked(false);
  releaseSlot1();
  ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffSlot1));
  const GraySamples file = readGrayTiff(first);
  // The 16-bit array keeps the samples as they are in the file, while the picture is scaled: a
  // sample of 2048 is drawn as 2048 * 255 / 4095 = 127.
  EXPECT_EQ(run.controller()->band1Array16[3][4], file.at(3, 4));
  expectPicture(ImageForm->Image1->Picture()->Bitmap(), 20, 30,
                [&](int r, int c) { return file.at(r, c) * 255 / 4095; });
}

// The panchromatic loader keeps its own size and leaves the current size;
// a plain slot is read and sized, and drawn nowhere.
TEST(GeoTiffBandLoader, PanchromaticAndPlainSlots) {
  Harness h;
  TMainWindow* w = h.main();
  std::vector<std::string> files;
  for (int slot = 1; slot <= 7; ++slot) {
    // Slot 4 is twice as wide and high as the others, so a size stored in the wrong place shows
    // up. The list counts from 0, so slot 4 is files[3] and slot 7 is files[6].
    const GrayTiff spec = slot == 4 ? GrayTiff{80, 60, 8, 16} : GrayTiff{40, 30, 8, 16};
    files.push_back(writeBand(h, "s" + std::to_string(slot) + ".tif", spec));
  }
  ASSERT_TRUE(h.open(files));
  w->grayscaleCheck->setChecked(true);
  CommandRun run;
  // Slot 1 goes first to set the current size to 30 by 40, which the panchromatic load after it
  // must leave unchanged.
  ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffSlot1));
  ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffPanSlot4));
  EXPECT_EQ(w->panRows, 60);
  EXPECT_EQ(w->panColumns, 80);
  EXPECT_EQ(w->bandSlot4Rows, 60);
  EXPECT_EQ(w->bandSlot4Columns, 80);
  EXPECT_EQ(w->currentRows, 30);
  EXPECT_EQ(w->currentColumns, 40);
  // Unlike the current size, the size on this form does follow the panchromatic band.
  EXPECT_EQ(Form10->imageHeight, 60);
  EXPECT_TRUE(w->imageFormShown[TMainWindow::imageForm4Index]);
  const GraySamples pan = readGrayTiff(files[3]);
  expectPicture(ImageForm4->Image1->Picture()->Bitmap(), 60, 80,
                [&](int r, int c) { return pan.at(r, c); });

  // The bitmap is emptied beforehand, so that it can still be empty below only if the load of slot
  // 7 did not draw in this window.
  ImageForm2->Image1->Picture()->Bitmap()->setSize(0, 0);
  ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffSlot7));
  EXPECT_EQ(w->bandSlot7Rows, 30);
  EXPECT_EQ(w->bandSlot7Columns, 40);
  const GraySamples seventh = readGrayTiff(files[6]);
  // This is the very last sample of the band. It lies in the short second strip, which has 14 rows
  // after a first one of 16.
  EXPECT_EQ(run.controller()->band7Array[29][39], seventh.at(29, 39));
  EXPECT_TRUE(ImageForm2->Image1->Picture()->Bitmap()->Empty());
}

// A 16-bit panchromatic band: scaled against its largest sample, which the
// pan header always looks for (only slot 1 takes the file's MaxSampleValue).
TEST(GeoTiffBandLoader, SixteenBitPanchromaticBandIsScaledToItsMaximum) {
  Harness h;
  TMainWindow* w = h.main();
  std::vector<std::string> files;
  for (int slot = 1; slot <= 4; ++slot) {
    GrayTiff spec = slot == 4 ? GrayTiff{64, 48, 16, 10} : GrayTiff{32, 24, 8, 10};
    // The 60000 is written to the file to be passed over: the expected scale below comes from the
    // samples.
    spec.maxSampleValue = slot == 4 ? 60000 : -1;
    files.push_back(writeBand(h, "p" + std::to_string(slot) + ".tif", spec));
  }
  ASSERT_TRUE(h.open(files));
  w->grayscaleCheck->setChecked(true);
  CommandRun run;
  ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffPanSlot4));
  const GraySamples pan = readGrayTiff(files[3]);
  const int maximum = *std::max_element(pan.values.begin(), pan.values.end());
  EXPECT_TRUE(h.logContains(" MaxSampleValue is: " + std::to_string(maximum)));
  expectPicture(ImageForm4->Image1->Picture()->Bitmap(), 48, 64,
                [&](int r, int c) { return pan.at(r, c) * 255 / maximum; });
  EXPECT_FALSE(w->ProgressBar1->Visible());
}

// The float band readers: slot index 2 reads slot 3's 16-bit file through a
// controller of their own, by gain 0.0001 or 1, with the fill values 0.
TEST(GeoTiffBandLoader, FloatBandReadersReadTheSlotsSixteenBitFile) {
  Harness h;
  TMainWindow* w = h.main();
  const int rows = 6, columns = 5;
  std::vector<uint16_t> samples(size_t(rows) * columns);
  // A rising series from 7 to 2907 gives each position its own value, so a swapped row or column
  // is noticed. A few positions are then replaced by special values.
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = uint16_t(100 * i + 7);
  samples[3] = 5000;
  // Stored as the unsigned pattern 55537, so it is recognised as a fill value only if the reader
  // treats the samples as signed.
  samples[4] = uint16_t(int16_t(-9999));
  samples[6] = 20000;  // a fill value inside a full strip
  // An ordinary negative sample, in row 2, column 1. It must stay negative and not be cleared like
  // the fill values: -42 unscaled, or -0.0042 scaled.
  samples[11] = uint16_t(int16_t(-42));
  struct Case {
    const char* name;
    bool bigEndian;
    bool scaled;
  };
  for (const Case& test : {Case{"little-endian, scaled", false, true},
                           Case{"big-endian, unscaled", true, false}}) {
    SCOPED_TRACE(test.name);
    h.click("Close1");
    GrayTiff band16{columns, rows, 16, 2, test.bigEndian};
    band16.samples = samples;
    // The two small 8-bit files only take up the first two slots, so that the 16-bit file lands at
    // slot index 2. The first is used again below as a file to be refused.
    const std::vector<std::string> files = {writeBand(h, "f1.tif", {9, 8}),
                                            writeBand(h, "f2.tif", {9, 8}),
                                            writeBand(h, "f3.tif", band16)};
    ASSERT_TRUE(h.open(files));
    // Starts at -1, which none of the expected results equals, so a sample the reader skips makes
    // the comparison fail.
    std::vector<float> values(samples.size(), -1.0f);
    // The band is a table of row pointers into the single block above, with row r starting at r *
    // 5. The reader fills the caller's memory, so the block has to outlive the call.
    std::vector<float*> band(rows);
    for (int r = 0; r < rows; ++r) band[size_t(r)] = values.data() + size_t(r) * columns;
    float** result = nullptr;
    ASSERT_TRUE(Application->runCommand([&] {
      result = test.scaled ? w->readFloatBand(band.data(), 2, 0, rows, columns)
                           : w->readFloatBandUnscaled(band.data(), 2, 0, rows, columns);
    }));
    // On success the reader hands back the pointer it was given; on refusal it returns null, as
    // checked further down.
    EXPECT_EQ(result, band.data());
    EXPECT_EQ(geotiffFileController, nullptr);
    // The size goes into the fields of slot 1, although the band was read from slot index 2.
    EXPECT_EQ(w->bandSlot1Rows, rows);
    EXPECT_EQ(w->bandSlot1Columns, columns);
    const GraySamples file = readGrayTiff(files[2]);
    for (int r = 0; r < rows; ++r)
      for (int c = 0; c < columns; ++c) {
        const int16_t s = int16_t(file.at(r, c));
        const float value = (s == -9999 || s == 20000) ? 0.0f : float(s);
        EXPECT_FLOAT_EQ(band[size_t(r)][c], test.scaled ? 1.0e-4f * value : value) << r << ", " << c;
      }
    EXPECT_FLOAT_EQ(band[0][3], test.scaled ? 0.5f : 5000.0f);
  }

  // An 8-bit file, or a 16-bit one of another size than the band: nothing
  // is read, the array is left as it was and the read says so.
  std::vector<float> untouched(72, 7.0f);
  // The same layout for 8 rows of 9 floats, 72 in all. That is large enough for each of the sizes
  // asked for below.
  std::vector<float*> rowsOf8(8);
  for (int r = 0; r < 8; ++r) rowsOf8[size_t(r)] = untouched.data() + size_t(r) * 9;
  struct Refused {
    int slotIndex, rows, columns;
  };
  // The first request has the right size but names an 8-bit file. The other two name the 16-bit
  // file with one row too few and with one column too many.
  for (const Refused& refused : {Refused{0, 8, 9}, Refused{2, rows - 1, columns}, Refused{2, rows, columns + 1}}) {
    // Starts as a valid pointer, so a null afterwards must have come from the reader.
    float** result = rowsOf8.data();
    ASSERT_TRUE(Application->runCommand(
        [&] { result = w->readFloatBand(rowsOf8.data(), refused.slotIndex, 0, refused.rows, refused.columns); }));
    EXPECT_EQ(result, nullptr) << refused.slotIndex << " " << refused.rows;
  }
  EXPECT_TRUE(h.logContains(h.main()->fileNameSlots[0] + " could not be read as a 16-bit band of 8 rows and 9 columns."));
  EXPECT_TRUE(std::all_of(untouched.begin(), untouched.end(), [](float v) { return v == 7.0f; }));
}

// Deeper data without the keep-both flag: only the 16-bit array is filled,
// so nothing is down-sampled, processed or drawn, and the sizes are kept.
TEST(GeoTiffBandLoader, DeepDataWithoutEightBitArrayIsOnlyRead) {
  Harness h;
  TMainWindow* w = h.main();
  GrayTiff spec{30, 20, 16, 5};
  const std::string path = writeBand(h, "deep.tif", spec);
  ASSERT_TRUE(h.open({path}));
  // Drawing, down-sampling and processing are all switched on, so their absence below is due to
  // the missing 8-bit array and not to an option left off.
  w->grayscaleCheck->setChecked(true);
  w->resamplingCheckBox->setChecked(true);
  w->imageProcessingCheck->setChecked(true);
  w->dataBitDepth = 16;
  w->keepBoth8And16Bit = false;
  CommandRun run;
  ASSERT_TRUE(run.load(&TMainWindow::loadGeoTiffSlot1));
  EXPECT_EQ(run.controller()->band1Array, nullptr);
  ASSERT_NE(run.controller()->band1Array16, nullptr);
  const GraySamples file = readGrayTiff(path);
  // The last sample of the last strip shows that the file was read to its end.
  EXPECT_EQ(run.controller()->band1Array16[19][29], file.at(19, 29));
  EXPECT_TRUE(h.modalForms.empty());
  EXPECT_TRUE(ImageForm->Image1->Picture()->Bitmap()->Empty());
  // The slot keeps the file's full 20 by 30, not divided by a factor, although the resampling box
  // is ticked.
  EXPECT_EQ(w->bandSlot1Rows, 20);
  EXPECT_EQ(w->bandSlot1Columns, 30);
  EXPECT_EQ(Form10->imageWidth, 30);
}
