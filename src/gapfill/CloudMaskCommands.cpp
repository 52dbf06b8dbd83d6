// Gap Fill | Mask Clouds: the pixels of one band under clouds, and a buffer
// around them, set to 0 by a blue and thermal threshold test (three bands)
// or by a reflectance rule on four bands (five bands).
#include <string>
#include <vector>

#include "app/CommandRun.h"
#include "app/BandLoaderSteps.h"
#include "app/ControlSettings.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "formats/l1g/L1gReader.h"
#include "gapfill/ThermalResolution.h"
#include "imageops/GraphicsProcessor.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"

namespace {

using W = TMainWindow;

const char* const kTirMessage = "Unexpected row and column sizes.  Did you input a TIR band?";

// Applied before either preset table, since neither cloud mask command uses these controls of the
// shared form. The table is built on the first call and reused afterwards.
const std::vector<ControlSetting>& hiddenLandsatControls() {
  static const std::vector<ControlSetting> rows = {
      {.control = "OutputFloatToFileCheckBox", .visible = false},
      {.control = "LandsatGroupBox", .visible = false},
      {.control = "LandsatETMRadioButton1", .visible = false},
      {.control = "LandsatTMRadioButton1", .visible = false},
      {.control = "ScaleFactorTrackBar", .visible = false},
  };
  return rows;
}

// The form's gap-fill controls are borrowed under new captions: gapSearchExtentsTrackBar carries
// the blue threshold, gapThresholdTrackBar the thermal one and comparisonRadiusTrackBar the buffer
// width. Code that reads the values has to go by these control names, not by the captions.
const std::vector<ControlSetting>& threeBandPresets() {
  static const std::vector<ControlSetting> rows = {
      {.control = "", .caption = "Cloud Mask Data Form"},
      {.control = "Label2", .caption = "band1 Threshold"},
      {.control = "gapSearchExtentsTrackBar", .min = 0, .max = 255, .position = 255},
      {.control = "Label1", .caption = "band6 Threshold"},
      {.control = "gapThresholdTrackBar", .position = 0},
      {.control = "Label3", .caption = "Cloud Mask Buffer Width"},
      {.control = "comparisonRadiusTrackBar", .min = 0, .max = 8, .position = 0},
  };
  return rows;
}

// The same bars carry other quantities here: the solar elevation, 0 to 90, sits where the
// three-band command keeps its blue threshold, and the day of the year, 1 to 365, where it keeps
// the thermal one.
const std::vector<ControlSetting>& fiveBandPresets() {
  static const std::vector<ControlSetting> rows = {
      {.control = "", .caption = "Cloud Mask Data Form"},
      {.control = "Label2", .caption = "Solar Elevation Angle"},
      {.control = "gapSearchExtentsTrackBar", .min = 0, .max = 90, .position = 45},
      {.control = "Label1", .caption = "Acquisition Date in Ordinal Days"},
      {.control = "gapThresholdTrackBar", .min = 1, .max = 365, .position = 175},
      {.control = "Label3", .caption = "Cloud Mask Buffer Width", .visible = true},
      {.control = "comparisonRadiusTrackBar", .min = 0, .max = 10, .position = 0, .visible = true},
  };
  return rows;
}

// Compares exact spellings, so a name ending in .tiff or .Tif does not count as a TIFF here.
bool isTif(const std::string& e) { return e == ".tif" || e == ".TIF"; }
bool isBitmap(const std::string& e) { return e == ".bmp" || e == ".jpg"; }

// Holds the arrays of slots 1, 2 and 3 in that order while one command runs. A null member means
// that the slot was not loaded.
struct ThreeBands {
  unsigned char** masked = nullptr;
  unsigned char** blue = nullptr;
  unsigned char** thermal = nullptr;
};

// The row counts come from the window's slots, not from the struct, so whoever replaces an array
// must update its slot count first. The window's own pointers are cleared as well, because after a
// bitmap or L1G load they refer to the arrays released here.
void freeBands(W& w, ThreeBands& b) {
  releaseRows(b.masked, w.bandSlot1Rows);
  releaseRows(b.blue, w.bandSlot2Rows);
  releaseRows(b.thermal, w.bandSlot3Rows);
  w.bandSlot1Bytes = w.bandSlot2Bytes = w.bandSlot3Bytes = nullptr;
}

// Loads slots 3, 2 and 1 into b; false at the first slot not loaded.
bool loadGeoTiffBands(W& w, ThreeBands& b) {
  GEOTIFF_FILE_CONTROLLER& c = *geotiffFileController;
  bool ok = w.loadGeoTiffSlot3();
  w.Memo1->Lines->Add(w.fileNameSlots[2]);
  ok = ok && w.loadGeoTiffSlot2();
  if (ok) w.Memo1->Lines->Add(w.fileNameSlots[1]);
  // The short-circuit keeps slot 1 from being read once slot 3 or slot 2 has failed.
  ok = ok && w.loadGeoTiffSlot1();
  if (ok) w.Memo1->Lines->Add(w.fileNameSlots[0]);
  // Taken over even after a failed load, so that freeBands can release whatever did arrive.
  b = {c.band1Array, c.band2Array, c.band3Array};
  // From here b alone holds the arrays; otherwise the controller would keep pointers to memory
  // that freeBands releases.
  c.band1Array = c.band2Array = c.band3Array = nullptr;
  return ok && b.masked && b.blue && b.thermal;
}

bool loadBitmapBands(W& w, ThreeBands& b) {
  inputBmpImage = new CREATE_BMP_IMAGE;
  Application->setCursor(crHourGlass);
  // The loads report through these pointers, so they are cleared first: a leftover from an earlier
  // command would pass for a loaded band.
  w.bandSlot1Bytes = w.bandSlot2Bytes = w.bandSlot3Bytes = nullptr;
  w.loadBitmapSlot3();
  w.Memo1->Lines->Add(w.fileNameSlots[2]);
  // A slot is tried only if the one before it was filled. When slot 3 fails, slot 2 stays null,
  // and the next test then skips slot 1 too.
  if (w.bandSlot3Bytes) {
    w.loadBitmapSlot2();
    w.Memo1->Lines->Add(w.fileNameSlots[1]);
  }
  if (w.bandSlot2Bytes) {
    w.loadBitmapSlot1();
    w.Memo1->Lines->Add(w.fileNameSlots[0]);
  }
  delete inputBmpImage;
  inputBmpImage = nullptr;
  b = {w.bandSlot1Bytes, w.bandSlot2Bytes, w.bandSlot3Bytes};
  return b.masked && b.blue && b.thermal;
}

// The thermal band at half the L1G size (what readL1gSlot3 holds), sized as
// the metadata's thermal band; the blue band and the band to be masked as
// their loaders left them. Files short of the sizes end the path.
bool loadL1gBands(W& w, ThreeBands& b, int& thermalRows, int& thermalColumns) {
  l1gReader = new L1G_READER;
  w.bandSlot1Bytes = w.bandSlot2Bytes = w.bandSlot3Bytes = nullptr;
  w.l1gMetadataOk = w.loadL1gMetadata();
  const int lines = w.l1gBandLines, samples = w.l1gBandSamples;
  const std::string* f = w.fileNameSlots;
  L1G_READER& reader = *l1gReader;
  const bool reflective = reader.hasBandSize(f[0], lines, samples) && reader.hasBandSize(f[1], lines, samples);
  // The thermal file may be one sample short of half width: with 7000 samples in the reflective
  // bands, both 3500 and 3499 are accepted. The line count must be exactly half, rounded down.
  const bool sized = reflective && w.l1gMetadataOk &&
                     (reader.hasBandSize(f[2], lines / 2, samples / 2) ||
                      reader.hasBandSize(f[2], lines / 2, samples / 2 - 1));
  bool loaded = false;
  if (sized) {
    loaded = w.readL1gSlot3();
    // Two sizes are kept apart on purpose: these out-parameters say what the array holds, while
    // the slot counts below take the metadata's size, which the classification uses.
    thermalRows = lines / 2;
    thermalColumns = samples / 2;
    w.bandSlot3Rows = w.metaThermalLines;
    w.bandSlot3Columns = w.metaThermalSamples;
    w.Memo1->Lines->Add(f[1]);
    // A BandSize with zero rows stands for a band not loaded, so a failure of the thermal or blue
    // band passes down the chain and the remaining loads are skipped.
    const BandSize blue = loaded ? loadL1gSlotSized(w, 2) : BandSize{};
    w.bandSlot2Rows = blue.rows;
    w.bandSlot2Columns = blue.columns;
    const BandSize masked = blue.rows > 0 ? loadL1gSlotSized(w, 1) : BandSize{};
    w.bandSlot1Rows = masked.rows;
    w.bandSlot1Columns = masked.columns;
    w.Memo1->Lines->Add(f[0]);
    loaded = masked.rows > 0;
  }
  // The local reference reader ends its life with this object and must not be used below.
  delete l1gReader;
  l1gReader = nullptr;
  b = {w.bandSlot1Bytes, w.bandSlot2Bytes, w.bandSlot3Bytes};
  return loaded && b.masked && b.blue && b.thermal;
}

// Selects the loader, and later also whether the form is shown a second time and which window
// controls are reset.
enum class Path { geoTiff, bitmap, l1g };

// Loads the three bands, classifies the thermal size, brings the thermal band to full size, masks,
// displays and releases. There is no early return: each failure only leaves a flag or class
// behind, so the clean-up at the end runs after a refusal or Cancel as well.
void maskThreeBands(W& w, Path path) {
  ThreeBands b;
  bool loaded = false;
  // The rows and columns the thermal array holds.
  int thermalRows = 0, thermalColumns = 0;
  if (path == Path::geoTiff) {
    geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
    loaded = releasingBandsOnFailure(true, [&] { return loadGeoTiffBands(w, b); });
  } else if (path == Path::bitmap) {
    loaded = loadBitmapBands(w, b);
  } else {
    loaded = readOrSay([&] { return loadL1gBands(w, b, thermalRows, thermalColumns); },
                       "Operation failed.  Check your row and column counts.");
  }
  // For GeoTIFF and bitmap input the slot counts describe the loaded array itself.
  if (path != Path::l1g) {
    thermalRows = w.bandSlot3Rows;
    thermalColumns = w.bandSlot3Columns;
  }
  const int rows = w.bandSlot1Rows, columns = w.bandSlot1Columns;
  ThermalClass found =
      loaded ? classifyThermalResolution(rows, columns, w.bandSlot2Rows, w.bandSlot2Columns,
                                         w.bandSlot3Rows, w.bandSlot3Columns, path == Path::l1g)
             : ThermalClass::none;
  // The L1G thermal array is read at half size whatever the metadata says:
  // it must still hold what the expansion or the mask reads of it.
  const bool thermalHolds = found == ThermalClass::half
                                ? thermalRows >= rows / 2 && thermalColumns >= columns / 2
                                : thermalRows >= rows && thermalColumns >= columns;
  // For a band of 6000 rows, class half needs at least 3000 thermal rows and any other class needs
  // 6000. An L1G array of 3000 rows is therefore refused unless it was classed as half, which
  // keeps the later steps from reading past its end.
  if (!thermalHolds) found = ThermalClass::none;
  // A failed load and an unsuitable thermal size both leave the class at none, so loaded is tested
  // first to keep the size message for bands that did load.
  if (!loaded)
    EndCommandEarly();
  else if (found == ThermalClass::none)
    Refuse(kTirMessage);
  bool masked = false;
  if (found != ThermalClass::none) {
    // Asked again once the pictures are in; Cancel now ends without a mask.
    if (path != Path::geoTiff) gapForm->ShowModal();
    // The GeoTIFF path relies on the acceptance already given in TwoFileMethod1Click.
    if (path == Path::geoTiff || gapForm->getAccepted()) {
      currentGraphicsProcessor = new graphicsProcessor;
      if (found == ThermalClass::half) {
        // The expanded array takes the place of the old pointer, and slot 3's counts follow it
        // because freeBands reads the row count there.
        b.thermal = currentGraphicsProcessor->expandThermalBand(b.thermal, rows, columns);
        w.bandSlot3Rows = rows;
        w.bandSlot3Columns = columns;
      }
      // By now the thermal band covers rows x columns in either class, which this call and the
      // mask both rely on.
      currentGraphicsProcessor->interpolateThermalBand(b.thermal, rows, columns);
      currentGraphicsProcessor->cloudMaskThreeBand(b.masked, b.blue, b.thermal, rows, columns);
      delete currentGraphicsProcessor;
      currentGraphicsProcessor = nullptr;
      displayBmpImage = new CREATE_BMP_IMAGE;
      // The mask has been applied to b.masked itself, so it has to be drawn before freeBands
      // releases that array.
      displayBmpImage->writeGray24ToImageForm(b.masked, rows, columns);
      delete displayBmpImage;
      displayBmpImage = nullptr;
      ImageForm->Show();
      masked = true;
    } else {
      EndCommandEarly();
    }
  }
  freeBands(w, b);
  if (path != Path::l1g) {
    w.fileCounter = 0;
    w.grayscaleCheck->setChecked(false);
    w.findMenuItem("Close1")->setEnabled(true);
  }
  // These menu items open only after a mask was made, not after a refusal or Cancel.
  if (masked) {
    enableMenuItems(w, {"jpg1", "bmp3", "png2", "GeoTiff1"});
    showReadoutLabels(w);
  }
  delete geotiffFileController;
  geotiffFileController = nullptr;
  Application->setCursor(crDefault);
}

}  // namespace

// Asks for the thresholds before any band is read, then chooses a path from the three file
// extensions. All three must belong to one family; a mixture such as .tif with .bmp ends in the
// last refusal.
void TMainWindow::TwoFileMethod1Click(TObject*) {
  if (informationMessagesOn)
    ShowMessage(
        "This utility wants bands input in this order: band to be masked, blue, thermal "
        "infrared (TIR)");
  // Both cloud mask commands reshape the one gapForm, so it is reset before the presets go on and
  // again at the end, whatever the outcome. Applying the presets before the reset would lose them.
  resetGapDataForm();
  applyControlSettings(gapForm, hiddenLandsatControls());
  applyControlSettings(gapForm, threeBandPresets());
  gapForm->ShowModal();
  if (gapForm->getAccepted()) {
    disableThreeBandMenus();
    imageProcessingInputBox->removeHighlightsCheckBox->setChecked(false);
    // The flag works once: the colours are reset on the first accepted run after it was set, then
    // it is cleared.
    if (inputBoxResetPending) imageProcessingInputBox->resetColorDefaults();
    inputBoxResetPending = false;
    const std::string &e1 = extensionSlots[0], &e2 = extensionSlots[1], &e3 = extensionSlots[2];
    if (isTif(e1) && isTif(e3) && isTif(e2)) {
      if (probeGrayTiffs({1, 2, 3}, ProbedDepth::eightBit)) {
        maskThreeBands(*this, Path::geoTiff);
      } else {
        Refuse(
            "Incorrect .tiff file type.  Grayscale image, compressed TIF file "
            "(Compression must=1), incompatible bit depth, etc.");
      }
    } else if (isBitmap(e1) && isBitmap(e2) && isBitmap(e3)) {
      maskThreeBands(*this, Path::bitmap);
    } else if (e1 == ".L1G" && e3 == ".L1G" && e2 == ".L1G") {
      maskThreeBands(*this, Path::l1g);
    } else {
      Refuse(
          "You have selected a file type that TESSAVIR does not recognize.  Please make "
          "sure you have selected the correct file type");
    }
  } else {
    EndCommandEarly();
  }
  resetGapDataForm();
  // Done here for each outcome, because maskThreeBands leaves the counter alone on the L1G path
  // and is not reached after a refusal or Cancel.
  fileCounter = 0;
  Application->setCursor(crDefault);
  findMenuItem("Open1")->setEnabled(false);
  imageProcessingCheck->Hide();
  resamplingCheckBox->Hide();
  imageProcessingInputBox->setGapFillChannelMode(false);
  imageProcessingInputBox->removeHighlightsCheckBox->setChecked(true);
}

namespace {

// Loads five equal-sized 8-bit bands, asks for the sun angle and date, and masks the first band in
// place. Unlike the three-band command, it shows the form only once the bands have been loaded and
// their sizes agree.
void maskFiveBands(W& w) {
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  GEOTIFF_FILE_CONTROLLER& c = *geotiffFileController;
  const std::string* f = w.fileNameSlots;
  // Reported, not enforced: the size test after loading decides.
  w.verifyFileSizes3(f[0], f[1], f[2]);
  w.verifyFileSizes3(f[0], f[1], f[4]);
  w.verifyFileSizes3(f[0], f[1], f[3]);
  if (!w.probeGrayTiffs({1, 2, 3, 4, 5}, ProbedDepth::eightBit)) {
    Refuse(
        "All three grayscale images are not acceptable TIF format! Check your input files.");
  } else {
    // Loading stops at the first slot that fails; the later pointers are then judged by loaded,
    // not used.
    const bool loaded = w.loadGeoTiffSlot1() && w.loadGeoTiffSlot2() && w.loadGeoTiffSlot3() &&
                        w.loadGeoTiffPanSlot4() && w.loadGeoTiffSlot5();
    unsigned char** bands[5] = {c.band1Array, c.band2Array, c.band3Array, c.band4Array,
                                c.band5Array};
    const int rows[5] = {w.bandSlot1Rows, w.bandSlot2Rows, w.bandSlot3Rows, w.bandSlot4Rows,
                         w.bandSlot5Rows};
    const int columns[5] = {w.bandSlot1Columns, w.bandSlot2Columns, w.bandSlot3Columns,
                            w.bandSlot4Columns, w.bandSlot5Columns};
    // The local table now holds the arrays, and the release loop below frees them rather than the
    // controller.
    c.band1Array = c.band2Array = c.band3Array = c.band4Array = c.band5Array = nullptr;
    w.grayscaleCheck->setChecked(false);
    // Starts from loaded, so a failed load also counts as unequal. Comparing band 0 with itself is
    // not wasted: that pass checks its pointer and that its size is positive.
    bool sameSize = loaded;
    for (int k = 0; k < 5; ++k)
      sameSize = sameSize && bands[k] && rows[k] == rows[0] && columns[k] == columns[0] &&
                 rows[k] > 0 && columns[k] > 0;
    if (!loaded) {
      EndCommandEarly();
    } else if (!sameSize) {
      Refuse(
          "Unexpected row and column sizes.  (All five bands must be the same size.)  "
          "Check your input files.");
    }
    bool masked = false;
    if (sameSize) {
      applyControlSettings(gapForm, fiveBandPresets());
      gapForm->ShowModal();
      if (gapForm->getAccepted()) {
        currentGraphicsProcessor = new graphicsProcessor;
        currentGraphicsProcessor->cloudMaskFiveBand(bands[0], bands[1], bands[2], bands[3],
                                                    bands[4], rows[0], columns[0]);
        delete currentGraphicsProcessor;
        currentGraphicsProcessor = nullptr;
        displayBmpImage = new CREATE_BMP_IMAGE;
        displayBmpImage->writeGray24ToImageForm(bands[0], rows[0], columns[0]);
        delete displayBmpImage;
        displayBmpImage = nullptr;
        ImageForm->Show();
        ImageForm->BringToFront();
        masked = true;
      } else {
        EndCommandEarly();
      }
    }
    // Each band goes with its own row count, since this point is also reached when the sizes
    // differ.
    for (int k = 0; k < 5; ++k) releaseRows(bands[k], rows[k]);
    if (masked) enableMenuItems(w, {"GeoTiff3", "jpg1", "bmp3", "png2", "GeoTiff1"});
  }
  delete geotiffFileController;
  geotiffFileController = nullptr;
  w.fileCounter = 0;
  w.findMenuItem("Close1")->setEnabled(true);
}

}  // namespace

void TMainWindow::FiveFileMethod1Click(TObject*) {
  if (informationMessagesOn)
    ShowMessage(
        "This utility wants bands input in this order: band to be masked, blue, red, NIR, "
        "MIR");
  resetGapDataForm();
  disableFiveBandMenus();
  findMenuItem("T1")->setEnabled(false);
  imageProcessingCheck->setEnabled(false);
  imageProcessingCheck->setChecked(false);
  showCoordinateReadouts();
  applyControlSettings(gapForm, hiddenLandsatControls());
  bool allTif = true;
  // One file of another type is enough to refuse the whole set; the order of the slots makes no
  // difference.
  for (int slot : {0, 1, 3, 4, 2}) allTif = allTif && isTif(extensionSlots[slot]);
  if (allTif) {
    maskFiveBands(*this);
  } else {
    Refuse("This utility can only mask TIFF format images.");
  }
  resetGapDataForm();
}
