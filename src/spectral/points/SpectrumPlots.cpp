// The spectrum plots of a point-spectrum run: group 1 on the plot form's
// Image1, group 2 on Image3, one band position per band of the set.
#include <vector>

#include "enhance/XyScatterPlotForm.h"
#include "session/Feedback.h"
#include "spectral/points/SpectralForm.h"

namespace {

// Band position (1 to 10) of band k of the set, 0 for none.
std::vector<int> group1Positions(int mode) {
  switch (mode) {
    case 1: case 3: return {1, 2, 3, 4, 5, 7};
    case 20: case 21: return {1, 2, 3, 4, 5, 6, 7};
    case 2301: case 224: return {1, 2, 3, 4, 5};
    case 4: case 44: case 301: return {1, 2, 3, 4};
    case 2: return {4, 5, 6, 7, 8, 9};
    case 22: return {1, 2, 3, 4, 5, 6, 7, 8, 9};
    case 5: return {2, 3, 4, 5, 6, 7, 8, 9, 10};
    case 6: case 61: case 300: return {1, 2, 3, 4, 5, 6, 7, 8};
    case 1000: return {1, 2, 3, 4, 5, 6, 7};
    default: return {};
  }
}

std::vector<int> group2Positions(int mode) {
  switch (mode) {
    case 20: case 21: return {1, 2, 3, 4, 5, 6, 7};
    case 6: case 300: return {1, 2, 3, 4, 5, 6, 7, 8};
    case 1: case 3: case 61: return {1, 2, 3, 4, 5, 7};
    default: return {1, 2, 3, 4, 5};
  }
}

bool hasGroup2Plot(int mode) {
  for (int m : {1, 3, 20, 21, 2301, 6, 61, 300})
    if (m == mode) return true;
  return false;
}

// Bands without samples (every pick outside them) leave their positions empty.
void plotGroup(TImage* image, const std::vector<int>& positions, const BandSamples* bands, int mode, bool group2) {
  TxyScatterPlotForm& plot = *xyScatterPlotForm;
  TCanvas* canvas = image->Picture()->Bitmap()->Canvas();
  canvas->FillRect({0, 0, 600, 600});
  plot.drawSpectrumAxesOn(image);
  plot.Show();
  std::vector<TxyScatterPlotForm::PlottedBand> plotted;
  for (size_t k = 0; k < positions.size(); ++k)
    if (!bands[k].samples.empty()) plotted.push_back({positions[k], bands[k].maximum, bands[k].minimum, bands[k].mean});
  plot.planBandStatistics(image, plotted);
  // The jpg save writes the plot, once there is one.
  feedback().setMenuItemEnabled("jpg2", true);
  for (size_t k = 0; k < positions.size(); ++k) {
    const BandSamples& band = bands[k];
    if (band.samples.empty()) continue;
    const int p = positions[k];
    // Band 8 of group 2 has crosses and statistics but no range bar.
    if (!(group2 && k == 7 && (mode == 6 || mode == 300))) plot.drawSpectrumRange(image, band.minimum, band.maximum, p);
    for (float v : band.samples) plot.plotSpectrumPoint(image, p, v);
    plot.drawBandStatistics(image, p, band.maximum, band.minimum, band.mean);
  }
}

}  // namespace

void TspectralForm::plotSpectra() {
  plotGroup(xyScatterPlotForm->Image1, group1Positions(spectrumMode), group1, spectrumMode, false);
  if (hasGroup2Plot(spectrumMode) && group2PickIndex_ > 0)
    plotGroup(xyScatterPlotForm->Image3, group2Positions(spectrumMode), group2, spectrumMode, true);
}
