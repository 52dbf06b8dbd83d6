// Display Files | "Display Single Color Composite Image" and the colour
// coverage it computes for Post Process | "Compute Color Coverage": the
// colour file of band slot 1 in the RGB window and, when asked, its three
// planes in the gray band windows.
#include <algorithm>
#include <vector>

#include "app/CommandRun.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/BandPlanes.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/RGBForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "platform/Clock.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/Feedback.h"

namespace {

// What the two check boxes ask for. Only bands without rgb turns rgbWindow() off; with neither box
// checked the colour picture is still wanted.
struct Request {
  bool rgb;    // "Generate RGB Color Composite Image", only together with the band images
  bool bands;  // "Generate Band Images"
  bool rgbWindow() const { return rgb || !bands; }
};

void log(TMainWindow& w, const std::string& line) { w.Memo1->Lines->Add(line); }

TBitmap* pictureOf(TImage* image) { return image->Picture()->Bitmap(); }

void hideRgbWindow() {
  RGBForm->setClientSize(0, 0);
  RGBForm->Hide();
}

void showRgbWindow(TMainWindow& w) {
  RGBForm->Show();
  w.imageFormShown[TMainWindow::rgbFormIndex] = true;
}

// Used by the PNG and the BMP/JPEG paths once the pictures are filled. The TIFF path shows its
// windows one at a time in drawBandWindows instead.
void showBandWindows(TMainWindow& w) {
  ImageForm->Show();
  ImageForm2->Show();
  ImageForm3->Show();
  w.imageFormShown[TMainWindow::imageFormIndex] = true;
  w.imageFormShown[TMainWindow::imageForm2Index] = true;
  w.imageFormShown[TMainWindow::imageForm3Index] = true;
}

// The common end of every path: the options reset, the file closed to new
// opens and offered for Close.
void endColorDisplay(TMainWindow& w) {
  imageProcessingInputBox->resetAllDefaults();
  enableMenuItems(w, {"Open1"}, false);
  w.resamplingCheckBox->setEnabled(false);
  enableMenuItems(w, {"Close1"});
  w.setCursor(crDefault);
}

// ---- TIFF --------------------------------------------------------------------------------

// The share of coloured pixels (bands not all equal) among the pixels that
// are not black. An all-black image has none: its fraction is 0.
float coloredFraction(unsigned char** a, unsigned char** b, unsigned char** c, int rows,
                      int columns) {
  // A coloured pixel is never black, so colored cannot exceed the pixels counted and the fraction
  // stays within 0 to 1. For (0,0,0), (9,9,9), (9,0,0), (0,5,5): colored is 2, black is 1, counted
  // is 3, and the result is about 0.667.
  long long colored = 0, black = 0;
  for (int r = 0; r < rows; ++r)
    for (int k = 0; k < columns; ++k) {
      const int x = a[r][k], y = b[r][k], z = c[r][k];
      if (x != y || y != z) ++colored;
      if (x == 0 && y == 0 && z == 0) ++black;
    }
  // The cast comes before the multiplication, so the product is formed in 64 bits: 50000 x 50000
  // would not fit in a 32-bit int.
  const long long counted = (long long)rows * columns - black;
  return counted > 0 ? float(double(colored) / double(counted)) : 0.0f;
}

using BandArray = ControllerBand;

// Writes the three bands in the given order, and frees each array as soon as its window is drawn,
// so the memory in use falls as the windows fill. The order holds pointers to members, not arrays,
// so that the controller's own fields can be cleared here.
void drawBandWindows(TMainWindow& w, GEOTIFF_FILE_CONTROLLER& controller,
                     const BandArray (&order)[3]) {
  w.use8BitDisplayBitmaps = true;
  using Writer = bool (CREATE_BMP_IMAGE::*)(unsigned char**, int, int);
  // The tables of writers, windows and flags are read with the same index i, so their entries must
  // stay in the same order.
  const Writer writers[3] = {&CREATE_BMP_IMAGE::writeGray8ToImageForm,
                             &CREATE_BMP_IMAGE::writeGray8ToImageForm2,
                             &CREATE_BMP_IMAGE::writeGray8ToImageForm3};
  TForm* const windows[3] = {ImageForm, ImageForm2, ImageForm3};
  const int flags[3] = {TMainWindow::imageFormIndex, TMainWindow::imageForm2Index,
                        TMainWindow::imageForm3Index};
  for (int i = 0; i < 3; ++i) {
    // A reference to the controller's field: setting it to null below is what keeps
    // displayColorTiff from releasing the same array again.
    unsigned char**& band = controller.*order[i];
    (displayBmpImage->*writers[i])(band, w.currentRows, w.currentColumns);
    w.imageFormShown[flags[i]] = true;
    windows[i]->Show();
    windows[i]->BringToFront();
    controller.releaseBandArray8(band, w.currentRows);
    band = nullptr;
  }
  ImageForm2->Show();
  ImageForm3->BringToFront();
  w.grayscaleCheck->setChecked(true);
  enableMenuItems(w, {"jpg1", "bmp3", "GeoTiff1"});
}

// The picture, its thumbnail and the coverage, band windows or kept bands
// asked for. False when the bands to keep stay with the session.
bool showColorTiff(TMainWindow& w, GEOTIFF_FILE_CONTROLLER& controller, const Request& request,
                   const BandArray (&all)[3], bool loaded, bool resampling) {
  const bool coverage = w.colorCoverageRequested;
  // Reversal swaps the first and third band, so 1, 2, 3 is drawn as 3, 2, 1. Coverage ignores it:
  // the fraction does not depend on the order, and its picture is drawn in file order.
  const bool reversed = w.reverseBandOrder->Checked() && !coverage;
  BandArray order[3] = {all[0], all[1], all[2]};
  if (reversed) std::swap(order[0], order[2]);

  // Draws the colour picture from the arrays when it is wanted beside the bands, or when
  // resampling alone caused them to be read. Without arrays the controller has already drawn it
  // while opening the file.
  if (loaded && (request.rgb || (resampling && !request.bands && !coverage)))
    displayBmpImage->writeRgb24ToRGBForm(controller.*order[0], controller.*order[1],
                                         controller.*order[2], w.currentRows, w.currentColumns);
  if (request.bands && !request.rgb) {
    hideRgbWindow();
  } else {
    RGBForm->Show();
  }
  // For coverage the thumbnail waits until the picture has been drawn in the branch below.
  if (request.rgbWindow() && !coverage) w.showRgbThumbnail();

  // Coverage is tested first and so wins over the band images: when both are asked for, no band
  // window is drawn, and the caller releases the arrays.
  if (coverage && loaded) {
    const float fraction = coloredFraction(controller.band1Array, controller.band2Array,
                                           controller.band3Array, w.currentRows, w.currentColumns);
    log(w, "Total colored area fraction is:  " + FloatToStr(fraction));
    enableMenuItems(w, {"ComputeColorCoverage"}, false);
    displayBmpImage->writeRgb24ToRGBForm(controller.band1Array, controller.band2Array,
                                         controller.band3Array, w.currentRows, w.currentColumns);
    RGBForm->Refresh();
    w.showRgbThumbnail();
  } else if (request.bands && loaded && !w.largeFileOpened) {
    drawBandWindows(w, controller, order);
  } else if (request.bands && loaded) {
    // Too large for band windows: File | Save Grayscale Image | GeoTiff writes them.
    w.bandSlot1Bytes = controller.band1Array;
    w.bandSlot2Bytes = controller.band2Array;
    w.bandSlot3Bytes = controller.band3Array;
    enableMenuItems(w, {"GeoTiff1"});
    w.grayscaleCheck->setChecked(true);
    // The band slots now own the three arrays. False makes the caller skip the release and just
    // clear the controller's pointers; releasing here as well would leave the slots pointing at
    // freed memory.
    return false;
  }
  return true;
}

// Checks the tags already held in the main window, opens the file, then resamples, draws and
// cleans up in that order. The controller lives in a global for the length of the command, while
// the arrays it read are released, or passed to the band slots, before it is deleted.
void displayColorTiff(TMainWindow& w, const Request& request) {
  // In TIFF, compression 1 means uncompressed and photometric 2 means RGB. Planar configuration 1
  // stores the samples of a pixel together, and 2 stores each band as its own plane.
  if (!(w.compression == 1 && w.photometric == 2 &&
        (w.bitsPerSampleCount == 3 || w.bitsPerSampleCount == 4 || w.bitsPerSampleCount == 8) &&
        (w.planarConfiguration == 1 || w.planarConfiguration == 2))) {
    Refuse(
        "Incorrect .tiff file type.  Grayscale image, compressed TIF file (Compression must=1), "
        "incompatible bit depth, etc.");
    return;
  }
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  GEOTIFF_FILE_CONTROLLER& controller = *geotiffFileController;
  const bool resampling = w.resamplingCheckBox->Checked();
  // The dialog is modal, so the user's choices are complete before the file is opened.
  if (w.imageProcessingCheck->Checked()) imageProcessingInputBox->ShowModal();
  // Resampling reduces the three bands in memory, so it reads them too.
  const bool arrays = request.bands || w.colorCoverageRequested || resampling;
  // Without arrays the controller draws the picture itself, into one emptied
  // first so that what it drew can be told.
  TBitmap* rgb = pictureOf(RGBForm->Image1);
  if (!arrays) rgb->setSize(0, 0);
  controller.openTiffFile(w.lastFileName.c_str(), arrays ? 1 : 0);
  // The size is known only after the open. Band slot 1 takes the same size as the current picture.
  w.currentColumns = w.bandSlot1Columns = controller.getColumns();
  w.currentRows = w.bandSlot1Rows = controller.getRows();

  const BandArray all[3] = {&GEOTIFF_FILE_CONTROLLER::band1Array,
                            &GEOTIFF_FILE_CONTROLLER::band2Array,
                            &GEOTIFF_FILE_CONTROLLER::band3Array};
  // One missing band is enough to count as not loaded. The release loop below still frees the one
  // or two arrays that were read.
  const bool loaded = arrays && controller.band1Array && controller.band2Array &&
                      controller.band3Array;
  // A file the controller could not read has had its message: nothing is
  // shown, and the windows and save items are not offered.
  const bool read = arrays ? loaded
                           : !rgb->Empty() && rgb->Height() == w.currentRows &&
                                 rgb->Width() == w.currentColumns;
  if (!read) EndCommandEarly();
  // Done before any drawing from the arrays, so the picture, the coverage and the band windows all
  // use the reduced bands.
  if (read && resampling)
    resampleDisplayedBands(w, controller, loaded ? std::span(all) : std::span<const BandArray>());

  // Stays true when nothing is drawn, so that a partly read set of bands is still released.
  bool release = true;
  if (read)
    release = withDisplayDrawer([&](CREATE_BMP_IMAGE&) {
      return showColorTiff(w, controller, request, all, loaded, resampling);
    });
  // Arrays that drawBandWindows has already released are null by now and are passed over, so none
  // is freed twice.
  for (BandArray array : all) {
    unsigned char**& band = controller.*array;
    if (band && release) controller.releaseBandArray8(band, w.currentRows);
    band = nullptr;
  }

  w.fileCounter = 0;
  endColorDisplay(w);
  if (read) {
    w.showCoordinateReadouts();
    enableMenuItems(w, {"jpg2", "bmp1", "png1", "GeoTiff2", "ColorAdjust1", "Classify1",
                        "FlipImageNS1", "RotateImage180Degrees1"});
    w.colorImageShown = true;
  }
  Form10->setImageHeight(w.currentRows);
  Form10->setImageWidth(w.currentColumns);
  // Deleted only after the arrays were given back through it; the global is then cleared so that
  // it does not dangle.
  delete geotiffFileController;
  geotiffFileController = nullptr;
}

// ---- PNG ---------------------------------------------------------------------------------

void displayColorPng(TMainWindow& w, const Request& request) {
  // The file's rows are read once whatever was asked for. With a colour picture the rows go there
  // and the planes are split from it afterwards; with bands alone each row goes through a one-row
  // buffer straight into the planes.
  PngRowReader png;
  if (!startPngPicture(png, w.fileNameSlots[0], PngRowReader::Conversion::rgb)) return;
  if (!png.readable()) {
    Refuse("Incompatible PNG file type.");
    return;
  }
  const int width = png.width(), height = png.height();
  w.bandSlot1Rows = height;
  w.bandSlot1Columns = width;
  TBitmap* rgb = pictureOf(RGBForm->Image1);
  if (request.rgbWindow() && !withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
        return drawer.prepareRGBFormBitmap(rgb, width, height);
      }))
    return EndCommandEarly();
  showPngReadingProgress(w, height);
  // Called once per row by both passes, to advance the bar and let pending window messages through
  // during a long read.
  auto step = [&w] {
    w.ProgressBar1->StepBy(1);
    feedback().pump();
  };
  if (request.rgbWindow()) {
    const bool read = png.readRows([&](int row, const uint8_t* data) {
      rgbRowToPicture(data, rgb->ScanLine(row), width);
      step();
    });
    // Rows written through ScanLine bypass the canvas, so the bitmap is told of the change once,
    // after the last row.
    rgb->Modified();
    // Hidden before the result is tested, so a failed read does not leave the bar on screen.
    w.ProgressBar1->Hide();
    if (!read) return;
    log(w, "Done reading .png file.");
    showRgbWindow(w);
  }
  if (request.bands) {
    TBitmap* planes[3];
    if (!prepareBandPlanes(width, height,
                           "Processing error.  Memory resources may have been exceeded.", planes))
      return;
    w.use8BitDisplayBitmaps = true;
    // The planes are a second pass over the same number of rows, so the progress starts again
    // here.
    showRowProgress(w, height);
    // The planes come from the RGB picture when it was drawn, else from the file.
    auto split = [&](int row, const uint8_t* bgr) {
      splitIntoPlanes(bgr, planes, row, width);
      step();
    };
    bool read = true;
    if (request.rgb) {
      for (int row = 0; row < height; ++row) split(row, rgb->constScanLine(row));
    } else {
      // Room for one row in blue, green, red order: 640 pixels take 1920 bytes. Widening to size_t
      // first keeps the product out of int arithmetic.
      std::vector<uint8_t> bgr(size_t(width) * 3);
      read = png.readRows([&](int row, const uint8_t* data) {
        rgbRowToPicture(data, bgr.data(), width);
        split(row, bgr.data());
      });
    }
    for (TBitmap* plane : planes) plane->Modified();
    w.ProgressBar1->Hide();
    if (!read) return;
    showBandWindows(w);
    w.grayscaleCheck->setChecked(true);
    enableMenuItems(w, {"jpg1", "bmp3", "GeoTiff1", "Classify1", "FlipImageNS1",
                        "RotateImage180Degrees1"});
    w.colorImageShown = true;
  }
  if (request.rgbWindow()) {
    showRgbWindow(w);
    w.showRgbThumbnail();
    enableMenuItems(w, {"ColorAdjust1"});
  }
  endColorDisplay(w);
  showReadoutLabels(w);
  enableMenuItems(w, {"jpg2", "bmp1", "png1", "GeoTiff2", "ColorAdjust1", "Classify1", "ZoomOut"});
  // A PNG carries no TIFF photometric tag, so the value for RGB is set by hand for code that tests
  // it, as displayColorTiff does.
  w.photometric = 2;
}

// ---- BMP and JPEG ------------------------------------------------------------------------

void displayColorBmpJpeg(TMainWindow& w, const Request& request) {
  // This path draws no pixels itself: the loader object fills the pictures, being told whether
  // bands are wanted, and the code below shows or hides the windows. The object is deleted before
  // the menus are updated.
  colorBmpImage = new CREATE_BMP_IMAGE;
  // A picture that cannot be loaded has had its box; nothing is shown.
  const bool loaded =
      colorBmpImage->loadColorBmpJpegIntoRGBForm(w.fileNameSlots[0], w.extensionSlots[0],
                                                 request.bands) != 0;
  if (loaded && request.bands) {
    if (request.rgb) {
      RGBForm->Show();
      w.showRgbThumbnail();
    } else {
      hideRgbWindow();
    }
    showBandWindows(w);
    w.grayscaleCheck->setChecked(true);
    enableMenuItems(w, {"jpg1", "bmp3", "GeoTiff1"});
    w.use8BitDisplayBitmaps = true;
  }
  // The size comes from the RGB window's picture even for bands alone, when that window is hidden.
  w.bandSlot1Rows = pictureOf(RGBForm->Image1)->Height();
  w.bandSlot1Columns = pictureOf(RGBForm->Image1)->Width();
  if (loaded && request.rgbWindow()) {
    RGBForm->Show();
    w.showRgbThumbnail();
    enableMenuItems(w, {"ColorAdjust1"});
  }
  delete colorBmpImage;
  colorBmpImage = nullptr;

  endColorDisplay(w);
  // A picture that could not be loaded has had its box: nothing is offered.
  if (loaded) {
    enableMenuItems(w, {"Classify1"});
    showReadoutLabels(w);
    enableMenuItems(w, {"jpg2", "bmp1", "png1", "GeoTiff2", "ColorAdjust1", "FlipImageNS1",
                        "RotateImage180Degrees1"});
    w.colorImageShown = true;
  }
  w.photometric = 2;
  // These two boxes steer the TIFF path; the BMP and JPEG path does not read them.
  w.imageProcessingCheck->Hide();
  w.resamplingCheckBox->Hide();
}

}  // namespace

void TMainWindow::DisplayOneColorCompositeImage1Click(TObject*) { displaySingleColorComposite(); }

// Entry point of the command: brings the menus, readouts and check boxes into a known state,
// freezes the choices in a Request, and picks the TIFF, PNG or BMP/JPEG path by the extension in
// slot 0.
void TMainWindow::displaySingleColorComposite() {
  if (informationMessagesOn) ShowMessage("This utility is looking for a single color input file");
  enableMenuItems(*this, {"ZoomOut"});
  // Cleared on each run; the paths that fill gray band windows set it again.
  use8BitDisplayBitmaps = false;
  // Taken after the message box, so the wait for its answer is not counted.
  const int64_t start = processorClock();
  disableOneBandMenus();
  for (TLabel* label :
       {latitudeCaption, longitudeCaption, latitudeDataLabel, longitudeDataLabel, coordinateLabel})
    label->Show();
  // RGB without bands is unchecked, because the colour picture is shown anyway when no bands are
  // asked for: rgb on and bands off becomes both off, and rgbWindow() is still true.
  rgbCheck->setChecked(rgbCheck->Checked() && generateBandImages->Checked());
  const Request request{rgbCheck->Checked(), generateBandImages->Checked()};
  // A one-time reset. It has to come before the TIFF path opens the options dialog, or it would
  // wipe out what the user enters there.
  if (inputBoxResetPending) imageProcessingInputBox->resetGrayscaleDefaults();
  inputBoxResetPending = false;

  const std::string& extension = extensionSlots[0];
  if (isOneOf(extension, {".tif", ".TIF", ".tiff"})) {
    displayColorTiff(*this, request);
  } else if (isOneOf(extension, {".png", ".PNG"})) {
    displayColorPng(*this, request);
  } else if (isOneOf(extension, {".bmp", ".jpg", ".JPG", ".BMP"})) {
    displayColorBmpJpeg(*this, request);
  } else {
    Refuse("Not an acceptable file type");
  }
  logElapsedTime(*this, start);
}
