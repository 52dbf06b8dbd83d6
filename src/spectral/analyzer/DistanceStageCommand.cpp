// The distance stage of the multi-band analyzer: the mode's kernel against
// the target spectrum, the cutoff and extremes, the nine-class colour map
// with its coverage report, the optional mask and 8-bit GeoTIFF, and the
// "Color Distance Form".
#include <array>
#include <optional>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/FileNames.h"
#include "platform/TextConversions.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "spectral/analyzer/AnalyzerModes.h"
#include "spectral/analyzer/AnalyzerRun.h"
#include "spectral/analyzer/DistanceClasses.h"
#include "spectral/analyzer/DistanceStage.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"
#include "spectral/points/SpectralForm.h"

namespace analyzer {

namespace {

using Targets = std::array<float, 9>;

// Track bars count in steps of 0.0001, so position 2500 is a reflectance of 0.25.
float trackBarTarget(int number) {
  return float(spectralCriteriaForm->trackBar(number)->Position()) * 0.0001f;
}

// Entries without a value of their own stay 0. Band 6 has no target, so entry 5 holds band 7's;
// for the modes with more bands the track bars from 7 up replace it and fill the entries after it.
// Mode 66 thus ends with nine targets, mode 100 with eight and mode 14 with seven.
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

// WorldView-2: each band to reflectance, then the eight-band distance. The
// reflectance arrays are kept in kept when it is given (for a second pass).
// A band's calibration form cancelled ends the run there: null.
float** worldView2Distance(graphicsProcessor& p, const RunData& run, const Targets& t, int rows,
                           int columns, float** (*kept)[8]) {
  AllocationManager manager;
  float** reflectance[8] = {};
  for (int k = 0; k < 8; ++k) {
    reflectance[k] = manager.allocateFloatRowsWithProgress(nullptr, rows, columns);
    p.toaReflectanceWorldView2From8(reflectance[k], run.runBandBytes[k + 1], rows, columns, k + 1,
                                    run.analysisType);
    // When the form was not accepted, the reflectance arrays are freed here and kept has not been
    // written yet, so the caller gets null and owns nothing.
    if (gapForm->getAccepted()) continue;
    for (float** band : reflectance) manager.freeFloatRows(band, rows);
    return nullptr;
  }
  float** distance = manager.allocateFloatRowsWithProgress(nullptr, rows, columns);
  p.spectralDistance8BandFloat(reflectance[0], reflectance[1], reflectance[2], reflectance[3],
                               reflectance[4], reflectance[5], reflectance[6], reflectance[7], t[0],
                               t[1], t[2], t[3], t[4], t[5], t[6], t[7], rows, columns, distance);
  // Only after the distance is computed do the reflectance arrays change hands: with kept the
  // caller owns them from here on and must free them, without it they end here.
  for (int k = 0; k < 8; ++k) {
    if (kept)
      (*kept)[k] = reflectance[k];
    else
      manager.freeFloatRows(reflectance[k], rows);
  }
  return distance;
}

// The mode's map, or null when its input is refused.
float** distanceMap(TMainWindow& w, graphicsProcessor& p, RunData& run, const Targets& t, int rows,
                    int columns, float** (*kept)[8]) {
  unsigned char** const* b = run.runBandBytes;
  const int type = run.analysisType;
  // A case that breaks out of the switch has found unequal sizes and reaches the message below; a
  // mode without a kernel here returns null with no message. The map returned belongs to the
  // caller.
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
      // The list leaves out slot 4, the pan slot, so nine input bands reach up to slot 10. The
      // kernel's arguments count input bands instead: b[4] is the file in slot 5.
      if (!equalSizes(w, {1, 2, 3, 5, 6, 7, 8, 9, 10})) break;
      return p.spectralDistance9Band8(b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], t[0],
                                      t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], rows, columns);
    case 100:
      if (!equalSizes(w, {1, 2, 3, 5, 6, 7, 8, 9})) break;
      return worldView2Distance(p, run, t, rows, columns, kept);
    case 227:
    case 228:
      // These bands come from the session's word slots, since the run's byte arrays hold only the
      // 8-bit copies stretched for display.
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
  Refuse(kUnequalSizes);
  return nullptr;
}

}  // namespace

int fractionLevel() {
  // Zero also comes back when the box is ticked but no level is chosen, so callers see the same as
  // for a clear box.
  if (!spectralCriteriaForm->closeEuclidean->Checked()) return 0;
  for (int level = 1; level <= 9; ++level)
    if (spectralCriteriaForm->fractionRadioButtons[level - 1]->Checked()) return level;
  return 0;
}

DistanceExtremes takeExtremes(graphicsProcessor& p, float** distance, int rows, int columns) {
  // The order follows the struct's fields, the maximum first.
  return {p.shownMaxValueFloat(distance, rows, columns), p.shownMinValueFloat(distance, rows, columns)};
}

// Changes the map in place, so extremes taken before this call no longer describe it. The stage
// takes them again afterwards, and the scaling and the colour bar use those.
void applyUpperCutoff(graphicsProcessor& p, float** distance, int rows, int columns, bool logged) {
  if (!spectralCriteriaForm->setCutoffCheckBox->Checked()) return;
  const DistanceExtremes e = takeExtremes(p, distance, rows, columns);
  if (logged)
    feedback().logLines({"Max Euclidian Distance Value is: " + FloatToStr(e.max),
                         "Min Euclidian Distance Value is: " + FloatToStr(e.min)});
  float cutoff = float(spectralCriteriaForm->upperCutoffTrackBar->Position()) * 0.01f;
  // The cutoff is held between the extremes. With extremes 0.2 and 1.0, position 150 asks for 1.5,
  // becomes 1.0 and changes nothing. A cutoff at or under the minimum brings every larger distance
  // down to it, which leaves the extremes equal, and classifyDistances then paints no pixel.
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
                                 const ClassifierPlanes& planes, bool change, int image, int rows,
                                 int columns) {
  ClassifierOptions options;
  options.change = change;
  options.fractionLevel = fractionLevel();
  options.maskLevel = spectralCriteriaForm->euclideanLevelTrackBar->Position();
  const ClassCounts counts = classifyDistances(distance, rows, columns, e, planes, options);
  // Offered after the classification, when band 1 holds the scaled distances in place of the grey
  // image. Cancelling the dialog skips only the saving; the coverage is logged either way.
  if (image == 1 && gapForm->writeBand3CheckBox->Checked()) {
    w.SaveDialog1->Filter = "TIFF|*.tif";
    if (w.SaveDialog1->Execute()) w.saveBand1GeoTiff8(w.SaveDialog1->FileName);
  }
  logCoverage(counts, image, options.fractionLevel != 0, w.pixelScaleX, w.pixelScaleY);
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
  showColorDistanceForm();
}

void showImage2(const ClassifierPlanes& planes, int rows, int columns) {
  CREATE_BMP_IMAGE().writeRgb24ToForm44Image2(planes.blue, planes.green, planes.red, rows, columns);
  showColorDistanceForm();
}

void showColorDistanceForm() {
  Form44->setCaption("Color Distance Form");
  Form44->holdColorBar();
  Form44->Show();
  Form44->BringToFront();
}

void storeColorBarLevels(const DistanceExtremes& e, bool change, int image) {
  const std::array<float, 9> levels = colorBarLevels(e);
  for (int j = 0; j < 9; ++j) {
    // Target maps put the smallest level at the top (level 9), change maps at the bottom.
    const int level = change ? j + 1 : 9 - j;
    // Image 1's levels are stored and shown at once, image 2's are only stored.
    if (image == 1) {
      Form44->setImage1Level(level, levels[size_t(j)]);
      Form44->showLevel(level, levels[size_t(j)]);
    } else {
      Form44->setImage2Level(level, levels[size_t(j)]);
    }
  }
  Form44->holdColorBar();
}

// No new planes are allocated: input bands 2 to 5 become blue, green, red and mask, and bands 2
// and 3 also serve the collar test. Painting therefore destroys the input, so the kernel has to be
// done with these bands first and a second pass has to load them again.
ClassifierPlanes runPlanes(TMainWindow& w, const RunData& run) {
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
  return planes;
}

namespace {

const char* const kSceneMismatch = "Row and column mismatch in at least one of your input files.";

// Scene 2's geometry from a second showing of the parameter form, its size
// check, and the distance between the scenes; null when scene 2 is refused
// or its form cancelled.
float** changeDistance(TMainWindow& w, graphicsProcessor& p, const RunData& run, int rows,
                       int columns) {
  // The same form serves both scenes. The first scene's angle and day are already held in the run,
  // so its track bars can be read again here for scene 2.
  if (gapForm->ShowModal() != mrOk) return nullptr;
  const float secondSolarElevationAngle = float(gapForm->gapSearchExtentsTrackBar->Position());
  const int secondAcquisitionDay = gapForm->gapThresholdTrackBar->Position();
  // Scene 2 is input bands 7 to 12, which stand one slot further on, in 8 to 13.
  if (!equalSizes(w, {8, 9, 10, 11, 12, 13})) {
    Refuse(kSceneMismatch);
    return nullptr;
  }
  unsigned char** const* b = run.runBandBytes;
  return p.spectralChangeDistance12Band8(b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], b[10],
                                         b[11], b[12], run.solarElevationAngle,
                                         secondSolarElevationAngle, run.acquisitionDay,
                                         secondAcquisitionDay, rows, columns, 200);
}

void showSceneImages(TMainWindow& w, const RunData& run) {
  // Input band 7, scene 2's first, lies in slot 8, which is where the size comes from. Painting
  // touches only bands 1 to 5, so it still holds the image.
  CREATE_BMP_IMAGE().writeGray8ToForm44Image2(run.runBandBytes[7], slotRows(w, 8), slotColumns(w, 8));
  Form44->SpectralAnalyzerImage21->setEnabled(true);
  Form44->SpectralAnalyzerImage21->setCaption("Scene 2 Band Image");
  Form44->BaseImage2->setCaption("Scene 1 Band Image");
}

// The modes whose 8-bit GeoTIFF inputs a second pass can reload and measure.
bool hasSecondPass(TMainWindow& w, int t) {
  // A second pass reloads its bands through the GeoTIFF slot loaders, so a run from an HDF bundle
  // is ruled out even when its mode number is in the list.
  const std::string extension = ExtractFileExt(w.fileNameSlots[0]);
  if (extension == ".hdf" || extension == ".HDF") return false;
  for (int mode : {5, 500, 6, 600, 14, 1400, 66, 100})
    if (t == mode) return true;
  return false;
}

// The second target from the track bars as the user leaves them.
Targets secondTargetSpectrum(int t) {
  // Every value is read from the track bars here, where the first pass took bands 1 to 5 from the
  // form's target getters. Band 6 is skipped, so band 7 goes to entry 5 and band 10 to entry 8,
  // the order the kernels take.
  Targets target{};
  for (int band = 1; band <= 5; ++band) target[size_t(band - 1)] = trackBarTarget(band);
  int last = 7;
  if (t == 14 || t == 1400) last = 8;
  if (t == 66) last = 10;
  if (t == 100) last = 9;
  for (int band = 7; band <= last; ++band) target[size_t(band - 2)] = trackBarTarget(band);
  return target;
}

// The scene against a second target: image 2 and its report; the extremes
// of this pass are returned for image 2's colour bar, none when the
// criteria form is cancelled, which ends the run.
std::optional<DistanceExtremes> secondPass(TMainWindow& w, RunData& run, float** (&reflectance)[8], int rows,
                                           int columns) {
  Form44->SpectralAnalyzerImage21->setEnabled(true);
  if (spectralForm->getGroup2PickIndex() > 0) {
    // Put into the form before it opens; the targets are read only after OK, so they include what
    // the user changed there.
    spectralCriteriaForm->showSecondSpectrum();
    spectralCriteriaForm->freeSecondSpectrum();
  }
  if (spectralCriteriaForm->ShowModal() != mrOk) return std::nullopt;
  const Targets t = secondTargetSpectrum(run.analysisType);
  // The first pass painted over input bands 1 to 5.
  const int slots[5] = {1, 2, 3, 5, 6};
  // reloadSlot frees the painted array, so each pointer in the run must be replaced at once. All
  // five are reloaded before any is tested, which leaves the run with new arrays or nulls but no
  // freed ones.
  for (int k = 0; k < 5; ++k) run.runBandBytes[k + 1] = reloadSlot(w, slots[k]);
  // runPlanes takes band 1 from the session, so this pointer has to follow the reload as well.
  w.bandSlot1Bytes = run.runBandBytes[1];
  for (int k = 1; k <= 5; ++k)
    if (!run.runBandBytes[k]) return DistanceExtremes{};

  graphicsProcessor p;
  AllocationManager manager;
  unsigned char** const* b = run.runBandBytes;
  const int type = run.analysisType;
  float** distance = nullptr;
  // Mode 100 measures against the reflectance arrays kept from the first pass, so the calibration
  // form is not asked for again. Its kernel fills an array given to it, while the others return
  // their own.
  if (type == 100) {
    distance = manager.allocateFloatRowsWithProgress(nullptr, rows, columns);
    float** const* f = reflectance;
    p.spectralDistance8BandFloat(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], t[0], t[1], t[2],
                                 t[3], t[4], t[5], t[6], t[7], rows, columns, distance);
  } else if (type == 66) {
    distance = p.spectralDistance9Band8(b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], t[0],
                                        t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8], rows, columns);
  } else if (type == 14 || type == 1400) {
    distance = p.spectralDistance7Band8(b[1], b[2], b[3], b[4], b[5], b[6], b[7], t[0], t[1], t[2],
                                        t[3], t[4], t[5], t[6], rows, columns, type);
  } else {
    distance = p.spectralDistance6Band8(b[1], b[2], b[3], b[4], b[5], b[6], t[0], t[1], t[2], t[3],
                                        t[4], t[5], rows, columns, type);
  }
  // The caller read this box before the first pass, so clearing it here does not affect the
  // current run.
  spectralCriteriaForm->TwoSpectraCheckBox->setChecked(false);
  const DistanceExtremes extremes = logExtremes(p, distance, rows, columns);
  const ClassifierPlanes planes = runPlanes(w, run);
  // Passing image 2 keeps the GeoTIFF dialog from appearing again.
  paintDistanceClasses(w, distance, extremes, planes, false, 2, rows, columns);
  showImage2(planes, rows, columns);
  manager.freeFloatRows(distance, rows);
  return extremes;
}

}  // namespace

// Computes the map, caps it, takes its extremes, paints it and shows it, then repeats the
// measuring and painting for a second target if asked. The order matters because painting reuses
// the input bands as output. Arrays the run still holds on return, early or not, are left to
// releaseRun.
void runDistanceStage(TMainWindow& w, RunData& run) {
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  const int type = run.analysisType;
  const bool change = type == 200;
  Form44->colorBar->setVisible(true);
  for (TLabel* label : Form44->levelLabels) label->setVisible(true);
  const bool twoSpectra =
      spectralCriteriaForm->TwoSpectraCheckBox->Checked() && hasSecondPass(w, type);

  float** reflectance[8] = {};
  float** distance = nullptr;
  DistanceExtremes extremes;
  {
    graphicsProcessor processor;
    // The global points at a local object, so it is nulled again before the block ends and the
    // processor is destroyed.
    currentGraphicsProcessor = &processor;
    // Only mode 100 with a second spectrum asks for the reflectance arrays to be kept; otherwise
    // the list stays null.
    distance = change ? changeDistance(w, processor, run, rows, columns)
                      : distanceMap(w, processor, run, targetSpectrum(type), rows, columns,
                                    twoSpectra && type == 100 ? &reflectance : nullptr);
    if (distance) {
      // The cutoff goes first, so that the extremes, and with them the classes and the colour bar,
      // describe the capped map.
      applyUpperCutoff(processor, distance, rows, columns, true);
      extremes = logExtremes(processor, distance, rows, columns);
    }
    currentGraphicsProcessor = nullptr;
  }
  // Null means refused input or a cancelled form. No reflectance array was kept in that case, so
  // nothing allocated here is left over.
  if (!distance) return;
  AllocationManager manager;
  // The MODIS samples are not needed past the kernel.
  for (int16_t**& band : run.runBandWords) {
    if (band) manager.freeInt16Rows(band, rows);
    band = nullptr;
  }

  // The grey image has to be drawn now, since painting overwrites band 1 with scaled distances.
  CREATE_BMP_IMAGE().writeGray8ToForm44Image3(w.bandSlot1Bytes, rows, columns);
  const ClassifierPlanes planes = runPlanes(w, run);
  paintDistanceClasses(w, distance, extremes, planes, change, 1, rows, columns);
  // The map is not needed once it is painted; the second pass makes and frees its own.
  manager.freeFloatRows(distance, rows);
  showDistanceResult(w, planes, rows, columns);
  if (change) showSceneImages(w, run);
  const bool scaleShown = spectralCriteriaForm->euclidianDistanceCheckBox->Checked();
  if (scaleShown) {
    storeColorBarLevels(extremes, change, 1);
    if (change) Form44->setImage2ColorBarHidden(true);
  }
  // Without a second pass this holds the first pass's extremes, so it is empty only when the user
  // cancelled the criteria form.
  const std::optional<DistanceExtremes> second =
      twoSpectra ? secondPass(w, run, reflectance, rows, columns) : extremes;
  // Freed before the test for a cancelled form, so both ways out release the kept arrays.
  for (float**& band : reflectance) {
    if (band) manager.freeFloatRows(band, rows);
    band = nullptr;
  }
  if (!second) return;
  if (scaleShown) storeColorBarLevels(*second, false, 2);
  enableMenuItems(w, {"jpg2", "GeoTiff2"});
}

}  // namespace analyzer
