#pragma once
// What readers and engines tell the dialogs and plot windows, and what they
// read of the dialog their command showed, without seeing either: the main
// window provides the real one; without a window (engine tests, benchmarks)
// nothing is shown and the dialogs' start values stand.
#include <array>
#include <cstdint>
#include <vector>

// The three histograms of a histogram operation.
enum class HistogramRole { input, reference, output };

// The Band Ratio dialog's settings: the scale factor, the share of the
// ratios' span clipped at the top, the stretch below the clip value and the
// final equalization.
struct BandRatioSettings {
  double scaleFactor = 1.0;
  float upperClipShare = 0;
  bool stretchBelowClip = false, equalize = false;
};

class DialogFeedback {
 public:
  virtual ~DialogFeedback() = default;

  // What a reader has just taken: the image's size (kept by the subset
  // dialog), its pixel size and upper-left corner (kept by the batch form).
  virtual void imageSizeRead(int /*rows*/, int /*columns*/) {}
  virtual void georeferenceRead(double /*pixelScaleX*/, double /*pixelScaleY*/, double /*upperLeftX*/,
                                double /*upperLeftY*/) {}

  // What an engine reads of its command's dialog.
  virtual BandRatioSettings bandRatioSettings() { return {}; }
  // Whether band k (from 0) of a spectral distance has its Include box checked.
  virtual bool spectralBandIncluded(int /*band*/) { return true; }
  // The camera coefficients Blue, Green, NIR, Red, REG.
  virtual std::array<float, 5> cameraCoefficients() { return {1, 1, 1, 1, 1}; }

  // The histogram and scatter plot windows and the regression's Data Entry dialog.
  virtual void showHistogram(HistogramRole, const double* /*counts of the 256 levels*/) {}
  virtual void showHistogramStatistics(HistogramRole, double /*mean*/, double /*sigma*/) {}
  virtual void showHistogramWindow() {}
  virtual void drawScatterAxes() {}
  virtual void showScatterPointCount(long long /*points*/) {}
  // The largest count of a cell and the occupied cells (second x 256 + first)
  // in the order they are drawn.
  virtual void plotScatterCells(long long /*largestCount*/, const std::vector<int>& /*cells*/, int /*span*/,
                                int32_t** /*counts*/) {}
  virtual void drawRegressionLine(double /*slope*/, double /*intercept*/) {}
  // Fitted coefficient k (0 the intercept, then the slopes).
  virtual void showRegressionCoefficient(int /*k*/, double /*value*/) {}
};

// The running program's: the main window's once it exists, else the defaults.
DialogFeedback& dialogFeedback();
// Makes d the one dialogFeedback() returns; null goes back to the defaults.
void setDialogFeedback(DialogFeedback* d);
