#pragma once
#include <any>
#include <array>
#include <optional>

#include "vcl/Vcl.h"

// Plots of up to three 256-bin histograms: input (blue) and reference
// (green) share Image1, the output (purple) has Image2. Bars are drawn with
// a not-XOR pen, so drawing a kept copy again erases it and leaves the other
// plot on the same image as it was.
class ThistogramForm : public TForm {
 public:
  using Histogram = std::array<double, 256>;

  explicit ThistogramForm(TComponent* owner);

  TImage* Image1;  // input and reference plots
  TImage* Image2;  // output plot

  // Mean, standard deviation and maximum bin of the three histograms, written by the callers.
  TLabel* inputXBar;
  TLabel* inputSigma;
  TLabel* inputMax;
  TLabel* referenceXBar;
  TLabel* referenceSigma;
  TLabel* referenceMax;
  TLabel* outputXBar;
  TLabel* outputSigma;
  TLabel* outputMax;

  // Each keeps a copy of the 256 counts, writes its max label and plots the
  // bars, in place of the bars it plotted before.
  void showInputHistogram(const double* histogram);
  void showReferenceHistogram(const double* histogram);
  void showOutputHistogram(const double* histogram);
  // Each draws its kept copy again (removing the plot) and drops the copy.
  void eraseInputHistogram();
  void eraseReferenceHistogram();
  void eraseOutputHistogram();
  // The red frames and captions of the two plots.
  void drawInputAxes();
  void drawOutputAxes();
  // The largest count, truncated; 0 when none is above 0.
  int histogramMaximum(const double* histogram) const;

  // File | Close: no histogram is drawn any more (the picture goes back
  // whole), so none is to be erased.
  void forgetHistograms();

  // The copies kept, recorded and put back with the plots' pictures.
  std::any ownValues() const override;
  void restoreOwnValues(const std::any& values) override;

 private:
  struct Plot {
    TImage* image;
    TColor colour;
    TLabel* maxLabel;
    std::optional<Histogram> kept;
  };
  Plot input_, reference_, output_;
  void show(Plot& plot, const double* histogram);
  void erase(Plot& plot);
  void drawBars(const Plot& plot, const Histogram& histogram);
};

extern ThistogramForm* histogramForm;
