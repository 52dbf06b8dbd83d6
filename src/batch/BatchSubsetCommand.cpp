// Batch Subset | Subset Six Bands: groups of two three-band scenes brought to
// one pixel size and cut with the one box entered on the first group's first
// band by the subset dialog's own step, each band saved as
// "<name>band<digit> run-<run>.tif".
#include <algorithm>
#include <initializer_list>
#include <memory>

#include "app/MainWindow.h"
#include "batch/BatchGroup.h"
#include "batch/BatchLoaders.h"
#include "batch/BatchRunSteps.h"
#include "batch/BatchRunners.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "display/ImageForm2.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "display/ImageForm6.h"
#include "geometry/SubsetDataEntryForm.h"
#include "geometry/SubsetCoordinateReportForm.h"
#include "batch/BatchForm.h"
#include "platform/Clock.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

const char* const kUnknownType =
    "You have selected a file type that TESSAVIR does not recognize.  Please make sure you have "
    "selected the correct file type";
const char* const kSizeMessage = "Unexpected row and column sizes.  Check your input files.";

// The group in the main window's slots and its first file's header as the
// last probe, where the common extents and the rescale read them.
void giveGroupToSession(const TForm11& form, const BatchGroup& group) {
  TMainWindow& w = *MainWindow;
  for (size_t i = 0; i < 6; ++i) {
    w.fileNameSlots[i] = group.names[i];
    w.extensionSlots[i] = group.extensions[i];
  }
  w.photometric = form.photometric;
  w.compression = form.compression;
  w.bitsPerSample = form.bitsPerSample;
  w.bitsPerSampleCount = form.bitsPerSampleCount;
  w.planarConfiguration = form.planarConfiguration;
}

void showFirstBand(const TForm11& form) {
  CREATE_BMP_IMAGE drawer;
  drawer.writeGray24ToImageForm(form.bandArrays[1], form.slotRows[1], form.slotColumns[1]);
  ImageForm->Show();
  ImageForm->BringToFront();
}

// The scenes' sizes to the band window and the dialog.
void giveSceneSizes(const TForm11& form) {
  ImageForm->setFirstSceneRows(form.slotRows[1]);
  ImageForm->setFirstSceneColumns(form.slotColumns[1]);
  ImageForm->setImageRows(std::min(form.slotRows[1], form.slotRows[4]));
  ImageForm->setImageColumns(std::min(form.slotColumns[1], form.slotColumns[4]));
  ImageForm->setSecondSceneRows(form.slotRows[4]);
  ImageForm->setSecondSceneColumns(form.slotColumns[4]);
  ImageForm->setSecondImageRows(form.slotRows[4]);
  ImageForm->setSecondImageColumns(form.slotColumns[4]);
  Form10->setImageHeight(form.slotRows[1]);
  Form10->setImageWidth(form.slotColumns[1]);
}

// The finer scene brought to the coarser one's pixel size, which becomes the
// session's; false when the rescale could not be made.
bool rescaleFinerScene(TForm11& form) {
  TMainWindow& w = *MainWindow;
  const double x1 = w.getExtentScaleX1(), y1 = w.getExtentScaleY1();
  const double x2 = w.getExtentScaleX2(), y2 = w.getExtentScaleY2();
  const bool first = x1 < x2 || y1 < y2;
  if (!first && !(x2 < x1 || y2 < y1)) {
    w.storePixelScaleX(x1);
    w.storePixelScaleY(y1);
    return true;
  }
  const size_t slot = first ? 1 : 4;
  const double targetX = first ? x2 : x1, targetY = first ? y2 : y1;
  const double ownX = first ? x1 : x2, ownY = first ? y1 : y2;
  const int rows = form.slotRows[slot], columns = form.slotColumns[slot];
  w.rescaledRows = w.rescaledColumns = -1;
  for (size_t s = slot; s < slot + 3; ++s)
    form.bandArrays[s] =
        w.rescaleBandToPixelSize(form.bandArrays[s], rows, targetY, targetX, ownY, ownX, columns);
  if (w.getRescaledRows() < 0) return false;
  for (size_t s = slot; s < slot + 3; ++s) {
    form.slotRows[s] = w.getRescaledRows();
    form.slotColumns[s] = w.getRescaledColumns();
  }
  w.storePixelScaleX(targetX);
  w.storePixelScaleY(targetY);
  return true;
}

// The six bands handed to the band window, cut by the entered box and saved
// as this run, by the same operations as the menu's subsets.
bool cutAndSave(TForm11& form) {
  TMainWindow& w = *MainWindow;
  ImageForm->setUpperLeftX(w.extentCorners[0]);
  ImageForm->setUpperLeftY(w.extentCorners[1]);
  ImageForm->setLowerRightX(w.extentCorners[2]);
  ImageForm->setLowerRightY(w.extentCorners[3]);
  w.setUpperLeftX(w.extentCorners[0]);
  w.setUpperLeftY(w.extentCorners[1]);
  ImageForm->setSixBandSubsetInputs(form.bandArrays[1], form.bandArrays[2], form.bandArrays[3],
                                    form.bandArrays[4], form.bandArrays[5], form.bandArrays[6],
                                    form.slotRows[1], form.slotColumns[1]);
  // Bands 2 to 6 belong to the window now; band 1 is cut from its picture
  // and stays the runner's.
  for (size_t s = 2; s <= 6; ++s) form.bandArrays[s] = nullptr;
  // Bands 4 to 6 are cut as if of scene 1's size: this group's cut keeps the
  // box inside the part of scene 1 that scene 2 also has. The entered box
  // stays as it was for the next group.
  TImageForm& f = *ImageForm;
  int* const corners[] = {&f.boxUpperLeftX[0], &f.boxUpperLeftY[0], &f.boxLowerRightX[0],
                          &f.boxLowerRightY[0]};
  const int columns = std::min(form.slotColumns[1], form.slotColumns[4]);
  const int rows = std::min(form.slotRows[1], form.slotRows[4]);
  int entered[4];
  for (int k = 0; k < 4; ++k) {
    entered[k] = *corners[k];
    *corners[k] = std::clamp(entered[k], 0, k % 2 == 0 ? columns : rows);
  }
  const auto files = Form10->subsetBandsAndSaveRun(form.runNumber);
  for (int k = 0; k < 4; ++k) *corners[k] = entered[k];
  ImageForm->subsetBand1 = nullptr;
  for (TForm* window : std::initializer_list<TForm*>{ImageForm2, ImageForm3, ImageForm4, ImageForm5,
                                                    ImageForm6}) {
    window->setHeight(0);
    window->Hide();
  }
  if (ImageForm->subsetRows <= 0 || ImageForm->subsetColumns <= 0)
    return form.logGroupFailed("(the subset box lies outside the bands)");
  bool written = true;
  for (const auto& [name, saved] : files) {
    if (saved) {
      form.logGroupWritten(name);
    } else {
      written = form.logGroupFailed("(" + name + " not written)");
    }
  }
  return written;
}

bool subsetGroup(TForm11& form, const BatchGroup& group) {
  TMainWindow& w = *MainWindow;
  if (!groupIsTiff(group)) {
    ShowMessage(kUnknownType);
    return form.logGroupFailed("(the six files are not all GeoTIFF)");
  }
  probeTiffHeader(form, group.names[0]);
  batchGeotiffFileController = std::make_unique<GEOTIFF_FILE_CONTROLLER>();
  if (!checkBandFileSizes3(form, group.names[0], group.names[1], group.names[2]) ||
      !checkBandFileSizes3(form, group.names[3], group.names[4], group.names[5])) {
    feedback().setMenuItemEnabled("Close1", true);
    // Differing byte sizes end the batch.
    form.endBatch(group.firstIndex, "band file sizes differ within a scene");
    return form.logGroupFailed("(band file sizes differ within a scene)");
  }
  w.grayscaleCheck->setChecked(false);
  if (!batchBandFormatAccepted(form)) {
    ShowMessage("All six grayscale images are not acceptable TIF format! Check your input files.");
    feedback().setMenuItemEnabled("Open1", false);
    return form.logGroupFailed("(" + group.names[0] + " is no 8- or 16-bit gray TIFF band)");
  }
  giveGroupToSession(form, group);
  w.computeCommonExtents(0, 3);
  w.setSixBandSubsetPending(true);
  bool (*const loaders[6])(TForm11&, const std::string&) = {
      loadTiffSlot1, loadTiffSlot2, loadTiffSlot3, loadTiffPanShown, loadTiffSlot5, loadTiffSlot6};
  bool loaded = true;
  for (size_t i = 0; i < 6 && loaded; ++i) loaded = loaders[i](form, group.names[i]);
  bool sameSize = loaded;
  for (size_t s = 2; s <= 6 && sameSize; ++s)
    sameSize = form.slotRows[s] == form.slotRows[1] && form.slotColumns[s] == form.slotColumns[1];
  if (!sameSize || form.slotRows[1] <= 0 || form.slotColumns[1] <= 0 ||
      !rescaleFinerScene(form)) {
    ShowMessage(kSizeMessage);
    feedback().setMenuItemEnabled("Open1", false);
    feedback().setMenuItemEnabled("Close1", true);
    w.fileCounter = 0;
    w.setSixBandSubsetPending(false);
    return form.logGroupFailed("(the six bands differ in size or could not be read)");
  }
  giveSceneSizes(form);
  showFirstBand(form);
  w.grayscaleCheck->setChecked(false);
  return cutAndSave(form);
}

}  // namespace

bool runBatchSubset(TForm11& form) {
  TMainWindow& w = *MainWindow;
  BatchGroup group;
  group.size = 6;
  group.firstIndex = form.groupCursor;
  for (size_t i = 0; i < 6; ++i) {
    group.names[i] = form.groupNames[i + 1];
    group.extensions[i] = form.groupExtensions[i + 1];
  }
  w.setBatchSubsetRunning(true);
  Form20->Memo1->Lines->Add("Subsetting Bands ");
  Form20->Memo1->Lines->Add(" ");
  w.setResetSubsetCornersOnClose(false);
  w.imageProcessingCheck->setChecked(false);
  w.imageProcessingCheck->setEnabled(false);
  feedback().setMenuItemsEnabled({"fourFiles", "BroveyTransform"}, false);
  Form20->Show();
  const bool written = subsetGroup(form, group);
  // A failed group is passed over like a processed one.
  form.extensionCursor += 6;
  form.groupCursor += 6;
  releaseBatchGroup(form);
  feedback().setMenuItemEnabled("GeoTiff3", true);
  w.grayscaleCheck->setChecked(false);
  w.imageProcessingCheck->setVisible(false);
  w.resamplingCheckBox->setVisible(false);
  feedback().setMenuItemEnabled("Open1", false);
  return written;
}

bool showBatchSubsetFirstBand(TForm11& form) {
  batchGeotiffFileController = std::make_unique<GEOTIFF_FILE_CONTROLLER>();
  const bool loaded = loadTiffSlot1(form, form.groupNames[1]);
  if (loaded) {
    showFirstBand(form);
    // The map corners typed for the box are read against this band's own.
    GEOTIFF_FILE_CONTROLLER preview;
    preview.previewTiffHeader(form.groupNames[1].c_str(), 0);
    ImageForm->setUpperLeftX(preview.upperLeftX);
    ImageForm->setUpperLeftY(preview.upperLeftY);
    ImageForm->setLowerRightX(preview.lowerRightX);
    ImageForm->setLowerRightY(preview.lowerRightY);
    ImageForm->setImageRows(form.slotRows[1]);
    ImageForm->setImageColumns(form.slotColumns[1]);
  }
  releaseBatchGroup(form);
  if (!loaded) {
    Refuse(kUnknownType);
    return form.logGroupFailed("(" + form.groupNames[1] + " could not be read)");
  }
  Form10->updateCoordinateButton1->setEnabled(true);
  Form10->setImageHeight(form.slotRows[1]);
  Form10->setImageWidth(form.slotColumns[1]);
  // Modal above the batch form, whose modal run would refuse its buttons:
  // its Enter cuts every group (TForm11::runBatchSubsetGroups).
  Form10->ShowModal();
  return true;
}

void TMainWindow::SubsetSixBands2Click(TObject*) {
  findMenuItem("BatchProcess2")->setEnabled(false);
  if (informationMessagesOn)
    ShowMessage("IMPORTANT - This utility wants Landsat input bands in multiples of six.");
  batchSubsetSelected = true;
  use8BitDisplayBitmaps = false;
  const int64_t start = processorClock();
  disableSixBandMenus();
  Form11->setRgbCompositeMode(false);
  Form11->setStandardFourFileMode(false);
  Form11->setHayesGapFillMode(false);
  Form11->setTerasGapFillMode(false);
  Form11->setSubsetSixBandsMode(true);
  for (TControl* control : {static_cast<TControl*>(Form10->changeCheckBox),
                            static_cast<TControl*>(Form10->pixelsRadioButton1),
                            static_cast<TControl*>(Form10->rubberBandButton)})
    control->setEnabled(true);
  Form10->updateCoordinateButton1->setEnabled(false);
  Form10->multiplierButton->setEnabled(false);
  Form10->coordinatesRadioButton->setChecked(false);
  Form10->pixelsRadioButton1->setChecked(true);
  feedback().setMenuItemsEnabled({"BatchProcessRGBTrueColorCompositeETM1", "BatchProcessPanSharpenFiles1",
                                  "Open1", "LandsatBandCombination", "SPOTBandCombination",
                                  "ASTERBandCombination", "NAPPBandCombination", "SubsetThreeBands1",
                                  "ResizeThreeImages1"},
                                 false);
  Form11->AddFileButton->setEnabled(true);
  Form11->ShowModal();
  Memo1->Lines->Add(elapsedTimeLine(start));
}
