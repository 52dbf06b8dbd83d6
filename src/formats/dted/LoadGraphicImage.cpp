/*
 * Turns a DTED file into a gray picture in the image window and a north-up elevation array for the
 * caller. The posts arrive as one row per longitude profile; the range is taken from them, the
 * gray picture is scaled by it and drawn, and the array is then transposed. The helper objects and
 * the profile array live for the length of one load and are released at its end, also after a
 * caught exception.
 */
#include "formats/dted/LoadGraphicImage.h"

#include <fstream>
#include <new>

#include "display/CreateBmpImage.h"
#include "display/ImageForm.h"
#include "formats/dted/IODataManager.h"
#include "session/AllocationManager.h"
#include "session/Feedback.h"

// A cell with no post above zero gives 0.
int LOAD_GRAPHIC_IMAGE::maxElevation(int32_t** elevations, int elevationRows,
                                     int elevationColumns) const {
  int max = 0;
  for (int r = 0; r < elevationRows; ++r)
    for (int c = 0; c < elevationColumns; ++c)
      if (elevations[r][c] > max) max = elevations[r][c];
  return max;
}

// 40000 lies above any 16-bit post, so the first post replaces it; an empty grid returns 40000.
int LOAD_GRAPHIC_IMAGE::minElevation(int32_t** elevations, int elevationRows,
                                     int elevationColumns) const {
  int min = 40000;
  for (int r = 0; r < elevationRows; ++r)
    for (int c = 0; c < elevationColumns; ++c)
      if (elevations[r][c] < min) min = elevations[r][c];
  return min;
}

int32_t** LOAD_GRAPHIC_IMAGE::loadDtedImage(const std::string& fileName, int32_t** previous) {
  Feedback& out = feedback();
  rows = columns = 0;
  unsigned char** gray = nullptr;
  int32_t** northUp = nullptr;
  allocationManager = new AllocationManager;
  dataManager = new IODataManager;
  try {
    std::ifstream input;
    if (!dataManager->openInputFile(input, fileName)) {
      out.logLines({"could not open input file", " "});
    } else {
      out.log(" ");
      dataManager->readDtedHeader(input, headerBuffer);
      profiles = dataManager->readDtedElevations(input, nullptr);
    }
    if (profiles) {
      rows = dataManager->getProfileCount();
      columns = dataManager->getPostCount();
      maximumElevation = maxElevation(profiles, rows, columns);
      minimumElevation = minElevation(profiles, rows, columns);
      out.logLines({"Maximum elevation is:  " + std::to_string(maximumElevation), " ",
                    "Minimum elevation is:  " + std::to_string(minimumElevation), " "});
      gray = allocationManager->allocateByteRows(nullptr, rows, columns);
      const long double span = maximumElevation - minimumElevation;
      // The highest post becomes 255 and the lowest 0; with a range of 100 to 300, a post of 200
      // gives 255 - 100 x 255 / 200 = 127.5, cut to 127. A flat cell is drawn as 0, which avoids
      // dividing by zero.
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
          gray[r][c] = span == 0 ? 0
                                 : static_cast<unsigned char>(
                                       255 - (maximumElevation - profiles[r][c]) * 255.0L / span);
      drawer = new CREATE_BMP_IMAGE;
      drawer->writeGray24ToImageForm(gray, rows, columns);
      delete drawer;
      drawer = nullptr;
      ImageForm->Show();
      ImageForm->setMaxElevation(maximumElevation);
      ImageForm->setMinElevation(minimumElevation);
      ImageForm->setElevationFrom8Bit(true);
      allocationManager->freeByteRows(gray, rows);
      // The allocation below can still throw, and the handler would free the gray rows a second
      // time if this were not null.
      gray = nullptr;
      northUp = allocationManager->allocateInt32Rows(previous, rows, columns);
      // The transposition stays within bounds because both counts are the same number, 1201 or
      // 3601.
      for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) northUp[r][c] = profiles[c][r];
    }
  } catch (const std::exception&) {
    out.log("Failed to open DTED1 file.");
    if (gray) allocationManager->freeByteRows(gray, rows);
    rows = columns = 0;
  }
  // The count comes from the data manager because the handler may have set rows to 0; the manager
  // must therefore be deleted after this.
  if (profiles) allocationManager->freeInt32Rows(profiles, dataManager->getProfileCount());
  profiles = nullptr;
  delete dataManager;
  dataManager = nullptr;
  delete allocationManager;
  allocationManager = nullptr;
  return northUp ? northUp : previous;
}
