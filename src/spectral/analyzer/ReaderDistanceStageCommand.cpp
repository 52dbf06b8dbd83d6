// The distance stages whose bands are 16-bit files read strip by strip by
// the distance readers: Landsat reflectance (7, 700, 12, 1200), the TOA
// sensors with the run report (8, 10, 301, 303), the 16-bit change analysis
// (201) and the four-band cameras (1302, 1303, 2303, 2305). Band 1 is held
// as 8 bits for the grey background and the collar test; the colour planes
// and the mask are arrays of the stage's own, starting at 0.
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandRun.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "imageops/GraphicsProcessor.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"
#include "spectral/analyzer/DistanceStage.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"
#include "spectral/analyzer/SpectralCriteriaForm.h"

namespace analyzer {

namespace {

// Measures how far each pixel lies from a target, or from a second scene, and paints the distances
// as colour classes. runReaderDistanceStage sorts the mode into a stage, has readDistances fill a
// float map, takes its extremes and passes both to classifyPass, which fills the colour planes and
// the counts behind the log lines. When two spectra are asked for, secondReaderPass shows the
// criteria form again and follows the same path into image 2, reusing the planes. Band 1 must be
// loaded beforehand. The gapForm accepted flag tells a cancelled run from an unreadable file, so
// it is checked after each read.
enum class ReaderStage { reflectance, toa, change, camera };

// A mode in none of the lists counts as toa, so a new mode of another kind must be added here
// first.
ReaderStage stageOf(int t) {
  if (t == 7 || t == 700 || t == 12 || t == 1200) return ReaderStage::reflectance;
  if (t == 201) return ReaderStage::change;
  if (t == 1302 || t == 1303 || t == 2303 || t == 2305) return ReaderStage::camera;
  return ReaderStage::toa;
}

// The band files' paths as the readers take them (the strings stay the session's).
template <size_t N>
std::array<const char*, N> paths(const TMainWindow& w) {
  // The pointers are borrowed: changing a file name slot while the array is in use would leave
  // them dangling.
  std::array<const char*, N> p{};
  for (size_t k = 0; k < N; ++k) p[k] = w.fileNameSlots[k].c_str();
  return p;
}

// The targets of track bars 1-5 and 7-10, in band-file order.
std::array<float, 9> trackBarTargets() {
  // Bar 6 is skipped, so t[5] comes from bar 7 and t[8] from bar 10. A position of 2500 gives a
  // target of 0.25.
  std::array<float, 9> t{};
  const int bars[9] = {1, 2, 3, 4, 5, 7, 8, 9, 10};
  for (size_t k = 0; k < 9; ++k) t[k] = float(spectralCriteriaForm->trackBar(bars[k])->Position()) * 0.0001f;
  return t;
}

// The map of the run's mode into distance, or null when a file is refused
// or the reading cancelled.
float** readDistances(TMainWindow& w, int t, float** distance) {
  GEOTIFF_FILE_CONTROLLER& c = *geotiffFileController;
  const std::array<float, 9> v = trackBarTargets();
  switch (stageOf(t)) {
    case ReaderStage::reflectance:
      // Six files take bars 1 to 5 and 7; the seven-file modes below add v[6], which is bar 8.
      if (t == 7 || t == 700)
        return c.computeDistanceArray6(paths<6>(w), {v[0], v[1], v[2], v[3], v[4], v[5]}, distance, 0.0001f, 0, t);
      return c.computeDistanceArray7(paths<7>(w), {v[0], v[1], v[2], v[3], v[4], v[5], v[6]}, distance, 0.0001f,
                                     0, t);
    // Twelve files are compared with each other, so no track bar target is passed.
    case ReaderStage::change: return c.computeChangeDistanceArray12(paths<12>(w), distance, 0.0001f, 0);
    // The toa and camera stages share this reader, which is told the mode by t.
    default: return c.computeDistanceArray9(paths<9>(w), v, distance, 0.0001f, 0, t);
  }
}

// The map read, or a word on why not; a calibration form cancelled during
// the read (the parameter form's flag clear) is no unreadable file and says nothing.
bool readOrCancel(TMainWindow& w, int t, float** distance) {
  // A cancelled form counts as success here to keep the message back. True therefore does not mean
  // that the map is filled, and callers must check getAccepted before using it.
  return readOrSay([&] { return readDistances(w, t, distance) != nullptr || !gapForm->getAccepted(); },
                   notSixteenBitInput);
}

// The second pass reuses the planes, so without this the first pass's colours would remain
// wherever the second leaves a pixel unwritten.
void clearPlanes(const ClassifierPlanes& p, int rows, int columns) {
  for (unsigned char** plane : {p.blue, p.green, p.red, p.mask})
    for (int r = 0; r < rows; ++r) std::fill(plane[r], plane[r] + columns, 0);
}

void logExtremesAs(const DistanceExtremes& e, const std::string& maxLabel, const std::string& minLabel) {
  feedback().logLines({maxLabel + FloatToStr(e.max), minLabel + FloatToStr(e.min), " "});
}

// 250 coloured pixels out of 1000 outside the collar give 25. With none outside the collar the
// divisor becomes 1, which avoids a division by zero.
float percentColoured(const ClassCounts& counts) {
  return float(counts.coloured) / (counts.nonCollar ? float(counts.nonCollar) : 1.0f) * 100;
}

void logRunReport(TMainWindow& w, const DistanceExtremes& e, const ClassCounts& counts) {
  Feedback& shown = feedback();
  shown.logLines({"----------------Spectral Analyzer run report--------------------",
                  "Analysis for scene: " + w.fileNameSlots[0], " ",
                  "Max Euclidean Distance Value is: " + FloatToStr(e.max),
                  "Min Euclidean Distance Value is: " + FloatToStr(e.min), " "});
  logClassCoverage(counts);
  // The area is this count times both pixel scales: 1000 pixels at scales of 30 by 30 give 900000.
  const float n = counts.nonCollar ? float(counts.nonCollar) : 1.0f;
  shown.logLines({" ", "Total non-collar area is:  " + FloatToStr(float(n * w.pixelScaleX * w.pixelScaleY)) +
                           " square meters",
                  " "});
  // The two lists must stay aligned. Bars and labels part after 5, because bar 6 is skipped: bar 7
  // is reported as Band 6, bar 8 as Band 7 and bar 9 as Band 9. A position of 4500 prints as 0.45.
  const int bars[8] = {1, 2, 3, 4, 5, 7, 8, 9};
  const char* const labels[8] = {"1", "2", "3", "4", "5", "6", "7", "9"};
  for (int k = 0; k < 8; ++k)
    shown.log(std::string("Band ") + labels[k] + " target is:  " +
              FloatToStr(spectralCriteriaForm->trackBar(bars[k])->Position() * 0.0001) + " micro meters");
  shown.logLines({" ",
                  "Solar Elevation Angle is:  " + std::to_string(gapForm->gapSearchExtentsTrackBar->Position()) +
                      " degrees",
                  " ", "----------------End run report--------------------", " "});
}

// Classifies the pass against band 1 alone as the collar test.
ClassCounts classifyPass(TMainWindow& w, float** distance, const DistanceExtremes& e,
                         const ClassifierPlanes& planes, ReaderStage stage, int rows, int columns) {
  ClassifierOptions options;
  options.change = stage == ReaderStage::change;
  options.fractionLevel = fractionLevel();
  // The cameras pass a fixed -1 and ignore the level track bar.
  options.maskLevel = stage == ReaderStage::camera ? -1 : spectralCriteriaForm->euclideanLevelTrackBar->Position();
  // The copy shares the caller's plane arrays, but setting band 1 on it leaves the caller's struct
  // alone. Band 1 is fetched at each call, so the second pass gets the reloaded array.
  ClassifierPlanes p = planes;
  p.band1 = w.bandSlot1Bytes;
  p.collar[0] = w.bandSlot1Bytes;
  return classifyDistances(distance, rows, columns, e, p, options);
}

// Slot 9 counts from 1 while the path array starts at 0, hence index 8. If the slot does not load,
// image 2 and the captions stay as they are. The picture uses slot 9's own size, not band 1's.
void showSceneTwoImage(TMainWindow& w) {
  if (!loadSlot(w, 9)) return;
  w.Memo1->Lines->Add(w.fileNameSlots[8]);
  geotiffFileController->setSpectralModeFlag(1);
  CREATE_BMP_IMAGE().writeGray8ToForm44Image2(controllerBand(9), slotRows(w, 9), slotColumns(w, 9));
  Form44->SpectralAnalyzerImage21->setEnabled(true);
  Form44->SpectralAnalyzerImage21->setCaption("Scene 2 Band Image");
  Form44->BaseImage2->setCaption("Scene 1 Band Image");
}

// The second target's pass into image 2; returns its extremes, none when
// the criteria form or a calibration form of the pass is cancelled, which
// ends the run.
std::optional<DistanceExtremes> secondReaderPass(TMainWindow& w, RunData& run, const ClassifierPlanes& planes,
                                                 ReaderStage stage, float firstCoverage, int rows, int columns) {
  const int t = run.analysisType;
  Form44->SpectralAnalyzerImage21->setEnabled(true);
  // A stored second spectrum is loaded before the form opens, so the user sees it there. Mode 8 is
  // left out.
  if (stage == ReaderStage::toa && t != 8 && spectralCriteriaForm->getSecondSpectrumCount() > 0)
    spectralCriteriaForm->loadSecondSpectrumAsTarget();
  if (spectralCriteriaForm->ShowModal() != mrOk) return std::nullopt;
  // Both pointers are set together so that the run and the window name the same band 1.
  run.runBandBytes[1] = w.bandSlot1Bytes = reloadSlot(w, 1);
  clearPlanes(planes, rows, columns);
  // A failed reload is not a cancel: default extremes go back and the caller still finishes the
  // run.
  if (!w.bandSlot1Bytes) return DistanceExtremes{};
  AllocationManager manager;
  float** distance = manager.allocateFloatRowsWithProgress(nullptr, rows, columns);
  const bool read = readOrCancel(w, t, distance);
  // This test must come before read is used, since a cancelled read also returns true.
  if (!gapForm->getAccepted()) {
    manager.freeFloatRows(distance, rows);
    return std::nullopt;
  }
  // The caller took its own copy of this choice earlier, so clearing the box affects only later
  // runs.
  spectralCriteriaForm->TwoSpectraCheckBox->setChecked(false);
  DistanceExtremes e;
  if (read) {
    graphicsProcessor p;
    e = logExtremes(p, distance, rows, columns);
    const ClassCounts counts = classifyPass(w, distance, e, planes, stage, rows, columns);
    const bool fraction = spectralCriteriaForm->closeEuclidean->Checked();
    // The main stage holds this line back when two spectra are asked for, so that both images'
    // figures appear together here.
    if (fraction && stage == ReaderStage::reflectance)
      feedback().log("Percent coverage Image 1 is:  " + FloatToStr(firstCoverage) + "%");
    if (fraction && stage != ReaderStage::camera)
      feedback().logLines({"Percent coverage Image 2 is:  " + FloatToStr(percentColoured(counts)) + "%", " "});
    if (stage == ReaderStage::toa) {
      logClassCoverage(counts);
      feedback().log(" ");
    }
    showImage2(planes, rows, columns);
  }
  manager.freeFloatRows(distance, rows);
  return e;
}

}  // namespace

void runReaderDistanceStage(TMainWindow& w, RunData& run) {
  const int t = run.analysisType;
  const ReaderStage stage = stageOf(t);
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  if (!geotiffFileController || !w.bandSlot1Bytes) {
    EndCommandEarly();  // band 1 was not loaded: nothing to measure against
    return;
  }
  // The manual stage hides these on the same window, so they are shown again.
  Form44->colorBar->setVisible(true);
  for (TLabel* label : Form44->levelLabels) label->setVisible(true);
  AllocationManager manager;
  float** distance = manager.allocateFloatRowsWithProgress(nullptr, rows, columns);
  // A refused file or a cancelled calibration ends the stage with its log lines only.
  if (!readOrCancel(w, t, distance) || !gapForm->getAccepted()) {
    manager.freeFloatRows(distance, rows);
    return;
  }
  DistanceExtremes e;
  {
    graphicsProcessor p;
    currentGraphicsProcessor = &p;
    // The cutoff runs before the extremes are taken, so that they describe the map the classifier
    // will receive. Camera maps skip it.
    if (stage != ReaderStage::camera) applyUpperCutoff(p, distance, rows, columns, stage != ReaderStage::toa);
    e = takeExtremes(p, distance, rows, columns);
    currentGraphicsProcessor = nullptr;
  }
  const bool angleCamera = t == 1303;
  if (stage == ReaderStage::reflectance)
    logExtremesAs(e, "Band1 Max Euclidean Distance Value is: ", "Band1 Min Euclidean Distance Value is: ");
  else if (stage == ReaderStage::camera)
    logExtremesAs(e, angleCamera ? "Max Spectral Angle Value is: " : "Max Euclidean Distance Value is: ",
                  angleCamera ? "Min Spectral Angle Value is: " : "Min Euclidian Distance Value is: ");
  else
    logExtremesAs(e, "Max Euclidean Distance Value is: ", "Min Euclidean Distance Value is: ");

  // These planes serve both passes, so they are freed only at the very end. The early returns
  // above come before their allocation.
  ClassifierPlanes planes;
  planes.blue = manager.allocateByteRows(nullptr, rows, columns);
  planes.green = manager.allocateByteRows(nullptr, rows, columns);
  planes.red = manager.allocateByteRows(nullptr, rows, columns);
  planes.mask = manager.allocateByteRows(nullptr, rows, columns);
  clearPlanes(planes, rows, columns);
  if (stage != ReaderStage::camera) CREATE_BMP_IMAGE().writeGray8ToForm44Image3(w.bandSlot1Bytes, rows, columns);
  const ClassCounts counts = classifyPass(w, distance, e, planes, stage, rows, columns);
  // Freed before the second pass allocates its own map, so that two full-size float maps are not
  // held at once.
  manager.freeFloatRows(distance, rows);
  // Read now because the second pass clears the box. The change stage takes no second target, as
  // its image 2 shows the other scene.
  const bool twoSpectra = spectralCriteriaForm->TwoSpectraCheckBox->Checked() && stage != ReaderStage::change;
  if ((stage == ReaderStage::toa || stage == ReaderStage::change) && gapForm->writeBand3CheckBox->Checked()) {
    w.SaveDialog1->Filter = "TIFF|*.tif";
    // Cancelling the dialog skips only the file; the run goes on.
    if (w.SaveDialog1->Execute()) w.saveBand1GeoTiff8(w.SaveDialog1->FileName);
  }
  const bool fraction = spectralCriteriaForm->closeEuclidean->Checked();
  if (stage == ReaderStage::change) {
    logCoverage(counts, 1, fraction, w.pixelScaleX, w.pixelScaleY);
  } else if (stage != ReaderStage::camera && fraction && !twoSpectra) {
    feedback().logLines({"Percent coverage Image 1 is:  " + FloatToStr(percentColoured(counts)) + "%", " "});
  }
  if (stage == ReaderStage::toa) logRunReport(w, e, counts);
  showDistanceResult(w, planes, rows, columns);
  if (stage == ReaderStage::change) showSceneTwoImage(w);
  const bool scaleShown = spectralCriteriaForm->euclidianDistanceCheckBox->Checked();
  if (scaleShown) storeColorBarLevels(e, stage == ReaderStage::change, 1);
  if (scaleShown && stage == ReaderStage::change) Form44->setImage2ColorBarHidden(true);
  // Without a second target this holds the first extremes, so it is empty only when the second
  // pass was cancelled. In that case the save items are not enabled here, though image 1 is
  // already on show.
  const std::optional<DistanceExtremes> second =
      twoSpectra ? secondReaderPass(w, run, planes, stage, percentColoured(counts), rows, columns) : e;
  if (second) {
    if (scaleShown) storeColorBarLevels(*second, false, 2);
    enableMenuItems(w, {"jpg2"});
    // The grayscale saves write the mask window, shown only when asked for.
    if (stage == ReaderStage::reflectance && spectralCriteriaForm->createMaskCheckBox->Checked())
      enableMenuItems(w, {"jpg1", "bmp3", "GeoTiff1", "png2"});
    if (stage == ReaderStage::toa || stage == ReaderStage::change) enableMenuItems(w, {"GeoTiff2"});
  }
  // A cancelled second pass also ends up here, so the planes are freed on that path too.
  for (unsigned char** plane : {planes.blue, planes.green, planes.red, planes.mask}) manager.freeByteRows(plane, rows);
}

}  // namespace analyzer
