// Pre Process | Calibrate Band Files: one 8-bit GeoTIFF band rescaled with
// three typed numbers (WorldView-2 or EO-1 ALI) and shown in the band window.
#include <string>

#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "imageops/GraphicsProcessor.h"
#include "radiometry/CalibrationDataInputForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

enum class Calibration { worldView2, ali };

bool acceptedLayout(const TMainWindow& w) {
  return w.grayBandProbed(ProbedDepth::eightOrSixteen);
}

void showModeEntries(Calibration mode, bool shown) {
  TLabel* const first = mode == Calibration::worldView2 ? Form27->Label1 : Form27->brightnessAdjustLabel;
  TLabel* const second = mode == Calibration::worldView2 ? Form27->Label2 : Form27->offsetLabel;
  first->setVisible(shown);
  second->setVisible(shown);
  Form27->Edit1->setVisible(shown);
}

// The loaded band calibrated and drawn; the band the loader made is freed.
void calibrateAndShow(TMainWindow& w, Calibration mode, unsigned char** band) {
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  graphicsProcessor processor;
  unsigned char** result =
      mode == Calibration::worldView2
          ? processor.calibrateWorldView2Band8(band, rows, columns,
                                               Form27->absoluteCalibrationFactor,
                                               Form27->relativeBandwidth, Form27->scaleFactor)
          : processor.calibrateAliBand8(band, rows, columns, Form27->aliOffset,
                                        Form27->scaleFactor, Form27->aliBrightnessAdjust);
  w.bandSlot1Bytes = result;
  {
    CREATE_BMP_IMAGE drawer;
    drawer.writeGray24ToImageForm(result, rows, columns);
  }
  AllocationManager().freeByteRows(result, rows);
  w.bandSlot1Bytes = nullptr;
  ImageForm->Show();
  for (const char* item : {"jpg1", "bmp3", "GeoTiff1", "Close1"}) w.findMenuItem(item)->setEnabled(true);
  w.grayscaleCheck->setChecked(false);
  w.imageFormShown[TMainWindow::imageFormIndex] = true;
  w.imageFormShown[TMainWindow::imageForm2Index] = true;
  w.showCoordinateReadouts();
}

void calibrateBand(TMainWindow& w, Calibration mode) {
  w.disableOneBandMenus();
  bool& running = mode == Calibration::worldView2 ? w.calibrateWorldView2 : w.calibrateEo1Ali;
  running = true;
  const std::string& extension = w.extensionSlots[0];
  if (extension != ".tif" && extension != ".TIF") {
    Refuse("You have selected a file type that TESSAVIR does not recognize.  Please make sure "
           "you have selected the correct file type");
  } else {
    w.Memo1->Lines->Add(w.fileNameSlots[0]);
    w.probeTiffHeader(w.fileNameSlots[0]);
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    GEOTIFF_FILE_CONTROLLER& controller = *geotiffFileController;
    if (!acceptedLayout(w)) {
      Refuse("Unacceptable TIF file. Check your input file.");
    } else if (!w.loadGeoTiffSlot1() || !controller.band1Array) {
      EndCommandEarly();  // the loader's reader said why
    } else {
      unsigned char** band = controller.band1Array;
      controller.band1Array = nullptr;
      if (mode == Calibration::worldView2)
        Form27->setWorldView2Mode(true);
      else
        Form27->setAliMode(true);
      showModeEntries(mode, true);
      // Closed by its close box, the form cancels: an OK of an earlier run
      // leaves its flag set. Closed without numbers it took, nothing is made.
      if (Form27->ShowModal() == mrOk && Form27->accepted) {
        calibrateAndShow(w, mode, band);
      } else {
        AllocationManager().freeByteRows(band, w.bandSlot1Rows);
        EndCommandEarly();
      }
    }
    delete geotiffFileController;
    geotiffFileController = nullptr;
  }
  w.fileCounter = 0;
  if (!imageProcessingInputBox->saveSettingsCheckbox->Checked())
    imageProcessingInputBox->resetAllDefaults();
  w.findMenuItem("Open1")->setEnabled(false);
  running = false;
  showModeEntries(mode, false);
}

}  // namespace

void TMainWindow::CalibrateWorldView2Band1Click(TObject*) {
  calibrateBand(*this, Calibration::worldView2);
}

void TMainWindow::CalibrateEO1ALIBand1Click(TObject*) { calibrateBand(*this, Calibration::ali); }
