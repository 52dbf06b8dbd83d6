// The manual criteria stage of the multi-band analyzer: each band of the
// mode's set becomes reflectance (one table of band steps per mode), its
// extremes are logged and its criterion marks a pass mask; the combined
// mask's coverage is logged and drawn in red over band 1.
#include <string>
#include <vector>

#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "spectral/analyzer/AnalyzerRun.h"
#include "spectral/analyzer/CriteriaRule.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/ManualStage.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"

namespace analyzer {

namespace {

// Turns a mode's bands into one pass mask, one step at a time. runManualStage walks the list
// bandSteps gives for the run's mode; step s takes input slot s and criteria group s.
// stepReflectance returns a float band that is logged, tested and freed before the next step, so
// these full-size results do not pile up. Step 1 marks a mask of its own while later steps write
// over the run's 8-bit bands, which keeps band 1 intact for every test and for the final picture.
// The gapForm track bar and accepted flag are state shared with the conversions, so they must be
// set or read around each call.
enum class Conversion { toa8, thermal, worldView8, file16, aliFile, worldView16File, landsat8File, rapidEye, modis };

// Zero cannot clash with a real label, since the other labels in the tables start at 1.
constexpr int kScaledTemperature = 0;  // the label pair of the thermal band

// One row of a mode's table. The row's place, not bandNumber, picks the input slot and the
// criteria group. Only toa8 and aliFile read bandNumber, and only toa8 reads kernelMode.
struct BandStep {
  Conversion conversion;
  int kernelMode;  // toaReflectance8's mode
  int bandNumber;
  int label;  // "Band<label> ..." or the scaled temperature pair
};

// Pairs bands[k] with labels[k] without a length check, so labels must be at least as long as
// bands.
std::vector<BandStep> steps(Conversion conversion, int kernelMode, const std::vector<int>& bands,
                            const std::vector<int>& labels) {
  std::vector<BandStep> set;
  for (size_t k = 0; k < bands.size(); ++k) set.push_back({conversion, kernelMode, bands[k], labels[k]});
  return set;
}

// upTo(3) gives {1, 2, 3}; an n below 1 gives an empty list.
std::vector<int> upTo(int n) {
  std::vector<int> numbers;
  for (int k = 1; k <= n; ++k) numbers.push_back(k);
  return numbers;
}

const int T6 = kScaledTemperature;

// The order of each list must match the order of the file slots. In mode 2, for example, step 1
// reads slot 1, sets the track bar to 4 and is logged as Band1. An unlisted mode gives an empty
// list, on which runManualStage returns before it touches the window.
std::vector<BandStep> bandSteps(int mode) {
  using C = Conversion;
  switch (mode) {
    case 1: return steps(C::toa8, 1, {1, 2, 3, 4, 5, 7}, {1, 2, 3, 4, 5, 7});
    // Built in parts because step 6 needs the thermal conversion. Band 7 is therefore step 7 here
    // and is tested by group 7, while in mode 1 it is step 6 and group 6.
    case 13: {
      std::vector<BandStep> set = steps(C::toa8, 1, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5});
      set.push_back({C::thermal, 0, 6, T6});
      set.push_back({C::toa8, 1, 7, 7});
      return set;
    }
    case 2: return steps(C::toa8, 6, {4, 5, 6, 7, 8, 9}, {1, 2, 3, 4, 5, 7});
    case 22: return steps(C::toa8, 8, upTo(9), {1, 2, 3, 4, 5, 7, 7, 8, 9});
    case 99: return steps(C::worldView8, 0, upTo(8), {1, 2, 3, 4, 5, T6, 7, 8});
    case 3: return steps(C::file16, 0, upTo(6), {1, 2, 3, 4, 5, 7});
    case 11: return steps(C::file16, 0, upTo(7), {1, 2, 3, 4, 5, 7, 8});
    case 4: return steps(C::aliFile, 0, {2, 3, 4, 5, 6, 7, 8, 9, 10}, {1, 2, 3, 4, 5, 7, 8, 9, 10});
    case 9: return steps(C::worldView16File, 0, upTo(8), {1, 2, 3, 4, 5, T6, 7, 8});
    case 302: return steps(C::landsat8File, 0, upTo(8), {1, 2, 3, 4, 5, 7, 7, 8});
    case 224: return steps(C::rapidEye, 0, upTo(5), upTo(5));
    case 1002: return steps(C::modis, 0, upTo(7), {1, 2, 3, 4, 5, 6, 7});
    default: return {};
  }
}

// The reflectance band of step s (1-based), a new float band the caller frees.
float** stepReflectance(TMainWindow& w, graphicsProcessor& p, RunData& run, const BandStep& step,
                        int s, int rows, int columns) {
  AllocationManager manager;
  const int mode = run.analysisType;
  switch (step.conversion) {
    case Conversion::toa8:
      // toaReflectance8 has no band argument, so the track bar must hold the band before the call.
      gapForm->comparisonRadiusTrackBar->setPosition(step.bandNumber);
      return p.toaReflectance8(run.runBandBytes[s], rows, columns, "", step.kernelMode);
    case Conversion::thermal: {
      gapForm->comparisonRadiusTrackBar->setPosition(6);
      gapForm->setThermalHighGain(gapForm->highGainRadioButton->Checked());
      float** kelvin = p.surfaceTemperatureLandsat7(run.runBandBytes[s], rows, columns, "");
      // A value of 300 becomes 0.3, and that scaled number is what both the log and the criterion
      // see.
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) kelvin[r][c] *= 0.001f;
      return kelvin;
    }
    case Conversion::worldView8: {
      float** band = manager.allocateFloatRowsWithProgress(nullptr, rows, columns);
      return p.toaReflectanceWorldView2From8(band, run.runBandBytes[s], rows, columns, s, mode);
    }
    case Conversion::rapidEye: {
      // These words come from the window's slots, not from the run. The array has five entries, so
      // s must stay within 1 to 5, as the table of mode 224 ensures.
      uint16_t** const words[5] = {w.bandSlot1Words, w.bandSlot2Words, w.bandSlot3Words,
                                   w.bandSlot4Words, w.bandSlot5Words};
      gapForm->comparisonRadiusTrackBar->setPosition(s);
      return p.toaReflectanceRapidEye16(words[s - 1], rows, columns, "", 224, s);
    }
    case Conversion::modis: {
      // The 16-bit source is released as soon as its float copy exists, and the pointer is cleared
      // so that the run keeps no dangling array.
      float** band = p.reflectance16ToFloat(run.runBandWords[s], slotRows(w, s), slotColumns(w, s));
      manager.freeInt16Rows(run.runBandWords[s], slotRows(w, s));
      run.runBandWords[s] = nullptr;
      return band;
    }
    default: break;
  }
  // A 16-bit band file, read again by path.
  const bool reflectanceFile = step.conversion == Conversion::file16;
  // For file16 a stored 2500 becomes 0.25, which is already the result. The other three
  // conversions that get here keep the raw numbers, because a kernel below still has to convert
  // them.
  float** band = manager.allocateFloatRowsWithProgress(nullptr, rows, columns);
  geotiffFileController->readBand16AsFloat(w.fileNameSlots[s - 1].c_str(), band,
                                           reflectanceFile ? 0.0001f : 1.0f, 0, mode);
  switch (step.conversion) {
    case Conversion::aliFile: {
      // The kernel's result is a separate array here, so the raw band is freed before the result
      // is handed up.
      float** reflectance = p.toaReflectanceAliFloat(band, rows, columns, step.bandNumber, 1);
      manager.freeFloatRows(band, rows);
      return reflectance;
    }
    case Conversion::worldView16File:
      return p.toaReflectanceWorldView2Float(band, rows, columns, s, mode);
    case Conversion::landsat8File: return p.rescaleLandsat8Reflectance(band, rows, columns, s, mode);
    default: return band;
  }
}

void logStepExtremes(graphicsProcessor& p, float** band, int rows, int columns, int label) {
  const std::string name = label == kScaledTemperature
                               ? "Band6 Max Scaled Temperature Value is: "
                               : "Band" + std::to_string(label) + " Max Reflectane Value is: ";
  std::string minName = name;
  // Each template holds "Max", so the search cannot fail: "Band3 Max ..." gives "Band3 Min ...".
  minName.replace(minName.find("Max"), 3, "Min");
  feedback().logLines({name + FloatToStr(p.shownMaxValueFloat(band, rows, columns)),
                       minName + FloatToStr(p.shownMinValueFloat(band, rows, columns)), " "});
}

// Form44 is shared with the distance stages, which turn the colour bar, the level labels and the
// second image on; a mask has no use for them.
void prepareSingleImageWindow() {
  Form44->SpectralAnalyzerImage21->setEnabled(false);
  Form44->setColorBarShown(false);
  Form44->colorBar->setVisible(false);
  for (TLabel* label : Form44->levelLabels) label->setVisible(false);
}

}  // namespace

void showCriteriaResult(TMainWindow& w, unsigned char** band1, unsigned char** passMask, int rows,
                        int columns, bool maskWindowAndSaves) {
  CREATE_BMP_IMAGE drawer;
  if (maskWindowAndSaves) drawer.writeGray8ToForm44Image3(band1, rows, columns);
  drawer.writeGrayWithRedMaskToForm44(band1, passMask, rows, columns);
  // A criteria mask, not distances: whatever a distance run called the window.
  Form44->setCaption("Spectral Analyzer Form");
  Form44->Image1->setVisible(true);
  Form44->Show();
  Form44->BringToFront();
  if (!maskWindowAndSaves) {
    enableMenuItems(w, {"jpg2"});
    return;
  }
  if (spectralCriteriaForm->createMaskCheckBox->Checked()) {
    const bool positive = spectralCriteriaForm->positiveMaskRadioButton->Checked();
    drawer.writeMaskedGray8ToImageForm(passMask, band1, rows, columns, positive);
    if (positive) ImageForm->setCaption("Grayscale Mask Form");
    ImageForm->Show();
    // GeoTiff1 is enabled only along with the mask window, whereas GeoTiff2 below does not depend
    // on it.
    enableMenuItems(w, {"GeoTiff1"});
    w.use8BitDisplayBitmaps = true;
  }
  enableMenuItems(w, {"jpg2", "bmp1", "png1", "GeoTiff2"});
}

void runManualStage(TMainWindow& w, RunData& run) {
  const std::vector<BandStep> set = bandSteps(run.analysisType);
  if (set.empty()) return;
  prepareSingleImageWindow();
  AllocationManager manager;
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  unsigned char** passMask = manager.allocateByteRows(nullptr, rows, columns);
  // Entry 0 is owned here and freed on both ways out of the loop; the later entries are borrowed
  // from the run.
  std::vector<unsigned char**> masks{passMask};
  for (int s = 1; s <= int(set.size()); ++s) {
    const BandStep& step = set[size_t(s - 1)];
    float** reflectance = nullptr;
    {
      graphicsProcessor p;
      // The global pointer is valid only while p lives, so it is cleared before the block ends.
      currentGraphicsProcessor = &p;
      reflectance = stepReflectance(w, p, run, step, s, rows, columns);
      if (gapForm->getAccepted()) logStepExtremes(p, reflectance, rows, columns, step.label);
      currentGraphicsProcessor = nullptr;
    }
    // A band's calibration form cancelled ends the run there: nothing more
    // is asked, logged or drawn.
    if (!gapForm->getAccepted()) {
      manager.freeFloatRows(reflectance, rows);
      manager.freeByteRows(passMask, rows);
      return;
    }
    // Steps 2 and on mark the run's 8-bit array of their band, or a new one.
    if (s >= 2) {
      // Overwriting is possible because the conversion above has already used this band's numbers
      // and no later step reads them. A new array is stored in the run, which then owns it.
      if (!run.runBandBytes[s]) run.runBandBytes[s] = manager.allocateByteRows(nullptr, rows, columns);
      masks.push_back(run.runBandBytes[s]);
    }
    applyCriterion(reflectance, run.runBandBytes[1], masks.back(), rows, columns, criterionOfGroup(s));
    manager.freeFloatRows(reflectance, rows);
  }
  // Combining must come first: its result lands in the first mask, passMask, which is then drawn.
  logCriteriaCoverage(combinePassMasks(masks, rows, columns), run.runBandBytes[1], rows, columns);
  showCriteriaResult(w, run.runBandBytes[1], passMask, rows, columns, true);
  manager.freeByteRows(passMask, rows);
}

}  // namespace analyzer
