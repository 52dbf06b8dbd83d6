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
  void drawSpectrumAxes() { drawSpectrumAxesOn(Image1); }
  void drawSpectrumAxesGroup2() { drawSpectrumAxesOn(Image3); }
  void drawSpectrumAxesOn(TImage* image);
  // The point-spectrum marks on image (Image1 group 1, Image3 group 2) at
  // band position p (x = 20 + 70 p) and reflectance r (y = 530 - 510 r, not
  // above the top): a blue cross, a green minimum-to-maximum bar, and the
  // red average cross with its text and log block.
  void plotSpectrumPoint(TImage* image, int p, float r);
  void drawSpectrumRange(TImage* image, float minimum, float maximum, int p);
  void drawBandStatistics(TImage* image, int p, float maximum, float minimum, float average);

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
  TCanvas* clearedPlot(TImage* image, int width);
};

extern TxyScatterPlotForm* xyScatterPlotForm;
