/*
 * Draws two kinds of plot in one window: a scatter plot of grey levels 0 to 255, coloured by
 * count, and point spectra of reflectance against band number for two groups. An axes method must
 * come first, since it clears the bitmap and switches the labels; the plotting methods then only
 * add marks. The spectrum methods for each group pass Image1 or Image3 to a shared method, and the
 * menu swaps the two images. The regression's values are kept so that its text can be written
 * again over later points, and each image keeps its planned places for the averages until its axes
 * are redrawn. Both plots have their origin at pixel (20, 530) and a height of 510 pixels.
 */
#include "enhance/XyScatterPlotForm.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "enhance/AverageTextLayout.h"
#include "platform/TextConversions.h"
#include "session/Feedback.h"

TxyScatterPlotForm* xyScatterPlotForm = nullptr;

// Creates all controls for both modes at once. The scatter labels start visible and the spectrum
// labels hidden; after that the axes methods change what shows.
TxyScatterPlotForm::TxyScatterPlotForm(TComponent* owner) : TForm(owner, "xyScatterPlotForm") {
  setCaption("X-Y Scatter Plot Form");
  setBounds(262, 40, 600, 610);

  // The plots fill the client area, as wide as the form is made for each mode.
  Image1 = new TImage(this, "Image1");
  Image1->setAlign(alClient);
  Image2 = new TImage(this, "Image2");
  // The strip covers x 440 to 463, which is where band 6 of a spectrum falls (20 + 70 * 6 = 440),
  // so spectrum mode has to hide it.
  Image2->setBounds(440, 392, 23, 118);
  Image3 = new TImage(this, "Image3");
  Image3->setAlign(alClient);
  // Group 2's plot lies over group 1's: it shows only when "Group 2" is chosen.
  Image3->Hide();

  // Each row holds the address of the member to fill, so one loop can create the label, store it
  // and place it.
  const struct {
    TLabel** label;
    const char* name;
    const char* caption;
    int left, top;
    bool visible;
  } labels[] = {
      {&Label1, "Label1", "Label1", 472, 494, true},
      {&Label2, "Label2", "Label2", 471, 475, true},
      {&Label3, "Label3", "Label3", 473, 456, true},
      {&Label4, "Label4", "Label4", 473, 438, true},
      {&Label5, "Label5", "Label5", 472, 416, true},
      {&Label6a, "Label6a", "Label6a", 472, 396, true},
      {&Label7, "Label7", "Replicates per Point", 380, 368, true},
      {&Label8, "Label8", "Label8", 380, 352, true},
      {&reflectanceLabel, "reflectanceLabel", "Reflectance", 400, 16, false},
      {&reflectanceValue, "reflectanceValue", "0", 464, 16, false},
      // The axis titles lie over the plot's own, hiding them.
      {&reflectanceAxisLabel, "reflectanceAxisLabel", "Reflectance", 64, 18, false},
      {&bandNumberLabel, "bandNumberLabel", "Band Number", 20, 550, false},
  };
  for (const auto& entry : labels) {
    *entry.label = new TLabel(this, entry.name);
    (*entry.label)->setCaption(entry.caption);
    (*entry.label)->setBounds(entry.left, entry.top, 120, 16);
    (*entry.label)->setVisible(entry.visible);
  }
  // White like the plot, so that a label blots out the text drawn beneath it.
  for (TLabel* white : {reflectanceLabel, reflectanceValue, reflectanceAxisLabel, bandNumberLabel})
    white->setColor(clWhite);
  for (TLabel* bold : {reflectanceAxisLabel, bandNumberLabel}) {
    // The font is changed in place, so the label is told afterwards. Its size matters later:
    // planBandStatistics reads both titles' width and height to keep the averages off them.
    bold->Font()->Bold = true;
    bold->fontChanged();
  }
  // The readout's value follows its caption, a space apart.
  reflectanceValue->setLeft(reflectanceLabel->Left() + reflectanceLabel->Width() + averageTextGap);
  Image1->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
    Image1MouseMove(sender, shift, x, y);
  };
  Image3->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
    Image3MouseMove(sender, shift, x, y);
  };
  // The legend strip: the six classes, red at the top and black at the bottom.
  TBitmap* legend = Image2->Picture()->Bitmap();
  legend->setSize(23, 118);
  static const TColor classes[] = {clRed, clYellow, clGreen, clBlue, clPurple, clBlack};
  for (int k = 0; k < 6; ++k) {
    legend->Canvas()->Brush()->Color = classes[k];
    // Both edges use the same integer division, so neighbours meet without a gap: the edges fall
    // at 0, 19, 39, 59, 78, 98 and 118, the last being exactly the strip's height.
    legend->Canvas()->FillRect({0, k * 118 / 6, 23, (k + 1) * 118 / 6});
  }
  legend->Canvas()->Brush()->Color = clWhite;
  MainMenu1 = new TMainMenu(this, "MainMenu1");
  addMenuTable(MainMenu1, {{&Image11, "Image11", "Image Select", nullptr},
                           {&Image21, "Image21", "Group 1", &Image11},
                           {&Image22, "Image22", "Group 2", &Image11}});
  Image21->OnClick = [this](TObject* sender) { Image21Click(sender); };
  Image22->OnClick = [this](TObject* sender) { Image22Click(sender); };
  setMenu(MainMenu1);
  setFormStyle(fsStayOnTop);
}

// The scatter plot's text labels, hidden as a group in spectrum mode. The colour strip is an image
// and is not among them, so it is hidden separately.
std::vector<TControl*> TxyScatterPlotForm::scatterLegend() const {
  return {Label1, Label2, Label3, Label4, Label5, Label6a, Label7, Label8};
}

// The labels that belong to spectrum mode alone; the two axes methods show and hide them as a
// group.
std::vector<TControl*> TxyScatterPlotForm::spectrumLabels() const {
  return {reflectanceLabel, reflectanceValue, reflectanceAxisLabel, bandNumberLabel};
}

// The form at this width and its picture, at least 800 x 600 and as large
// as the client area, filled white: nothing drawn before stays beside the plot.
TCanvas* TxyScatterPlotForm::clearedPlot(TImage* image, int width) {
  // The width comes first, because the client size read below follows from it.
  setWidth(width);
  TBitmap* plot = image->Picture()->Bitmap();
  const int pictureWidth = std::max(800, ClientWidth()), pictureHeight = std::max(600, ClientHeight());
  // The bitmap grows but is not shrunk. A 600-wide scatter form therefore still has a picture at
  // least 800 wide, and a caller must not take the picture's size for the visible size.
  if (plot->Width() < pictureWidth || plot->Height() < pictureHeight) plot->setSize(pictureWidth, pictureHeight);
  TCanvas* canvas = plot->Canvas();
  // Lines are to replace what lies beneath them, whatever pen mode was left on the canvas.
  canvas->Pen()->Mode = pmCopy;
  canvas->FillRect({0, 0, plot->Width(), plot->Height()});
  return canvas;
}

void TxyScatterPlotForm::drawSpectrumAxes() { drawSpectrumAxesOn(Image1); }

// Prepares one image for a spectrum. It must run before points, ranges or averages are drawn on
// that image, as it wipes them all.
void TxyScatterPlotForm::drawSpectrumAxesOn(TImage* image) {
  setCaption("Point Spectrum Form");
  // The places were worked out for the bands of the previous plot; kept, they would be used again
  // for a band of the same number.
  averagePlans_.erase(image);
  TCanvas* canvas = clearedPlot(image, 800);
  TBitmap* plot = image->Picture()->Bitmap();

  // The vertical axis spans 510 pixels, from reflectance 1 at row 20 to 0 at row 530, which
  // spectrumRow relies on. The horizontal one spans 700 pixels, 70 for each of ten bands.
  canvas->Pen()->Color = clRed;
  canvas->Pen()->Width = 2;
  canvas->MoveTo(20, 20);
  canvas->LineTo(20, 530);
  canvas->MoveTo(20, 530);
  canvas->LineTo(720, 530);
  // Reflectance ticks every 0.1 (51 pixels), band ticks every 70 pixels.
  static const char* const reflectances[] = {"1.00", "0.90", "0.80", "0.70", "0.60",
                                             "0.50", "0.40", "0.30", "0.20", "0.10"};
  for (int i = 0; i < 10; ++i) {
    // One loop serves both axes: i = 0 marks reflectance 1.00 at row 20 and band 1 at x 90, and i
    // = 9 marks 0.10 at row 479 and band 10 at x 720.
    const int y = 20 + 51 * i;
    canvas->MoveTo(20, y);
    canvas->LineTo(30, y);
    // The topmost number is raised by two pixels, onto the row of the axis title beside it.
    canvas->TextOut(34, i == 0 ? 18 : y, reflectances[i]);
    const int x = 90 + 70 * i;
    canvas->MoveTo(x, 530);
    canvas->LineTo(x, 520);
    canvas->TextOut(x, 534, std::to_string(i + 1));
  }
  canvas->TextOut(18, 534, "0");
  canvas->TextOut(64, 18, "Reflectance");
  canvas->TextOut(20, 550, "Band Number");
  canvas->Pen()->Width = 1;
  // plotSpectrumPointOn sets a pen width but no colour, so the blue left here is what the points
  // are drawn in.
  canvas->Pen()->Color = clBlue;
  plot->Modified();

  // The scatter plot's colour strip would cover a band.
  Image2->Hide();
  for (TControl* label : scatterLegend()) label->Hide();
  for (TControl* label : spectrumLabels()) label->Show();
}

namespace {

void line(TCanvas* canvas, int x0, int y0, int x1, int y1) {
  canvas->MoveTo(x0, y0);
  canvas->LineTo(x1, y1);
}

// A plus sign around (x, y), its arms reaching half pixels each way.
void cross(TCanvas* canvas, int x, int y, int half) {
  line(canvas, x - half, y, x + half, y);
  line(canvas, x, y - half, x, y + half);
}

}  // namespace

// Scatter mode: whatever a spectrum plot left (its title, axis names,
// reflectance readout, the group 2 picture on top) goes.
void TxyScatterPlotForm::drawScatterAxes() {
  // The old line has gone with the old plot, so its slope and intercept must not be written on the
  // new one.
  regressionDrawn_ = false;
  setCaption("X-Y Scatter Plot Form");
  for (TControl* label : spectrumLabels()) label->Hide();
  // Image 1 may have been hidden by the "Group 2" menu item, and the scatter plot is drawn on it
  // alone.
  Image1->Show();
  Image3->Hide();
  TCanvas* canvas = clearedPlot(Image1, 600);
  canvas->Pen()->Color = clRed;
  canvas->Pen()->Width = 2;
  // Each grey level takes two pixels: 255 levels fill the 510 pixels from 20 to 530 on both axes.
  // The middle ticks at 275 stand at level 127.5.
  line(canvas, 20, 20, 20, 530);
  line(canvas, 20, 20, 30, 20);
  line(canvas, 20, 275, 30, 275);
  line(canvas, 20, 530, 530, 530);
  line(canvas, 275, 530, 275, 520);
  line(canvas, 530, 530, 530, 520);
  canvas->TextOut(530, 534, "255");
  canvas->TextOut(18, 534, "0");
  canvas->TextOut(34, 18, "255");
  canvas->TextOut(30, 100, "First File");
  canvas->TextOut(440, 540, "Second File");
  canvas->Pen()->Width = 1;
  canvas->Pen()->Color = clBlue;
  Image1->Picture()->Bitmap()->Modified();
}

// Marks one grey-level pair with a cross whose colour and size tell its count class. Needs
// drawScatterAxes first, and counts must be indexable at [gx][gy].
void TxyScatterPlotForm::plotScatterCell(int gx, int gy, int m, int32_t** counts) {
  struct Class {
    TColor colour;
    int width, halfSize;
  };
  // In class order, rarest first, the reverse of the legend strip, which has red on top. The
  // lowest class gets a thinner and smaller cross than the others.
  static const Class classes[] = {{clBlack, 1, 2},  {clPurple, 2, 5}, {clBlue, 2, 5},
                                  {clGreen, 2, 5},  {clYellow, 2, 5}, {clRed, 3, 5}};
  // scatterClass answers 1 to 6, the array counts from 0.
  const Class& chosen = classes[scatterClass(counts[gx][gy], m) - 1];
  TCanvas* canvas = Image1->Picture()->Bitmap()->Canvas();
  canvas->Pen()->Color = chosen.colour;
  canvas->Pen()->Width = chosen.width;
  // Kept in a member that the spectrum marks read too, so the size stays in force after this call.
  markerHalfSize = chosen.halfSize;
  // Rows grow downwards, so gy is subtracted: gx 100 and gy 50 land at pixel (220, 430).
  cross(canvas, 20 + 2 * gx, 530 - 2 * gy, markerHalfSize);
}

// Finds the first of five bounds, k * m / 6 rounded down, that lies above the count; a count at or
// over the last bound is class 6. With m = 60 the bounds are 10, 20, 30, 40 and 50, so 9 is class
// 1, 10 is class 2 and 50 is class 6. With m = 0 every bound is 0 and any count from 0 up is class
// 6. The product is taken in long long so that a large m does not overflow.
int TxyScatterPlotForm::scatterClass(long long count, int m) {
  int k = 1;
  while (k <= 5 && !(count < static_cast<long long>(k) * m / 6)) ++k;
  return k;
}

// Writes the count range beside each colour, using the same bounds as scatterClass; the two must
// be changed together, or the legend would no longer describe the crosses. With m = 60 and a
// largest count of 75, the texts run from "0 to 9" to "50 to 75".
void TxyScatterPlotForm::writeScatterLegend(int m, long long largestCount) {
  TLabel* const labels[] = {Label1, Label2, Label3, Label4, Label5, Label6a};
  long long from = 0;
  for (int k = 1; k <= 6; ++k) {
    // Class k holds the counts from the last bound up to below its own.
    const long long below = k < 6 ? static_cast<long long>(k) * m / 6 : largestCount + 1;
    // A small m makes some bounds equal, and such an empty class gets no text. With m = 3 the
    // bounds are 0, 1, 1, 2 and 2, so classes 1, 3 and 5 stay blank while class 2 reads "0 to 0".
    labels[k - 1]->setCaption(below > from ? IntToStr(from) + " to " + IntToStr(below - 1) : "");
    from = std::max(from, below);
  }
}

// Takes the line's height at grey levels 0 and 255 and joins the two points across the full width
// of the plot. Slope 1 with intercept 0 runs from (20, 530) to (530, 20).
void TxyScatterPlotForm::drawRegressionLine(double slope, double intercept) {
  TCanvas* canvas = Image1->Picture()->Bitmap()->Canvas();
  canvas->Pen()->Color = clGreen;
  canvas->Pen()->Width = 2;
  // Two pixels a grey level on both sides of the axis.
  const double fittedAt255 = intercept + 255 * slope;
  double x0 = 20, y0 = 530 - 2 * intercept, x1 = 530, y1 = 530 - 2 * fittedAt255;
  // Cut to rows near the plot, so that a steep or far line is not walked
  // pixel by pixel for millions of rows.
  const double top = -600, bottom = 1200;
  // Left out when an end is infinite or not a number, or when both ends lie beyond the same limit,
  // where no part could be seen.
  const bool drawn = std::isfinite(y0) && std::isfinite(y1) && !(y0 < top && y1 < top) &&
                     !(y0 > bottom && y1 > bottom);
  if (drawn) {
    // Moves an end along the line to the row limit. The division cannot be by zero: an end is cut
    // only when it is past a limit that the other end is not past, so the rows differ. With slope
    // 10 and intercept 0 the right end is at row -4570, and cutting it at -600 moves x from 530 to
    // 133.
    auto cut = [&](double& x, double& y, double limit) {
      x = x0 + (x1 - x0) * (limit - y0) / (y1 - y0);
      y = limit;
    };
    // Copies are cut while the original ends stay as they are, since cut measures from those each
    // time.
    double sx = x0, sy = y0, ex = x1, ey = y1;
    if (sy < top) cut(sx, sy, top);
    if (sy > bottom) cut(sx, sy, bottom);
    if (ey < top) cut(ex, ey, top);
    if (ey > bottom) cut(ex, ey, bottom);
    line(canvas, int(sx), int(sy), int(ex), int(ey));
  }
  canvas->Pen()->Color = clBlue;
  canvas->Pen()->Width = 1;
  // Set even when no line was drawn, so the values are still written for a line that lies outside
  // the plot.
  regressionDrawn_ = true;
  slope_ = slope;
  intercept_ = intercept;
  writeRegressionValues();
}

// On the brush's white, above the points plotted since.
void TxyScatterPlotForm::writeRegressionValues() {
  // May be called again after more cells are plotted, to bring the text back on top; before any
  // line has been computed it does nothing.
  if (!regressionDrawn_) return;
  TCanvas* canvas = Image1->Picture()->Bitmap()->Canvas();
  canvas->TextOut(30, 140, "Slope");
  canvas->TextOut(90, 140, FloatToStr(slope_));
  canvas->TextOut(30, 160, "Intercept");
  canvas->TextOut(90, 160, FloatToStr(intercept_));
  Image1->Picture()->Bitmap()->Modified();
}

namespace {

// A spectrum row: 530 - 510 r in single precision.
float spectrumRow(float reflectance) { return 530.0f - 510.0f * reflectance; }

// A row as a pixel row, truncated; rows far off any picture (and a value
// that is no number) are held far off it, where nothing is painted.
int pixelRow(float row) {
  // Turning a float beyond int's range into an int is undefined in C++, so rows are held to a
  // million either way first.
  constexpr float farOff = 1e6f;
  // The test for no number comes first because clamp cannot order such a value; it ends up far
  // above the picture.
  return std::isnan(row) ? int(-farOff) : int(std::clamp(row, -farOff, farOff));
}

}  // namespace

// Marks one reflectance with a cross in the pen's current colour. Band 3 at reflectance 0.5 is
// centred on (230, 275).
void TxyScatterPlotForm::plotSpectrumPointOn(TImage* image, int band, float reflectance) {
  TCanvas* canvas = image->Picture()->Bitmap()->Canvas();
  canvas->Pen()->Width = 3;
  const int x = 20 + 70 * band;
  // Reflectances above about 1.04 (530 / 510) would leave the picture, so they are held at its top
  // row. So is a value that is no number, because max then returns its first argument. Negative
  // values are not held and fall below the axis.
  const float y = std::max(0.0f, spectrumRow(reflectance));
  line(canvas, x - markerHalfSize, pixelRow(y), x + markerHalfSize, pixelRow(y));
  line(canvas, x, pixelRow(y - markerHalfSize), x, pixelRow(y + markerHalfSize));
  image->Picture()->Bitmap()->Modified();
}

// Draws the upright bar between two reflectances of a band; either may be the larger, as the line
// runs from one row to the other.
void TxyScatterPlotForm::drawSpectrumRangeOn(TImage* image, float from, float to, int band) {
  TBitmap* picture = image->Picture()->Bitmap();
  TCanvas* canvas = picture->Canvas();
  canvas->Pen()->Color = clGreen;
  canvas->Pen()->Width = 3;
  const int x = 20 + 70 * band;
  // Only the part of the line on the picture is walked: the same pixels.
  const int margin = 8;
  // The margin of 8 is wider than the 3-pixel pen, so a cut end stays outside the picture and does
  // not show as a false end of the range.
  const auto onPicture = [&](float row) { return std::clamp(pixelRow(row), -margin, picture->Height() + margin); };
  line(canvas, x, onPicture(spectrumRow(from)), x, onPicture(spectrumRow(to)));
  // Back to blue for the points that follow, which take the colour they find.
  canvas->Pen()->Color = clBlue;
  picture->Modified();
}

// Works out where the "avg=" text of each band goes, before any is drawn, so that all bands can be
// weighed together. It draws nothing itself: drawBandStatisticsOn looks the places up later. The
// labels' current positions and the current marker size go into the result.
void TxyScatterPlotForm::planBandStatistics(TImage* image, const std::vector<PlottedBand>& plotted) {
  TBitmap* picture = image->Picture()->Bitmap();
  TCanvas* canvas = picture->Canvas();
  // What the averages keep off: the axes' texts, the titles over them, and
  // the readout's row, whose value grows to the right as the mouse moves.
  std::vector<TRect> obstacles;
  // Texts already on the picture count too, so an average drawn earlier is avoided like the axis
  // numbers.
  for (const TDrawnText& text : picture->drawnTexts()) obstacles.push_back(text.rect);
  for (const TLabel* label : {reflectanceAxisLabel, bandNumberLabel})
    obstacles.push_back({label->Left(), label->Top(), label->Left() + label->Width(), label->Top() + label->Height()});
  const int readoutBottom = std::max(reflectanceLabel->Top() + reflectanceLabel->Height(),
                                     reflectanceValue->Top() + reflectanceValue->Height());
  // Reserved as far as the image's right edge, because the value's caption changes length with the
  // mouse position.
  obstacles.push_back({reflectanceLabel->Left(), reflectanceLabel->Top(), image->Width(), readoutBottom});
  // A band's marks: its range bar and crosses, all between its extremes' rows.
  const int reach = markerHalfSize + 2;
  std::vector<BandAverage> bands;
  // Rows grow downwards, so the maximum gives the top of the box and the minimum the bottom. The
  // extra 1 makes the right and bottom edges lie just past the last pixel.
  for (const PlottedBand& band : plotted) {
    const int x = 20 + 70 * band.position;
    bands.push_back({x, spectrumRow(band.mean), band.mean,
                     {x - reach, pixelRow(spectrumRow(band.maximum)) - reach, x + reach + 1,
                      pixelRow(spectrumRow(band.minimum)) + reach + 1}});
  }
  // The picture can be larger than the window shows, so the smaller of the two sizes keeps the
  // texts in view.
  const TRect area{0, 0, std::min(picture->Width(), image->Width()), std::min(picture->Height(), image->Height())};
  // Widths are measured on the canvas that will draw the text, so the reserved places fit its
  // font. The answers are read below by the index of their band.
  const std::vector<PlacedText> placed = placeAverageTexts(
      bands, area, obstacles, [canvas](const std::string& text) { return canvas->TextWidth(text); },
      canvas->TextHeight("avg= "));
  std::map<int, PlacedText>& plan = averagePlans_[image];
  // The plan is replaced as a whole: bands planned for this image by an earlier call are
  // forgotten.
  plan.clear();
  for (size_t k = 0; k < plotted.size(); ++k) plan[plotted[k].position] = placed[k];
}

// Marks a band's mean with a red cross, logs its three statistics and writes the average at its
// planned place. Only the average is written on the plot; the maximum and minimum go to the log.
void TxyScatterPlotForm::drawBandStatisticsOn(TImage* image, int band, float maximum,
                                              float minimum, float mean) {
  const std::string maxText = "max= " + FloatToStr(maximum);
  const std::string minText = "min= " + FloatToStr(minimum);
  const std::string avgText = "avg= " + FloatToStr(mean);
  TCanvas* canvas = image->Picture()->Bitmap()->Canvas();
  const int x = 20 + 70 * band;
  canvas->MoveTo(x, pixelRow(spectrumRow(maximum)));
  canvas->Pen()->Color = clRed;
  // Not held at the top row as a plotted point is, so a mean far above 1 has its cross outside the
  // picture.
  const float y = spectrumRow(mean);
  line(canvas, x - markerHalfSize, pixelRow(y), x + markerHalfSize, pixelRow(y));
  line(canvas, x, pixelRow(y - markerHalfSize), x, pixelRow(y + markerHalfSize));
  canvas->Pen()->Color = clBlue;
  feedback().logLines({"Band " + IntToStr(band) + ":", maxText, minText, avgText, "  "});
  // A band the plot's layout did not plan is laid out alone.
  std::map<int, PlacedText>& plan = averagePlans_[image];
  // This replaces the image's whole plan with one band. To have several bands placed with regard
  // to each other, plan them together before the first is drawn.
  if (!plan.count(band)) planBandStatistics(image, {{band, maximum, minimum, mean}});
  const PlacedText& placed = averagePlans_[image][band];
  canvas->TextOut(placed.rect.Left, placed.rect.Top, placed.text);
  image->Picture()->Bitmap()->Modified();
}

// From here each pair of methods differs only in the image it names: the plain one draws on group
// 1's, the other on group 2's.
void TxyScatterPlotForm::plotSpectrumPoint(int band, float reflectance) {
  plotSpectrumPointOn(Image1, band, reflectance);
}
void TxyScatterPlotForm::plotSpectrumPointGroup2(int band, float reflectance) {
  plotSpectrumPointOn(Image3, band, reflectance);
}
void TxyScatterPlotForm::drawSpectrumRange(float from, float to, int band) {
  drawSpectrumRangeOn(Image1, from, to, band);
}
void TxyScatterPlotForm::drawSpectrumRangeGroup2(float from, float to, int band) {
  drawSpectrumRangeOn(Image3, from, to, band);
}
void TxyScatterPlotForm::drawBandStatistics(int band, float maximum, float minimum, float mean) {
  drawBandStatisticsOn(Image1, band, maximum, minimum, mean);
}
void TxyScatterPlotForm::drawBandStatisticsGroup2(int band, float maximum, float minimum,
                                                  float mean) {
  drawBandStatisticsOn(Image3, band, maximum, minimum, mean);
}

// The inverse of spectrumRow: row 20 reads 1, row 275 reads 0.5 and row 530 reads 0. Rows below
// the axis give negative values.
void TxyScatterPlotForm::showReflectanceAt(int y) {
  reflectanceValue->setCaption(FloatToStr((530.0L - y) / 510));
}
// The horizontal position is not used: the readout depends on the row alone.
void TxyScatterPlotForm::Image1MouseMove(TObject*, TShiftState, int, int Y) {
  showReflectanceAt(Y);
}
void TxyScatterPlotForm::Image3MouseMove(TObject*, TShiftState, int, int Y) {
  showReflectanceAt(Y);
}

// Only visibility changes; both pictures keep what was drawn, so switching groups needs no
// redrawing.
void TxyScatterPlotForm::Image21Click(TObject*) {
  Image1->Show();
  Image3->Hide();
}

// Group 2's image fills the client area, so the readout and the reflectance title are raised to
// stay visible above it.
void TxyScatterPlotForm::Image22Click(TObject*) {
  Image3->Show();
  Image1->Hide();
  for (TControl* c : std::initializer_list<TControl*>{reflectanceLabel, reflectanceAxisLabel,
                                                       reflectanceValue})
    c->BringToFront();
}

