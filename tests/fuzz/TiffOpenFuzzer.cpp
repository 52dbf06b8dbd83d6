// Every input is written to a file and read through the controller as the
// commands read it: a header preview, a full read into the windows or into
// band arrays, the five-band read and stretch, one band-slot loader and the
// 16-bit feed readers; then through the reader families the controller does
// not call. The input's last three bytes choose the array flag, the display
// options, the slot, the session's bit depth, the feed mode and the family.
// Bundles are split into band files through both splitting entries.
// Any crash, leak, sanitizer report or process exit is a finding.
#include <cstdint>
#include <iterator>

#include "FuzzedProgram.h"
#include "ReaderFamilies.h"
#include "RowTables.h"
#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/Harness.h"

namespace {

// A 2 x 2 gray image in one strip, pixels at 8, directory at 12.
const uint8_t kWarmUp[] = {
    'I', 'I', 42, 0, 12, 0, 0, 0, 1, 2, 3, 4,  //
    6, 0,                                      // six entries
    0x00, 1, 3, 0, 1, 0, 0, 0, 2, 0, 0, 0,     // ImageWidth 2
    0x01, 1, 3, 0, 1, 0, 0, 0, 2, 0, 0, 0,     // ImageLength 2
    0x02, 1, 3, 0, 1, 0, 0, 0, 8, 0, 0, 0,     // BitsPerSample 8
    0x03, 1, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0,     // Compression 1
    0x06, 1, 3, 0, 1, 0, 0, 0, 1, 0, 0, 0,     // PhotometricInterpretation 1
    0x11, 1, 4, 0, 1, 0, 0, 0, 8, 0, 0, 0,     // StripOffsets 8
    0, 0, 0, 0};

// Every array the controller may have filled (a block each, so the row
// count does not matter to the free).
void freeArrays(GEOTIFF_FILE_CONTROLLER& c) {
  AllocationManager m;
  for (unsigned char** a : {c.imageArray, c.band1Array, c.band2Array, c.band3Array, c.band4Array,
                            c.band5Array, c.band6Array, c.band7Array, c.band8Array, c.band9Array,
                            c.band10Array, c.band11Array, c.band12Array, c.band13Array})
    if (a) m.freeByteRows(a, c.rows);
  if (c.elevationArray) m.freeFloatRows(c.elevationArray, c.rows);
  for (uint16_t** a : {c.band1Array16, c.band2Array16, c.band3Array16, c.band4Array16, c.band5Array16,
                       c.band6Array16, c.band7Array16, c.band8Array16, c.band9Array16, c.band10Array16})
    if (a) m.freeUInt16Rows(a, c.rows);
}

using SlotLoader = bool (GEOTIFF_FILE_CONTROLLER::*)(const char*);
const SlotLoader kSlotLoaders[] = {
    &GEOTIFF_FILE_CONTROLLER::loadBandSlot1,  &GEOTIFF_FILE_CONTROLLER::loadBandSlot2,
    &GEOTIFF_FILE_CONTROLLER::loadBandSlot3,  &GEOTIFF_FILE_CONTROLLER::loadBandSlot4As8Bit,
    &GEOTIFF_FILE_CONTROLLER::loadBandSlot4,  &GEOTIFF_FILE_CONTROLLER::loadBandSlot5,
    &GEOTIFF_FILE_CONTROLLER::loadBandSlot6,  &GEOTIFF_FILE_CONTROLLER::loadBandSlot7,
    &GEOTIFF_FILE_CONTROLLER::loadBandSlot8,  &GEOTIFF_FILE_CONTROLLER::loadBandSlot9,
    &GEOTIFF_FILE_CONTROLLER::loadBandSlot10, &GEOTIFF_FILE_CONTROLLER::loadBandSlot11,
    &GEOTIFF_FILE_CONTROLLER::loadBandSlot12, &GEOTIFF_FILE_CONTROLLER::loadBandSlot13,
};

// Back to the state before the input: empty windows, no georeference held,
// no pending events. Each input then starts alike and frees what it
// allocates, so that the leak check runs only when something does leak.
void resetSession() {
  ImageForm->Image1->Picture()->Bitmap()->setSize(0, 0);
  RGBForm->Image1->Picture()->Bitmap()->setSize(0, 0);
  delete[] MainWindow->tiePoints;
  MainWindow->tiePoints = nullptr;
  MainWindow->tiePointsHeld = false;
  delete[] MainWindow->modelTransformation;
  MainWindow->modelTransformation = nullptr;
  MainWindow->modelTransformationHeld = false;
  delete[] MainWindow->geoKeyBuffer;
  MainWindow->geoKeyBuffer = nullptr;
  MainWindow->geoKeyBufferSize = 0;
  fuzzHarness().messages.clear();
  MainWindow->Memo1->Clear();
  // Events the input posted (repaints, layout) are handled and freed now.
  pumpMessages();
}

void readThroughController(const uint8_t* data, size_t size) {
  const std::string path = writeInput(data, size, "input.tif");
  const unsigned char choice = size > 0 ? data[size - 1] : 0;
  const unsigned char more = size > 1 ? data[size - 2] : 0;
  const unsigned char family = size > 2 ? data[size - 3] : 0;
  MainWindow->reverseBandOrder->setChecked(choice & 1);
  MainWindow->dataBitDepth = (more & 16) ? 16 : 8;
  MainWindow->keepBoth8And16Bit = (more & 32) != 0;
  readGuarded([&] {
    GEOTIFF_FILE_CONTROLLER preview;
    preview.previewTiffHeader(path.c_str(), 1);

    GEOTIFF_FILE_CONTROLLER read;
    read.setUse8BitDisplayBitmaps((choice >> 1) & 1);
    const int displayBits[] = {8, 16, 12, 8};
    read.setDisplayBits(displayBits[(choice >> 2) & 3]);
    // A bundle is split into band files beside the input.
    read.setOutputBaseName(fuzzHarness().tempPath("split.tif"));
    MainWindow->decomposeAs8Bit = (more & 64) == 0;
    read.openTiffFile(path.c_str(), (choice >> 4) & 1);  // shown or split, or band arrays
    freeArrays(read);

    GEOTIFF_FILE_CONTROLLER bundle16;
    bundle16.setOutputBaseName(fuzzHarness().tempPath("split16.tif"));
    bundle16.saveBundleAs16Bit(path.c_str());

    GEOTIFF_FILE_CONTROLLER five;
    five.loadFiveBandFile16(path.c_str());
    if (five.band1Array16 != nullptr) five.stretchBand16ToSlot1(five.band1Array16, five.rows, five.columns);
    freeArrays(five);

    GEOTIFF_FILE_CONTROLLER slot;
    slot.setUse8BitDisplayBitmaps((choice >> 1) & 1);
    (slot.*kSlotLoaders[more % std::size(kSlotLoaders)])(path.c_str());
    freeArrays(slot);

    // The 16-bit feed readers fill arrays of the size the preview found.
    const int64_t rows = preview.getRows(), columns = preview.getColumns();
    if (rows > 0 && columns > 0 && rows * columns <= kMostPixels) {
      RowTable<float> floats{int(rows), int(columns)};
      RowTable<uint16_t> words{int(rows), int(columns)};
      GEOTIFF_FILE_CONTROLLER feed;
      const int modes[] = {300, 301, 8, 10, 1, 2304};
      feed.readBand16AsFloat(path.c_str(), floats.rows(), 0.5f, 1.0f, modes[(choice >> 5) % 6]);
      feed.readBand16IntoRows(path.c_str(), words.rows(), 0, 0, 0);
    }

    readWithEveryReaderFamily(path, family);
  });
  resetSession();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  startFuzzedProgram([] { readThroughController(kWarmUp, sizeof kWarmUp); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  readThroughController(data, size);
  return 0;
}
