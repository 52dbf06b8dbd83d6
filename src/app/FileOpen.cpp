// File | Open: files into the band slots, the log lines that say which file
// is which band, and the menus enabled by file type, layout and count.
#include <set>
#include <string>

#include "app/FileOpenTables.h"
#include "app/ImageProcessingInputBox.h"
#include "app/ImageWindows.h"
#include "app/MainWindow.h"
#include "app/MenuGroups.h"
#include "app/ScratchFiles.h"
#include "display/ImageForm.h"
#include "display/ImageForm10.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "display/RGBForm.h"
#include "enhance/XyScatterPlotForm.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "platform/InterruptedCopies.h"
#include "platform/FileNames.h"
#include "platform/ReadOnlyFile.h"

namespace {

bool isOneOf(const std::string& extension, std::initializer_list<const char*> extensions) {
  for (const char* candidate : extensions)
    if (extension == candidate) return true;
  return false;
}

bool isTiffExtension(const std::string& extension) {
  return isOneOf(extension, {".tif", ".TIF", ".tiff"});
}

void enableItem(TMainWindow* window, const char* name, bool enabled) {
  setMenuItemsEnabled(window, {name}, enabled);
}

// Whether a file begins as a TIFF does ("II" or "MM" and its version, the
// big-file version too, which the probe reports itself).
bool beginsAsTiff(const std::string& path) {
  ReadOnlyFile file;
  unsigned char id[4] = {};
  if (!file.open(path) || file.readAt(0, id, 4) != 4) return false;
  const bool little = id[0] == 'I' && id[1] == 'I' && id[3] == 0 && (id[2] == 42 || id[2] == 43);
  const bool big = id[0] == 'M' && id[1] == 'M' && id[2] == 0 && (id[3] == 42 || id[3] == 43);
  return little || big;
}

// A selection holding a file with a TIFF name that is no TIFF is refused
// whole, before any slot is filled; true when it was.
bool refusedAsNoTiff(TMainWindow* window, TStrings* selected) {
  for (int i = 0; i < selected->Count(); ++i) {
    const std::string& path = selected->Strings(i);
    if (!isTiffExtension(ExtractFileExt(path)) || beginsAsTiff(path)) continue;
    window->Memo1->Lines->Add(path);
    window->Memo1->Lines->Add("File Read Error.  Not a .tif file.");
    Refuse("Failed to handle TIFF file successfully.");
    return true;
  }
  return false;
}

// A session holds at most twelve files; more are refused with a message.
constexpr int sessionFileLimit = 12;

// The other controls the count step sets, beyond its menu lists.
void applyCountStepControls(TMainWindow* window, int files) {
  switch (files) {
    case 2:
      window->resamplingCheckBox->setEnabled(false);
      window->resamplingCheckBox->Hide();
      window->rgbCheck->Hide();
      window->generateBandImages->Hide();
      window->reverseBandOrder->Hide();
      window->inputBoxGrayscaleMode = false;
      window->inputBoxResetPending = false;
      imageProcessingInputBox->setRestoreGrayscaleDefaults(false);
      break;
    case 3:
      // The three-band subsets read 8- and 16-bit TIFF bands and 8-bit L1G,
      // BMP and JPEG bands.
      enableItem(window, "SubsetThreeBands1",
                 window->bitsPerSample == 8 || window->bitsPerSample == 16 ||
                     isOneOf(window->extensionSlots[0], {".L1G", ".bmp", ".jpg"}));
      enableItem(window, "SubsetThreeBands2", window->bitsPerSample == 16);
      window->resamplingCheckBox->setEnabled(false);
      window->grayscaleCheck->Show();
      window->rgbCheck->Show();
      window->rgbCheck->setChecked(true);
      window->rgbDisplayCheckBox->Show();
      window->rgbDisplayCheckBox->setChecked(true);
      window->RGBComparisonImageCheckBox->Show();
      window->imageProcessingCheck->setEnabled(true);
      window->imageProcessingCheck->Show();
      Form20->Memo1->Lines->Add(" ");
      break;
    case 4:
      for (TCheckBox* box : {window->grayscaleCheck, window->rgbCheck, window->rgbDisplayCheckBox,
                             window->resamplingCheckBox}) {
        box->Hide();
        box->setChecked(false);
      }
      for (TEdit* corner : {Form10->UL_CORNER_MAPX_Data, Form10->UL_CORNER_MAPY_Data,
                            Form10->LR_CORNER_MAPX_Data, Form10->LR_CORNER_MAPY_Data})
        corner->setReadOnly(true);
      Form10->pixelsRadioButton1->setChecked(true);
      Form10->coordinatesRadioButton->setChecked(false);
      break;
    case sessionFileLimit:
      // The session is complete: the next step is a command, not another open.
      window->fileCounter = 0;
      break;
  }
}

// The step for the number of files now in the session.
void applyCountStep(TMainWindow* window, int files) {
  TStrings* log = window->Memo1->Lines;
  const OpenCountStep& step = openCountSteps()[size_t(files - 1)];
  if (files > 1)
    log->Add("Band " + std::to_string(files) + " is: " + window->fileNameSlots[files - 1]);
  log->Add(step.guide);
  log->Add(step.separator);
  window->fileCounterTextBox->setCaption(std::to_string(files));
  setMenuItemsEnabled(
      window, menuNamesWithout(step.enabled, {"SubsetThreeBands1", "SubsetThreeBands2"}), true);
  setMenuItemsEnabled(window, step.disabled, false);
  applyCountStepControls(window, files);
}

}  // namespace

void TMainWindow::Open1Click(TObject*) {
  prepareForOpen();
  if (OpenDialog1->Execute() && OpenDialog1->Files()->Count() > 0 &&
      !refusedAsNoTiff(this, OpenDialog1->Files())) {
    TStrings* selected = OpenDialog1->Files();
    const int files = fileCounter + 1 + selected->Count();
    // A selection that would take the session past its last file is refused
    // whole: the session keeps the files it had and its count.
    if (files > sessionFileLimit) {
      Memo1->Lines->Add("File counter error");
      Refuse("You selected too many files.  Please select a smaller number of files");
      return;
    }
    // A save into a file of these folders that a crash cut short, its
    // record lost with the cache or its folder moved here: settled before
    // any command reads the files.
    std::set<std::string> folders;
    for (int i = 0; i < selected->Count(); ++i)
      if (folders.insert(ExtractFilePath(selected->Strings(i))).second) settleCopiesBeside(selected->Strings(i));
    reportInterruptedSaves();
    for (int i = 0; i < selected->Count(); ++i) {
      const std::string& path = selected->Strings(i);
      const int slot = fileCounter + 1;
      fileNameSlots[slot] = path;
      extensionSlots[slot] = ExtractFileExt(path);
      Memo1->Lines->Add(path);
      fileCounter = slot;
    }
    keepOpenedFiles(files);
    setupMenusForOpenedFiles();
    applyCountStep(this, files);
  }
  if (!OpenDialog1->FileName.empty()) lastFileName = OpenDialog1->FileName;
}

void TMainWindow::prepareForOpen() {
  setMenuItemsEnabled(this, {"jpg1", "bmp3", "jpg2", "bmp1", "png1", "jpg31", "bmp2"}, false);
  enableItem(this, "Close1", true);
  RGBComparisonImageCheckBox->setChecked(false);
  RGBComparisonImageCheckBox->Hide();
  enableItem(this, "ComputeRunningAverage1", false);
  setCursor(crDefault);
  for (TForm* window :
       std::initializer_list<TForm*>{ImageForm, ImageForm2, ImageForm3, ImageForm4, RGBForm})
    emptyPictures(window);
}

void TMainWindow::setupMenusForOpenedFiles() {
  for (TForm* window : std::initializer_list<TForm*>{ImageForm, ImageForm2, ImageForm3, ImageForm5,
                                                     ImageForm6, ImageForm4, ImageForm10, RGBForm})
    closeAndEmpty(window);

  // The band line names slot 1: the per-count step names the newest file.
  Memo1->Lines->Add("Band 1 is: " + fileNameSlots[0]);
  Memo1->Lines->Add("  ");

  const std::string& newest = extensionSlots[fileCounter];
  if (isOneOf(newest, {".TXT", ".txt"})) {
    setMenuItemsEnabled(this, spectralLibraryItems, true);
  } else {
    setMenuItemsEnabled(this, {"fourFiles", "BroveyTransform"}, false);
    enableItem(this, "Close1", true);
    for (TCheckBox* box : {resamplingCheckBox, imageProcessingCheck}) {
      box->setEnabled(true);
      box->Show();
    }
    grayscaleCheck->Hide();
    rgbCheck->Hide();
    RGBComparisonImageCheckBox->Hide();
    reverseBandOrder->Show();
    inputBoxGrayscaleMode = true;
    inputBoxResetPending = true;
    imageProcessingInputBox->setRestoreGrayscaleDefaults(true);
    setMenuItemsEnabled(this, openBatchItems, false);
    setMenuItemsEnabled(this, openImageFileItems, true);
    if (isOneOf(newest, {".tif", ".TIF"}))
      enableItem(this, "DisplayGeoTiffI16ElevationImage", true);
  }

  clearCornerCoordinates();
  sourceGeoreferenced = false;

  const std::string& first = extensionSlots[0];
  if (isTiffExtension(first)) {
    // The probe reads a TIFF: the dialog's file when it is one, else slot 1's.
    const std::string& probed = isTiffExtension(ExtractFileExt(OpenDialog1->FileName))
                                    ? OpenDialog1->FileName
                                    : fileNameSlots[0];
    if (probeTiffHeader(probed)) {
      enableItem(this, "DisplayOneFile", true);
      enableItem(this, "DisplayOneColorCompositeImage1", false);
      if (bitsPerSample == 16) setMenuItemsEnabled(this, gray16BitItems, true);
      if (bitsPerSample == 8) setMenuItemsEnabled(this, gray8BitItems, true);
    } else if (tiffProbeRefused) {
      // A file whose header could not be read is offered to no display.
      setMenuItemsEnabled(this, {"DisplayOneFile", "DisplayOneColorCompositeImage1"}, false);
    } else if (bitsPerSampleCount != 4) {
      enableItem(this, "DisplayOneFile", false);
      enableItem(this, "DisplayOneColorCompositeImage1", true);
      generateBandImages->Show();
    }
    for (const TiffLayoutRule& rule : tiffLayoutRules()) {
      if (!rule.applies(*this)) continue;
      setMenuItemsEnabled(this, rule.off, false);
      setMenuItemsEnabled(this, rule.on, true);
    }
    // Tiling | Color Image has no command: it stays disabled.
    if (bitsPerSampleCount == 1) enableItem(this, "CreateGrayscaleTiles", true);
  }
  if (isOneOf(first, {".png", ".jpg", ".bmp", ".BMP", ".JPG"})) {
    setMenuItemsEnabled(this, {"DisplayOneFile", "DisplayOneColorCompositeImage1"}, true);
    if (isOneOf(first, {".bmp", ".jpg"})) enableItem(this, "N8Bitor16Bitto8Bit", true);
    generateBandImages->Show();
  }
  if (first == ".L1G") {
    enableItem(this, "DisplayOneFile", true);
    enableItem(this, "N8Bitor16Bitto8Bit", true);
    // The Landsat 7 corrections read headerless bands too.
    setMenuItemsEnabled(this, {"ComputeLandsatTOAReflectance", "ComputeLandsatTOARadiance", "Landsat71"},
                        true);
    enableItem(this, "DisplayOneColorCompositeImage1", false);
    generateBandImages->Show();
  }
  if (isOneOf(first, {".hdf", ".HDF"})) setMenuItemsEnabled(this, hdfItems, true);

  fileCounterTextBox->setCaption(std::to_string(fileCounter + 1));
  xyScatterPlotForm->drawSpectrumAxes();
}

void TMainWindow::clearCornerCoordinates() {
  ImageForm->setUpperLeftX(0);
  ImageForm->setUpperLeftY(0);
  ImageForm->setLowerRightX(0);
  ImageForm->setLowerRightY(0);
  RGBForm->setUpperLeftX(0);
  RGBForm->setUpperLeftY(0);
  RGBForm->setLowerRightX(0);
  RGBForm->setLowerRightY(0);
}
