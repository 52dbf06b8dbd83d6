// Spectral Analysis | Landsat Spectral Unmixing: six ETM+ bands unmixed
// into three, four or five end-member abundance images.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "enhance/DataEntryForm.h"
#include "app/CommandRun.h"
#include "app/GapForm.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "pansharpen/PanSharpen.h"
#include "platform/ScratchFolder.h"
#include "platform/TextConversions.h"
#include "platform/TypedWholeNumbers.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "spectral/analyzer/AnalyzerRun.h"
#include "spectral/points/SpectralUnmixingForm.h"

namespace {

using W = TMainWindow;

const char* const abundanceFiles[5] = {"outfile1ScratchFile.bin", "outfile2ScratchFile.bin",
                                       "outfile3ScratchFile.bin", "outfile4ScratchFile.bin",
                                       "outfile5ScratchFile.bin"};

struct EndMemberWindow {
  TForm* (*window)();
  bool (CREATE_BMP_IMAGE::*draw)(unsigned char**, int, int);
};
const EndMemberWindow endMemberWindows[5] = {
    {[]() -> TForm* { return ImageForm; }, &CREATE_BMP_IMAGE::writeGray8ToImageForm},
    {[]() -> TForm* { return ImageForm2; }, &CREATE_BMP_IMAGE::writeGray8ToImageForm2},
    {[]() -> TForm* { return ImageForm3; }, &CREATE_BMP_IMAGE::writeGray8ToImageForm3},
    {[]() -> TForm* { return ImageForm5; }, &CREATE_BMP_IMAGE::writeGray8ToImageForm5},
    {[]() -> TForm* { return ImageForm6; }, &CREATE_BMP_IMAGE::writeGray8ToImageForm6},
};

// Bytes trunc(255 v / max) of an abundance image; a maximum of 0 shows black.
void scaleAbundance(float** abundance, unsigned char** display, int rows, int columns) {
  float maximum = 0;
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) maximum = std::max(maximum, abundance[r][c]);
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c)
      display[r][c] = maximum > 0 ? static_cast<unsigned char>(255.0f * abundance[r][c] / maximum) : 0;
}

void showEndMember(int member, unsigned char** display, int rows, int columns) {
  const EndMemberWindow& shown = endMemberWindows[member];
  CREATE_BMP_IMAGE drawer;
  (drawer.*shown.draw)(display, rows, columns);
  shown.window()->setCaption("Endmember " + std::to_string(member + 1));
  shown.window()->Show();
}

bool acceptableTiff(const TMainWindow& w) {
  return w.grayBandProbed(ProbedDepth::eightOrSixteen);
}

void prepareSunAndDateDialog() {
  gapForm->setCaption("TOA Reflectance Data Form");
  gapForm->Label2->setCaption("Solar Elevation Angle");
  gapForm->gapSearchExtentsTrackBar->setMin(0);
  gapForm->gapSearchExtentsTrackBar->setMax(90);
  gapForm->gapSearchExtentsTrackBar->setPosition(45);
  gapForm->Label1->setCaption("Acquisition Date in Ordinal Days");
  gapForm->gapThresholdTrackBar->setPosition(175);
  gapForm->gapThresholdTrackBar->setMin(1);
  gapForm->gapThresholdTrackBar->setMax(365);
  gapForm->comparisonRadiusTrackBar->setMin(1);
  gapForm->comparisonRadiusTrackBar->setMax(8);
  gapForm->comparisonRadiusTrackBar->setPosition(1);
  gapForm->Label3->setCaption("Landsat Band Number");
  gapForm->ScaleFactorTrackBar->setPosition(500);
  gapForm->OutputFloatToFileCheckBox->setChecked(false);
  gapForm->RenderImageCheckBox->setChecked(true);
  gapForm->colorImageCheckBox->setChecked(false);
  gapForm->writeBand3CheckBox->setCaption("Write 16-Bit GeoTiff File");
  for (TControl* hidden : std::initializer_list<TControl*>{
           gapForm->comparisonRadiusTrackBar, gapForm->comparisonRadiusLabel, gapForm->Label3,
           gapForm->ScaleFactorTrackBar, gapForm->Label4, gapForm->Label5, gapForm->Label6,
           gapForm->OutputFloatToFileCheckBox, gapForm->RenderImageCheckBox, gapForm->colorImageCheckBox,
           gapForm->writeBand3CheckBox})
    hidden->setVisible(false);
}

void restoreGapCaptions() {
  gapForm->setAccepted(true);
  imageProcessingInputBox->GroupBox3->setVisible(false);
  gapForm->setCaption("Gap Data Form");
  gapForm->Label2->setCaption("Search Extents");
  gapForm->Label1->setCaption("Gap Threshold");
  gapForm->Label3->setCaption("Comparison Radius");
  gapForm->gapSearchExtentsTrackBar->setMin(0);
  gapForm->gapSearchExtentsTrackBar->setMax(100);
  gapForm->gapSearchExtentsTrackBar->setPosition(20);
  gapForm->gapThresholdTrackBar->setPosition(4);
  gapForm->comparisonRadiusTrackBar->setMin(1);
  gapForm->comparisonRadiusTrackBar->setMax(8);
  gapForm->comparisonRadiusTrackBar->setPosition(1);
  gapForm->ScaleFactorTrackBar->setPosition(500);
  for (TCheckBox* box : {gapForm->OutputFloatToFileCheckBox, gapForm->RenderImageCheckBox,
                         gapForm->writeBand3CheckBox})
    box->setChecked(false);
  gapForm->writeBand3CheckBox->setCaption("Write Float Band 3");
  for (TControl* shown : std::initializer_list<TControl*>{
           gapForm->comparisonRadiusTrackBar, gapForm->ScaleFactorTrackBar, gapForm->gapSearchExtentsTrackBar,
           gapForm->gapThresholdTrackBar, gapForm->Label1, gapForm->Label2, gapForm->extentsLabel,
           gapForm->thresholdLabel, gapForm->LandsatGroupBox})
    shown->setVisible(true);
  for (TControl* hidden : std::initializer_list<TControl*>{
           gapForm->ScaleFactorLabel, gapForm->OutputFloatToFileCheckBox, gapForm->RenderImageCheckBox,
           gapForm->absoluteGainTrackBar, gapForm->absoluteGainLabel, gapForm->absoluteCalibrationGainLabel,
           gapForm->writeBand3CheckBox})
    hidden->setVisible(false);
}

// One abundance file read back whole: rows x columns little-endian floats.
bool readAbundanceFile(const std::string& path, float** band, int rows, int columns) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  std::vector<unsigned char> bytes(static_cast<size_t>(columns) * 4);
  feedback().startProgress(rows);
  for (int r = 0; r < rows; ++r) {
    if (!file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
      feedback().endProgress();
      return false;
    }
    for (int c = 0; c < columns; ++c) {
      uint32_t bits = 0;
      for (int b = 0; b < 4; ++b) bits |= uint32_t(bytes[size_t(c) * 4 + b]) << (8 * b);
      std::memcpy(&band[r][c], &bits, 4);
    }
    feedback().stepProgress();
    pumpMessages();
  }
  feedback().endProgress();
  return true;
}

class Unmixing {
 public:
  explicit Unmixing(TMainWindow& w) : w(w) {}
  ~Unmixing();
  void run();

 private:
  bool loadBands();
  bool solve(int n, float** abundances[4]);
  // Each true when it showed the end members.
  bool runInMemory(int n);
  bool runThroughFiles();
  void freeBytes(std::initializer_list<unsigned char** W::*> slots);

  TMainWindow& w;
  analyzer::RunData bandsRun;
  int rows = 0, columns = 0;
};

Unmixing::~Unmixing() {
  // Whatever the run still holds; the slots it freed are already cleared.
  freeBytes({&W::bandSlot1Bytes, &W::bandSlot2Bytes, &W::bandSlot3Bytes, &W::bandSlot5Bytes, &W::bandSlot6Bytes,
             &W::bandSlot7Bytes});
  analyzer::releaseRun(w, bandsRun);
}

void Unmixing::freeBytes(std::initializer_list<unsigned char** W::*> slots) {
  AllocationManager manager;
  for (unsigned char** W::*slot : slots) {
    unsigned char** band = w.*slot;
    if (!band) continue;
    for (unsigned char**& held : bandsRun.runBandBytes)
      if (held == band) held = nullptr;
    manager.freeByteRows(band, rows);
    w.*slot = nullptr;
  }
}

bool Unmixing::loadBands() {
  unsigned char** W::* const slots[7] = {&W::bandSlot1Bytes, &W::bandSlot2Bytes, &W::bandSlot3Bytes, nullptr,
                                          &W::bandSlot5Bytes, &W::bandSlot6Bytes, &W::bandSlot7Bytes};
  for (int slot : {1, 2, 3, 5, 6, 7}) {
    if (slot == 5) {
      std::rotate(w.fileNameSlots + 3, w.fileNameSlots + 6, w.fileNameSlots + 7);
      w.fileNameSlots[3] = "0";
    }
    if (slot == 1) w.Memo1->Lines->Add(w.fileNameSlots[0]);
    if (!readOrSay([&] { return analyzer::loadSlot(w, slot); }, notTiffOrL1gInput)) return false;
    w.Memo1->Lines->Add(w.fileNameSlots[slot - 1]);
    bandsRun.runBandBytes[slot] = w.*slots[slot - 1] = analyzer::controllerBand(slot);
    analyzer::clearControllerBand(slot);
    if (!bandsRun.runBandBytes[slot]) return false;
  }
  rows = w.bandSlot1Rows;
  columns = w.bandSlot1Columns;
  // A loader that resampled some bands and not others leaves unequal sizes.
  if (!analyzer::equalSizes(w, {1, 2, 3, 5, 6, 7})) {
    Refuse("All three files must have the same row and column count");
    return false;
  }
  return true;
}

bool Unmixing::solve(int n, float** abundances[4]) {
  Form41->setCaseNumber(n);
  Form41->showColumns(n);
  Form41->ShowModal();
  Form41->showColumns(3);
  // Closed by its close box, the form has not checked what the boxes hold.
  if (const std::string refusal = Form41->refusal(); !refusal.empty()) {
    Refuse(refusal);
    return false;
  }
  const std::string iterations = imageProcessingInputBox->LSQRComboBox->Text();
  if (const std::string refusal = wholeNumberRefusal(iterations, 1); !refusal.empty()) {
    Refuse(refusal);
    return false;
  }
  const int limit = StrToInt(iterations);
  w.solverReportEnabled = 0;
  std::string paths[5];
  for (int j = 0; j < 5; ++j) paths[j] = scratchPath(abundanceFiles[j]);
  PAN_SHARPEN engine;
  return engine.unmixEndmembers(rows, columns, 6, n, w.bandSlot1Bytes, w.bandSlot2Bytes, w.bandSlot3Bytes,
                                w.bandSlot5Bytes, w.bandSlot6Bytes, w.bandSlot7Bytes, abundances[0], abundances[1],
                                abundances[2], abundances[3], limit, n, paths[0].c_str(), paths[1].c_str(),
                                paths[2].c_str(), paths[3].c_str(), paths[4].c_str());
}

bool Unmixing::runInMemory(int n) {
  AllocationManager manager;
  float** abundances[4] = {};
  bool allocated = true;
  for (int j = 0; j < n; ++j)
    allocated = allocated && (abundances[j] = manager.allocateFloatRowsWithProgress(nullptr, rows, columns));
  const bool shown = allocated && solve(n, abundances);
  if (shown) {
    if (n == 3) freeBytes({&W::bandSlot5Bytes, &W::bandSlot6Bytes, &W::bandSlot7Bytes});
    else freeBytes({&W::bandSlot6Bytes, &W::bandSlot7Bytes});
    unsigned char** W::* const displays[4] = {&W::bandSlot1Bytes, &W::bandSlot2Bytes, &W::bandSlot3Bytes,
                                               &W::bandSlot5Bytes};
    for (int j = 0; j < n; ++j) scaleAbundance(abundances[j], w.*displays[j], rows, columns);
    for (int j = 0; j < n; ++j) showEndMember(j, w.*displays[j], rows, columns);
    if (n == 4) w.unmixingResultShown = true;
  }
  for (float** abundance : abundances)
    if (abundance) manager.freeFloatRows(abundance, rows);
  return shown;
}

bool Unmixing::runThroughFiles() {
  createScratchFolder();
  float** none[4] = {};
  const bool shown = solve(5, none);
  if (shown) {
    freeBytes({&W::bandSlot2Bytes, &W::bandSlot3Bytes, &W::bandSlot5Bytes, &W::bandSlot6Bytes,
               &W::bandSlot7Bytes});
    AllocationManager manager;
    if (float** band = manager.allocateFloatRowsWithProgress(nullptr, rows, columns)) {
      for (int j = 0; j < 5; ++j) {
        feedback().logLines({" ", "Reading stored reflectances endmember " + std::to_string(j + 1) + " from disk.",
                             " "});
        if (!readAbundanceFile(scratchPath(abundanceFiles[j]), band, rows, columns)) {
          feedback().log("The abundances of end member " + std::to_string(j + 1) + " could not be read back.");
          continue;
        }
        scaleAbundance(band, w.bandSlot1Bytes, rows, columns);
        showEndMember(j, w.bandSlot1Bytes, rows, columns);
      }
      manager.freeFloatRows(band, rows);
    }
    w.unmixingResultShown = true;
  }
  for (const char* name : abundanceFiles) deleteScratchFile(name);
  removeScratchFolder();
  return shown;
}

void Unmixing::run() {
  w.disableSixBandMenus();
  w.use8BitDisplayBitmaps = true;
  imageProcessingInputBox->LSQR->setChecked(true);
  imageProcessingInputBox->LSQRCheckBox->setChecked(true);
  imageProcessingInputBox->laplacianCheckBox->setChecked(false);
  imageProcessingInputBox->LSQR->setEnabled(true);
  for (TControl* off : std::initializer_list<TControl*>{imageProcessingInputBox->Laplacian,
                                                        imageProcessingInputBox->bilinearRadioButton,
                                                        imageProcessingInputBox->Offset})
    off->setEnabled(false);
  DataEntryForm->linearRegressionCheckBox->setChecked(true);
  DataEntryForm->computeResidualCheckBox->setVisible(false);

  prepareSunAndDateDialog();
  gapForm->setAccepted(true);
  gapForm->ShowModal();
  if (!gapForm->getAccepted()) return EndCommandEarly();
  if (w.inputBoxResetPending) imageProcessingInputBox->resetGrayscaleDefaults();
  w.inputBoxResetPending = false;
  imageProcessingInputBox->GroupBox3->setVisible(true);
  for (int slot = 0; slot < 6; ++slot)
    if (w.extensionSlots[slot] != ".tif" && w.extensionSlots[slot] != ".TIF") {
      Refuse(onlyTiffInput);
      return;
    }
  if (!acceptableTiff(w)) {
    Refuse(
        "Incorrect .tiff file type.  Grayscale image, compressed TIF file (Compression must=1), incompatible bit "
        "depth, etc.");
    return;
  }
  bandsRun.controller = geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  if (!w.verifyFileSizes6(w.fileNameSlots[0], w.fileNameSlots[1], w.fileNameSlots[2], w.fileNameSlots[3],
                          w.fileNameSlots[4], w.fileNameSlots[5])) {
    Refuse("All three files must have the same row and column count");
    return;
  }
  if (!loadBands()) return;
  // The saves write the end members shown: a Cancel leaves nothing to save.
  if (!(w.endMemberCount == 5 ? runThroughFiles() : runInMemory(w.endMemberCount))) return;
  for (const char* item : {"Close1", "jpg31", "bmp2", "GeoTiff3"})
    if (TMenuItem* found = w.findMenuItem(item)) found->setEnabled(true);
}

}  // namespace

void TMainWindow::spectralUnmixing() {
  {
    Unmixing unmixing(*this);
    unmixing.run();
  }
  restoreGapCaptions();
}

void TMainWindow::ThreeEndMembers1Click(TObject*) {
  endMemberCount = 3;
  spectralUnmixing();
}
void TMainWindow::FourEndMembers1Click(TObject*) {
  endMemberCount = 4;
  spectralUnmixing();
}
void TMainWindow::FiveEndMembers1Click(TObject*) {
  endMemberCount = 5;
  spectralUnmixing();
}
