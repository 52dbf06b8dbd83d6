// TIFF header probes: the layout of a TIFF or GeoTIFF file, read without its
// pixels, copied into the session for the menus and the commands.
#include <cstdint>
#include <utility>

#include "app/MainWindow.h"
#include "app/MenuNames.h"
#include "display/ImageForm.h"
#include "display/ImageForm5.h"
#include "display/RGBComparisonForm.h"
#include "display/RGBForm.h"
#include "platform/FileNames.h"
#include "raster/tiff/GeotiffFileController.h"

GEOTIFF_FILE_CONTROLLER* geotiffFileController = nullptr;

namespace {

bool isTiffExtension(const std::string& extension) {
  return extension == ".tif" || extension == ".TIF" || extension == ".tiff";
}

bool isPictureExtension(const std::string& extension) {
  for (const char* picture : {".png", ".PNG", ".jpg", ".JPG", ".bmp", ".BMP"})
    if (extension == picture) return true;
  return false;
}

// The slots call for a probe when slot 1 is a TIFF, or a picture with a TIFF
// in slot 2; and only a TIFF file is read as one.
bool probeWanted(const TMainWindow& session, const std::string& fileName) {
  const std::string& first = session.extensionSlots[0];
  const bool slotsWantIt = isTiffExtension(first) || (isPictureExtension(first) &&
                                                      isTiffExtension(session.extensionSlots[1]));
  return slotsWantIt && isTiffExtension(ExtractFileExt(fileName));
}

// A probe leaves no copied georeference behind.
void dropCopiedGeoreference(TMainWindow& session) {
  session.copyTiePoints(nullptr, 0);
  session.tiePointsHeld = false;
  if (session.modelTransformationHeld) {
    session.copyModelTransformation(nullptr, 0);
    session.modelTransformationHeld = false;
  }
}

// Copies the previewed layout into the session and warns about a file too
// large for most commands; true for a gray file.
bool copyPreview(TMainWindow& session, const GEOTIFF_FILE_CONTROLLER& controller,
                 bool recordLargeFile) {
  session.compression = controller.getCompression();
  session.photometric = controller.getPhotometric();
  session.bitsPerSample = controller.getBitsPerSample();
  session.bitsPerSampleCount = controller.getBitsPerSampleCount();
  session.planarConfiguration = controller.getPlanarConfiguration();
  session.samplesPerPixel = controller.getSamplesPerPixel();
  session.currentColumns = controller.getColumns();
  session.currentRows = controller.getRows();
  session.gtModelType = controller.getModelType();
  RGBForm->setModelType(session.gtModelType);
  RGBComparisonForm->setModelType(session.gtModelType);
  ImageForm->setModelType(session.gtModelType);
  ImageForm5->setModelType(session.gtModelType);
  session.modelTransformationCount = controller.getTransformationCount();
  session.tileWidth = controller.getTileWidth();
  session.tiffProbeRefused = !controller.headerPreviewed();
  dropCopiedGeoreference(session);

  const int64_t pixels = int64_t(session.currentRows) * int64_t(session.currentColumns);
  if (pixels > session.largeFileThreshold) {
    session.use8BitDisplayBitmaps = true;
    if (recordLargeFile) session.largeFileOpened = true;
    session.imageProcessingCheck->setEnabled(false);
    session.resamplingCheckBox->setEnabled(false);
    setMenuItemsEnabled(
        &session, {"HistogramStretch1", "HistogramEqualize1", "ResizeOneImage1", "CalibrateImage1"},
        false);
    ShowMessage("This file may be too large for many TESSAVIR operations.");
  } else {
    session.use8BitDisplayBitmaps = false;
  }
  return session.photometric == 1;
}

}  // namespace

bool TMainWindow::probeTiffHeader(const std::string& fileName) {
  if (!probeWanted(*this, fileName)) return false;
  geotiffFileController = new GEOTIFF_FILE_CONTROLLER;
  geotiffFileController->previewTiffHeader(fileName.c_str(), 1);
  const bool gray = copyPreview(*this, *geotiffFileController, true);
  delete geotiffFileController;
  geotiffFileController = nullptr;
  return gray;
}

bool TMainWindow::probeTiffHeaderWithController(const std::string& fileName) {
  if (!probeWanted(*this, fileName)) return false;
  // The caller's controller; a caller without one gets a probe of its own.
  if (!geotiffFileController) return probeTiffHeader(fileName);
  geotiffFileController->previewTiffHeader(fileName.c_str(), 1);
  return copyPreview(*this, *geotiffFileController, false);
}

void TMainWindow::probeTiffSize(const std::string& fileName) {
  if (!isTiffExtension(extensionSlots[0]) || !isTiffExtension(ExtractFileExt(fileName))) return;
  GEOTIFF_FILE_CONTROLLER temporary;
  GEOTIFF_FILE_CONTROLLER& controller = geotiffFileController ? *geotiffFileController : temporary;
  controller.previewTiffHeader(fileName.c_str(), 1);
  currentColumns = controller.getColumns();
  currentRows = controller.getRows();
  delete[] tiePoints;
  tiePoints = nullptr;
  tiePointsHeld = false;
}

bool TMainWindow::probeGrayTiffs(std::initializer_list<int> slots, ProbedDepth depth) {
  GEOTIFF_FILE_CONTROLLER* running = std::exchange(geotiffFileController, nullptr);
  bool all = true;
  for (int slot : slots) {
    probeTiffHeader(fileNameSlots[slot - 1]);
    all = all && grayBandProbed(depth);
  }
  geotiffFileController = running;
  return all;
}
