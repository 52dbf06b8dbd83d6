// The point-spectrum generator: reads a band set, shows the band display
// dialog's choice and arms the Point Spectrum Form for the picks.
#include <algorithm>
#include <string>
#include <vector>

#include "app/BandLoaderSteps.h"
#include "app/CommandRun.h"
#include "app/GapForm.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/ImageForm5.h"
#include "display/RGBForm.h"
#include "formats/hdf/HdfFileController.h"
#include "formats/l1g/L1gReader.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "spectral/analyzer/AnalyzerRun.h"
#include "spectral/points/BandDisplaySelectionForm.h"
#include "spectral/points/PointReadoutCommands.h"
#include "spectral/points/PointSpectrumSetCommands.h"
#include "spectral/points/SpectralForm.h"

namespace {

using points::BandSet;
using points::Loading;

bool isTiff(const std::string& extension) { return extension == ".tif" || extension == ".TIF"; }

std::vector<int> setSlots(const BandSet& set) {
  std::vector<int> slots;
  for (int file = 1; file <= set.files; ++file) slots.push_back(points::slotOfBand(set, file));
  return slots;
}

unsigned char** TMainWindow::* const slotBytes[11] = {
    nullptr, &TMainWindow::bandSlot1Bytes, &TMainWindow::bandSlot2Bytes, &TMainWindow::bandSlot3Bytes,
    &TMainWindow::bandSlot4Bytes, &TMainWindow::bandSlot5Bytes, &TMainWindow::bandSlot6Bytes,
    &TMainWindow::bandSlot7Bytes, &TMainWindow::bandSlot8Bytes, &TMainWindow::bandSlot9Bytes,
    &TMainWindow::bandSlot10Bytes};

// Files 4 and up move one name on, past the pan slot, from where they were
// opened (a run before this one left them moved).
void moveNamesPastPanSlot(TMainWindow& w, const BandSet& set) {
  if (set.files < 4) return;
  analyzer::namesInOpenOrder(w);
  std::string* slots = w.fileNameSlots;
  const std::string panSlot = slots[3];
  std::rotate(slots + 3, slots + set.files, slots + set.files + 1);
  slots[3] = set.panSlotName ? set.panSlotName : panSlot;
  w.namesPastPanSlot = set.files;
}

void offerBands(const BandSet& set) {
  for (int number : set.radioButtons) Form37->RadioButton[number - 1]->setEnabled(true);
  for (int number : set.checkBoxes) Form37->CheckBox[number - 1]->setEnabled(true);
  for (int number : set.disabledCheckBoxes) Form37->CheckBox[number - 1]->setEnabled(false);
}

// One band set's run. For the 16-bit sets the display bands are read and
// released here; the 8-bit sets leave their arrays in the session's slots.
class Generator {
 public:
  Generator(TMainWindow& w, const BandSet& set) : w(w), set(set) {
    run.controller = geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  }
  ~Generator() { analyzer::releaseRun(w, run); }

  void run8Bit();
  void run16Bit();
  void runFourBand();
  void runRapidEye();
  void runAsterHdf();
  void runModis();
  void runL1g();

 private:
  bool loadFile(int file);
  bool readL1gSet();
  bool loadDisplayFile(int file);
  void prepareThermalGain();
  bool choiceKnown();
  void drawSingleBand();
  void drawComposite();
  bool sizesMatch();
  void arm();
  int slotOf(int file) const { return points::slotOfBand(set, file); }
  void showAndArm();

  TMainWindow& w;
  const BandSet& set;
  analyzer::RunData run;
};

bool Generator::loadFile(int file) {
  const int slot = slotOf(file);
  if (!readOrSay([&] { return analyzer::loadSlot(w, slot); }, notTiffOrL1gInput)) return false;
  run.runBandBytes[file] = w.*slotBytes[slot] = analyzer::controllerBand(slot);
  w.Memo1->Lines->Add(w.fileNameSlots[slot - 1]);
  return run.runBandBytes[file] != nullptr;
}

bool Generator::loadDisplayFile(int file) {
  if (run.runBandBytes[file]) return true;
  const int slot = slotOf(file);
  const bool keepBoth = w.keepBoth8And16Bit;
  w.keepBoth8And16Bit = true;  // the 8-bit view is what is drawn
  const bool loaded = analyzer::loadSlot(w, slot);
  w.keepBoth8And16Bit = keepBoth;
  run.runBandBytes[file] = loaded ? analyzer::controllerBand(slot) : nullptr;
  return run.runBandBytes[file] != nullptr;
}

// The parameter form that OK shows offers the gain with high gain ticked.
void Generator::prepareThermalGain() {
  gapForm->highGainRadioButton->setChecked(true);
  gapForm->setThermalHighGain(true);
}

// The band form asks for the composite and names its three bands; closed
// before OK had them, it asks for the single band.
bool compositeAsked() {
  return Form37->colorRadioButton->Checked() && Form37->getColorBand1() != 0 && Form37->getColorBand2() != 0 &&
         Form37->getColorBand3() != 0;
}

// The bands the band form asks for are bands of the set (the form may offer
// bands an earlier set enabled): else the run is refused.
bool Generator::choiceKnown() {
  bool known = true;
  if (compositeAsked())
    for (int number : {Form37->getColorBand1(), Form37->getColorBand2(), Form37->getColorBand3()})
      known = known && points::compositeBandFile(set, number) != 0;
  else
    known = points::singleBandFile(set, Form37->getSingleBand()).file != 0;
  if (!known) Refuse("Unexpected band number error");
  return known;
}

void Generator::drawSingleBand() {
  if (compositeAsked()) return;
  const points::ShownBand shown = points::singleBandFile(set, Form37->getSingleBand());
  if (shown.file == 0 || (set.bits == 16 && !loadDisplayFile(shown.file)) || !run.runBandBytes[shown.file]) return;
  const int slot = slotOf(shown.file);
  CREATE_BMP_IMAGE drawer;
  drawer.writeGray8ToBitmapForImageForm5(run.runBandBytes[shown.file], analyzer::slotRows(w, slot),
                                         analyzer::slotColumns(w, slot), ImageForm5->Image1->Picture()->Bitmap());
  ImageForm5->setCaption("Band" + std::to_string(shown.captionBand) + " Image");
  ImageForm5->Show();
}

void Generator::drawComposite() {
  if (!compositeAsked()) return;
  int files[3];
  const int numbers[3] = {Form37->getColorBand1(), Form37->getColorBand2(), Form37->getColorBand3()};
  for (int k = 0; k < 3; ++k) {
    files[k] = points::compositeBandFile(set, numbers[k]);
    if (files[k] == 0 || (set.bits == 16 && !loadDisplayFile(files[k]))) return;
  }
  CREATE_BMP_IMAGE drawer;
  if (drawer.writeRgb24ToRGBForm(run.runBandBytes[files[0]], run.runBandBytes[files[1]], run.runBandBytes[files[2]],
                                 analyzer::slotRows(w, slotOf(1)), analyzer::slotColumns(w, slotOf(1))))
    RGBForm->Show();
}

// Checked before anything is drawn or the form shown: a refused set leaves
// nothing waiting for picks.
bool Generator::sizesMatch() {
  if (analyzer::equalSizes(w, setSlots(set))) return true;
  Refuse(set.mismatchMessage);
  return false;
}

void Generator::arm() {
  TspectralForm& form = *spectralForm;
  form.setAccepted(true);
  form.keepArmedFiles(w.fileNameSlots, TMainWindow::slotCount);
  const int first = slotOf(1);
  const int rows = analyzer::slotRows(w, first), columns = analyzer::slotColumns(w, first);
  switch (set.loading) {
    case Loading::geoTiff16:
      form.setRows(rows);
      form.setColumns(columns);
      break;
    case Loading::rapidEye: {
      uint16_t** const words[5] = {w.bandSlot1Words, w.bandSlot2Words, w.bandSlot3Words, w.bandSlot4Words,
                                   w.bandSlot5Words};
      form.setRapidEyeBandArrays(words, rows, columns);
      break;
    }
    case Loading::modis:
      form.setModisBandArrays(run.runBandWords + 1, rows, columns);
      // The form holds the MODIS bands until its computation frees them.
      std::fill(std::begin(run.runBandWords), std::end(run.runBandWords), nullptr);
      break;
    case Loading::geoTiff8:
    case Loading::l1g:
    case Loading::asterHdf: {
      unsigned char** b[10] = {};
      for (int file = 1; file <= set.files; ++file) b[file] = w.*slotBytes[slotOf(file)];
      if (set.files == 4) form.setFourBandArrays(b[1], b[2], b[3], b[4], rows, columns);
      else if (set.files == 6) form.setSixBandArrays(b[1], b[2], b[3], b[4], b[5], b[6], rows, columns);
      else if (set.files == 8)
        form.setEightBandArrays(b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], rows, columns);
      else if (set.files == 7) form.setSevenBandArrays(b[1], b[2], b[3], b[4], b[5], b[6], b[7], rows, columns);
      else form.setNineBandArrays(b[1], b[2], b[3], b[4], b[5], b[6], b[7], b[8], b[9], rows, columns);
      // The session keeps the set's arrays; the run releases nothing of them.
      std::fill(std::begin(run.runBandBytes), std::end(run.runBandBytes), nullptr);
      if (set.loading == Loading::geoTiff8)
        for (int file = 1; file <= set.files; ++file) analyzer::clearControllerBand(slotOf(file));
      break;
    }
  }
  form.setSpectrumMode(set.spectrumMode);
  form.setCaption("Point Spectrum Form");
  w.plotWindowShown = true;
  setPointReadoutsVisible(w, true);
}

// The form waits for the picks. Closed without spectra, the band set is
// let go and the form is as a new session finds it.
void showPointSpectrumForm() {
  spectralForm->Show();
  awaitForm(*spectralForm, [] { spectralForm->resetForNewSession(); });
}

// The single band drawn, then the form shown; armed with the composite
// when it is accepted.
void Generator::showAndArm() {
  offerBands(set);
  Form37->ShowModal();
  if (!choiceKnown() || !sizesMatch()) return;
  drawSingleBand();
  showPointSpectrumForm();
  if (!spectralForm->getAccepted()) return;
  drawComposite();
  arm();
}

void Generator::runRapidEye() {
  w.zoomSourceForm = 5;
  (w.*set.disableMenus)();
  const bool loaded = readOrSay([&] { return analyzer::loadRapidEye(w, run); }, "Incompatible file type");
  // The 16-bit bands stay with the session and the form; the 8-bit copies
  // go with the run.
  run.rapidEyeWords = false;
  if (!loaded) return;
  for (int slot = 2; slot <= 5; ++slot) {
    analyzer::slotRows(w, slot) = w.bandSlot1Rows;
    analyzer::slotColumns(w, slot) = w.bandSlot1Columns;
  }
  showAndArm();
}

void Generator::runAsterHdf() {
  (w.*set.disableMenus)();
  w.use8BitDisplayBitmaps = true;
  HDF_FILE_CONTROLLER hdf;
  for (int file = 1; file <= 6; ++file) {
    const int slot = slotOf(file);
    hdf.setGroupIndex(slot);
    run.runBandBytes[file] = w.*slotBytes[slot] = hdf.readAsterBandByIndex(
        nullptr, w.fileNameSlots[0], &analyzer::slotRows(w, slot), &analyzer::slotColumns(w, slot));
    if (!run.runBandBytes[file]) {
      Refuse("Failed to open HDF file.");
      return;
    }
  }
  showAndArm();
}

// A name that marks none of the four products is refused.
void Generator::runModis() {
  (w.*set.disableMenus)();
  const std::string& path = w.fileNameSlots[0];
  auto holds = [&](const char* part) { return path.find(part) != std::string::npos; };
  int16_t** (HDF_FILE_CONTROLLER::*read)(const std::string&, int*, int*, int) = nullptr;
  if (holds("MOD09A1") || holds("MYD09A1")) read = &HDF_FILE_CONTROLLER::readMod09a1BandNumber;
  else if (holds("MOD09GA") || holds("MYD09GA")) read = &HDF_FILE_CONTROLLER::readMod09gaBandNumber;
  if (!read) {
    Refuse("This utility wants one bundled MODIS HDF file with bands 1,2,3,4,5, 6 and 7.");
    return;
  }
  HDF_FILE_CONTROLLER hdf;
  for (int band = 1; band <= 7; ++band) {
    hdf.setGroupIndex(band);
    int& rows = analyzer::slotRows(w, band);
    int& columns = analyzer::slotColumns(w, band);
    if (!readOrSay([&] { return (run.runBandWords[band] = (hdf.*read)(path, &rows, &columns, band)) != nullptr; },
                   "Failed to open HDF file."))
      return;
    run.runBandBytes[band] = w.*slotBytes[band] = hdf.modisArrayTo8Bit(run.runBandWords[band], rows, columns);
  }
  // The display copies go with the run; MODIS arms whatever Cancel did before.
  spectralForm->setAccepted(true);
  showAndArm();
}

// The band digit of file 1's name ("..._B10.L1G") picks the sizes: a
// thermal file takes the thermal size, the others keep the band size.
void takeL1gBandDigit(TMainWindow& w) {
  const std::string& name = w.fileNameSlots[0];
  const char digit = name.size() >= 5 ? name[name.size() - 5] : '\0';
  if (digit == '6') {
    w.currentRows = w.l1gPanLines = w.l1gBandLines;
    w.currentColumns = w.l1gPanSamples = w.l1gBandSamples;
    w.l1gBandLines = w.metaThermalLines;
    w.l1gBandSamples = w.metaThermalSamples;
  } else if (digit != '\0' && std::string("123457").find(digit) != std::string::npos) {
    w.currentRows = w.l1gPanLines;
    w.currentColumns = w.l1gPanSamples;
  }
}

// The six files sized against the metadata and read into slots 1, 2, 3, 5,
// 6 and 7, each slot sized as the array its loader left (slots 1 to 3 are
// reduced when resampling is on).
bool Generator::readL1gSet() {
  w.l1gMetadataOk = w.loadL1gMetadata();
  w.photometric = 1;
  takeL1gBandDigit(w);
  const std::string* names = w.fileNameSlots;
  bool sized = w.l1gMetadataOk;
  for (int k = 0; k < 6 && sized; ++k) sized = l1gReader->hasBandSize(names[k], w.l1gBandLines, w.l1gBandSamples);
  if (!sized || !l1gReader->checkBandFileSizes6(names[0], names[1], names[2], names[3], names[4], names[5]))
    return false;
  for (int file = 1; file <= 6; ++file) {
    if (file == 4) moveNamesPastPanSlot(w, set);
    const int slot = slotOf(file);
    const BandSize loaded = loadL1gSlotSized(w, slot);
    run.runBandBytes[file] = w.*slotBytes[slot];
    analyzer::slotRows(w, slot) = loaded.rows;
    analyzer::slotColumns(w, slot) = loaded.columns;
    if (loaded.rows == 0 || !run.runBandBytes[file]) return false;
    w.Memo1->Lines->Add(names[slot - 1]);
  }
  return true;
}

// The composite is drawn before the form is shown; bands of unequal size
// (resampling on) are refused.
void Generator::runL1g() {
  w.zoomSourceForm = 5;
  (w.*set.disableMenus)();
  l1gReader = new L1G_READER;
  const bool read = readL1gSet();
  delete l1gReader;
  l1gReader = nullptr;
  if (!read) {
    EndCommandEarly();
    return;
  }
  offerBands(set);
  Form37->ShowModal();
  if (!choiceKnown() || !sizesMatch()) return;
  drawSingleBand();
  drawComposite();
  showPointSpectrumForm();
  if (spectralForm->getAccepted()) arm();
}

void Generator::run8Bit() {
  if (set.setsZoomSource) w.zoomSourceForm = 5;
  (w.*set.disableMenus)();
  for (int file = 1; file <= 3; ++file)
    if (!loadFile(file)) return;
  moveNamesPastPanSlot(w, set);
  for (int file = 4; file <= set.files; ++file)
    if (!loadFile(file)) return;
  if (set.mode == 21) prepareThermalGain();
  showAndArm();
}

// No band choice: band 1 in TImageForm once the four are read and sized alike.
void Generator::runFourBand() {
  for (int file = 1; file <= 3; ++file)
    if (!loadFile(file)) return;
  moveNamesPastPanSlot(w, set);
  if (!loadFile(4) || !sizesMatch()) return;
  CREATE_BMP_IMAGE drawer;
  drawer.writeGray8ToBitmapForImageForm(run.runBandBytes[1], w.bandSlot1Rows, w.bandSlot1Columns,
                                        ImageForm->Image1->Picture()->Bitmap());
  ImageForm->Show();
  showPointSpectrumForm();
  arm();
}

void Generator::run16Bit() {
  (w.*set.disableMenus)();
  for (int file = 1; file <= set.files; ++file) {
    w.probeTiffSize(w.fileNameSlots[file - 1]);
    analyzer::slotRows(w, slotOf(file)) = w.currentRows;
    analyzer::slotColumns(w, slotOf(file)) = w.currentColumns;
  }
  if (set.mode == 300) spectralForm->GroupBox1->setEnabled(true);
  if (!sizesMatch()) return;
  moveNamesPastPanSlot(w, set);
  w.zoomSourceForm = 5;
  offerBands(set);
  Form37->ShowModal();
  if (!choiceKnown()) return;
  drawSingleBand();
  drawComposite();
  showPointSpectrumForm();
  if (spectralForm->getAccepted()) arm();
}

}  // namespace

void TMainWindow::pointSpectrumGenerator(int mode) {
  // The files opened choose the set, whatever ran before.
  if (openedFiles == 7 && mode == 3) mode = 20;
  if (openedFiles == 7 && mode == 1) mode = 21;
  const BandSet* set = points::bandSet(mode);
  const bool hdf = extensionSlots[0] == ".HDF" || extensionSlots[0] == ".hdf";
  if (std::all_of(extensionSlots, extensionSlots + 4, isTiff)) {
    const bool fits = set && (set->loading == Loading::geoTiff8 || set->loading == Loading::geoTiff16) &&
                      set->bits == bitsPerSample && set->files <= openedFiles;
    if (!fits) {
      Refuse(
          "You may have input a file type incompatible with your menu selection, i.e. an 8-bit file instead of a "
          "16-bit file");
      return;
    }
    Generator generator(*this, *set);
    if (set->loading == Loading::geoTiff8) generator.run8Bit();
    else generator.run16Bit();
  } else if (isTiff(extensionSlots[0]) && mode == 224 && bitsPerSample == 16) {
    Generator(*this, *set).runRapidEye();
  } else if (hdf && mode == 222) {
    Generator(*this, *set).runAsterHdf();
  } else if (hdf && mode == 1000) {
    Generator(*this, *set).runModis();
  } else if (std::all_of(extensionSlots, extensionSlots + 6, [](const std::string& e) { return e == ".L1G"; }) &&
             mode == 1) {
    // Only the Landsat DN command reads L1G band files; the others would
    // arm arrays never read.
    Generator(*this, points::l1gBandSet()).runL1g();
  } else {
    Refuse(notAcceptableFileType);
  }
}

namespace {

// The generators of the four-band, EO-1 ALI and WorldView-2 sets, each
// checking its own files.
void runOwnSet(TMainWindow& w, int mode, const char* typeMessage) {
  const BandSet& set = *points::bandSet(mode);
  // The four-band sets close their menus (and File | Open) whatever the files.
  if (set.firstBandOnly) (w.*set.disableMenus)();
  const bool tiffs = std::all_of(w.extensionSlots, w.extensionSlots + set.files, isTiff);
  if (!tiffs || w.bitsPerSample != set.bits || set.files > w.openedFiles) {
    Refuse(typeMessage);
    return;
  }
  Generator generator(w, set);
  if (set.firstBandOnly) generator.runFourBand();
  else if (set.loading == Loading::geoTiff8) generator.run8Bit();
  else generator.run16Bit();
}

const char* const sixteenBitMessage = "Your input files must all be type 16-bit TIFF.  Please check your input data.";
const char* const eightBitMessage = "Your input files must all be type 8-bit TIFF.  Please check your input data.";

}  // namespace

void TMainWindow::FourSPOTDNFilesClick(TObject*) {
  if (informationMessagesOn) ShowMessage("This utility wants SPOT bands 1, 2, 3, 4, in that order.");
  runOwnSet(*this, 4, eightBitMessage);
}
void TMainWindow::Four8BitDNFiles1Click(TObject*) {
  if (informationMessagesOn) ShowMessage("This utility wants NAIP bands 1, 2, 3, 4, in that order.");
  runOwnSet(*this, 44, eightBitMessage);
}
void TMainWindow::NineDNBandFilesClick(TObject*) {
  disableNineBandMenus();
  if (informationMessagesOn) ShowMessage("This utility wants EO-1 ALI bands 2,3,4,5,6,7,8,9,10 in that order.");
  runOwnSet(*this, 5, sixteenBitMessage);
}
void TMainWindow::DigitalGlobe16BitClick(TObject*) { worldView2PointSpectrum(); }
void TMainWindow::Eight8BitBands1Click(TObject*) {
  disableEightBandMenus();
  worldView2PointSpectrum();
}
// The files' depth, not the menu item, selects 16 or 8 bits.
void TMainWindow::worldView2PointSpectrum() {
  disableEightBandMenus();
  if (informationMessagesOn) ShowMessage("This utility wants WorldView2 bands 1,2,3,4,5,6,7,8 in that order.");
  runOwnSet(*this, bitsPerSample == 8 ? 61 : 6, sixteenBitMessage);
}

void TMainWindow::hideImageForm() {
  ImageForm->setVisible(false);
  ImageForm->setHeight(0);
  ImageForm->setWidth(0);
}

void TMainWindow::SixDNBandsClick(TObject*) {
  disableSixBandMenus();
  pointSpectrumGenerator(1);
}
void TMainWindow::SixReflectanceBandsClick(TObject*) {
  disableSixBandMenus();
  pointSpectrumGenerator(3);
}
void TMainWindow::EightLandsat8Bands2Click(TObject*) {
  disableEightBandMenus();
  pointSpectrumGenerator(300);
}
void TMainWindow::SixASTERDNBandsClick(TObject*) {
  disableSixBandMenus();
  pointSpectrumGenerator(2);
}
void TMainWindow::NineASTERDNBandsClick(TObject*) {
  disableNineBandMenus();
  pointSpectrumGenerator(22);
}
void TMainWindow::OneBundledHDFFile1Click(TObject*) {
  disableSixBandMenus();
  pointSpectrumGenerator(222);
}
void TMainWindow::Four12BitBands1Click(TObject*) {
  disableFourBandMenus();
  pointSpectrumGenerator(301);
}
void TMainWindow::Five12BitBands1Click(TObject*) {
  disableFiveBandMenus();
  pointSpectrumGenerator(2301);
}
void TMainWindow::Five16BitBundledGeoTiffFile1Click(TObject*) {
  disableOneBandMenus();
  pointSpectrumGenerator(224);
}
void TMainWindow::Seven16BitBundledHDFFile1Click(TObject*) {
  disableSixBandMenus();
  if (informationMessagesOn)
    ShowMessage("This utility wants one bundled MODIS HDF file with bands 1,2,3,4,5, 6 and 7.");
  pointSpectrumGenerator(1000);
}
