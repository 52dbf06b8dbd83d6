/*
 * Draws 256-level histograms as bars on two bitmaps: input and reference share the upper one,
 * output has the lower. Bars are drawn in not-xor mode, in which the same bars drawn a second time
 * restore the pixels beneath. Each Plot therefore keeps the histogram now on its bitmap; show
 * erases that one before drawing the new, and erase draws it again and forgets it. The kept values
 * must match the pixels, or erasing would add bars instead of removing them. ownValues and
 * restoreOwnValues carry the kept values out and back.
 */
#include "enhance/HistogramForm.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

ThistogramForm* histogramForm = nullptr;

namespace {

// The 256 bars, one pixel apart, run from x 21 to 276, inside the width of 286.
constexpr int plotWidth = 286, plotHeight = 150;
constexpr int firstBarX = 21, baseline = 130, tallestBar = 100;

// The whole plot shows, left of the figures' captions.
TImage* plotImage(TForm* form, const char* name, int top) {
  auto* image = new TImage(form, name);
  image->setBounds(0, top, plotWidth, plotHeight);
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
  // The labels are made first and placed further down, once the widest caption is known.
  for (const auto& entry : figures) *entry.label = new TLabel(this, entry.name);
  // The captions beside the figures, in their plot's colour, each ending a
  // space before its figure; the widest begins a space right of the plots.
  const struct {
    const char* name;
    const char* caption;
    int top;
    TColor colour;
  } captions[] = {
      {"Label1", "xBar", 8, clBlue},     {"Label2", "Sigma", 24, clBlue},  {"Label3", "max", 40, clBlue},
      {"Label4", "xBar", 72, clGreen},   {"Label5", "Sigma", 88, clGreen}, {"max", "max", 104, clGreen},
      {"Label6", "xBar", 184, clPurple}, {"Label7", "Sigma", 200, clPurple}, {"Label9", "max", 216, clPurple},
  };
  constexpr int space = 4;
  std::vector<TLabel*> captionLabels;
  int widest = 0;
  for (const auto& entry : captions) {
    auto* label = new TLabel(this, entry.name);
    label->setCaption(entry.caption);
    label->setBounds(0, entry.top, 32, 16);
    label->Font()->Color = entry.colour;
    label->fontChanged();
    captionLabels.push_back(label);
    widest = std::max(widest, label->Width());
  }
  // With a widest caption of 40 the figures start at 286 + 4 + 40 + 4 = 334 and that caption at
  // 290. Up to a width of 26 they start at 320.
  const int figuresLeft = std::max(320, plotWidth + space + widest + space);
  for (TLabel* label : captionLabels) label->setLeft(figuresLeft - space - label->Width());
  // The window is wide enough for the largest count a histogram holds.
  TBitmap measure;
  for (const auto& entry : figures) {
    TLabel* figure = *entry.label;
    figure->setBounds(figuresLeft, entry.top, 60, 16);
    // The group tops are 8 to 40, 72 to 104 and 184 to 216, so 64 and 176 separate input,
    // reference and output.
    figure->Font()->Color = entry.top < 64 ? clBlue : entry.top < 176 ? clGreen : clPurple;
    figure->fontChanged();
    *measure.Canvas()->Font() = *figure->Font();
  }
  // The window is only widened, not narrowed. The text measured is the cap that histogramMaximum
  // applies.
  setClientWidth(std::max(ClientWidth(), figuresLeft + measure.Canvas()->TextWidth("2147483647") + space));
  // The frames go on before any bars. Drawn over bars already there, they would replace pixels
  // that erase relies on, and erasing would leave marks along the baseline.
  drawInputAxes();
  drawOutputAxes();
  setFormStyle(fsStayOnTop);
  // Input and reference share Image1; not-xor lets either be erased without disturbing the other.
  input_ = {Image1, clBlue, inputMax, std::nullopt};
  reference_ = {Image1, clGreen, referenceMax, std::nullopt};
  output_ = {Image2, clPurple, outputMax, std::nullopt};
}

namespace {

// The red frame of one plot and its grey-level ends.
void drawFrame(TCanvas* canvas) {
  // drawBars leaves its pen in not-xor mode, so the mode is set back before the frame is drawn.
  canvas->Pen()->Mode = pmCopy;
  canvas->Pen()->Color = clRed;
  canvas->MoveTo(20, 20);
  canvas->LineTo(20, 130);
  canvas->LineTo(275, 130);
  canvas->LineTo(275, 20);
  canvas->Font()->Color = clBlack;
  canvas->TextOut(260, 135, "255");
  canvas->TextOut(18, 135, "0");
}

}  // namespace

void ThistogramForm::drawInputAxes() {
  TCanvas* canvas = Image1->Picture()->Bitmap()->Canvas();
  drawFrame(canvas);
  canvas->Font()->Color = clBlue;
  canvas->TextOut(160, 10, "Input File");
  // Beside the input's caption, above the tallest bar (y 31), where no bar
  // covers it.
  canvas->Font()->Color = clGreen;
  canvas->TextOut(40, 10, "Reference File");
}

void ThistogramForm::drawOutputAxes() {
  TCanvas* canvas = Image2->Picture()->Bitmap()->Canvas();
  drawFrame(canvas);
  canvas->Font()->Color = clPurple;
  canvas->TextOut(160, 10, "Output File");
}

// An all-zero histogram gives 0. Fractions are cut off, and larger counts are held to 2147483647
// so that the cast stays within int.
int ThistogramForm::histogramMaximum(const double* histogram) const {
  int maximum = 0;
  for (int i = 0; i < 256; ++i)
    if (histogram[i] > maximum) maximum = static_cast<int>(std::min(histogram[i], 2147483647.0));
  return maximum;
}

// Bar j rises from the baseline at x = 21 + j; the tallest is 100 pixels.
void ThistogramForm::drawBars(const Plot& plot, const Histogram& histogram) {
  const int maximum = histogramMaximum(histogram.data());
  // A maximum of 400 gives a scale of 0.25, so a count of 200 becomes 50 pixels. The other case
  // avoids dividing by zero when the maximum is 0.
  const double scale = maximum > 0 ? 100.0 / maximum : 100.0;
  TCanvas* canvas = plot.image->Picture()->Bitmap()->Canvas();
  // Over white, not-xor gives the pen's own colour; where blue and green bars overlap, a third
  // colour appears.
  canvas->Pen()->Mode = pmNotXor;
  canvas->Pen()->Color = plot.colour;
  canvas->Pen()->Width = 1;
  for (int j = 0; j < 256; ++j) {
    const double height = std::trunc(scale * histogram[j]);
    // A count of 3 at scale 0.25 gives 0.75, cut to 0, and so no bar. The negated test also skips
    // a NaN.
    if (!(height >= 1)) continue;
    canvas->MoveTo(firstBarX + j, baseline);
    // LineTo leaves out its end point, so a height of 100 covers y 130 to 31. The cap matters for
    // fractions: a largest count of 1.5 gives maximum 1, scale 100 and height 150.
    canvas->LineTo(firstBarX + j, baseline - static_cast<int>(std::min<double>(height, tallestBar)));
  }
}

void ThistogramForm::show(Plot& plot, const double* histogram) {
  // The same bars drawn again would cancel out: a run repeated shows its plot too.
  erase(plot);
  plot.kept.emplace();
  std::copy(histogram, histogram + 256, plot.kept->begin());
  plot.maxLabel->setCaption(std::to_string(histogramMaximum(histogram)));
  drawBars(plot, *plot.kept);
}

// With nothing kept, drawing would add bars rather than remove them, so a second erase does
// nothing. The figure in the max label stays.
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

// Unlike erase, this leaves the pixels as they are. It suits bitmaps that no longer hold the bars;
// otherwise the next show would draw over the old ones.
void ThistogramForm::forgetHistograms() {
  for (Plot* plot : {&input_, &reference_, &output_}) plot->kept.reset();
}

namespace {
using KeptHistograms = std::array<std::optional<ThistogramForm::Histogram>, 3>;
}

// Copies in the order input, reference, output, which restoreOwnValues relies on.
std::any ThistogramForm::ownValues() const { return KeptHistograms{input_.kept, reference_.kept, output_.kept}; }

void ThistogramForm::restoreOwnValues(const std::any& values) {
  // The pointer form of any_cast gives null for an empty or foreign value, and the plots then keep
  // what they have. Nothing is drawn here, so the bitmaps must already show the restored
  // histograms.
  if (const auto* kept = std::any_cast<KeptHistograms>(&values)) {
    input_.kept = (*kept)[0];
    reference_.kept = (*kept)[1];
    output_.kept = (*kept)[2];
  }
}
