// Batch Subset | Subset Six Bands: groups of two three-band scenes cut with
// the one pixel box drawn or typed on the first group's first band, each
// band saved as "<name>band<digit> run-<run>.tif".
#include <algorithm>
#include <memory>

#include "app/MainWindow.h"
#include "batch/BatchGroup.h"
#include "batch/BatchLoaders.h"
#include "batch/BatchRunSteps.h"
#include "batch/BatchRunners.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "geometry/Form10.h"
#include "geometry/Form20.h"
#include "imageops/GraphicsProcessor.h"
#include "pansharpen/Form11.h"
#include "platform/Clock.h"
#include "platform/TextConversions.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "writers/SaveFileNames.h"

namespace {

const char* const kUnknownType =
    "You have selected a file type that TESSAVIR does not recognize.  Please make sure you have "
    "selected the correct file type";
const char* const kSizeMessage = "Unexpected row and column sizes.  Check your input files.";

// Upper-left corner and pixel size of a scene, from its first band's header.
struct SceneGrid {
  double upperLeftX = 0, upperLeftY = 0, scaleX = 0, scaleY = 0;
};

SceneGrid sceneGrid(const std::string& path) {
  GEOTIFF_FILE_CONTROLLER preview;
  preview.previewTiffHeader(path.c_str(), 0);
  return {preview.upperLeftX, preview.upperLeftY, session().getPixelScaleX(),
          session().getPixelScaleY()};
}

// Slots first..first+2 brought from their own pixel size to the target's
// (nearest neighbour, sizes truncated).
void rescaleScene(TForm11& form, int first, const SceneGrid& own, const SceneGrid& target) {
  const size_t slot = size_t(first);
  const int rows = int(form.slotRows[slot] * own.scaleY / target.scaleY);
  const int columns = int(form.slotColumns[slot] * own.scaleX / target.scaleX);
  graphicsProcessor processor;
  for (size_t s = slot; s < slot + 3; ++s) {
    form.bandArrays[s] =
        processor.scaleNearest8(form.bandArrays[s], form.slotRows[s], form.slotColumns[s], rows, columns);
    form.slotRows[s] = rows;
    form.slotColumns[s] = columns;
  }
}

// The six bands cut with the entered box and saved, in the window order 2, 3, 5, 4, 6, 1.
bool cutAndSave(TForm11& form, const SceneGrid& scene1, const SceneGrid& scene2, double scaleX,
                double scaleY) {
  TMainWindow& w = *MainWindow;
  const int firstColumn = std::max(0, std::min(ImageForm->boxUpperLeftX[0], ImageForm->boxLowerRightX[0]));
  const int firstRow = std::max(0, std::min(ImageForm->boxUpperLeftY[0], ImageForm->boxLowerRightY[0]));
  int columns = std::abs(ImageForm->boxUpperLeftX[0] - ImageForm->boxLowerRightX[0]);
  int rows = std::abs(ImageForm->boxUpperLeftY[0] - ImageForm->boxLowerRightY[0]);
  // No cut reads outside either scene.
  for (size_t s = 1; s <= 6; ++s) {
    columns = std::min(columns, form.slotColumns[s] - firstColumn);
    rows = std::min(rows, form.slotRows[s] - firstRow);
  }
  if (rows <= 0 || columns <= 0)
    return form.logGroupFailed("(the subset box lies outside the bands)");
  w.photometric = 1;
  w.setUse8BitDisplayBitmaps(false);
  w.setPanRatio2X(false);
  w.setPanRatio3X(false);
  w.setPanRatio4X(false);
  w.setPanRatio6X(false);
  w.storePixelScaleX(scaleX);
  w.storePixelScaleY(scaleY);
  w.setSlot1Rows(rows);
  w.setSlot1Columns(columns);
  AllocationManager allocator;
  bool written = true;
  for (int digit : {2, 3, 5, 4, 6, 1}) {
    const SceneGrid& grid = digit <= 3 ? scene1 : scene2;
    w.setUpperLeftX(grid.upperLeftX + firstColumn * scaleX);
    w.setUpperLeftY(grid.upperLeftY - firstRow * scaleY);
    unsigned char** band = form.bandArrays[size_t(digit)];
    unsigned char** cut = allocator.allocateByteRows(nullptr, rows, columns);
    for (int r = 0; r < rows; ++r)
      std::copy_n(band[firstRow + r] + firstColumn, columns, cut[r]);
    const std::string name =
        bandFileName(form.outputBasePath, std::to_string(digit) + " run-" + std::to_string(form.runNumber) + ".tif");
    const bool saved = !form.isInputFile(name) && w.saveRowsGeoTiff8(cut, "", 0, name);
    allocator.freeByteRows(cut, rows);
    if (!saved) {
      written = form.logGroupFailed("(" + name + " not written)");
      continue;
    }
    w.Memo1->Lines->Add(name);
    form.logGroupWritten(name);
    Form20->Memo1->Lines->Add("Output green band is:" + name);
    Form20->Memo1->Lines->Add(" ");
  }
  w.setUse8BitDisplayBitmaps(false);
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
  const SceneGrid scene1 = sceneGrid(group.names[0]);
  const SceneGrid scene2 = sceneGrid(group.names[3]);
  form.extentScaleX1 = scene1.scaleX, form.extentScaleY1 = scene1.scaleY;
  form.extentScaleX2 = scene2.scaleX, form.extentScaleY2 = scene2.scaleY;
  w.setSixBandSubsetPending(true);
  w.grayscaleCheck->setChecked(false);
  if (!batchBandFormatAccepted(form)) {
    ShowMessage("All six grayscale images are not acceptable TIF format! Check your input files.");
    feedback().setMenuItemEnabled("Open1", false);
    return form.logGroupFailed("(" + group.names[0] + " is no 8- or 16-bit gray TIFF band)");
  }
  bool (*const loaders[6])(TForm11&, const std::string&) = {
      loadTiffSlot1, loadTiffSlot2, loadTiffSlot3, loadTiffPanShown, loadTiffSlot5, loadTiffSlot6};
  bool loaded = true;
  for (size_t i = 0; i < 6 && loaded; ++i) loaded = loaders[i](form, group.names[i]);
  bool sameSize = loaded;
  for (size_t s = 2; s <= 6 && sameSize; ++s)
    sameSize = form.slotRows[s] == form.slotRows[1] && form.slotColumns[s] == form.slotColumns[1];
  if (!sameSize || form.slotRows[1] <= 0 || form.slotColumns[1] <= 0) {
    ShowMessage(kSizeMessage);
    feedback().setMenuItemEnabled("Open1", false);
    feedback().setMenuItemEnabled("Close1", true);
    w.fileCounter = 0;
    return form.logGroupFailed("(the six bands differ in size or could not be read)");
  }
  // Both scenes at the coarser pixel size.
  double scaleX = scene1.scaleX, scaleY = scene1.scaleY;
  if (scene1.scaleX < scene2.scaleX || scene1.scaleY < scene2.scaleY) {
    rescaleScene(form, 1, scene1, scene2);
    scaleX = scene2.scaleX, scaleY = scene2.scaleY;
  } else if (scene2.scaleX < scene1.scaleX || scene2.scaleY < scene1.scaleY) {
    rescaleScene(form, 4, scene2, scene1);
  }
  const bool written = cutAndSave(form, scene1, scene2, scaleX, scaleY);
  ++form.runNumber;
  return written;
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
    CREATE_BMP_IMAGE drawer;
    drawer.writeGray24ToImageForm(form.bandArrays[1], form.slotRows[1], form.slotColumns[1]);
    ImageForm->Show();
  }
  releaseBatchGroup(form);
  if (!loaded) {
    ShowMessage(kUnknownType);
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
