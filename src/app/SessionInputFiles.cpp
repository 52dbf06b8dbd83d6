#include "app/SessionInputFiles.h"

#include <algorithm>

#include "app/MainWindow.h"
#include "batch/BatchForm.h"
#include "formats/l1g/L1gMetafileParser.h"

std::vector<std::string> sessionInputFiles() {
  std::vector<std::string> bands;
  if (MainWindow) {
    bands.assign(std::begin(MainWindow->fileNameSlots), std::end(MainWindow->fileNameSlots));
    // The commands read the last file opened only while the session holds
    // files: after Close it is free to be written.
    const bool holdsFiles = std::any_of(bands.begin(), bands.end(), [](const std::string& b) { return !b.empty(); });
    if (holdsFiles) bands.push_back(MainWindow->lastFileName);
  }
  if (Form11) bands.insert(bands.end(), Form11->inputFileList.begin(), Form11->inputFileList.end());
  std::vector<std::string> files;
  L1G_METAFILE_PARSER parser;
  for (const std::string& band : bands) {
    if (band.empty()) continue;
    files.push_back(band);
    if (std::string metadata = parser.makeMetafileName(band); !metadata.empty())
      files.push_back(std::move(metadata));
  }
  return files;
}
