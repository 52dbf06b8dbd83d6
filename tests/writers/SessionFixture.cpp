/*
 * Puts the program into the state a save command expects, without running the commands that
 * normally lead there. Window pictures are painted straight into their bitmaps, the georeference
 * and band sizes are written into the main window's fields, and band arrays come from the
 * session's own allocator. A test sets up this state first, then calls save, and can look through
 * the log for what was written.
 */
#include "SessionFixture.h"

#include "ReadBack.h"
#include "session/AllocationManager.h"
#include "app/MainWindow.h"
#include "support/Harness.h"
#include "display/ImageForm.h"
#include "vcl/Bitmap.h"
#include "writers/ShownImages.h"

void paintPicture(TBitmap* bitmap, int rows, int columns, bool eightBit, int (*value)(int, int)) {
  bitmap->setPixelFormat(eightBit ? pf8bit : pf24bit);
  bitmap->setSize(columns, rows);
  if (eightBit) bitmap->setGrayPalette();
  for (int y = 0; y < rows; ++y) {
    uint8_t* line = bitmap->ScanLine(y);
    for (int x = 0; x < columns; ++x) {
      const int v = value(y, x);
      if (eightBit) {
        line[x] = uint8_t(v);
      } else {
        // Each byte wraps by itself: a value of 255 gives blue 255, green 0, red 1.
        line[3 * x] = uint8_t(v);
        line[3 * x + 1] = uint8_t(v + 1);
        line[3 * x + 2] = uint8_t(v + 2);
      }
    }
  }
}

void setUtmGeoreference(TMainWindow& w) {
  w.pixelScaleX = w.pixelScaleY = 30;
  w.upperLeftX = 500000;
  w.upperLeftY = 4000000;
  const std::vector<unsigned char> keys = utm17GeoKeys();
  // The buffer must be allocated to the size of the keys before they are copied into it.
  w.allocateGeoKeyBuffer(int(keys.size()));
  std::copy(keys.begin(), keys.end(), w.geoKeyBuffer);
  w.sourceGeoreferenced = true;
}

void showGrayBand(TMainWindow& w, int rows, int columns) {
  setUtmGeoreference(w);
  w.bandSlot1Rows = rows;
  w.bandSlot1Columns = columns;
  w.dataBitDepth = 8;
  paintPicture(pictureBitmap(ImageForm), rows, columns, true);
}

unsigned char** sessionBytes(int rows, int columns) {
  AllocationManager manager;
  unsigned char** band = manager.allocateByteRows(nullptr, rows, columns);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) band[y][x] = uint8_t(sampleValue(y, x));
  return band;
}

uint16_t** sessionWords(int rows, int columns, int scale) {
  AllocationManager manager;
  uint16_t** band = manager.allocateUInt16Rows(nullptr, rows, columns);
  for (int y = 0; y < rows; ++y)
    for (int x = 0; x < columns; ++x) band[y][x] = uint16_t(sampleValue(y, x) * scale);
  return band;
}

bool save(Harness& h, const std::string& item, const std::string& file) {
  h.menuItem(item)->setEnabled(true);
  h.nextSaveDialog(file);
  return h.click(item);
}

std::vector<std::string> loggedNames(const Harness& h, const std::string& from,
                                     const std::string& part) {
  std::vector<std::string> names;
  // Whole lines are returned, not just the matching part.
  for (const std::string& line : h.logFrom(from))
    if (line.find(part) != std::string::npos) names.push_back(line);
  return names;
}
