// Every input is written to a file and read through the controller as the
// commands read it: a header preview, then a full read into the windows or
// into band arrays (chosen, with the display options, by the input's last
// byte). Any crash, leak, sanitizer report or process exit is a finding.
#include <sanitizer/lsan_interface.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "app/AllocationManager.h"
#include "app/MainWindow.h"
#include "display/ImageForm.h"
#include "display/RGBForm.h"
#include "platform/SystemHooks.h"
#include "raster/tiff/GeotiffFileController.h"
#include "support/Harness.h"

namespace {

Harness* harness = nullptr;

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

void freeArrays(GEOTIFF_FILE_CONTROLLER& c) {
  AllocationManager m;
  const int rows = c.tileWidth > 0 ? c.tiledRows : c.rows;
  for (unsigned char** a : {c.imageArray, c.band1Array, c.band2Array, c.band3Array, c.band5Array})
    if (a) m.freeByteRows(a, rows);
  if (c.elevationArray) m.freeFloatRows(c.elevationArray, c.rows);
  for (uint16_t** a : {c.band1Array16, c.band2Array16, c.band3Array16, c.band4Array16, c.band5Array16})
    if (a) m.freeUInt16Rows(a, c.rows);
}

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
  harness->messages.clear();
  MainWindow->Memo1->Clear();
  // Events the input posted (repaints, layout) are handled and freed now.
  pumpMessages();
}

void readThroughController(const uint8_t* data, size_t size) {
  const std::string path = harness->tempPath("input.tif");
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  const unsigned char choice = size > 0 ? data[size - 1] : 0;
  MainWindow->reverseBandOrder->setChecked(choice & 1);
  try {
    GEOTIFF_FILE_CONTROLLER preview;
    preview.previewTiffHeader(path.c_str(), 1);

    GEOTIFF_FILE_CONTROLLER read;
    read.setUse8BitDisplayBitmaps((choice >> 1) & 1);
    read.setDisplayBits((choice & 4) ? 16 : 8);
    read.openTiffFile(path.c_str(), (choice >> 3) & 1);  // shown or split, or band arrays
    freeArrays(read);

    GEOTIFF_FILE_CONTROLLER five;
    five.loadFiveBandFile16(path.c_str());
    freeArrays(five);

    // The 16-bit feed readers fill arrays of the size the preview found.
    const int64_t rows = preview.getRows(), columns = preview.getColumns();
    if (rows > 0 && columns > 0 && rows * columns <= (int64_t(1) << 20)) {
      AllocationManager m;
      float** floats = m.allocateFloatRowsWithProgress(nullptr, int(rows), int(columns));
      uint16_t** words = m.allocateUInt16Rows(nullptr, int(rows), int(columns));
      GEOTIFF_FILE_CONTROLLER feed;
      const int modes[] = {300, 301, 8, 10, 1};
      feed.readBand16AsFloat(path.c_str(), floats, 0.5f, 1.0f, modes[choice % 5]);
      feed.readBand16IntoRows(path.c_str(), words, 0, 0, 0);
      m.freeFloatRows(floats, int(rows));
      m.freeUInt16Rows(words, int(rows));
    }
  } catch (const ProcessExitRequested& exit) {
    std::fprintf(stderr, "the program asked to exit with code %d\n", exit.code);
    std::abort();
  }
  resetSession();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // Qt and fontconfig set up caches on first use, some never freed; they
  // are not the reader's.
  __lsan_disable();
  harness = new Harness;
  // Hidden windows do not repaint: the progress bar and the log would
  // otherwise be painted after every strip.
  MainWindow->Hide();
  readThroughController(kWarmUp, sizeof kWarmUp);
  __lsan_enable();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  readThroughController(data, size);
  return 0;
}
