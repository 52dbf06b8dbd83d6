// Every input is a band file of a strip distance request whose first band is
// a fixed 16-bit 10 x 4 file: the input's layout is checked against it, and
// its strips are read when it matches. The last byte picks the reader.
#include <array>

#include "FuzzSession.h"
#include "raster/tiff/GeotiffFileController.h"
#include "session/AllocationManager.h"
#include "support/LibTiffWrite.h"

namespace {

std::string firstBand;

void writeFirstBand() {
  firstBand = fuzzHarness->tempPath("first.tif");
  writeLibtiffFile(firstBand, {.width = 4, .height = 10, .bits = 16, .rowsPerStrip = 3}, std::nullopt,
                   [](int r, int c, int) { return unsigned(100 * r + c); });
}

void readDistances(const uint8_t* data, size_t size) {
  const std::string path = writeFuzzInput("input.tif", data, size);
  const int pick = size > 0 ? data[size - 1] % 3 : 0;
  AllocationManager manager;
  float** output = manager.allocateFloatRowsWithProgress(nullptr, 10, 4);
  GEOTIFF_FILE_CONTROLLER controller;
  const char* p = path.c_str();
  const char* f = firstBand.c_str();
  if (pick == 0) controller.computeDistanceArray6({f, p, p, p, p, p}, {}, output, 0.0001f, 0, 700);
  if (pick == 1) controller.computeChangeDistanceArray12({f, p, p, p, p, p, p, p, p, p, p, p}, output, 0.0001f, 0);
  if (pick == 2) controller.computeDistanceArray9({f, p, p, p, p, p, p, p, p}, {}, output, 0.0001f, 0, 2303);
  manager.freeFloatRows(output, 10);
}

}  // namespace

TESSAVIR_READER_FUZZER(readDistances, writeFirstBand())
