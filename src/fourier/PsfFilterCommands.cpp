// The PSF steps of the Fourier command: the Gaussian low pass filter and the
// two deconvolutions. The kernel comes from the PSF Parameters Form; the
// result is shown at the size the band had before it was trimmed to even.
#include <algorithm>
#include <optional>
#include <utility>

#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "fourier/FFTProcessor.h"
#include "fourier/PsfParametersForm.h"
#include "fourier/FourierLimits.h"
#include "fourier/PsfKernel.h"
#include "fourier/QuadrantSwap.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"

namespace {

void freeBand(TMainWindow& w) {
  releaseRows(w.bandSlot1Bytes, w.bandSlot1Rows);
  releaseRows(w.bandSlot1Words, w.bandSlot1Rows);
}

bool tooLarge(TMainWindow& w) {
  if (int64_t(w.bandSlot1Rows) * w.bandSlot1Columns < fourierLimits().psfFilterPixels)
    return false;
  Refuse("Your file size is too large and will exceed system memory resources.");
  freeBand(w);
  return true;
}

bool refuseUnfit(TMainWindow& w, int n, float s) {
  if (psfFits(n, s, w.bandSlot1Rows, w.bandSlot1Columns)) return false;
  Refuse("The PSF parameters do not fit this image.");
  freeBand(w);
  return true;
}

// The ticked type, tested in the form's order Exponential, Gaussian, Moffat.
std::optional<PsfShape> tickedShape() {
  if (Form40->exponentialRadioButton->Checked()) return PsfShape::exponential;
  if (Form40->gaussianRadioButton->Checked()) return PsfShape::gaussian;
  if (Form40->moffatRadioButton->Checked()) return PsfShape::moffat;
  return std::nullopt;
}

float standardDeviation() { return float(Form40->TrackBar2->Position() * 0.001); }

// The kernel of side n from the form, normalised unless it asks otherwise.
PsfKernel kernelFromForm(int n) {
  const bool unnormalised = Form40->CheckBox1->Checked();
  const float amplitude = unnormalised ? float(Form40->TrackBar1->Position() * 0.01) : 1.0f;
  const float beta = float(Form40->wingAdjustmentTrackBar->Position() * 0.01);
  const std::optional<PsfShape> shape = tickedShape();
  if (!shape) ShowMessage("Unexpected PSF Case");
  PsfKernel kernel(n, shape ? &*shape : nullptr, amplitude, standardDeviation(), beta);
  // A zero kernel (no type ticked) has no sum to divide by.
  if (!unnormalised && kernel.sum() != 0.0f) kernel.normalise();
  return kernel;
}

// False when the form was closed without OK: the command ends there, early.
bool showFormModal(bool kernelSize, bool deconvolve) {
  Form40->showWingControls(!Form40->gaussianRadioButton->Checked());
  Form40->GroupBox1->setVisible(deconvolve);
  Form40->showNoiseControls(kernelSize || deconvolve);
  Form40->showKernelSizeControls(kernelSize);
  const bool accepted = Form40->ShowModal() == mrOk;
  Form40->showNoiseControls(false);
  Form40->showKernelSizeControls(false);
  Form40->showWingControls(false);
  Form40->GroupBox1->Hide();
  if (!accepted) EndCommandEarly();
  return accepted;
}

// F at the size before trimming, a zero last row or column added back;
// false when it could not be drawn.
bool restoreSizeAndShow(TMainWindow& w, unsigned char** filtered) {
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  const int shownRows = rows + (w.fourierRowTrimmed ? 1 : 0);
  const int shownColumns = columns + (w.fourierColumnTrimmed ? 1 : 0);
  auto* manager = new AllocationManager;
  unsigned char** shown = manager->allocateByteRows(nullptr, shownRows, shownColumns);
  delete manager;
  for (int r = 0; r < shownRows; ++r) {
    std::fill_n(shown[r], shownColumns, 0);
    if (r < rows) std::copy_n(filtered[r], columns, shown[r]);
  }
  releaseRows(filtered, rows);
  w.bandSlot1Bytes = nullptr;
  w.fourierRowTrimmed = w.fourierColumnTrimmed = false;
  w.bandSlot1Rows = shownRows;
  w.bandSlot1Columns = shownColumns;
  const bool drawn = withDisplayDrawer([&](CREATE_BMP_IMAGE& drawer) {
    return drawer.writeGray24ToImageForm(shown, shownRows, shownColumns);
  });
  releaseRows(shown, shownRows);
  return drawn;
}

}  // namespace

bool TMainWindow::filterWithFixedPsf(bool deconvolve) {
  if (tooLarge(*this)) return false;
  if (!showFormModal(false, deconvolve)) return false;
  if (refuseUnfit(*this, 5, standardDeviation())) return false;
  PsfKernel kernel = kernelFromForm(5);
  Memo1->Lines->Add("  ");
  const int rows = bandSlot1Rows, columns = bandSlot1Columns;
  // The processor frees the band, also when it fails.
  unsigned char** bytes = std::exchange(bandSlot1Bytes, nullptr);
  uint16_t** words = std::exchange(bandSlot1Words, nullptr);
  unsigned char** filtered =
      dataBitDepth == 8
          ? fftProcessor->filterWithFixedPsf8(bytes, kernel.rows(), rows, columns, deconvolve)
          : fftProcessor->filterWithFixedPsf16(words, kernel.rows(), rows, columns, deconvolve);
  return restoreSizeAndShow(*this, filtered);
}

// The form is asked first so that a kernel that cannot be placed is refused
// before the band-size PSF image is allocated.
bool TMainWindow::filterWithVariablePsf(bool deconvolve) {
  if (tooLarge(*this)) return false;
  if (!showFormModal(true, deconvolve)) return false;
  const int n = StrToInt(Form40->kernelSizeComboBox->Text());
  if (refuseUnfit(*this, n, standardDeviation())) return false;
  const int rows = bandSlot1Rows, columns = bandSlot1Columns;

  auto* manager = new AllocationManager;
  float** psf = nullptr;
  try {
    psf = manager->allocateFloatRowsWithProgress(nullptr, rows, columns);
  } catch (...) {
    delete manager;
    throw;
  }
  delete manager;
  Feedback& fb = feedback();
  fb.setProgressPosition(0);
  fb.startProgress(rows);
  fb.logLines({"Populating zeroArray", "  "});
  for (int r = 0; r < rows; ++r) {
    std::fill_n(psf[r], columns, 0.0f);
    fb.stepProgress();
    processMessages();
  }
  fb.setProgressShown(false);

  placeKernelAtCentre(kernelFromForm(n), psf, rows, columns);
  fb.log("  ");
  fb.logLines({"Swappng quadrants for zero array", "  "});
  swapQuadrants(psf, rows, columns);

  unsigned char** bytes = std::exchange(bandSlot1Bytes, nullptr);
  uint16_t** words = std::exchange(bandSlot1Words, nullptr);
  unsigned char** filtered =
      dataBitDepth == 8
          ? fftProcessor->filterWithVariablePsf8(bytes, psf, rows, columns, deconvolve)
          : fftProcessor->filterWithVariablePsf16(words, psf, rows, columns, deconvolve);
  return filtered && restoreSizeAndShow(*this, filtered);
}
