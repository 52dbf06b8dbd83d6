/*
 * Lets code outside the user interface ask for dialog settings and show results without including
 * any form: callers work through the DialogFeedback base, and these overrides turn each call into
 * work on the dialogs and plots. The class declares no data of its own. windowDialogs() returns a
 * reference, so a caller has no null to test for.
 */
#pragma once
// The dialogs and plot windows as the readers and engines reach them.
#include "session/DialogFeedback.h"

class WindowDialogs : public DialogFeedback {
 public:
  void imageSizeRead(int rows, int columns) override;
  void georeferenceRead(double pixelScaleX, double pixelScaleY, double upperLeftX, double upperLeftY) override;
  BandRatioSettings bandRatioSettings() override;
  bool spectralBandIncluded(int band) override;
  std::array<float, 5> cameraCoefficients() override;
  void showHistogram(HistogramRole role, const double* counts) override;
  void showHistogramStatistics(HistogramRole role, double mean, double sigma) override;
  void showHistogramWindow() override;
  void drawScatterAxes() override;
  void showScatterPointCount(long long points) override;
  void plotScatterCells(long long largestCount, const std::vector<int>& cells, int span, int32_t** counts) override;
  void drawRegressionLine(double slope, double intercept) override;
  void showRegressionCoefficient(int k, double value) override;
};

// The one the main window installs.
WindowDialogs& windowDialogs();
