// The multi-band analyzer's input checks and band loading: GeoTIFF band
// files (8-bit slots, or 16-bit files only sized here), the RapidEye bundle,
// and the ASTER and MODIS HDF bundles; then the first colour view and the
// size check of every input band.
#include "spectral/analyzer/AnalyzerLoading.h"

#include <algorithm>
#include <string>
#include <vector>

#include "app/CommandRun.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "formats/hdf/HdfFileController.h"
#include "raster/tiff/GeotiffFileController.h"
#include "spectral/analyzer/AnalyzerModes.h"
#include "spectral/analyzer/AnalyzerRun.h"
#include "spectral/analyzer/SpectralAnalyzerForm.h"

namespace analyzer {

namespace {

using W = TMainWindow;

// Indexed by slot number, 1 to 7. Entry 0 is null and must not be used, since going through a null
// member pointer is undefined.
unsigned char** W::* const slotBytes[8] = {nullptr, &W::bandSlot1Bytes, &W::bandSlot2Bytes, &W::bandSlot3Bytes,
                                           &W::bandSlot4Bytes, &W::bandSlot5Bytes, &W::bandSlot6Bytes,
                                           &W::bandSlot7Bytes};

// Only the all-lower and all-upper spellings match. A name ending in .Tif or .tiff counts as
// neither TIFF nor HDF, so loadSpectralRun sends it to analyseL1gBands.
bool isTiff(const std::string& extension) { return extension == ".tif" || extension == ".TIF"; }
bool isHdf(const std::string& extension) { return extension == ".hdf" || extension == ".HDF"; }
// Case-sensitive, and it searches the whole path, so a folder name can match as well as the file
// name.
bool holds(const std::string& path, const char* part) { return path.find(part) != std::string::npos; }

// Copies the first names in file order, so it has to run before loadGeoTiff8 moves them.
std::vector<std::string> inputFiles(const TMainWindow& w, int files) {
  return {w.fileNameSlots, w.fileNameSlots + files};
}

// Slots count from 1 and the name array from 0, hence slot - 1. A name is logged only once its
// band has loaded.
bool loadLogged(TMainWindow& w, int slot) {
  if (!loadSlot(w, slot)) return false;
  w.Memo1->Lines->Add(w.fileNameSlots[slot - 1]);
  return true;
}

// Band files 4 and up move one slot on, past the pan slot.
bool loadGeoTiff8(TMainWindow& w, const SpectralMode& m, RunData& run) {
  for (int file = 1; file <= 3; ++file) {
    if (!loadLogged(w, file)) return false;
    // runBandBytes is indexed by file number, not by slot: file 4 is read into slot 5 but kept at
    // index 4.
    run.runBandBytes[file] = controllerBand(file);
  }
  w.bandSlot1Bytes = run.runBandBytes[1];
  std::string* slots = w.fileNameSlots;
  // Moves names 4 and up one place on. With 6 files, indexes 3, 4, 5 and 6 receive the old 6, 3, 4
  // and 5, and the next line overwrites index 3. This must come before the second loop, which
  // finds names by slot. The names stay moved after return.
  std::rotate(slots + 3, slots + m.files, slots + m.files + 1);
  slots[3].assign(1, '0');  // the pan slot holds no band
  for (int file = 4; file <= m.files; ++file) {
    if (!loadLogged(w, slotOfFile(file))) return false;
    run.runBandBytes[file] = controllerBand(slotOfFile(file));
  }
  return true;
}

// Names keep their file positions here, while sizes go to the shifted slots: file 4's name is at
// index 3 and its size goes to slot 5. Each probe's currentRows and currentColumns are copied
// before the next probe.
bool loadGeoTiff16(TMainWindow& w, const SpectralMode& m, RunData& run) {
  for (int file = 2; file <= m.files; ++file) {
    w.probeTiffSize(w.fileNameSlots[file - 1]);
    slotRows(w, slotOfFile(file)) = w.currentRows;
    slotColumns(w, slotOfFile(file)) = w.currentColumns;
  }
  if (!loadSlot1With8BitView(w)) return false;
  run.runBandBytes[1] = w.bandSlot1Bytes = controllerBand(1);
  return run.runBandBytes[1] != nullptr;
}

// SWIR bands 4 to 9 of slot 1's own file into slots 1, 2, 3, 5, 6, 7.
bool loadAsterHdf(TMainWindow& w, RunData& run) {
  hdfFileController = new HDF_FILE_CONTROLLER;
  bool loaded = true;
  for (int band = 1; loaded && band <= 6; ++band) {
    const int slot = slotOfFile(band);
    // Bands 1 to 6 of the run become group indexes 4 to 9.
    hdfFileController->setGroupIndex(band + 3);
    run.runBandBytes[band] = w.*slotBytes[slot] = hdfFileController->readAsterBandByIndex(
        nullptr, w.fileNameSlots[0], &slotRows(w, slot), &slotColumns(w, slot));
    loaded = run.runBandBytes[band] != nullptr;
  }
  // The loop ends at the first null band instead of returning, so the shared controller is deleted
  // and cleared on failure too. Bands already read stay in the run.
  delete hdfFileController;
  hdfFileController = nullptr;
  if (!loaded) return false;
  // Replaces the sizes the reads stored for slots 1 and 2. loadSpectralRun later takes the run's
  // rows and columns from slot 1.
  for (int slot : {1, 2}) {
    slotRows(w, slot) = w.bandSlot6Rows;
    slotColumns(w, slot) = w.bandSlot6Columns;
  }
  w.bitsPerSample = 8;
  return true;
}

// Bands 1 to 7 of a MOD09A1/MYD09A1 or MOD09GA/MYD09GA file; a file whose
// name marks neither product is refused.
bool loadModis(TMainWindow& w, RunData& run) {
  const std::string& path = w.fileNameSlots[0];
  // Stays null unless the path names a product. Should a path hold both kinds of mark, the A1
  // reader wins because it is tested first.
  int16_t** (HDF_FILE_CONTROLLER::*read)(const std::string&, int*, int*, int) = nullptr;
  if (holds(path, "MOD09A1") || holds(path, "MYD09A1"))
    read = &HDF_FILE_CONTROLLER::readMod09a1BandNumber;
  else if (holds(path, "MOD09GA") || holds(path, "MYD09GA"))
    read = &HDF_FILE_CONTROLLER::readMod09gaBandNumber;
  if (!read) {
    Refuse("Incompatible file type");
    return false;
  }
  hdfFileController = new HDF_FILE_CONTROLLER;
  bool loaded = true;
  for (int band = 1; loaded && band <= 7; ++band) {
    hdfFileController->setGroupIndex(band);
    // References into the window's slot sizes: the reader fills them, and the 8-bit conversion
    // below uses them.
    int& rows = slotRows(w, band);
    int& columns = slotColumns(w, band);
    run.runBandWords[band] = (hdfFileController->*read)(path, &rows, &columns, band);
    loaded = run.runBandWords[band] != nullptr;
    if (loaded)
      run.runBandBytes[band] = w.*slotBytes[band] =
          hdfFileController->modisArrayTo8Bit(run.runBandWords[band], rows, columns);
  }
  delete hdfFileController;
  hdfFileController = nullptr;
  w.bitsPerSample = 16;
  return loaded;
}

// The slots whose sizes the run compares: every input band's.
std::vector<int> comparedSlots(const SpectralMode& m) {
  // loadModis uses slot 4 as an ordinary band, so the slots run straight from 1 to 7. The other
  // kinds skip it: six files give 1, 2, 3, 5, 6 and 7.
  if (m.loading == Loading::modis) return {1, 2, 3, 4, 5, 6, 7};
  const int files = m.loading == Loading::asterHdf ? 6 : m.files;
  std::vector<int> slots;
  for (int file = 1; file <= files; ++file) slots.push_back(slotOfFile(file));
  return slots;
}

bool loadBandsOf(TMainWindow& w, const SpectralMode& m, RunData& run) {
  switch (m.loading) {
    case Loading::geoTiff8: return loadGeoTiff8(w, m, run);
    case Loading::rapidEye: return loadRapidEye(w, run);
    case Loading::geoTiff16: return loadGeoTiff16(w, m, run);
    case Loading::asterHdf: return loadAsterHdf(w, run);
    case Loading::modis: return loadModis(w, run);
  }
  return false;
}

// Why bands of this kind could not be read.
const char* unreadable(Loading loading) {
  switch (loading) {
    case Loading::asterHdf: return "Apparently not an ASTER L1B HDF format file";
    case Loading::modis: return "Failed to open HDF file.";
    case Loading::rapidEye: return "Incompatible file type";
    default: return notTiffOrL1gInput;
  }
}

// Needs run.rows and run.columns already set, and does nothing unless the first three bands are
// present. The image is enabled only when the drawing succeeded.
void drawFirstView(const RunData& run) {
  unsigned char** const* bands = run.runBandBytes;
  if (!bands[1] || !bands[2] || !bands[3]) return;
  CREATE_BMP_IMAGE drawer;
  if (drawer.writeRgb24ToForm44Image2(bands[1], bands[2], bands[3], run.rows, run.columns))
    Form44->SpectralAnalyzerImage21->setEnabled(true);
}

}  // namespace

bool loadRapidEye(TMainWindow& w, RunData& run) {
  GEOTIFF_FILE_CONTROLLER& c = *run.controller;
  c.loadFiveBandFile16(w.fileNameSlots[0].c_str());
  uint16_t** GEOTIFF_FILE_CONTROLLER::* const bands[5] = {
      &GEOTIFF_FILE_CONTROLLER::band1Array16, &GEOTIFF_FILE_CONTROLLER::band2Array16,
      &GEOTIFF_FILE_CONTROLLER::band3Array16, &GEOTIFF_FILE_CONTROLLER::band4Array16,
      &GEOTIFF_FILE_CONTROLLER::band5Array16};
  uint16_t** W::* const words[5] = {&W::bandSlot1Words, &W::bandSlot2Words, &W::bandSlot3Words, &W::bandSlot4Words,
                                     &W::bandSlot5Words};
  // All five bands are checked before any is taken over, so a false return leaves the window's
  // word slots untouched.
  for (uint16_t** GEOTIFF_FILE_CONTROLLER::*band : bands)
    if (!(c.*band)) return false;
  run.rapidEyeWords = true;
  w.bandSlot1Rows = c.getRows();
  w.bandSlot1Columns = c.getColumns();
  for (int k = 0; k < 5; ++k) {
    w.*words[k] = c.*bands[k];
    // The array now belongs to the window's slot; clearing the controller's pointer leaves it a
    // single holder.
    c.*bands[k] = nullptr;
    run.runBandBytes[k + 1] = w.*slotBytes[k + 1] =
        c.stretchBand16ToSlot1(w.*words[k], w.bandSlot1Rows, w.bandSlot1Columns);
  }
  c.band1Array = nullptr;
  return true;
}

bool loadSpectralRun(TMainWindow& w, const SpectralMode& m, RunData& run) {
  const std::string& extension = w.extensionSlots[0];
  // The L1G path does its whole analysis itself, so false here means only that no dispatch
  // follows.
  if (!isTiff(extension) && !isHdf(extension)) {
    analyseL1gBands(w, run);
    return false;
  }
  if (!isHdf(extension) && !probeInputFiles(w, inputFiles(w, m.files), true, m.loading == Loading::rapidEye ? 5 : 1)) {
    Refuse("Incompatible file type");
    return false;
  }
  run.controller = geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  // Must precede the comparison below, whose result then no longer stops the run. The flag is not
  // reset in this function.
  if (m.analysisType == 66) w.fileVerificationOff = true;
  // A bundle's bands share one file: there are no band files to compare.
  if (m.files > 1 && !w.verifyFileSizes6(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2], w.fileNameSlots[3],
                          w.fileNameSlots[4], w.fileNameSlots[5]) &&
      !w.fileVerificationOff) {
    Refuse("One or more of your files appears to be inconsistent");
    return false;
  }
  w.Memo1->Lines->Add(w.fileNameSlots[0]);
  if (!readOrSay([&] { return loadBandsOf(w, m, run); }, unreadable(m.loading))) return false;
  // Zero keeps the current mode. The switch happens only after the bands have loaded.
  if (m.modeAfterLoading) run.analysisType = m.modeAfterLoading;
  run.rows = w.bandSlot1Rows;
  run.columns = w.bandSlot1Columns;
  // Sizes first: the colour view reads three bands at band 1's size.
  if (m.loading != Loading::rapidEye && !equalSizes(w, comparedSlots(m))) {
    Refuse("Row and column counts for all input files must be equal");
    return false;
  }
  w.grayscaleCheck->setChecked(false);
  if (m.loading == Loading::geoTiff8 || m.loading == Loading::rapidEye) drawFirstView(run);
  return true;
}

}  // namespace analyzer
