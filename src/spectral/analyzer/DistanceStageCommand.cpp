// The distance stage of the multi-band analyzer: the mode's kernel against
// the target spectrum, the cutoff and extremes, the nine-class colour map
// with its coverage report, the optional mask and 8-bit GeoTIFF, and the
// "Color Distance Form".
#include <array>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "spectral/analyzer/AnalyzerModes.h"
#include "spectral/analyzer/AnalyzerRun.h"
#include "spectral/analyzer/DistanceClasses.h"
#include "spectral/analyzer/DistanceStage.h"
#include "spectral/analyzer/Form44.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"

namespace analyzer {

namespace {

using Targets = std::array<float, 9>;

float trackBarTarget(int number) {
  return float(spectralCriteriaForm->trackBar(number)->Position()) * 0.0001f;
}

Targets targetSpectrum(int t) {
  const TspectralCriteriaForm* f = spectralCriteriaForm;
  Targets target{f->getTargetReflectance1(), f->getTargetReflectance2(), f->getTargetReflectance3(),
                 f->getTargetReflectance4(), f->getTargetReflectance5(), f->getTargetReflectance7()};
  std::vector<int> bars;
  if (t == 14 || t == 1400 || t == 1001 || t == 1003) bars = {7, 8};
  if (t == 66) bars = {7, 8, 9, 10};
  if (t == 100) bars = {7, 8, 9};
  for (size_t k = 0; k < bars.size(); ++k) target[5 + k] = trackBarTarget(bars[k]);
  return target;
}

const char* const kUnequalSizes =
    "The row and column counts for all of your input files are not equal.  Please check your input data";

// WorldView-2: each band to reflectance, then the eight-band distance.
float** worldView2Distance(graphicsProcessor& p, const RunData& run, const Targets& t, int rows,
                           int columns) {
  AllocationManager manager;
  float** reflectance[8];
  for (int k = 0; k < 8; ++k) {
    reflectance[k] = manager.allocateFloatRowsWithProgress(nullptr, rows, columns);
    p.toaReflectanceWorldView2From8(reflectance[k], run.runBandBytes[k + 1], rows, columns, k + 1,
                                    run.analysisType);
  }
  float** distance = manager.allocateFloatRowsWithProgress(nullptr, rows, columns);
  p.spectralDistance8BandFloat(reflectance[0], reflectance[1], reflectance[2], reflectance[3],
                               reflectance[4], reflectance[5], reflectance[6], reflectance[7], t[0],
                               t[1], t[2], t[3], t[4], t[5], t[6], t[7], rows, columns, distance);
  for (float** band : reflectance) manager.freeFloatRows(band, rows);
  return distance;
}

// The mode's map, or null when its input is refused.
float** distanceMap(TMainWindow& w, graphicsProcessor& p, RunData& run, const Targets& t, int rows,
                    int columns) {
  unsigned char** const* b = run.runBandBytes;
  const int type = run.analysisType;
  switch (type) {
    case 5:
    case 500:
    case 6:
    case 600:
      return p.spectralDistance6Band8(b[1], b[2], b[3], b[4], b[5], b[6], t[0], t[1], t[2], t[3],
                                      t[4], t[5], rows, columns, type);
    case 14:
    case 1400:
      gapForm->setThermalHighGain(gapForm->highGainRadioButton->Checked());
      return p.spectralDistance7Band8(b[1], b[2], b[3], b[4], b[5], b[6], b[7], t[0], t[1], t[2],
                                      t[3], t[4], t[5], t[6], rows, columns, type);
    case 66:
      if (!equalSizes(w, {1, 2, 3, 5, 6, 7, 8, 9, 10})) break;
      return p.spectralDistance9Band8(b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], t[0],
                                      t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], rows, columns);
    case 100:
      if (!equalSizes(w, {1, 2, 3, 5, 6, 7, 8, 9})) break;
      return worldView2Distance(p, run, t, rows, columns);
    case 227:
    case 228:
      return p.spectralDistance5Band16(w.bandSlot1Words, w.bandSlot2Words, w.bandSlot3Words,
                                       w.bandSlot4Words, w.bandSlot5Words, t[0], t[1], t[2], t[3],
                                       t[4], rows, columns, type);
    case 1001:
    case 1003: {
      int16_t** const* m = run.runBandWords;
      return p.spectralDistance7Band16(m[1], m[2], m[3], m[4], m[5], m[6], m[7], t[0], t[1], t[2],
                                       t[3], t[4], t[5], t[6], rows, columns, type);
    }
    default: return nullptr;
  }
  ShowMessage(kUnequalSizes);
  return nullptr;
}

int fractionLevel() {
  if (!spectralCriteriaForm->closeEuclidean->Checked()) return 0;
  for (int level = 1; level <= 9; ++level)
    if (spectralCriteriaForm->fractionRadioButtons[level - 1]->Checked()) return level;
  return 0;
}

}  // namespace

DistanceExtremes takeExtremes(graphicsProcessor& p, float** distance, int rows, int columns) {
  return {p.maxValueFloat(distance, rows, columns), p.minValueFloat(distance, rows, columns)};
}

void applyUpperCutoff(graphicsProcessor& p, float** distance, int rows, int columns) {
  if (!spectralCriteriaForm->setCutoffCheckBox->Checked()) return;
  const DistanceExtremes e = takeExtremes(p, distance, rows, columns);
  feedback().log("Max Euclidian Distance Value is: " + FloatToStr(e.max));
  feedback().log("Min Euclidian Distance Value is: " + FloatToStr(e.min));
  float cutoff = float(spectralCriteriaForm->upperCutoffTrackBar->Position()) * 0.01f;
  if (cutoff > e.max) cutoff = e.max;
  if (cutoff < e.min) cutoff = e.min;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      if (distance[r][c] > cutoff && distance[r][c] > 0) distance[r][c] = cutoff;
}

DistanceExtremes logExtremes(graphicsProcessor& p, float** distance, int rows, int columns) {
  const DistanceExtremes e = takeExtremes(p, distance, rows, columns);
  feedback().logLines({"Max Euclidean Distance Value is: " + FloatToStr(e.max),
                       "Min Euclidean Distance Value is: " + FloatToStr(e.min), " "});
  return e;
}

ClassCounts paintDistanceClasses(TMainWindow& w, float** distance, const DistanceExtremes& e,
                                 const ClassifierPlanes& planes, bool change, int rows,
                                 int columns) {
  ClassifierOptions options;
  options.change = change;
  options.fractionLevel = fractionLevel();
  options.maskLevel = spectralCriteriaForm->euclideanLevelTrackBar->Position();
  const ClassCounts counts = classifyDistances(distance, rows, columns, e, planes, options);
  if (gapForm->writeBand3CheckBox->Checked()) {
    w.SaveDialog1->Filter = "TIFF|*.tif";
    if (w.SaveDialog1->Execute()) w.saveBand1GeoTiff8(w.SaveDialog1->FileName);
  }
  logCoverage(counts, options.fractionLevel != 0, w.pixelScaleX, w.pixelScaleY);
  return counts;
}

void showDistanceResult(TMainWindow& w, const ClassifierPlanes& planes, int rows, int columns) {
  CREATE_BMP_IMAGE drawer;
  if (spectralCriteriaForm->createMaskCheckBox->Checked()) {
    ImageForm->setCaption("Grayscale Mask Form");
    drawer.writeGray8ToImageFormOrClear(planes.mask, rows, columns,
                                        spectralCriteriaForm->positiveMaskRadioButton->Checked());
    ImageForm->Show();
    enableMenuItems(w, {"GeoTiff1"});
    w.use8BitDisplayBitmaps = true;
  }
  drawer.writeRgb24ToForm44Image1(planes.blue, planes.green, planes.red, rows, columns);
  Form44->setCaption("Color Distance Form");
  Form44->Show();
  Form44->BringToFront();
}

void storeColorBarLevels(const DistanceExtremes& e, bool change, int image) {
  const std::array<float, 9> levels = colorBarLevels(e);
  for (int j = 0; j < 9; ++j) {
    // Target maps put the smallest level at the top (level 9), change maps at the bottom.
    const int level = change ? j + 1 : 9 - j;
    if (image == 1) {
      Form44->setImage1Level(level, levels[size_t(j)]);
      Form44->levelLabels[level - 1]->setCaption(FloatToStr(levels[size_t(j)]));
    } else {
      Form44->setImage2Level(level, levels[size_t(j)]);
    }
  }
}

void runDistanceStage(TMainWindow& w, RunData& run) {
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  Form44->colorBar->setVisible(true);
  for (TLabel* label : Form44->levelLabels) label->setVisible(true);
  const Targets target = targetSpectrum(run.analysisType);

  auto* processor = new graphicsProcessor;
  currentGraphicsProcessor = processor;
  float** distance = distanceMap(w, *processor, run, target, rows, columns);
  if (!distance) {
    currentGraphicsProcessor = nullptr;
    delete processor;
    return;
  }
  AllocationManager manager;
  // The MODIS samples are not needed past the kernel.
  for (int16_t**& band : run.runBandWords) {
    if (band) manager.freeInt16Rows(band, rows);
    band = nullptr;
  }
  applyUpperCutoff(*processor, distance, rows, columns);
  const DistanceExtremes extremes = logExtremes(*processor, distance, rows, columns);
  currentGraphicsProcessor = nullptr;
  delete processor;

  CREATE_BMP_IMAGE().writeGray8ToForm44Image3(w.bandSlot1Bytes, rows, columns);
  unsigned char** const* b = run.runBandBytes;
  ClassifierPlanes planes;
  planes.band1 = w.bandSlot1Bytes;
  planes.collar[0] = b[1];
  planes.collar[1] = b[2];
  planes.collar[2] = b[3];
  planes.blue = b[2];
  planes.green = b[3];
  planes.red = b[4];
  planes.mask = b[5];
  paintDistanceClasses(w, distance, extremes, planes, false, rows, columns);
  showDistanceResult(w, planes, rows, columns);
  const bool scaleShown = spectralCriteriaForm->euclidianDistanceCheckBox->Checked();
  if (scaleShown) storeColorBarLevels(extremes, false, 1);
  if (scaleShown) storeColorBarLevels(extremes, false, 2);
  enableMenuItems(w, {"jpg2", "GeoTiff2"});
  manager.freeFloatRows(distance, rows);
}

}  // namespace analyzer
