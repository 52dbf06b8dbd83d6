#pragma once
// One DTED cell loaded: its posts read, its elevation range logged, its gray
// picture drawn into the band window with the elevation readout armed, and
// its elevations handed back north-up.
#include <cstdint>
#include <string>

class AllocationManager;
class CREATE_BMP_IMAGE;
class IODataManager;

class LOAD_GRAPHIC_IMAGE {
 public:
  IODataManager* dataManager = nullptr;
  AllocationManager* allocationManager = nullptr;
  CREATE_BMP_IMAGE* drawer = nullptr;
  unsigned char headerBuffer[3436] = {};
  int rows = 0;
  int columns = 0;
  int32_t** profiles = nullptr;
  int maximumElevation = 0;
  int minimumElevation = 0;

  // Row r of the result is latitude line r from the north, column c profile
  // c from the west; the caller owns it. A file that cannot be read leaves
  // rows and columns 0, draws nothing and returns previous.
  int32_t** loadDtedImage(const std::string& fileName, int32_t** previous);
  int getRows() const { return rows; }
  int getColumns() const { return columns; }
  // From 0 upward, and from 40000 downward.
  int maxElevation(int32_t** elevations, int elevationRows, int elevationColumns) const;
  int minElevation(int32_t** elevations, int elevationRows, int elevationColumns) const;
};
