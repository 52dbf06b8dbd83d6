#pragma once
#include <map>
#include <vector>

#include "enhance/AverageTextLayout.h"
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

  // "Image Select": which pick group's plot is in view.
  TMainMenu* MainMenu1;
  TMenuItem* Image11;  // "Image Select"
  TMenuItem* Image21;  // "Group 1"
  TMenuItem* Image22;  // "Group 2"

  // Half the arm of the cross markers; the lowest scatter class draws small ones.
  int markerHalfSize = 5;

  // Spectrum mode, pick group 1 on Image1 and group 2 on Image3 (the Group2
  // twins). Empty reflectance (0 to 1.00) and band (1 to 10) axes; the form
  // is not shown. Image3 stays hidden until "Group 2" is chosen.
  void drawSpectrumAxes();
  // A cross for one picked pixel at band b (x = 20 + 70 b), reflectance r.
  void plotSpectrumPoint(int band, float reflectance);
  void plotSpectrumPointGroup2(int band, float reflectance);
  // A green vertical line between two reflectances of band b.
  void drawSpectrumRange(float from, float to, int band);
  void drawSpectrumRangeGroup2(float from, float to, int band);
  // A red cross at the mean, its "avg= " text, and the figures logged. The
  // text goes where planBandStatistics laid it out for the plot's bands
  // (a band not planned is laid out alone, apart from what is drawn).
  void drawBandStatistics(int band, float maximum, float minimum, float mean);
  void drawBandStatisticsGroup2(int band, float maximum, float minimum, float mean);
  // The reflectance of the mouse row, (530 - y) / 510.
  // The same marks on a given image (Image1 group 1, Image3 group 2).
  void drawSpectrumAxesOn(TImage* image);
  // Lays out the "avg= " texts of the bands a plot on the image is about to
  // draw: below each cross as the plot has it, or above it or nearer the
  // plot where that would meet another text or leave the picture, with as
  // many of 15 digits as keep them off the other texts and bands.
  struct PlottedBand {
    int position;
    float maximum, minimum, mean;
  };
  void planBandStatistics(TImage* image, const std::vector<PlottedBand>& bands);
  void plotSpectrumPoint(TImage* image, int band, float reflectance) {
    plotSpectrumPointOn(image, band, reflectance);
  }
  void drawSpectrumRange(TImage* image, float from, float to, int band) {
    drawSpectrumRangeOn(image, from, to, band);
  }
  void drawBandStatistics(TImage* image, int band, float maximum, float minimum, float mean) {
    drawBandStatisticsOn(image, band, maximum, minimum, mean);
  }
  void Image1MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image3MouseMove(TObject* Sender, TShiftState Shift, int X, int Y);
  void Image21Click(TObject* Sender);
  void Image22Click(TObject* Sender);

  // Scatter mode: width 600, Image1 cleared, red grey-level axes 0 to 255.
  void drawScatterAxes();
  // A cross at grey values (gx, gy) coloured by the count of cell [gx][gy]
  // against the count span m in sixths: black, purple, blue, green, yellow, red.
  void plotScatterCell(int gx, int gy, int m, int32_t** counts);
  // The class (1 to 6) plotScatterCell gives a count.
  static int scatterClass(long long count, int m);
  // The legend: the counts each class holds, up to the largest count; a class
  // no count can fall in is left without numbers.
  void writeScatterLegend(int m, long long largestCount);
  // The fitted line y = intercept + slope x over grey levels 0 to 255, with
  // its slope and intercept written beside it.
  void drawRegressionLine(double slope, double intercept);
  // The slope and intercept written again over what was plotted since, so
  // that no point covers them.
  void writeRegressionValues();

 private:
  std::vector<TControl*> scatterLegend() const;
  std::vector<TControl*> spectrumLabels() const;
  TCanvas* clearedPlot(TImage* image, int width);
  void plotSpectrumPointOn(TImage* image, int band, float reflectance);
  void drawSpectrumRangeOn(TImage* image, float from, float to, int band);
  void drawBandStatisticsOn(TImage* image, int band, float maximum, float minimum, float mean);
  void showReflectanceAt(int y);
  std::map<const TImage*, std::map<int, PlacedText>> averagePlans_;  // by band position
  bool regressionDrawn_ = false;  // since the axes were drawn
  double slope_ = 0, intercept_ = 0;
};

extern TxyScatterPlotForm* xyScatterPlotForm;
