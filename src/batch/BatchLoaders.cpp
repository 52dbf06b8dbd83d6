/*
 * Loads single bands from TIFF or L1G files into the numbered slots of the batch form, with the
 * header probe, size checks and clean-up that go around them. Constant rows of member pointers
 * drive two shared routines, loadTiff and loadL1g, so most public loaders differ only in the row
 * they pass. A runner first creates the reader its group needs, because a loader or size check
 * without one returns false. A loaded band belongs to the form until it is replaced, handed on or
 * freed by releaseBatchGroup.
 */
#include "batch/BatchLoaders.h"

#include "app/ImageProcessingInputBox.h"
#include "display/CreateBmpImage.h"
#include "display/ImageForm3.h"
#include "display/ImageForm4.h"
#include "display/ImageForm5.h"
#include "formats/l1g/L1gReader.h"
#include "imageops/GraphicsProcessor.h"
#include "batch/BatchForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "session/Session.h"

std::unique_ptr<GEOTIFF_FILE_CONTROLLER> batchGeotiffFileController;
std::unique_ptr<L1G_READER> batchL1gReader;

namespace {

using Controller = GEOTIFF_FILE_CONTROLLER;

// One TIFF loader: the controller entry, the slot's array, where the size
// comes from, and whether the options chain runs on the band.
struct TiffLoader {
  // Index into bandArrays, slotRows and slotColumns, where bands count from 1.
  int slot;
  bool (Controller::*load)(const char*);
  unsigned char** Controller::*bytes;
  // Null when the load method leaves no 16-bit copy to free.
  uint16_t** Controller::*words;
  bool panSize;
  bool chain;
};

const TiffLoader tiffSlot1{1, &Controller::loadBandSlot1, &Controller::band1Array,
                           &Controller::band1Array16, false, true};
const TiffLoader tiffSlot2{2, &Controller::loadBandSlot2, &Controller::band2Array,
                           &Controller::band2Array16, false, true};
const TiffLoader tiffSlot3{3, &Controller::loadBandSlot3, &Controller::band3Array,
                           &Controller::band3Array16, false, true};
const TiffLoader tiffPan{4, &Controller::loadBandSlot4, &Controller::band4Array,
                         &Controller::band4Array16, true, true};
// Differs from tiffPan only in skipping the options chain.
const TiffLoader tiffPanShown{4, &Controller::loadBandSlot4, &Controller::band4Array,
                              &Controller::band4Array16, true, false};
// Slot 4 is sized as an ordinary band here, by getRows and getColumns instead of the pan getters.
const TiffLoader tiffSlot4As8Bit{4, &Controller::loadBandSlot4As8Bit, &Controller::band4Array,
                                 nullptr, false, false};
const TiffLoader tiffSlot5{5, &Controller::loadBandSlot5, &Controller::band5Array,
                           &Controller::band5Array16, false, true};
const TiffLoader tiffSlot6{6, &Controller::loadBandSlot6, &Controller::band6Array,
                           &Controller::band6Array16, false, false};

// The reference lets the caller's pointer be cleared, so a second call does nothing. The row count
// must be the one the band was allocated with, and the slot sizes are left alone.
void freeBand(unsigned char**& band, int rows) {
  if (!band) return;
  AllocationManager().freeByteRows(band, rows);
  band = nullptr;
}

// The options chain with the dialog's levels; the brightness as the caller scales it.
unsigned char** chained(TForm11& form, unsigned char** band, int rows, int columns,
                        double brightnessScale) {
  // Slider positions become fractions for sharpness and contrast: 50 gives 0.5. Brightness at 50
  // stays 50 with the TIFF scale of 1.0 and becomes 5 with the L1G scale of 0.1.
  const TimageProcessingInputBox* box = imageProcessingInputBox;
  return applyImageProcessing(form, band, rows, box->desaturationTrackBar->Position(),
                              box->clippingLevelTrackBar2->Position(),
                              box->sharpnessTrackBar->Position() * 0.01,
                              box->contrastAdjustTrackBar->Position() * 0.01,
                              box->blueChannelTrackBar->Position() * brightnessScale, columns);
}

bool loadTiff(TForm11& form, const std::string& path, const TiffLoader& loader) {
  Controller* controller = batchGeotiffFileController.get();
  if (!controller) return false;
  const int slot = loader.slot;
  // Must run before slotRows is rewritten below, since the old band is freed with its own row
  // count.
  freeBand(form.bandArrays[size_t(slot)], form.slotRows[size_t(slot)]);
  if (slot == 1) session().setFirstFileName(path);
  // The result is only kept here, because the arrays have to be taken off the controller even
  // after a failed load.
  const bool read = (controller->*loader.load)(path.c_str());
  // The loader's band becomes the form's: the controller keeps no array past the load.
  unsigned char** band = controller->*loader.bytes;
  // Without this the controller and the form would both hold the same rows.
  controller->*loader.bytes = nullptr;
  // Only the 8-bit band goes on to the form, so the 16-bit rows are freed at once.
  if (loader.words && controller->*loader.words) {
    AllocationManager().freeUInt16Rows(controller->*loader.words, controller->getRows());
    controller->*loader.words = nullptr;
  }
  const int rows = loader.panSize ? controller->getPanRows() : controller->getRows();
  const int columns = loader.panSize ? controller->getPanColumns() : controller->getColumns();
  form.slotRows[size_t(slot)] = band ? rows : 0;
  form.slotColumns[size_t(slot)] = band ? columns : 0;
  // A failed load leaves a null band and a 0 x 0 slot, so later size comparisons do not meet stale
  // values.
  if (!read || !band || rows <= 0 || columns <= 0) {
    freeBand(band, rows);
    form.slotRows[size_t(slot)] = form.slotColumns[size_t(slot)] = 0;
    return false;
  }
  // The chain may return a different array, so the slot is filled only afterwards.
  if (loader.chain && form.ImageProcessingCheckbox->Checked()) band = chained(form, band, rows, columns, 1.0);
  form.bandArrays[size_t(slot)] = band;
  return true;
}

// One L1G loader: the form's slot, the size it reads, and the window it may draw in.
struct L1gLoader {
  int slot;
  bool pan;
  bool (CREATE_BMP_IMAGE::*draw)(unsigned char**, int, int);
  // A function rather than a pointer, so the window variable is read when the band is drawn and
  // not when these constants are initialised. Null means the picture is drawn but its window is
  // not shown from here.
  TForm* (*shownWindow)();
};

const L1gLoader l1gSlot1{1, false, &CREATE_BMP_IMAGE::writeGray24ToImageForm, nullptr};
const L1gLoader l1gSlot2{2, false, &CREATE_BMP_IMAGE::writeGray24ToImageForm2, nullptr};
const L1gLoader l1gSlot3{3, false, &CREATE_BMP_IMAGE::writeGray24ToImageForm3,
                         [] { return static_cast<TForm*>(ImageForm3); }};
const L1gLoader l1gSlot5{5, false, &CREATE_BMP_IMAGE::writeGray24ToImageForm5,
                         [] { return static_cast<TForm*>(ImageForm5); }};
const L1gLoader l1gPan{4, true, &CREATE_BMP_IMAGE::writeGray24ToImageForm4,
                       [] { return static_cast<TForm*>(ImageForm4); }};

// The size comes from the form, where readBatchL1gMetadata puts it, so the metadata step has to
// run before any L1G loader. The band is read, processed and then drawn, which makes the window
// show the processed picture.
bool loadL1g(TForm11& form, const std::string& path, const L1gLoader& loader) {
  L1G_READER* reader = batchL1gReader.get();
  const int rows = loader.pan ? form.panLines : form.l1gRows;
  const int columns = loader.pan ? form.panSamples : form.l1gColumns;
  if (!reader || rows <= 0 || columns <= 0) return false;
  const size_t slot = size_t(loader.slot);
  freeBand(form.bandArrays[slot], form.slotRows[slot]);
  // A file too short for the size would be read as zeros: refused instead.
  if (!reader->hasBandSize(path, rows, columns)) return false;
  // Allocated only after the size test, so a refusal has nothing to free.
  unsigned char** band = AllocationManager().allocateByteRows(nullptr, rows, columns);
  reader->readWholeFile(path);
  band = reader->copyBufferToRows(band, rows, columns);
  form.slotRows[slot] = rows;
  form.slotColumns[slot] = columns;
  if (form.ImageProcessingCheckbox->Checked()) band = chained(form, band, rows, columns, 0.1);
  form.bandArrays[slot] = band;
  if (form.DisplayGrayscaleImageCheckbox->Checked()) {
    CREATE_BMP_IMAGE drawer;
    (drawer.*loader.draw)(band, rows, columns);
    if (loader.shownWindow) loader.shownWindow()->Show();
  }
  return true;
}

}  // namespace

bool loadTiffSlot1(TForm11& form, const std::string& path) { return loadTiff(form, path, tiffSlot1); }
bool loadTiffSlot2(TForm11& form, const std::string& path) { return loadTiff(form, path, tiffSlot2); }
bool loadTiffSlot3(TForm11& form, const std::string& path) { return loadTiff(form, path, tiffSlot3); }
bool loadTiffPan(TForm11& form, const std::string& path) { return loadTiff(form, path, tiffPan); }
bool loadTiffSlot4As8Bit(TForm11& form, const std::string& path) {
  return loadTiff(form, path, tiffSlot4As8Bit);
}
bool loadTiffSlot5(TForm11& form, const std::string& path) { return loadTiff(form, path, tiffSlot5); }
bool loadTiffSlot6(TForm11& form, const std::string& path) { return loadTiff(form, path, tiffSlot6); }

bool loadTiffPanShown(TForm11& form, const std::string& path) {
  if (!loadTiff(form, path, tiffPanShown)) return false;
  if (form.DisplayGrayscaleImageCheckbox->Checked()) {
    CREATE_BMP_IMAGE drawer;
    drawer.writeGray24ToImageForm4(form.bandArrays[4], form.slotRows[4], form.slotColumns[4]);
    ImageForm4->BringToFront();
  }
  return true;
}

bool loadL1gSlot1(TForm11& form, const std::string& path) { return loadL1g(form, path, l1gSlot1); }
bool loadL1gSlot2(TForm11& form, const std::string& path) { return loadL1g(form, path, l1gSlot2); }
bool loadL1gSlot3(TForm11& form, const std::string& path) { return loadL1g(form, path, l1gSlot3); }
bool loadL1gSlot5(TForm11& form, const std::string& path) { return loadL1g(form, path, l1gSlot5); }
bool loadL1gPan(TForm11& form, const std::string& path) { return loadL1g(form, path, l1gPan); }

bool checkBandFileSizes3(TForm11&, const std::string& path1, const std::string& path2,
                         const std::string& path3) {
  return batchGeotiffFileController &&
         batchGeotiffFileController->checkBandFileSizes3(path1.c_str(), path2.c_str(),
                                                          path3.c_str());
}

bool checkBandFileSizes4(TForm11&, const std::string& path1, const std::string& path2,
                         const std::string& path3, const std::string& path5) {
  return batchGeotiffFileController &&
         batchGeotiffFileController->checkBandFileSizes4Brief(path1.c_str(), path2.c_str(),
                                                               path3.c_str(), path5.c_str());
}

// A controller of its own keeps the probe apart from the group's reader. The form's probe fields
// are overwritten even when the preview fails, so they describe the file only when the result is
// true.
bool probeTiffHeader(TForm11& form, const std::string& path) {
  Controller probe;
  probe.previewTiffHeader(path.c_str(), 1);
  form.compression = probe.getCompression();
  form.photometric = probe.getPhotometric();
  form.bitsPerSample = probe.getBitsPerSample();
  form.bitsPerSampleCount = probe.getBitsPerSampleCount();
  form.planarConfiguration = probe.getPlanarConfiguration();
  form.samplesPerPixel = probe.getSamplesPerPixel();
  return probe.previewed;
}

// Judges the last probe, so probeTiffHeader must run first. Separate planes pass only with one
// sample, where the layout makes no difference.
bool batchBandFormatAccepted(const TForm11& form) {
  return form.photometric == 1 && form.compression == 1 &&
         (form.bitsPerSample == 8 || form.bitsPerSample == 16) && form.bitsPerSampleCount == 1 &&
         (form.planarConfiguration == 1 ||
          (form.planarConfiguration == 2 && form.samplesPerPixel == 1));
}

// Each enabled step takes the previous step's output, in the order saturation, sharpness,
// contrast, brightness. Callers must go on with the returned pointer.
unsigned char** applyImageProcessing(TForm11& form, unsigned char** array, int rows,
                                     int desaturation, int clippingLevel, double sharpness,
                                     double contrast, double brightness, int columns) {
  const TimageProcessingInputBox* box = imageProcessingInputBox;
  graphicsProcessor processor;
  // The processor lives in this stack frame, so the form may point to it only while the chain
  // runs; the pointer is cleared before returning.
  form.graphicsProcessorMember = &processor;
  if (box->saturationCheckBox->Checked())
    array = processor.adjustSaturation8(array, rows, columns, clippingLevel, desaturation);
  if (box->sharpnessCheckBox->Checked())
    array = processor.sharpen8(array, rows, columns, float(sharpness));
  if (box->contrastAdjustCheckBox->Checked())
    array = processor.adjustContrast8(array, rows, columns, float(2100.0 - contrast));
  if (box->enableRGBCheckBox->Checked())
    array = processor.adjustBrightness8(array, rows, columns, float(brightness));
  form.graphicsProcessorMember = nullptr;
  return array;
}

// Can be called twice, since freed pointers are null. The slot sizes are kept, and
// showBatchSubsetFirstBand still reads slotRows[1] after this call. Slot 0 is not visited.
void releaseBatchGroup(TForm11& form) {
  for (size_t slot = 1; slot < form.bandArrays.size(); ++slot) freeBand(form.bandArrays[slot], form.slotRows[slot]);
  freeBand(form.workArray, form.slotRows[4]);
  batchGeotiffFileController.reset();
  batchL1gReader.reset();
}
