// Decompose Bundles: one multi-band TIFF file of slot 1 into one GeoTIFF
// file per band, by the controller's splitters; its last item shows a
// GeoCover colour product instead. The splitting commands are one table.
#include <algorithm>
#include <functional>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/RGBForm.h"
#include "platform/FileNames.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

const char* const refusedLayout =
    "Incorrect .tiff file type.  Grayscale image, compressed TIF file (Compression must=1), "
    "incompatible bit depth, etc.";

// The probed layout of slot 1's file.
using LayoutCheck = bool (*)(const Session&);

bool spotLayout(const Session& s) {
  return s.photometric == 2 && s.bitsPerSample == 8 && s.bitsPerSampleCount == 3 &&
         s.planarConfiguration == 1;
}
// Depth and planar configuration are tied together here: 8-bit samples must lie in separate planes
// and 16-bit samples interleaved. The two opposite pairings fail this test; they are what
// naipLayout (8-bit, interleaved) and quickBirdLayout (16-bit, planes) accept.
bool geoEyeLayout(const Session& s) {
  return s.photometric == 2 && s.bitsPerSampleCount == 4 &&
         ((s.bitsPerSample == 8 && s.planarConfiguration == 2) ||
          (s.bitsPerSample == 16 && s.planarConfiguration == 1));
}
bool naipLayout(const Session& s) {
  return s.photometric == 2 && s.bitsPerSample == 8 && s.bitsPerSampleCount == 4 &&
         s.planarConfiguration == 1;
}
bool landsatSixLayout(const Session& s) {
  return s.photometric == 2 && s.bitsPerSample == 8 && s.bitsPerSampleCount == 6 &&
         s.planarConfiguration == 2;
}
bool quickBirdLayout(const Session& s) {
  return s.photometric == 2 && s.bitsPerSample == 16 && s.bitsPerSampleCount == 4 &&
         s.planarConfiguration == 2;
}
bool eightBandLayout(const Session& s) {
  return (s.photometric == 1 || s.photometric == 2) &&
         (s.bitsPerSample == 8 || s.bitsPerSample == 16) && s.bitsPerSampleCount == 8 &&
         (s.planarConfiguration == 1 || s.planarConfiguration == 2);
}
// Narrows eightBandLayout for Saveas16Bit1Click, so an 8-bit bundle is refused there, while
// Saveas8Bit2Click takes both depths.
bool eightBand16Layout(const Session& s) { return eightBandLayout(s) && s.bitsPerSample == 16; }
bool rapidEyeLayout(const Session& s) {
  return s.photometric == 1 && s.bitsPerSample == 16 && s.bitsPerSampleCount == 5 &&
         s.planarConfiguration == 1;
}
// The sample depth is not tested. The sample count also steers DecomposeLandsatGEOCOVERClick: 3 is
// read without a base name, 4 and 8 are split and need one.
bool geoCoverLayout(const Session& s) {
  return s.photometric == 2 &&
         (s.bitsPerSampleCount == 3 || s.bitsPerSampleCount == 4 || s.bitsPerSampleCount == 8) &&
         (s.planarConfiguration == 1 || s.planarConfiguration == 2);
}

const char* const landsatHint =
    "This utility wants a single Landsat reflectance file Planar Configuration=2 containing six "
    "reflectance band files";
const char* const rapidEyeHint =
    "IMPORTANT - This utility wants a five band RapidEye multispectral band file as input.  It "
    "will write the bands as individual 16 bit GeoTiff files.";

enum class Depth { unchanged, eightBit, sixteenBit };

// One row of the command table, read by decompose. Some handlers fill it by position, so the order
// of the fields is part of its use: a field inserted or moved would shift the values of the NAIP
// and RapidEye commands without a compile error where the types convert.
struct DecomposeCommand {
  LayoutCheck layout;
  const char* hint = nullptr;
  // With unchanged, decompose leaves decomposeAs8Bit as the session already has it.
  Depth depth = Depth::unchanged;  // decomposeAs8Bit set or cleared
  int displayBits = 0;             // the RapidEye output bit count (0: not set)
  // Handed to openTiffFile as it stands; the NAIP command is the one that sets it to 1.
  unsigned char loadFlag = 0;
  bool stripsAs16Bit = false;      // a stripped bundle goes to saveBundleAs16Bit
  bool bitShiftOffered = false;    // the options dialog's "Bit Shift Enable" applies
};

bool isTiff(const std::string& extension) { return isOneOf(extension, {".tif", ".TIF", ".tiff"}); }

// Step 10 of every command: the bundle's size as the current and slot-1 size.
void takeBundleSize(TMainWindow& w, const GEOTIFF_FILE_CONTROLLER& controller) {
  // The controller must still exist and have read its file, so callers do this after a successful
  // read and before they delete it.
  w.currentColumns = controller.getColumns();
  w.currentRows = controller.getRows();
  w.bandSlot1Rows = w.currentRows;
  w.bandSlot1Columns = w.currentColumns;
}

// Runs the controller's read or split. False, the command ended early, when
// the reader showed a box: each of its boxes says why it made nothing (a
// layout it cannot split, a file it cannot open).
bool readerSaidNothing(const std::function<void()>& read) {
  // The reader's own result is not used; the box counter is compared instead. If it stood at 4
  // before the read and stands at 5 after it, a box was shown and the command ends. This holds for
  // a box of any kind, so a purely informative message added to the reader would also count as a
  // failure.
  const int told = Application->messageBoxesShown();
  read();
  if (Application->messageBoxesShown() == told) return true;
  EndCommandEarly();
  return false;
}

// Reached after a successful split or picture load, not after a refusal. It closes the way to
// opening another file and leaves Close as the next step, with the options dialog back at its
// defaults.
void endDecomposition(TMainWindow& w) {
  enableMenuItems(w, {"DisplayOneFile"}, false);
  w.fileCounter = 0;
  imageProcessingInputBox->resetAllDefaults();
  enableMenuItems(w, {"Open1"}, false);
  w.resamplingCheckBox->setEnabled(false);
  enableMenuItems(w, {"Close1"});
  w.setCursor(crDefault);
}

// The output base name from the save dialog; empty, the command ended
// early, when cancelled or, after the refusal, when the name is the bundle
// itself.
std::string askBaseName(TMainWindow& w) {
  w.SaveDialog1->Filter = "TIFF|*.tif";
  // The dialog says that its name is the band files' base, not one file's.
  w.SaveDialog1->Title = "Base Name of the Band Files (each band gets its number)";
  const bool chosen = w.SaveDialog1->Execute();
  // The dialog is shared, so the special title is removed before the cancel test; otherwise a
  // cancelled command would leave it for the next user of the dialog.
  w.SaveDialog1->Title.clear();
  if (!chosen) {
    EndCommandEarly();
    return {};
  }
  const std::string base = w.SaveDialog1->FileName;
  if (sameFile(base, w.lastFileName)) {
    Refuse("The output name is the bundle itself: please choose another name.");
    return {};
  }
  w.Memo1->Lines->Add("---Start Ouput File Listing---  ");
  w.Memo1->Lines->Add("  ");
  return base;
}

// Runs one table row: settings, base name, controller, options, layout test, split, cleanup. The
// early returns all come before the controller is created; after that every path runs down to its
// deletion at the end.
void decompose(TMainWindow& w, const DecomposeCommand& command) {
  if (command.hint != nullptr && w.informationMessagesOn) ShowMessage(command.hint);
  w.disableOneBandMenus();
  if (command.depth == Depth::eightBit) w.decomposeAs8Bit = true;
  if (command.depth == Depth::sixteenBit) w.decomposeAs8Bit = false;
  const std::string base = askBaseName(w);
  // askBaseName has already ended the command or refused the name, so a second EndCommandEarly is
  // not wanted here.
  if (base.empty()) return;
  if (!isTiff(w.extensionSlots[0])) return EndCommandEarly();
  // The controller is kept in the global pointer as well as in the local reference, and this
  // function owns it: a return added below this line would leave it allocated and the pointer set.
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  GEOTIFF_FILE_CONTROLLER& controller = *geotiffFileController;
  controller.setOutputBaseName(base);
  TimageProcessingInputBox* options = imageProcessingInputBox;
  if (w.imageProcessingCheck->Checked()) {
    options->bitShiftCheckBoxa->setEnabled(command.bitShiftOffered);
    options->ShowModal();
  }
  // A greyed box can still hold a tick from an earlier command, so the tick counts only when this
  // command offers the shift and the options dialog was asked for.
  const bool shifted = w.imageProcessingCheck->Checked() && command.bitShiftOffered &&
                       options->bitShiftCheckBoxa->Checked();
  // -1 means no shift was asked for, which differs from a shift of 0. With the box ticked, the
  // text "3" gives 3, while "-2" and text that is no number both give 0.
  w.splitBitShift = shifted ? std::max(0, StrToIntDef(options->bitShiftComboBox->Text(), 0)) : -1;
  if (!command.layout(w)) {
    Refuse(refusedLayout);
  } else {
    // Must come before the file is opened, since the split itself happens inside the read below.
    if (command.displayBits != 0) controller.setDisplayBits(command.displayBits);
    const bool split = readerSaidNothing([&] {
      // A tile width of 0 marks a file stored in strips. Tiled bundles go through openTiffFile
      // even when the command asks for 16-bit output.
      if (command.stripsAs16Bit && w.tileWidth == 0)
        controller.saveBundleAs16Bit(w.lastFileName.c_str());
      else
        controller.openTiffFile(w.lastFileName.c_str(), command.loadFlag);
    });
    // On false, readerSaidNothing has already ended the command, so the session keeps its sizes
    // and the menus are not switched.
    if (split) {
      takeBundleSize(w, controller);
      endDecomposition(w);
    }
  }
  // Put back on the refused path as well as after a split, so that a later read does not take over
  // this command's shift.
  w.splitBitShift = -1;
  delete geotiffFileController;
  geotiffFileController = nullptr;
}

}  // namespace

void TMainWindow::ThreeFileSPOTTiled1Click(TObject*) { decompose(*this, {spotLayout}); }

void TMainWindow::DecomposeFourFileGEOEYEBundle1Click(TObject*) {
  decompose(*this, {geoEyeLayout});
}

void TMainWindow::DecomposeFourFileNAIPData1Click(TObject*) {
  // By position: no hint, depth setting untouched, no display bit count, and a load flag of 1.
  decompose(*this, {naipLayout, nullptr, Depth::unchanged, 0, 1});
}

void TMainWindow::DecomposeSixFileLandsatBundleClick(TObject*) {
  decompose(*this, {.layout = landsatSixLayout, .hint = landsatHint, .bitShiftOffered = true});
}

void TMainWindow::DecomposeFourFileDigitalGlobeBundleClick(TObject*) {
  decompose(*this, {.layout = quickBirdLayout, .bitShiftOffered = true});
}

void TMainWindow::Saveas8Bit2Click(TObject*) {
  decompose(*this,
            {.layout = eightBandLayout, .depth = Depth::eightBit, .bitShiftOffered = true});
}

void TMainWindow::Saveas16Bit1Click(TObject*) {
  decompose(*this, {.layout = eightBand16Layout,
                    .depth = Depth::sixteenBit,
                    .stripsAs16Bit = true,
                    .bitShiftOffered = true});
}

void TMainWindow::SaveAs8Bit1Click(TObject*) {
  decompose(*this, {rapidEyeLayout, rapidEyeHint, Depth::unchanged, 8});
}

void TMainWindow::SaveAs16Bit2Click(TObject*) {
  decompose(*this, {rapidEyeLayout, rapidEyeHint, Depth::unchanged, 16});
}

// ---- GeoCover ------------------------------------------------------------------------------

void TMainWindow::DecomposeLandsatGEOCOVERClick(TObject*) {
  use8BitDisplayBitmaps = false;
  disableOneBandMenus();
  for (TLabel* label : {latitudeCaption, longitudeCaption, latitudeDataLabel,
                        longitudeDataLabel, coordinateLabel})
    label->setVisible(true);
  geocoverDecomposed = true;
  // The reset is done once per request: the flag is cleared right after, so options the user sets
  // later are not lost to a second reset.
  if (inputBoxResetPending) imageProcessingInputBox->resetGrayscaleDefaults();
  inputBoxResetPending = false;
  const std::string& extension = extensionSlots[0];
  if (isTiff(extension)) {
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    if (!geoCoverLayout(*this)) {
      Refuse(refusedLayout);
    } else {
      // Four- and eight-sample files are split like the other commands': they
      // need a base name first.
      const bool split = bitsPerSampleCount != 3;
      // An empty base has two meanings here: no name is needed (three samples) or the user gave
      // none. The next condition therefore looks at split as well as at base.
      const std::string base = split ? askBaseName(*this) : std::string();
      // With three samples the read starts at once with an empty base name. With four or eight it
      // starts only when a name was given; otherwise the command has already been ended by
      // askBaseName and the reader is not called.
      const bool read = (!split || !base.empty()) && readerSaidNothing([&] {
        geotiffFileController->setOutputBaseName(base);
        geotiffFileController->openTiffFile(lastFileName.c_str(), 0);
      });
      if (read) {
        takeBundleSize(*this, *geotiffFileController);
        RGBForm->Show();
        endDecomposition(*this);
        enableMenuItems(*this, {"jpg2", "bmp1", "png1", "GeoTiff2", "GeoTiff1"});
      }
    }
    // Outside the layout test, so a refused layout, a cancelled dialog and a finished read all
    // release the controller and get Close enabled.
    delete geotiffFileController;
    geotiffFileController = nullptr;
    enableMenuItems(*this, {"Close1"});
  } else if (isOneOf(extension, {".bmp", ".jpg"})) {
    colorBmpImage = new CREATE_BMP_IMAGE;
    const bool loaded =
        colorBmpImage->loadColorBmpJpegIntoRGBForm(fileNameSlots[0], extension, false) != 0;
    // Deleted before the result is looked at, so the early return below leaves nothing allocated.
    delete colorBmpImage;
    colorBmpImage = nullptr;
    // A picture that could not be loaded has had its box: nothing is shown or offered.
    if (!loaded) return EndCommandEarly();
    // The slot's size comes from the bitmap the loader placed in RGBForm, which is why this waits
    // until the load is known to have succeeded.
    TBitmap* picture = RGBForm->Image1->Picture()->Bitmap();
    bandSlot1Rows = picture->Height();
    bandSlot1Columns = picture->Width();
    RGBForm->Show();
    imageFormShown[rgbFormIndex] = true;
    showRgbThumbnail();
    enableMenuItems(*this, {"ColorAdjust1", "Classify1"});
    endDecomposition(*this);
    for (TLabel* label : {xPositionCaption, yPositionCaption, xPositionLabel, yPositionLabel,
                          redPixelValueLabel, greenPixelValueLabel, bluePixelValueLabel,
                          redPixelValue, greenPixelValue, bluePixelValue})
      label->setVisible(true);
    enableMenuItems(*this, {"jpg2", "bmp1", "png1", "GeoTiff2", "GeoTiff1"});
    // The value the colour layouts above test for, so the session describes the loaded picture as
    // RGB.
    photometric = 2;
    imageProcessingCheck->setVisible(false);
    resamplingCheckBox->setVisible(false);
  } else {
    Refuse("Incorrect .tiff file type.  At present only TIFF, BMP and JPEG supported");
  }
}

void TMainWindow::DecomposeLandsatGEOCOVER1Click(TObject* Sender) {
  DecomposeLandsatGEOCOVERClick(Sender);
}
