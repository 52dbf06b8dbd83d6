#include "enhance/HistogramForm.h"

#include <cmath>

ThistogramForm* histogramForm = nullptr;

namespace {

constexpr int plotWidth = 286, plotHeight = 150;
constexpr int firstBarX = 21, baseline = 130, tallestBar = 100;

TImage* plotImage(TForm* form, const char* name, int top) {
  auto* image = new TImage(form, name);
  image->setBounds(-8, top, plotWidth, plotHeight);
  TBitmap* bitmap = image->Picture()->Bitmap();
  bitmap->setSize(plotWidth, plotHeight);
  bitmap->Canvas()->FillRect({0, 0, plotWidth, plotHeight});
  return image;
}

}  // namespace

ThistogramForm::ThistogramForm(TComponent* owner) : TForm(owner, "histogramForm") {
  setCaption("Histogram Form");
  setBounds(425, 148, 383, 364);
  Image1 = plotImage(this, "Image1", 0);
  Image2 = plotImage(this, "Image2", 176);
  const struct {
    TLabel** label;
    const char* name;
    int top;
  } figures[] = {
      {&inputXBar, "inputXBar", 8},          {&inputSigma, "inputSigma", 24},
      {&inputMax, "inputMax", 40},           {&referenceXBar, "referenceXBar", 72},
      {&referenceSigma, "referenceSigma", 88}, {&referenceMax, "referenceMax", 104},
      {&outputXBar, "outputXBar", 184},      {&outputSigma, "outputSigma", 200},
      {&outputMax, "outputMax", 216},
  };
  for (const auto& entry : figures) {
    *entry.label = new TLabel(this, entry.name);
    (*entry.label)->setBounds(320, entry.top, 60, 16);
  }
  input_ = {Image1, clBlue, inputMax, nullptr};
  reference_ = {Image1, clGreen, referenceMax, nullptr};
  output_ = {Image2, clPurple, outputMax, nullptr};
}

int ThistogramForm::histogramMaximum(const double* histogram) const {
  int maximum = 0;
  for (int i = 0; i < 256; ++i)
    if (histogram[i] > maximum) maximum = static_cast<int>(std::min(histogram[i], 2147483647.0));
  return maximum;
}

// Bar j rises from the baseline at x = 21 + j; the tallest is 100 pixels.
void ThistogramForm::drawBars(const Plot& plot, const Histogram& histogram) {
  const int maximum = histogramMaximum(histogram.data());
  const double scale = maximum > 0 ? 100.0 / maximum : 100.0;
  TCanvas* canvas = plot.image->Picture()->Bitmap()->Canvas();
  canvas->Pen()->Mode = pmNotXor;
  canvas->Pen()->Color = plot.colour;
  canvas->Pen()->Width = 1;
  for (int j = 0; j < 256; ++j) {
    const double height = std::trunc(scale * histogram[j]);
    if (!(height >= 1)) continue;
    canvas->MoveTo(firstBarX + j, baseline);
    canvas->LineTo(firstBarX + j, baseline - static_cast<int>(std::min<double>(height, tallestBar)));
  }
}

void ThistogramForm::show(Plot& plot, const double* histogram) {
  plot.kept = std::make_unique<Histogram>();
  std::copy(histogram, histogram + 256, plot.kept->begin());
  plot.maxLabel->setCaption(std::to_string(histogramMaximum(histogram)));
  drawBars(plot, *plot.kept);
}

void ThistogramForm::erase(Plot& plot) {
  if (!plot.kept) return;
  drawBars(plot, *plot.kept);
  plot.kept.reset();
}

void ThistogramForm::showInputHistogram(const double* histogram) { show(input_, histogram); }
void ThistogramForm::showReferenceHistogram(const double* histogram) { show(reference_, histogram); }
void ThistogramForm::showOutputHistogram(const double* histogram) { show(output_, histogram); }
void ThistogramForm::eraseInputHistogram() { erase(input_); }
void ThistogramForm::eraseReferenceHistogram() { erase(reference_); }
void ThistogramForm::eraseOutputHistogram() { erase(output_); }

void ThistogramForm::resetForNewSession(bool outputShown, bool referenceShown, bool inputShown) {
  std::vector<TLabel*> emptied;
  if (outputShown) {
    eraseInputHistogram();
    eraseReferenceHistogram();
    eraseOutputHistogram();
    emptied = {inputXBar,  referenceXBar, outputXBar, inputSigma, referenceSigma,
               outputSigma, inputMax,     referenceMax, outputMax};
  } else if (referenceShown) {
    eraseInputHistogram();
    eraseReferenceHistogram();
    emptied = {inputXBar, referenceXBar, inputSigma, referenceSigma, inputMax, referenceMax};
  } else if (inputShown) {
    eraseInputHistogram();
    emptied = {inputXBar, inputSigma, inputMax};
  }
  for (TLabel* label : emptied) label->setCaption("");
  if (outputShown || referenceShown || inputShown) Hide();
}
