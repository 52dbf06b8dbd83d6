// Every input is the start of a DTED cell; its last byte may set the file's
// length to what a level-1 cell needs, a byte less, or a little more (the
// rest zeros). The cell is shown by Display DT1 DEM Image (its origin read
// from the header, the grid kept by the session), and a few rows of it,
// within limits the input picks (out-of-range ones included), are written
// as an SRTM DTED index file.
#include <unistd.h>

#include <cstdlib>

#include "FuzzSession.h"
#include "formats/dted/IODataManager.h"
#include "session/AllocationManager.h"

namespace {

constexpr int64_t levelOneBytes = 3436 + int64_t(1201) * 2414 - 12;

int pick(const uint8_t* data, size_t size, size_t fromEnd) {
  return size > fromEnd ? data[size - 1 - fromEnd] : 0;
}

void loadCell(const uint8_t* data, size_t size) {
  const std::string path = writeFuzzInput("input.dt1", data, size);
  const int choice = pick(data, size, 0);
  const int64_t lengths[] = {int64_t(size), levelOneBytes, levelOneBytes - 1, levelOneBytes + 100};
  if (truncate(path.c_str(), std::max<int64_t>(int64_t(size), lengths[choice & 3])) != 0) std::abort();
  TMainWindow& w = *MainWindow;
  w.fileNameSlots[0] = path;
  w.extensionSlots[0] = ".dt1";
  w.DisplayDT1DEMImage1Click(nullptr);
  int32_t** grid = w.demElevations;
  if (grid) {
    const int n = w.demRows;
    const int firstRow = pick(data, size, 1) * 5 - 20, firstColumn = pick(data, size, 2) * 5 - 20;
    IODataManager manager;
    manager.writeSrtmIndexFile(fuzzHarness->tempPath("index.dat"), grid, firstRow,
                               firstRow + (choice >> 2) % 4, firstColumn, firstColumn + 40,
                               pick(data, size, 3) - 90, pick(data, size, 4) - 180, 1, 1, n);
    AllocationManager().freeInt32Rows(grid, n);
    w.demElevations = nullptr;
  }
}

}  // namespace

TESSAVIR_READER_FUZZER(loadCell, )
