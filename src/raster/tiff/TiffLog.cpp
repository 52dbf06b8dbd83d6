/*
 * Passes lines to the feedback log and pads labels with blanks to a common width.
 */
#include "raster/tiff/TiffLog.h"

#include "session/Feedback.h"

void tiffLog(const std::string& line) {
  feedback().log(line);
}

std::string padLabel(const std::string& label, std::size_t width) {
  std::string padded = label;
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}
