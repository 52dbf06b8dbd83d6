// Fourier Analysis: every item of the menu runs fourierAnalysis with its
// mode. The band of slot 1 is read by its extension, trimmed to an even
// size, and transformed, filtered or handed to the PSF filters.
#include <algorithm>
#include <exception>
#include <fstream>
#include <utility>

#include "app/CommandRun.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "display/PngRowReader.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "formats/l1g/L1gReader.h"
#include "fourier/FFTProcessor.h"
#include "fourier/FourierLimits.h"
#include "fourier/QuadrantSwap.h"
#include "platform/Clock.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "vcl/Canvas.h"

namespace {

enum class Input { tiff, picture, l1g, png };

// What differs between the reading paths once the band is held.
struct InputPath {
  Input input;
  int64_t FourierLimits::*limit;
  bool grayPaletteDisplay;  // results of modes 1 and 2 as an 8-bit gray palette picture
  bool testMode;            // mode 6 runs
  // Block ending: show the band window, enable the save items and Close,
  // reset the file counter; the readouts shown (10 or 15).
  bool showWindowAndSaves;
  bool resetFileCounter;
  bool mapReadouts;
};

const InputPath inputPaths[] = {
    {Input::tiff, &FourierLimits::tiffTransformPixels, true, true, true, true, true},
    {Input::picture, &FourierLimits::pictureTransformPixels, false, false, true, false, false},
    {Input::l1g, &FourierLimits::pictureTransformPixels, false, false, true, false, true},
    {Input::png, &FourierLimits::pictureTransformPixels, false, false, false, false, false},
};

const InputPath& pathFor(Input input) {
  for (const InputPath& path : inputPaths)
    if (path.input == input) return path;
  return inputPaths[0];
}

void log(const std::string& line) { feedback().log(line); }

TBitmap* bandPicture() { return ImageForm->Image1->Picture()->Bitmap(); }

bool acceptedGrayTiff(const TMainWindow& w) {
  return w.grayBandProbed(ProbedDepth::eightOrSixteen);
}

void makeEvenSize(TMainWindow& w) {
  if (w.bandSlot1Rows % 2) {
    --w.bandSlot1Rows;
    w.fourierRowTrimmed = true;
  }
  if (w.bandSlot1Columns % 2) {
    --w.bandSlot1Columns;
    w.fourierColumnTrimmed = true;
  }
}

void freeSlot1Bytes(TMainWindow& w) {
  if (geotiffFileController && w.bandSlot1Bytes) {
    geotiffFileController->releaseBandArray8(w.bandSlot1Bytes, w.bandSlot1Rows);
    w.bandSlot1Bytes = nullptr;
  }
  releaseRows(w.bandSlot1Bytes, w.bandSlot1Rows);
}

// The 16-bit band of a 16-bit TIFF; Close does not free it while the run holds it.
void freeSlot1Words(TMainWindow& w) { releaseRows(w.bandSlot1Words, w.bandSlot1Rows); }

bool showResult(const InputPath& path, TMainWindow& w, unsigned char** band) {
  return withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
    if (path.grayPaletteDisplay) {
      w.use8BitDisplayBitmaps = true;
      return drawer.writeGray8ToImageForm(band, w.bandSlot1Rows, w.bandSlot1Columns);
    }
    return drawer.writeGray24ToImageForm(band, w.bandSlot1Rows, w.bandSlot1Columns);
  });
}

// The coefficient image in bandSlot1Bytes, quadrants swapped so that the
// zero frequency is in the centre. False when the band is too large.
bool makeCoefficientImage(const InputPath& path, TMainWindow& w, bool keepSpectrum) {
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  if (int64_t(rows) * columns >= fourierLimits().*path.limit) {
    Refuse("Your file size is too large and will exceed system memory resources.");
    freeSlot1Bytes(w);
    freeSlot1Words(w);
    return false;
  }
  if (w.dataBitDepth == 16 && w.bandSlot1Words) {
    // The 16-bit load leaves the byte band empty: the image gets its own array.
    auto* manager = new AllocationManager;
    w.bandSlot1Bytes = manager->allocateByteRows(nullptr, rows, columns);
    delete manager;
    fftProcessor->coefficientImage16(w.bandSlot1Words, w.bandSlot1Bytes, rows, columns,
                                     !keepSpectrum);
    freeSlot1Words(w);
  } else {
    fftProcessor->coefficientImage(w.bandSlot1Bytes, rows, columns, !keepSpectrum);
  }
  log("Swappng quadrants");
  log("  ");
  swapQuadrants(w.bandSlot1Bytes, rows, columns);
  return true;
}

bool forwardTransformImage(const InputPath& path, TMainWindow& w) {
  if (!makeCoefficientImage(path, w, false)) return false;
  const bool shown = showResult(path, w, w.bandSlot1Bytes);
  freeSlot1Bytes(w);
  return shown;
}

constexpr TColor pureRed = 0x000000FF;

// Waits in the band window, shown modally, while the person marks in pure
// red the frequencies to remove; then transforms back without them.
bool magnitudeFilter(const InputPath& path, TMainWindow& w) {
  if (!makeCoefficientImage(path, w, true)) return false;
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
    return drawer.writeGray24ToImageForm(w.bandSlot1Bytes, rows, columns);
  });
  ImageForm->setMaskMode(true);
  ImageForm->File1->setEnabled(true);
  ImageForm->Graphics1->setEnabled(true);
  TBitmap* picture = bandPicture();
  picture->Canvas()->Pen()->Color = pureRed;
  picture->Canvas()->Pen()->Width = 4;
  ShowMessage(
      "Using your cursor, mark out any frequencies that you wish to remove from the image.  "
      "Click the 'File' | 'Process' menu selection when done.");
  {
    // File | Process, or any other closing of the window, takes what is marked.
    struct GoesOn {
      bool was = std::exchange(ImageForm->ClosingGoesOn, true);
      ~GoesOn() { ImageForm->ClosingGoesOn = was; }
    } goesOn;
    ImageForm->ShowModal();
  }
  ImageForm->File1->setEnabled(false);
  ImageForm->Graphics1->setEnabled(false);

  auto* manager = new AllocationManager;
  unsigned char** zeroArray = manager->allocateByteRows(nullptr, rows, columns);
  delete manager;
  Feedback& fb = feedback();
  fb.setProgressPosition(0);
  fb.startProgress(rows);
  log("Populating zeroArray");
  log("  ");
  // Only what lies on the picture can be marked.
  const int markedRows = std::min(rows, picture->Height());
  const int markedColumns = std::min(columns, picture->Width());
  TCanvas* canvas = picture->Canvas();
  for (int i = 0; i < rows; ++i) {
    for (int j = 0; j < columns; ++j)
      zeroArray[i][j] = i < markedRows && j < markedColumns && canvas->Pixels(j, i) == pureRed ? 0 : 1;
    fb.stepProgress();
    w.processMessages();
  }
  fb.setProgressShown(false);
  freeSlot1Bytes(w);

  fb.setProgressPosition(0);
  fb.startProgress(rows);
  log("Swappng quadrants for zero array");
  log("  ");
  picture->setSize(0, 0);
  swapQuadrants(zeroArray, rows, columns);
  w.bandSlot1Bytes = fftProcessor->maskAndInverse(zeroArray, rows, columns);
  const bool shown = showResult(path, w, w.bandSlot1Bytes);
  releaseRows(w.bandSlot1Bytes, rows);
  return shown;
}

// The mode run on the held band; true when it showed a result.
bool runMode(const InputPath& path, TMainWindow& w, int mode) {
  switch (mode) {
    case 1:
      return forwardTransformImage(path, w);
    case 2:
      return magnitudeFilter(path, w);
    case 3:
      return w.filterWithFixedPsf(false);
    case 4:
      return w.filterWithFixedPsf(true);
    case 5:
      return w.filterWithVariablePsf(true);
    case 6:
      if (path.testMode) {
        log(" ");
        fftProcessor->testRealTransform(16, 16);
        for (const char* line : {"RealFFT Decoded", "  ", "ImaginaryFFT Decoded", "  "}) log(line);
        return false;
      }
      [[fallthrough]];
    default:
      Refuse("Illegal case number");
      return false;
  }
}

void showReadouts(TMainWindow& w, bool mapReadouts) {
  showReadoutLabels(w);
  if (mapReadouts)
    for (TLabel* label : {w.latitudeCaption, w.latitudeDataLabel, w.longitudeCaption,
                          w.longitudeDataLabel, w.coordinateLabel})
      label->Show();
}

// The loaders' drawer and the L1G reader, whichever the run made.
void deleteL1gReaders() {
  delete inputBmpImage;
  inputBmpImage = nullptr;
  delete l1gReader;
  l1gReader = nullptr;
}

// The band window is shown only with a result: a refused run leaves no
// empty window.
void blockEnding(const InputPath& path, TMainWindow& w, bool shown) {
  delete fftProcessor;
  fftProcessor = nullptr;
  // What the mode did not consume (the test, an unknown mode) is not kept.
  freeSlot1Bytes(w);
  freeSlot1Words(w);
  if (path.showWindowAndSaves) {
    if (shown) ImageForm->Show();
    enableMenuItems(w, {"jpg1", "png2", "bmp3", "GeoTiff1", "Close1"});
  }
  if (path.resetFileCounter) w.fileCounter = 0;
  showReadouts(w, path.mapReadouts);
  delete geotiffFileController;
  geotiffFileController = nullptr;
  deleteL1gReaders();
}

// Even size, the processor, the mode, the block ending; true when the mode
// showed a result.
bool runOnHeldBand(const InputPath& path, TMainWindow& w, int mode) {
  makeEvenSize(w);
  fftProcessor = new FFTProcessor;
  const bool shown = runMode(path, w, mode);
  blockEnding(path, w, shown);
  return shown;
}

void runTiff(TMainWindow& w, int mode) {
  log(w.fileNameSlots[0]);
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  if (!acceptedGrayTiff(w)) {
    Refuse("This does not appear to be an acceptable grayscale image");
    delete geotiffFileController;
    geotiffFileController = nullptr;
    return;
  }
  const bool sixteen = w.bitsPerSample == 16;
  w.dataBitDepth = sixteen ? 16 : 8;
  if (sixteen) w.ownsSlot1Words = false;
  const bool loaded = w.loadGeoTiffSlot1();
  if (sixteen) {
    w.bandSlot1Words = geotiffFileController->band1Array16;
    geotiffFileController->band1Array16 = nullptr;
  } else {
    w.bandSlot1Bytes = geotiffFileController->band1Array;
    geotiffFileController->band1Array = nullptr;
  }
  if (!loaded || (sixteen ? !w.bandSlot1Words : !w.bandSlot1Bytes)) {
    // The loader only logs why.
    EndCommandEarly();
    freeSlot1Bytes(w);
    freeSlot1Words(w);
    delete geotiffFileController;
    geotiffFileController = nullptr;
    return;
  }
  runOnHeldBand(pathFor(Input::tiff), w, mode);
}

void runBmpJpeg(TMainWindow& w, int mode) {
  w.photometric = 1;
  w.dataBitDepth = 8;
  inputBmpImage = new CREATE_BMP_IMAGE;
  w.bandSlot1Bytes = nullptr;
  w.loadBitmapSlot1();
  if (!w.bandSlot1Bytes) {
    delete inputBmpImage;
    inputBmpImage = nullptr;
    return;
  }
  log(w.fileNameSlots[0]);
  runOnHeldBand(pathFor(Input::picture), w, mode);
}

// The band at the size of its scene's metadata; a file shorter than that
// size, or metadata not read, ends the run with what the reader and the
// metadata loader have said.
void runL1g(TMainWindow& w, int mode) {
  w.photometric = 1;
  w.dataBitDepth = 8;
  inputBmpImage = new CREATE_BMP_IMAGE;
  l1gReader = new L1G_READER;
  L1GDataEntryForm->GroupBox2->setEnabled(false);
  w.l1gMetadataOk = w.loadL1gMetadata();
  w.currentRows = w.bandSlot1Rows = w.l1gBandLines;
  w.currentColumns = w.bandSlot1Columns = w.l1gBandSamples;
  makeEvenSize(w);
  if (!readOrSay([&] {
        return l1gReader->hasBandSize(w.fileNameSlots[0], w.l1gBandLines, w.l1gBandSamples) && w.l1gMetadataOk;
      }, "Operation failed.  Check your row and column counts.")) {
    deleteL1gReaders();
    return;
  }
  w.bandSlot1Bytes = nullptr;
  if (!w.loadL1gSlot1()) {
    Refuse("Operation failed.  Check your row and column counts.");
    releaseRows(w.bandSlot1Bytes, w.l1gBandLines);
    deleteL1gReaders();
    return;
  }
  if (w.resamplingCheckBox->Checked()) {
    // The loader down-sampled the band: the held array is that much smaller.
    const int factor = std::max(1, w.resampleFactor);
    w.bandSlot1Rows = w.l1gBandLines / factor;
    w.bandSlot1Columns = w.l1gBandSamples / factor;
  }
  log(w.fileNameSlots[0]);
  runOnHeldBand(pathFor(Input::l1g), w, mode);
}

// Reads the red sample of an RGB file, or a gray file as it is.
bool readPngBand(TMainWindow& w, PngRowReader& png) {
  const int width = png.width(), height = png.height();
  const bool gray = png.pixelBytes() == 1;
  w.bandSlot1Rows = height;
  w.bandSlot1Columns = width;
  if (gray) {
    makeEvenSize(w);
    w.currentRows = w.bandSlot1Rows;
  }
  const int kept = w.bandSlot1Columns;
  auto* manager = new AllocationManager;
  w.bandSlot1Bytes = manager->allocateByteRows(nullptr, height, kept);
  delete manager;
  const bool read = png.readRows([&](int row, const uint8_t* data) {
    unsigned char* line = w.bandSlot1Bytes[row];
    for (int j = 0; j < kept; ++j) line[j] = gray ? data[j] : data[3 * j];
    w.ProgressBar1->StepBy(1);
    w.processMessages();
  });
  if (!read) {
    releaseRows(w.bandSlot1Bytes, height);
    Refuse("Incorrect PNG file type or PNG file read error.");
    return false;
  }
  if (!gray) {
    makeEvenSize(w);
    w.currentRows = w.bandSlot1Rows;
  }
  return true;
}

void pngEnding(TMainWindow& w, bool shown) {
  w.ProgressBar1->Hide();
  log("Done reading .png file.");
  if (shown) ImageForm->Show();
  enableMenuItems(w, {"jpg1", "png2", "bmp3", "GeoTiff1"});
  enableMenuItems(w, {"DisplayOneFile"}, false);
  w.fileCounter = 0;
  imageProcessingInputBox->resetAllDefaults();
  enableMenuItems(w, {"Open1"}, false);
  imageProcessingInputBox->resetChannelLevels();
  enableMenuItems(w, {"FlipImageNS1", "RotateImage180Degrees1"});
  w.colorImageShown = false;
  enableMenuItems(w, {"ZoomOut"});
  w.ZoomFactorTag->Show();
  w.zoomFactorValue->Show();
  enableMenuItems(w, {"EnterCornerCoordinatesandScale"});
}

void runPng(TMainWindow& w, int mode) {
  w.dataBitDepth = 8;
  const std::string& path = w.OpenDialog1->FileName;
  if (!std::ifstream(path, std::ios::binary)) {
    Refuse("Incorrect PNG file type or PNG file read error.");
    return;
  }
  log("[read_png_file] File opened for reading");
  PngRowReader png;
  if (png.start(path, PngRowReader::Conversion::grayOrRgb) != PngRowReader::Start::ready) {
    Refuse("Incorrect PNG file type or PNG file read error.");
    return;
  }
  const bool sized = withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
    return drawer.prepareImageFormBitmap(bandPicture(), png.width(), png.height());
  });
  if (!sized) return EndCommandEarly();
  showPngReadingProgress(w, png.height());
  bool shown = false;
  if (!png.readable()) {
    Refuse("Incompatible PNG file type.");
  } else if (readPngBand(w, png)) {
    shown = runOnHeldBand(pathFor(Input::png), w, mode);
  }
  pngEnding(w, shown);
}

void commonEnding(TMainWindow& w, int64_t start) {
  L1GDataEntryForm->GroupBox2->setEnabled(true);
  w.fileCounter = 0;
  Application->setCursor(crDefault);
  if (!imageProcessingInputBox->saveSettingsCheckbox->Checked())
    imageProcessingInputBox->resetAllDefaults();
  enableMenuItems(w, {"Open1"}, false);
  logElapsedTime(w, start);
}

// After a failure part-way: nothing the run made is left behind.
void releaseRun(TMainWindow& w) {
  Application->setCursor(crDefault);
  w.ProgressBar1->Hide();
  if (fftProcessor) fftProcessor->releaseAll();
  delete fftProcessor;
  fftProcessor = nullptr;
  freeSlot1Bytes(w);
  freeSlot1Words(w);
  delete geotiffFileController;
  geotiffFileController = nullptr;
  deleteL1gReaders();
  L1GDataEntryForm->GroupBox2->setEnabled(true);
}

}  // namespace

void TMainWindow::fourierAnalysis(int mode, TObject*) {
  const int64_t start = processorClock();
  if (informationMessagesOn)
    ShowMessage(
        "This utility is looking for a single grayscale input file to peform FFT operations on.");
  disableOneBandMenus();
  ImageForm->setFreehandDrawing(false);
  const std::string& extension = extensionSlots[0];
  try {
    if (isOneOf(extension, {".tif", ".TIF"}))
      runTiff(*this, mode);
    else if (isOneOf(extension, {".bmp", ".jpg"}))
      runBmpJpeg(*this, mode);
    else if (extension == ".L1G")
      runL1g(*this, mode);
    else if (isOneOf(extension, {".png", ".PNG"}))
      runPng(*this, mode);
    else
      Refuse(
          "You have selected a file type that TESSAVIR does not recognize.  Please make sure you "
          "have selected the correct file type");
  } catch (const EConvertError&) {
    // A number box's text that is no number: its own message, not the
    // failure box, once the run has let go of what it held.
    releaseRun(*this);
    throw;
  } catch (const std::exception&) {
    Refuse("Utility failed.  File size may be too large.");
    releaseRun(*this);
    return;
  }
  commonEnding(*this, start);
}

void TMainWindow::N2DImageTransform1Click(TObject* Sender) { fourierAnalysis(1, Sender); }
void TMainWindow::MagnitudeFilter1Click(TObject* Sender) { fourierAnalysis(2, Sender); }
void TMainWindow::AdjustableGaussianLowPassFilter1Click(TObject* Sender) {
  fourierAnalysis(3, Sender);
}
void TMainWindow::FixedKernelSize51Click(TObject* Sender) { fourierAnalysis(4, Sender); }
void TMainWindow::VariableKernelSize1Click(TObject* Sender) { fourierAnalysis(5, Sender); }
void TMainWindow::Test1Click(TObject* Sender) { fourierAnalysis(6, Sender); }
