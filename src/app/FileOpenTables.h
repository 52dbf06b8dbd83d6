#pragma once
// What File | Open enables and disables: by the newest file's type, by the
// layout of a TIFF in slot 1, and by the number of files in the session.
#include <string>
#include <vector>

#include "app/MenuNames.h"

class TMainWindow;

// Any file but a spectral-library text file enables these single-file commands.
extern const MenuNames openImageFileItems;
// The batch commands, which an open of band files disables.
extern const MenuNames openBatchItems;
// A gray TIFF in slot 1, by bits per sample.
extern const MenuNames gray16BitItems;
extern const MenuNames gray8BitItems;
// An HDF file in slot 1.
extern const MenuNames hdfItems;

// One row of the layout table: applies when its test holds for the session's
// header values; disables off, then enables on.
struct TiffLayoutRule {
  bool (*applies)(const TMainWindow& session);
  MenuNames off;
  MenuNames on;
};
const std::vector<TiffLayoutRule>& tiffLayoutRules();

// The step for the number of files now in the session (1 to 12).
struct OpenCountStep {
  int files;
  std::string guide;
  std::string separator;
  MenuNames enabled;
  MenuNames disabled;
};
const std::vector<OpenCountStep>& openCountSteps();
