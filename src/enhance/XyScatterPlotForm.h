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

  // Empty reflectance (0 to 1.00) and band (1 to 10) axes on Image1, in
  // spectrum layout; the form is not shown.
  void drawSpectrumAxes();

  // File | Close: scatter layout, caption and hidden.
  void resetForNewSession();

 private:
  std::vector<TControl*> scatterLegend() const;
  std::vector<TControl*> spectrumLabels() const;
};

extern TxyScatterPlotForm* xyScatterPlotForm;
