// Release of band arrays through a short-lived AllocationManager; the
// caller's pointer is left for the caller to clear.
#include "session/AllocationManager.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

template <class T, class Free>
void release(AllocationManager*& allocator, T** band, int rows, Free freeRows) {
  allocator = new AllocationManager;
  (allocator->*freeRows)(band, rows);
  delete allocator;
  allocator = nullptr;
}

}  // namespace

void GEOTIFF_FILE_CONTROLLER::releaseBandArray8(unsigned char** band, int bandRows) {
  release(allocator, band, bandRows, &AllocationManager::freeByteRows);
}

void GEOTIFF_FILE_CONTROLLER::releaseBandArray16(uint16_t** band, int bandRows) {
  release(allocator, band, bandRows, &AllocationManager::freeUInt16Rows);
}

void GEOTIFF_FILE_CONTROLLER::releaseBandArrayFloat(float** band, int bandRows) {
  release(allocator, band, bandRows, &AllocationManager::freeFloatRows);
}
