#pragma once
#include "vcl/Vcl.h"

// The plot window of the scatter plots, regressions and point spectra.
class TxyScatterPlotForm : public TForm {
 public:
  explicit TxyScatterPlotForm(TComponent* owner);

  TImage* Image1;  // scatter plot and group 1 spectrum plot
  TImage* Image2;  // legend strip of the scatter classes
  TImage* Image3;  // group 2 spectrum plot, over Image1
  // Scatter legend: count ranges, replicates caption, point count.
  TLabel* Label1;
  TLabel* Label2;
  TLabel* Label3;
  TLabel* Label4;
  TLabel* Label5;
  TLabel* Label6a;
  TLabel* Label7;
  TLabel* Label8;
  // Spectrum mode: the mouse readout and the axis titles.
  TLabel* reflectanceLabel;
  TLabel* reflectanceValue;
  TLabel* reflectanceAxisLabel;
  TLabel* bandNumberLabel;

  // Half the arm of the cross markers; the lowest scatter class draws small ones.
  int markerHalfSize = 5;

  // Empty reflectance (0 to 1.00) and band (1 to 10) axes on Image1, in
  // spectrum layout; the form is not shown.
  void drawSpectrumAxes();

  // Scatter mode: width 600, Image1 cleared, red grey-level axes 0 to 255.
  void drawScatterAxes();
  // A cross at grey values (gx, gy) coloured by the count of cell [gx][gy]
  // against the count span m in sixths: black, purple, blue, green, yellow, red.
  void plotScatterCell(int gx, int gy, int m, int32_t** counts);
  // The fitted line y = intercept + slope x over grey levels 0 to 255, with
  // its slope and intercept written beside it.
  void drawRegressionLine(double slope, double intercept);

  // File | Close: scatter layout, caption and hidden.
  void resetForNewSession();

 private:
  std::vector<TControl*> scatterLegend() const;
  std::vector<TControl*> spectrumLabels() const;
  TCanvas* clearedPlot(int width);
};

extern TxyScatterPlotForm* xyScatterPlotForm;
