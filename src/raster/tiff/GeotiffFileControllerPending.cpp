// The bundle splitters of GEOTIFF_FILE_CONTROLLER, still to come: each reports
// in the log and in a message box that it read nothing.
#include "raster/tiff/GeotiffFileController.h"

// Neither parameter is named or passed on, so nothing is stored through the band pointers and the
// caller's arrays keep what they held before the call.
void GEOTIFF_FILE_CONTROLLER::splitTiled8Band16(unsigned char**, const char*) {
  // The text is all that refusePending receives, so it has to tell this layout apart from those of
  // the other splitters.
  refusePending("Splitting a tiled 8-band 16-bit file");
}

void GEOTIFF_FILE_CONTROLLER::splitTiled3Band8(unsigned char**, const char*) {
  refusePending("Splitting a tiled 3-band 8-bit file");
}

// The trailing int is ignored as well; its value does not change the outcome.
void GEOTIFF_FILE_CONTROLLER::splitChunky5Band8(unsigned char**, const char*, int) {
  refusePending("Splitting a 5-band 8-bit file");
}

void GEOTIFF_FILE_CONTROLLER::splitChunky5Band16Keep16(unsigned char**, const char*, int) {
  refusePending("Splitting a 5-band 16-bit file into 16-bit bands");
}

void GEOTIFF_FILE_CONTROLLER::splitChunky5Band16To8(unsigned char**, const char*, int) {
  refusePending("Splitting a 5-band 16-bit file into 8-bit bands");
}

void GEOTIFF_FILE_CONTROLLER::splitChunky8Band16(unsigned char**, const char*, int) {
  refusePending("Splitting an 8-band 16-bit file");
}

// Returns void like its neighbours, so a caller cannot tell from the call itself that no band was
// filled.
void GEOTIFF_FILE_CONTROLLER::splitPlanar4Band8(unsigned char**, const char*) {
  refusePending("Splitting a planar 4-band 8-bit file");
}

void GEOTIFF_FILE_CONTROLLER::splitPlanar6Band8(unsigned char**, const char*) {
  refusePending("Splitting a planar 6-band 8-bit file");
}

void GEOTIFF_FILE_CONTROLLER::splitPlanar8Band8(unsigned char**, const char*) {
  refusePending("Splitting a planar 8-band 8-bit file");
}

void GEOTIFF_FILE_CONTROLLER::splitPlanar4Band16(unsigned char**, const char*) {
  refusePending("Splitting a planar 4-band 16-bit file");
}

void GEOTIFF_FILE_CONTROLLER::splitPlanar8Band16(unsigned char**, const char*) {
  refusePending("Splitting a planar 8-band 16-bit file");
}

void GEOTIFF_FILE_CONTROLLER::splitTiledMM4Band16(unsigned char**, const char*) {
  refusePending("Splitting a tiled big-endian 4-band 16-bit file");
}

void GEOTIFF_FILE_CONTROLLER::splitStripsMM4Band16(unsigned char**, const char*) {
  // Only the missing word "tiled" separates this text from that of the splitter above, so keep the
  // two different when rewording either.
  refusePending("Splitting a big-endian 4-band 16-bit file");
}
