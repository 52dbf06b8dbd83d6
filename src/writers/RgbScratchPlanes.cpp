/*
 * Holds three byte files open side by side so that a save can fetch a picture one row at a time. A
 * successful open must come first, because it sets the column count from which readRow works out
 * its offsets. Deleting the files is a separate static step, which the PNG save takes only after
 * closing them and writing its file.
 */
#include "writers/RgbScratchPlanes.h"

#include "platform/FileNames.h"
#include "platform/ScratchFolder.h"
#include "session/Feedback.h"

const char* const RgbScratchPlanes::redFileName = "rArrayScratchFile.bin";
const char* const RgbScratchPlanes::greenFileName = "gArrayScratchFile.bin";
const char* const RgbScratchPlanes::blueFileName = "bArrayScratchFile.bin";

bool RgbScratchPlanes::open(int rows, int columns) {
  close();
  const char* const names[3] = {redFileName, greenFileName, blueFileName};
  const char letters[3] = {'r', 'g', 'b'};
  // Widened before multiplying: 50000 x 50000 is 2.5 billion, beyond a 32-bit int.
  const int64_t needed = int64_t(rows) * int64_t(columns);
  columns_ = columns;
  missing_ = 0;
  for (int i = 0; i < 3; ++i) {
    const std::string path = scratchPath(names[i]);
    if (rows <= 0 || columns <= 0 || fileSize64(path) < needed ||
        !(planes_[i] = std::fopen(path.c_str(), "rb"))) {
      missing_ = letters[i];
      // Drops the planes opened before the failing one; missing_ keeps its letter, as close leaves
      // it alone.
      close();
      return false;
    }
  }
  return true;
}

bool RgbScratchPlanes::readRow(int row, uint8_t* red, uint8_t* green, uint8_t* blue) {
  uint8_t* const targets[3] = {red, green, blue};
  // With 100 columns, row 2 starts at byte 200.
  const off_t start = off_t(row) * off_t(columns_);
  for (int i = 0; i < 3; ++i) {
    if (!planes_[i] || fseeko(planes_[i], start, SEEK_SET) != 0) return false;
    if (std::fread(targets[i], 1, size_t(columns_), planes_[i]) != size_t(columns_)) return false;
  }
  return true;
}

void RgbScratchPlanes::close() {
  for (std::FILE*& plane : planes_) {
    if (plane) std::fclose(plane);
    plane = nullptr;
  }
}

void RgbScratchPlanes::remove() {
  deleteScratchFile(redFileName);
  deleteScratchFile(greenFileName);
  deleteScratchFile(blueFileName);
  removeScratchFolder();
}

void RgbScratchPlanes::removeSaved() {
  remove();
  feedback().setMenuItemsEnabled({"jpg2", "bmp1", "png1", "GeoTiff2"}, false);
}
