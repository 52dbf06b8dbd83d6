// Pre Process | Iterative Interpolation | JPEG/BMP: the pixels of value 0 and
// 255 of one gray picture filled by the sparse least-squares interpolation,
// started from a Laplacian estimate.
#include <cstdint>
#include <string>

#include "app/CommandRun.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "gapfill/LsqrDrivers.h"
#include "session/AllocationManager.h"

namespace {

void disableInterpolationChoices() {
  TimageProcessingInputBox& box = *imageProcessingInputBox;
  box.Offset->setEnabled(false);
  box.Laplacian->setEnabled(false);
  box.bilinearRadioButton->setEnabled(false);
}

// Overwrites whatever an earlier run left in the dialog, so each run opens with the same presets:
// 10, 10 and 4 iterations.
void presetOptionsDialog() {
  TimageProcessingInputBox& box = *imageProcessingInputBox;
  box.LSQR->setChecked(true);
  for (TCheckBox* check : {box.LSQRCheckBox, box.laplacianCheckBox, box.ThinPlateCheckBox})
    check->setChecked(true);
  box.LSQRComboBox->setText("10");
  box.laplacianComboBox->setText("10");
  box.ThinPlateComboBox->setText("4");
  disableInterpolationChoices();
}

}  // namespace

void TMainWindow::JPEGBMP1Click(TObject*) {
  imageProcessingInputBox->GroupBox3->Show();
  imageProcessingInputBox->intensityArrayComboBox->Hide();
  disableOneBandMenus();
  const std::string& extension = extensionSlots[0];
  if (extension != ".bmp" && extension != ".jpg") return Refuse(notAcceptableFileType);
  // A failed load leaves the command before the band is extracted, so there is nothing to release
  // yet.
  if (!readOrSay([&] { return CREATE_BMP_IMAGE().loadBmpJpegIntoImageForm(ImageForm, fileNameSlots[0], extension); },
                 notAcceptableFileType))
    return;

  inputBmpImage = new CREATE_BMP_IMAGE;
  unsigned char** band = inputBmpImage->extractRowMajorBandFromImageForm();
  currentColumns = inputBmpImage->getWidth();
  currentRows = inputBmpImage->getHeight();
  const int rows = currentRows, columns = currentColumns;
  // Both size checks come after the band and inputBmpImage exist, so their refusals must release
  // the two; returning directly would leak them.
  auto stop = [&](const char* message) {
    Refuse(message);
    releaseRows(band, rows);
    delete inputBmpImage;
    inputBmpImage = nullptr;
  };
  // The product is taken in 64 bits so that a huge picture cannot overflow int and slip past the
  // limit: 3000 x 3000 = 9,000,000 pixels is refused, 2999 x 3000 = 8,997,000 goes on.
  if (int64_t(rows) * columns > 8999999)
    return stop("Input file too large.  Memory resources exceeded.");
  // The system needs a neighbour on every side of each pixel.
  if (rows < 2 || columns < 2)
    return stop("The picture must be at least two pixels high and two pixels wide.");
  bandSlot1Rows = rows;
  bandSlot1Columns = columns;

  presetOptionsDialog();
  imageProcessingInputBox->ShowModal();
  TimageProcessingInputBox& box = *imageProcessingInputBox;
  // The counts are read after ShowModal returns, because they can be edited while the dialog is
  // open.
  const int lsqrIterations = box.getLsqrIterations();
  const int laplacianIterations = box.getLaplacianIterations();
  const int thinPlateIterations = box.getThinPlateIterations();
  // A long solve moves the bar and keeps the windows live.
  solverReportEnabled = 1;
  unsigned char** filled =
      runLsqrSolver(rows, columns, lsqrIterations, laplacianIterations, thinPlateIterations, band,
                    nullptr, nullptr, nullptr, nullptr, 1);
  // Cleared before the result is looked at, so the switch goes off after a failed solve too.
  solverReportEnabled = 0;
  if (!filled) {
    Refuse("Processing error.  Memory resources may have been exceeded.");
  } else {
    // The returned rows belong to this method, which releases them once they are drawn.
    CREATE_BMP_IMAGE().writeGray24ToImageForm(filled, rows, columns);
    releaseRows(filled, rows);
    imageFormShown[imageFormIndex] = true;
    showCoordinateReadouts();
    generateBandImages->Hide();
    ImageForm->Show();
    enableMenuItems(*this, {"jpg1", "bmp3", "png2"});
    photometric = 1;
    enableMenuItems(*this, {"GeoTiff1"});
  }
  // Success and failure meet here, so inputBmpImage is released and nulled either way.
  delete inputBmpImage;
  inputBmpImage = nullptr;
  disableInterpolationChoices();
}
