// Display Files | "Display DT1 DEM Image" and "Dispalay GeoTiff IEEE32
// Elevation Image": an elevation model as a gray picture in the band window,
// with its elevation readout armed.
#include <fstream>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "formats/dted/LoadGraphicImage.h"
#include "geometry/SubsetDataEntryForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/Clock.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

// Whole degrees of one origin coordinate: count digits at offset, the
// hemisphere letter at letterOffset; sign +1 for positive, else -1.
struct OriginDegrees {
  double degrees = 0;
  char hemisphere = 0;
  int sign = -1;
};

// Needs count to be at most 3, the size of the digit buffer. The letter decides the sign: digits
// 105 with letter W and positive E give sign -1 and degrees -105.
OriginDegrees readOriginDegrees(std::ifstream& file, std::streamoff offset, int count,
                                std::streamoff letterOffset, char positive,
                                const char* failure) {
  OriginDegrees origin;
  char digits[3] = {};
  // A read that failed in an earlier call would keep the stream from seeking, so its state is
  // cleared first.
  file.clear();
  file.seekg(offset);
  file.read(digits, count);
  const std::string text(digits, size_t(file.gcount()));
  // A short read sets the end and fail bits, which would block the seek to the letter.
  file.clear();
  file.seekg(letterOffset);
  file.get(origin.hemisphere);
  // Any letter other than positive, and the 0 left when no byte could be read, counts as negative.
  origin.sign = origin.hemisphere == positive ? 1 : -1;
  // Text that is no number leaves degrees at 0, the default the message speaks of, while letter
  // and sign stay as read.
  if (isFloatText(text)) {
    origin.degrees = double(StrToFloat(text)) * origin.sign;
  } else {
    Application->MessageBox(failure, "Conversion Error", MB_OK);
  }
  return origin;
}

void keepOrigin(const OriginDegrees& origin, double& degrees, char& hemisphere, int& sign) {
  degrees = origin.degrees;
  hemisphere = origin.hemisphere;
  sign = origin.sign;
}

}  // namespace

void TMainWindow::DisplayDT1DEMImage1Click(TObject*) {
  const int64_t start = processorClock();
  disableOneBandMenus();
  const std::string& fileName = fileNameSlots[0];
  std::ifstream file;
  if (!isOneOf(extensionSlots[0], {".dt1", ".DT1", ".dt2", ".DT2"})) {
    Refuse("Apprently not a .dt1 DEM.  Check your input files.");
  } else if (file.open(fileName, std::ios::binary); file.is_open()) {
    // Both origins wait in locals until the grid is accepted, since loading can still fail after
    // they are read.
    const OriginDegrees longitude =
        readOriginDegrees(file, 274, 3, 283, 'E',
                          "Failed to parse longitude string.  Using default longitude");
    const OriginDegrees latitude =
        readOriginDegrees(file, 284, 2, 290, 'N',
                          "Failed to parse latitude string.  Using default latitude.");
    file.close();

    LOAD_GRAPHIC_IMAGE loader;
    // The loader is handed the held grid, and getting that same pointer back counts as a refusal
    // below. Without that test the release would free the very grid about to be kept.
    int32_t** grid = loader.loadDtedImage(fileName, demElevations);
    // A cell the reader refused keeps the previous grid with its origin,
    // and offers no save.
    if (loader.getRows() > 0 && grid != demElevations) {
      // The old grid is released with its own row count, so this must come before demRows is
      // overwritten: with 1200 rows replaced by 600, the later order would release the wrong
      // number.
      if (demElevations) AllocationManager().freeInt32Rows(demElevations, demRows);
      demElevations = grid;
      demRows = loader.getRows();
      demColumns = loader.getColumns();
      keepOrigin(longitude, demLongitude, demLongitudeHemisphere, demLongitudeSign);
      keepOrigin(latitude, demLatitude, demLatitudeHemisphere, demLatitudeSign);
      enableMenuItems(*this, {"jpg1", "bmp3", "png2", "SRTMDTED1File1"});
      showReadoutLabels(*this);
    } else {
      EndCommandEarly();
    }
  } else {
    // A file that cannot be opened ends the run without a word.
    EndCommandEarly();
  }
  logElapsedTime(*this, start);
}

namespace {

// Normal and Flipped: the hint, then the display of a 32-bit file.
void floatElevationCommand(TMainWindow& w, const char* hint, bool flip) {
  if (w.informationMessagesOn) ShowMessage(hint);
  if (w.bitsPerSample != 32)
    Refuse("This utility is only valid for IEEE FP32 TIFF files");
  else if (w.displayFloatElevation(flip))
    enableMenuItems(w, {"Savefp32"});
}

}  // namespace

void TMainWindow::Normal1Click(TObject*) {
  floatElevationCommand(*this,
                        "This utility wants an IEEE FP32 elevation file as input.  It will be "
                        "rendered as a grayscale image.",
                        false);
}

void TMainWindow::Flipped1Click(TObject*) {
  floatElevationCommand(*this,
                        "This utility wants an IEEE FP32 elevation file as input. It will be "
                        "mirror flipped N-S and can be saved as an FP32 elevation file",
                        true);
}

namespace {

// Reads the float band of the last file into the session; the controller
// stays in geotiffFileController, owning the band until Close.
void readHeldFloatBand(TMainWindow& w) {
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  GEOTIFF_FILE_CONTROLLER& controller = *geotiffFileController;
  controller.setPixelCountLimit(w.inMemoryPixelLimit);
  controller.setUse8BitDisplayBitmaps(w.use8BitDisplayBitmaps);
  controller.openTiffFile(w.lastFileName.c_str(), 1);
  // Without a band the session fields keep their values, and the caller's test of
  // floatElevationShown and floatBand decides what follows.
  if (!controller.getElevationArray()) {
    delete geotiffFileController;
    geotiffFileController = nullptr;
    return;
  }
  // Once this is set, later runs skip the reading and draw the held band again.
  w.floatElevationShown = true;
  w.currentColumns = w.bandSlot1Columns = controller.getColumns();
  w.currentRows = w.bandSlot1Rows = controller.getRows();
  // Borrowed from the controller. elevationValues views the same rows as integers, so a change
  // made through one is seen through the other.
  w.floatBand = controller.getElevationArray();
  // The GeoTIFF save writes the same 32-bit samples.
  w.elevationValues = reinterpret_cast<int32_t**>(w.floatBand);
}

}  // namespace

// Reads the band if none is held, flips it on request, draws it and then arms the readout. The
// result is true only when a picture was drawn, which floatElevationCommand needs before it offers
// the save.
bool TMainWindow::displayFloatElevation(bool flip) {
  disableOneBandMenus();
  const int64_t start = processorClock();
  if (inputBoxResetPending) imageProcessingInputBox->resetGrayscaleDefaults();
  inputBoxResetPending = false;
  bool drawn = false;
  if (!isOneOf(extensionSlots[0], {".tif", ".TIF", ".tiff"})) {
    Refuse(
        "Incorrect .tiff file type.  Possibly incompatible bit depth or did you mean to select "
        "'Display One Color Composite Image?'");
  } else {
    if (photometric == 1 && compression == 1 && bitsPerSample == 32 &&
        bitsPerSampleCount == 1 && planarConfiguration == 1 && !floatElevationShown)
      readHeldFloatBand(*this);
    if (!floatElevationShown || !floatBand) {
      // Nothing read now or before: there is no band to draw.
      Refuse("This utility is only valid for IEEE FP32 TIFF files");
    } else {
      // The held band itself is flipped, through its integer view, so floatBand draws the new
      // order next. A second Flipped run on the held band turns the rows back.
      if (flip) graphicsProcessor().flipRows32(elevationValues, currentRows, currentColumns);
      drawn = withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
        // The smallest positive sample sets the scale but is not subtracted: with 100 as smallest
        // and 610 as largest the scale is 0.5, so 300 is drawn as 150 and 610 is cut from 305 to
        // 255.
        return drawer.writeFloatGray24ToImageForm(floatBand, currentRows, currentColumns);
      });
      if (!drawn) EndCommandEarly();
    }
    if (drawn) {
      use8BitDisplayBitmaps = false;
      for (TLabel* label : {latitudeCaption, longitudeCaption, latitudeDataLabel,
                            longitudeDataLabel, coordinateLabel, xPositionCaption,
                            yPositionCaption, xPositionLabel, yPositionLabel, redPixelValueLabel,
                            redPixelValue})
        label->Show();
      redPixelValueLabel->setCaption("Elevation");
      ImageForm->setCaption("Elevation Form");
      ImageForm->Show();
      enableMenuItems(*this, {"GeoTiff1", "FlipImageNS1", "RotateImage180Degrees1"});
      // The flip and rotate commands read this to choose the band window instead of the colour
      // window.
      colorImageShown = false;
    }
  }
  // These closing steps run after a refusal too, with whatever sizes the session then holds.
  enableMenuItems(*this, {"DisplayOneFile"}, false);
  fileCounter = 0;
  imageProcessingInputBox->resetAllDefaults();
  fileCounter = 0;
  enableMenuItems(*this, {"Open1"}, false);
  Form10->setImageHeight(currentRows);
  Form10->setImageWidth(currentColumns);
  logElapsedTime(*this, start);
  return drawn;
}
