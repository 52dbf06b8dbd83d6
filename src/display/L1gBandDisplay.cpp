// The single-band display of a headerless L1G band file: its size from the
// scene's metadata file by the band digit, then drawn from memory or, on a
// machine with little memory, from a scratch copy of the file.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/BandLoaderSteps.h"
#include "app/ImageProcessingInputBox.h"
#include "app/MainWindow.h"
#include "display/CreateBmpImage.h"
#include "display/DisplayCommandSteps.h"
#include "display/ImageForm.h"
#include "formats/l1g/L1GDataEntryForm.h"
#include "formats/l1g/L1gReader.h"
#include "platform/ScratchFolder.h"
#include "session/AllocationManager.h"

namespace {

const char* const kScratchName = "band80ScratchFile.bin";

// The band's size by its digit: pan (8), thermal (6) or reflective. A pan or
// thermal size the metadata did not give (the sizes were typed) is the typed one.
void chooseBandSize(TMainWindow& w, char digit, int& rows, int& columns) {
  rows = w.l1gBandLines;
  columns = w.l1gBandSamples;
  const int* metaRows = digit == '8' ? &w.metaPanLines : digit == '6' ? &w.metaThermalLines : nullptr;
  const int* metaColumns =
      digit == '8' ? &w.metaPanSamples : digit == '6' ? &w.metaThermalSamples : nullptr;
  if (metaRows && *metaRows > 0 && *metaColumns > 0) {
    rows = *metaRows;
    columns = *metaColumns;
  }
}

// Each false when the band could not be read or drawn: nothing is shown.
bool drawFromScratchFile(TMainWindow& w, const std::string& path, int rows, int columns) {
  l1gReader->copyBandToScratchFile(path, rows, columns);
  const bool drawn = inputBmpImage->writeGray24FromFileToImageForm(scratchPath(kScratchName), rows, columns);
  if (drawn) w.use8BitDisplayBitmaps = false;
  deleteScratchFile(kScratchName);
  removeScratchFolder();
  return drawn;
}

// The band the display holds, freed however the run ends.
struct HeldBand {
  unsigned char** band = nullptr;
  int& rows;
  ~HeldBand() {
    if (band) allocationManager->freeByteRows(band, rows);
  }
};

bool drawFromMemory(TMainWindow& w, const std::string& path, int rows, int columns) {
  HeldBand held{allocationManager->allocateByteRows(nullptr, rows, columns), rows};
  unsigned char**& band = held.band;
  for (int r = 0; r < rows; ++r) std::memset(band[r], 0, size_t(columns));
  l1gReader->readRows(band, path, rows, columns);
  if (!l1gReader->opened) {
    Refuse("Operation failed.  Check your row and column counts.");
    return false;
  }

  if (w.resamplingCheckBox->Checked()) {
    band = reduceBand(w, band, rows, columns, true);
    w.l1gBandLines = w.currentRows = w.bandSlot1Rows = rows;
    w.l1gBandSamples = w.currentColumns = w.bandSlot1Columns = columns;
  }
  if (w.imageProcessingCheck->Checked()) {
    imageProcessingInputBox->ShowModal();
    band = processDisplayedBand(w, band, rows, columns);
  }
  inputBmpImage->writeGray8ToBitmapForImageForm(band, rows, columns,
                                                ImageForm->Image1->Picture()->Bitmap());
  w.use8BitDisplayBitmaps = true;
  return true;
}

// The reader, drawer and allocator of one display, let go however it ends.
struct DisplayTools {
  DisplayTools() {
    inputBmpImage = new CREATE_BMP_IMAGE;
    l1gReader = new L1G_READER;
    allocationManager = new AllocationManager;
  }
  ~DisplayTools() {
    delete l1gReader;
    l1gReader = nullptr;
    delete allocationManager;
    allocationManager = nullptr;
    delete inputBmpImage;
    inputBmpImage = nullptr;
  }
  DisplayTools(const DisplayTools&) = delete;
  DisplayTools& operator=(const DisplayTools&) = delete;
};

}  // namespace

void readL1gSlot1Size(TMainWindow& w) {
  const std::string& path = w.fileNameSlots[0];
  const char digit = path.size() >= 6 ? path[path.size() - 6] : '\0';
  // The size form, if it comes, asks only for the band's own size; pan and
  // thermal sizes of an earlier scene must not stand for this one's.
  L1GDataEntryForm->GroupBox2->setEnabled(false);
  w.metaPanLines = w.metaPanSamples = w.metaThermalLines = w.metaThermalSamples = 0;
  w.l1gMetadataOk = w.loadL1gMetadata();
  L1GDataEntryForm->GroupBox2->setEnabled(true);
  int rows = 0, columns = 0;
  chooseBandSize(w, digit, rows, columns);
  w.currentRows = w.l1gBandLines = w.bandSlot1Rows = rows;
  w.currentColumns = w.l1gBandSamples = w.bandSlot1Columns = columns;
}

namespace {

// Reads the band's size and draws it; false when it was refused or not read.
bool drawBand(TMainWindow& w, const std::string& path) {
  readL1gSlot1Size(w);
  const int rows = w.l1gBandLines, columns = w.l1gBandSamples;

  bool read = l1gReader->hasBandSize(path, rows, columns);
  if (!read) {
    Refuse("Unexpected row and column sizes.  Check your input files.");
  } else {
    const bool littleMemory =
        uint32_t(w.getInstalledMemoryKb()) < l1gReader->getMemoryLimitKb() &&
        int64_t(rows) * columns > w.inMemoryPixelLimit;
    read = littleMemory ? drawFromScratchFile(w, path, rows, columns) : drawFromMemory(w, path, rows, columns);
    if (read)
      enableMenuItems(w, {"EnterCornerCoordinatesandScale"});
    else
      EndCommandEarly();
  }

  if (read) w.imageFormShown[TMainWindow::imageFormIndex] = true;
  w.photometric = 1;
  w.fileCounter = 0;
  imageProcessingInputBox->resetAllDefaults();
  imageProcessingInputBox->resetChannelLevels();
  return read;
}

}  // namespace

void displayL1gBand(TMainWindow& w) {
  const std::string path = w.fileNameSlots[0];
  bool read = false;
  {
    const DisplayTools tools;
    read = drawBand(w, path);
  }
  // A band refused or not read leaves nothing to show or save.
  if (read) finishBandWindow(w, {.northIsUp = false});
}
