/*
 * Shared steps for display commands, which work on the main window's controls and session fields
 * and on the globals ImageForm, resampler and displayBmpImage. Bands are handled as row-pointer
 * arrays whose size travels separately, in the window's current rows and columns, so a step that
 * replaces the bands must also update those fields. The two globals for helper objects are set
 * only while their step runs and are null again once it returns.
 */
#include "display/DisplayCommandSteps.h"

#include <algorithm>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/Resample.h"
#include "display/ResampleInputBox.h"
#include "platform/Clock.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"

void enableMenuItems(TMainWindow& window, std::initializer_list<const char*> names,
                     bool enabled) {
  // A name the menu lacks is skipped, so one list can serve without a check by the caller.
  for (const char* name : names)
    if (TMenuItem* item = window.findMenuItem(name)) item->setEnabled(enabled);
}

void logElapsedTime(TMainWindow& window, int64_t start) {
  // The clock difference is scaled in double and only then narrowed: 2500 ticks give 2.5.
  const float seconds = float(double(processorClock() - start) * 0.001);
  window.Memo1->Lines->Add("Elapsed processing time: " + FloatToStr(seconds));
}

unsigned char** processDisplayedBand(TMainWindow& w, unsigned char** band, int rows,
                                     int columns) {
  const TimageProcessingInputBox* box = imageProcessingInputBox;
  // Contrast and sharpness are held on the track bars in hundredths, so position 150 is passed as
  // 1.5; the other three positions go through unscaled.
  return w.applyInputBoxProcessing(band, rows, columns, float(box->redChannelTrackBar->Position()),
                                   float(box->contrastAdjustTrackBar->Position()) * 0.01f,
                                   float(box->sharpnessTrackBar->Position()) * 0.01f,
                                   box->clippingLevelTrackBar2->Position(),
                                   box->desaturationTrackBar->Position());
}

void finishBandWindow(TMainWindow& w, FinishOptions options) {
  if (options.readouts) w.showCoordinateReadouts();
  ImageForm->Show();
  if (options.thumbnail) w.showGrayThumbnail();
  enableMenuItems(w, {"jpg1", "bmp3", "png2", "GeoTiff1", "FlipImageNS1",
                      "RotateImage180Degrees1", "ZoomOut"});
  w.colorImageShown = false;
  w.ZoomFactorTag->Show();
  w.zoomFactorValue->Show();
  // False leaves the item as it was; it does not disable it.
  if (options.northIsUp) enableMenuItems(w, {"EnterCornerCoordinatesandScale"});
  if (w.informationMessagesOn) ShowMessage("If your image is all black, scroll to the right and down");
}

void showReadoutLabels(TMainWindow& w) {
  for (TLabel* label : {w.xPositionCaption, w.yPositionCaption, w.xPositionLabel,
                        w.yPositionLabel, w.redPixelValueLabel, w.greenPixelValueLabel,
                        w.bluePixelValueLabel, w.redPixelValue, w.greenPixelValue,
                        w.bluePixelValue})
    label->Show();
}

// The comparison is exact, so case matters, and an empty list gives false.
bool isOneOf(const std::string& text, std::initializer_list<const char*> values) {
  return std::any_of(values.begin(), values.end(),
                     [&text](const char* value) { return text == value; });
}

int resampleDisplayedBands(TMainWindow& w, GEOTIFF_FILE_CONTROLLER& controller,
                           std::span<const ControllerBand> bands) {
  ResampleInputBox->ShowModal();
  // Zero or a negative entry becomes 1, which keeps the divisions below valid.
  const int factor = std::max(1, StrToInt(ResampleInputBox->resampleComboBox->Text()));
  w.resampleFactor = factor;
  resampler = new RESAMPLE;
  for (ControllerBand member : bands) {
    // A reference to the controller's own pointer, so the assignment at the end of the loop
    // replaces the band there.
    unsigned char**& band = controller.*member;
    unsigned char** reduced = resampler->resampleBand(band, w.currentRows, w.currentColumns, factor);
    // The old band is released only after its reduction exists, and with the unreduced row count;
    // the sizes must therefore stay unchanged until every band is done.
    controller.releaseBandArray8(band, w.currentRows);
    band = reduced;
  }
  delete resampler;
  resampler = nullptr;
  // Integer division drops the remainder: 1001 rows at factor 4 become 250.
  w.bandSlot1Rows = w.currentRows /= factor;
  w.bandSlot1Columns = w.currentColumns /= factor;
  return factor;
}

// The drawer lives only for the call, so draw must not keep its address for later use.
bool withDisplayDrawer(const std::function<bool(CREATE_BMP_IMAGE&)>& draw) {
  displayBmpImage = new CREATE_BMP_IMAGE;
  const bool result = draw(*displayBmpImage);
  delete displayBmpImage;
  displayBmpImage = nullptr;
  return result;
}

bool startPngPicture(PngRowReader& png, const std::string& path,
                     PngRowReader::Conversion conversion) {
  switch (png.start(path, conversion)) {
    case PngRowReader::Start::cannotOpen:
      Refuse("Incorrect PNG file type or PNG file read error.");
      return false;
    case PngRowReader::Start::abandoned:
      EndCommandEarly();
      return false;
    case PngRowReader::Start::tooLarge:
      Refuse("Processing error.  Memory resources may have been exceeded.");
      return false;
    case PngRowReader::Start::ready:
      break;
  }
  return true;
}

void showRowProgress(TMainWindow& w, int rows) {
  w.ProgressBar1->Show();
  w.Memo1->Lines->Add("  ");
  // The range is set before the position, which starts at 0 and has one unit per row.
  w.ProgressBar1->setMin(0);
  w.ProgressBar1->setMax(rows);
  w.ProgressBar1->setPosition(0);
}

void showPngReadingProgress(TMainWindow& w, int rows) {
  showRowProgress(w, rows);
  w.Memo1->Lines->Add("Reading .png file");
  w.Memo1->Lines->Add("  ");
}
