/*
 * Passes results from the reading and computing code into the program's forms, and reads the
 * user's settings back out of them. The methods reach the forms through their global pointers and
 * test the pointer first, so before createApplicationForms has run a result is dropped and a
 * question gets a default answer. The values live in the forms, not here.
 */
#include "app/WindowDialogs.h"

#include <cmath>

#include "batch/BatchForm.h"
#include "enhance/BandRatioForm.h"
#include "enhance/DataEntryForm.h"
#include "enhance/HistogramForm.h"
#include "enhance/XyScatterPlotForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "platform/TextConversions.h"
#include "spectral/analyzer/SequoiaInputForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"

// The object is built on the first call, and later calls return the same one.
WindowDialogs& windowDialogs() {
  static WindowDialogs dialogs;
  return dialogs;
}

void WindowDialogs::imageSizeRead(int rows, int columns) {
  if (!Form10) return;
  Form10->setImageHeight(rows);
  Form10->setImageWidth(columns);
}

// These values go to the batch form, while the image size goes to the subset form.
void WindowDialogs::georeferenceRead(double pixelScaleX, double pixelScaleY, double upperLeftX,
                                      double upperLeftY) {
  if (!Form11) return;
  Form11->setPixelScaleX(pixelScaleX);
  Form11->setPixelScaleY(pixelScaleY);
  Form11->setUpperLeftX(upperLeftX);
  Form11->setUpperLeftY(upperLeftY);
}

// Without the form, the settings keep the default values of their own type. The track bar counts
// in hundredths, so position 5 gives a share of 0.05.
BandRatioSettings WindowDialogs::bandRatioSettings() {
  if (!bandRatioForm) return {};
  return {.scaleFactor = bandRatioForm->ratioScaleFactor,
          .upperClipShare = bandRatioForm->TrackBar1->Position() * 0.01f,
          .stretchBelowClip = bandRatioForm->CheckBox2->Checked(),
          .equalize = bandRatioForm->CheckBox1->Checked()};
}

// The qualified name calls the base class's version directly, so the fallback cannot come back
// into this method.
std::array<float, 5> WindowDialogs::cameraCoefficients() {
  return Form52 ? Form52->cameraCoefficients() : DialogFeedback::cameraCoefficients();
}

// Bands count from 0 to 8. A band outside that range, or one without a check box, counts as
// included, so only a cleared box leaves a band out.
bool WindowDialogs::spectralBandIncluded(int band) {
  if (!spectralCriteriaForm || band < 0 || band >= 9) return true;
  TCheckBox* box = spectralCriteriaForm->includeCheckBoxes[band];
  return !box || box->Checked();
}

void WindowDialogs::showHistogram(HistogramRole role, const double* counts) {
  if (!histogramForm) return;
  switch (role) {
    case HistogramRole::input: histogramForm->showInputHistogram(counts); break;
    case HistogramRole::reference: histogramForm->showReferenceHistogram(counts); break;
    case HistogramRole::output: histogramForm->showOutputHistogram(counts); break;
  }
}

// The role's numeric value picks the row of labels, so the table must stay in the order of the
// enumeration: input, reference, output.
void WindowDialogs::showHistogramStatistics(HistogramRole role, double mean, double sigma) {
  if (!histogramForm) return;
  TLabel* const labels[3][2] = {{histogramForm->inputXBar, histogramForm->inputSigma},
                                {histogramForm->referenceXBar, histogramForm->referenceSigma},
                                {histogramForm->outputXBar, histogramForm->outputSigma}};
  // Drops the fraction without rounding: 127.9 is shown as 127.
  auto integerText = [](double value) { return IntToStr(static_cast<long long>(std::trunc(value))); };
  labels[int(role)][0]->setCaption(integerText(mean));
  labels[int(role)][1]->setCaption(integerText(sigma));
}

void WindowDialogs::showHistogramWindow() {
  if (histogramForm) histogramForm->Show();
}

void WindowDialogs::drawScatterAxes() {
  if (xyScatterPlotForm) xyScatterPlotForm->drawScatterAxes();
}

void WindowDialogs::showScatterPointCount(long long points) {
  if (xyScatterPlotForm) xyScatterPlotForm->Label8->setCaption("Number of Data Points=" + IntToStr(points));
}

void WindowDialogs::plotScatterCells(long long largestCount, const std::vector<int>& cells, int span,
                                     int32_t** counts) {
  TxyScatterPlotForm* form = xyScatterPlotForm;
  if (!form) return;
  form->reflectanceLabel->Hide();
  form->reflectanceValue->Hide();
  form->writeScatterLegend(span, largestCount);
  // Each cell packs two indexes into one number, the first times 256 plus the second: 515 is split
  // into 2 and 3.
  for (int cell : cells) form->plotScatterCell(cell / 256, cell % 256, span, counts);
  form->writeRegressionValues();
}

void WindowDialogs::drawRegressionLine(double slope, double intercept) {
  if (xyScatterPlotForm) xyScatterPlotForm->drawRegressionLine(slope, intercept);
}

// Coefficients 0, 1 and 2 go to the three edit boxes in order; another index is ignored.
void WindowDialogs::showRegressionCoefficient(int k, double value) {
  if (!DataEntryForm || k < 0 || k > 2) return;
  TEdit* const edits[3] = {DataEntryForm->Edit1, DataEntryForm->Edit2, DataEntryForm->Edit3};
  edits[k]->setText(FloatToStr(value));
}
