#pragma once
// The progress bar, the decoding lines and the strip and tile walks shared
// by the controller's decoders: the bar counts strips (or tile rows), and the
// pump runs after every full strip (or tile row).
#include <string>

#include "session/Feedback.h"
#include "session/Session.h"
#include "raster/tiff/GeotiffFileController.h"
#include "raster/tiff/GetGeotifI8Data.h"
#include "raster/tiff/TiffHeader.h"
#include "raster/tiff/TiffLog.h"

namespace tiff_progress {

inline void startProgress(int maximum) { feedback().startProgress(maximum); }
inline void endProgress() { feedback().endProgress(); }

inline void logDecoding(bool tiled = false) {
  tiffLog(" ");
  tiffLog(tiled ? "Reading tile data and decoding." : "Reading strip data and decoding.");
  tiffLog("  ");
}

}  // namespace tiff_progress

// The pan header stands in for the file's header while a slot-4 decoder
// runs the decoders of the other slots.
class PanHeaderInPlace {
 public:
  explicit PanHeaderInPlace(GEOTIFF_FILE_CONTROLLER& controller)
      : controller_(controller), own_(controller.tiffHeader) {
    controller.tiffHeader = controller.panTiffHeader;
  }
  ~PanHeaderInPlace() { controller_.tiffHeader = own_; }
  PanHeaderInPlace(const PanHeaderInPlace&) = delete;
  PanHeaderInPlace& operator=(const PanHeaderInPlace&) = delete;

 private:
  GEOTIFF_FILE_CONTROLLER& controller_;
  TIFF_HEADER* own_;
};

// Strips firstStrip..endStrip-2 with read(i, false), each followed by a
// progress step and the pump, then endStrip-1 with read(i, true).
template <class ReadStrip>
void GEOTIFF_FILE_CONTROLLER::walkStrips(int firstStrip, int endStrip, ReadStrip read) {
  if (endStrip <= firstStrip) return;
  for (stripIndex = firstStrip; stripIndex < endStrip - 1; ++stripIndex) {
    read(stripIndex, false);
    feedback().stepProgress();
    processMessages();
  }
  stripIndex = endStrip - 1;
  read(stripIndex, true);
}

template <class Reader, class... Args>
void GEOTIFF_FILE_CONTROLLER::walkStripReaders(int firstStrip, int endStrip, Reader full,
                                               Reader last, Args... args) {
  walkStrips(firstStrip, endStrip,
             [&](int i, bool isLast) { (stripReader->*(isLast ? last : full))(i, args...); });
}

// The tiles of one plane from firstTile on, tile row by tile row, after the
// two tile-count lines; one progress step and the pump per tile row.
template <class ReadTile>
void GEOTIFF_FILE_CONTROLLER::walkTiles(int firstTile, ReadTile read) {
  const TIFF_HEADER& h = *tiffHeader;
  if (h.tileWidth <= 0 || h.tileLength <= 0) return;
  const int across = int((int64_t(h.imageWidth) + h.tileWidth - 1) / h.tileWidth);
  const int down = int((int64_t(h.imageLength) + h.tileLength - 1) / h.tileLength);
  tiffLog(" Tiles across is: " + std::to_string(across));
  tiffLog(" Tiles down is: " + std::to_string(down));
  tiff_progress::startProgress(down);
  int index = firstTile;
  for (int tileRow = 0; tileRow < down; ++tileRow) {
    for (int tileColumn = 0; tileColumn < across && index < h.tileOffsetsCount; ++tileColumn)
      read(index++, tileRow, tileColumn);
    feedback().stepProgress();
    processMessages();
  }
}
