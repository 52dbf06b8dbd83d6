#include "raster/tiff/TiffLog.h"

#include "app/MainWindow.h"

void tiffLog(const std::string& line) {
  if (MainWindow != nullptr && MainWindow->Memo1 != nullptr) MainWindow->Memo1->Lines->Add(line);
}

std::string padLabel(const std::string& label, std::size_t width) {
  std::string padded = label;
  if (padded.size() < width) padded.append(width - padded.size(), ' ');
  return padded;
}
