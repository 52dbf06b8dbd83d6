// Release of band arrays through a short-lived AllocationManager; the
// caller's pointer is left for the caller to clear (releaseHeldBands clears
// the controller's own).
#include <utility>

#include "session/AllocationManager.h"
#include "raster/tiff/GeotiffFileController.h"

namespace {

// One body for the three element types; freeRows is a pointer to the AllocationManager member that
// fits the band's type. The allocator argument is the controller's own pointer, taken by
// reference: it must hold no manager on entry, since its value is overwritten, and it is null
// again on return.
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

// Bands that are null are skipped, so a second call does nothing. It must run while getRows()
// still gives the row count the arrays were allocated with, because that count is passed to the
// free call.
void GEOTIFF_FILE_CONTROLLER::releaseHeldBands() {
  // The loop runs over pointers to members, so that std::exchange can null the controller's field
  // before the array is freed; no field is left pointing at released rows. A new band array needs
  // an entry here.
  for (unsigned char** GEOTIFF_FILE_CONTROLLER::*band :
       {&GEOTIFF_FILE_CONTROLLER::imageArray, &GEOTIFF_FILE_CONTROLLER::band1Array,
        &GEOTIFF_FILE_CONTROLLER::band2Array, &GEOTIFF_FILE_CONTROLLER::band3Array,
        &GEOTIFF_FILE_CONTROLLER::band4Array, &GEOTIFF_FILE_CONTROLLER::band5Array,
        &GEOTIFF_FILE_CONTROLLER::band6Array, &GEOTIFF_FILE_CONTROLLER::band7Array,
        &GEOTIFF_FILE_CONTROLLER::band8Array, &GEOTIFF_FILE_CONTROLLER::band9Array,
        &GEOTIFF_FILE_CONTROLLER::band10Array, &GEOTIFF_FILE_CONTROLLER::band11Array,
        &GEOTIFF_FILE_CONTROLLER::band12Array, &GEOTIFF_FILE_CONTROLLER::band13Array})
    if (this->*band) releaseBandArray8(std::exchange(this->*band, nullptr), getRows());
  for (uint16_t** GEOTIFF_FILE_CONTROLLER::*band :
       {&GEOTIFF_FILE_CONTROLLER::band1Array16, &GEOTIFF_FILE_CONTROLLER::band2Array16,
        &GEOTIFF_FILE_CONTROLLER::band3Array16, &GEOTIFF_FILE_CONTROLLER::band4Array16,
        &GEOTIFF_FILE_CONTROLLER::band5Array16, &GEOTIFF_FILE_CONTROLLER::band6Array16,
        &GEOTIFF_FILE_CONTROLLER::band7Array16, &GEOTIFF_FILE_CONTROLLER::band8Array16,
        &GEOTIFF_FILE_CONTROLLER::band9Array16, &GEOTIFF_FILE_CONTROLLER::band10Array16})
    if (this->*band) releaseBandArray16(std::exchange(this->*band, nullptr), getRows());
  if (elevationArray) releaseBandArrayFloat(std::exchange(elevationArray, nullptr), getRows());
}
