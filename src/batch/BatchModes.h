#pragma once
#include "batch/BatchGroup.h"

// How Run and the dispatcher treat the groups of one batch mode.
enum class GroupCursorRule {
  dispatcher,  // the dispatcher moves past the group before its runner starts
  unchanged,   // one group only: the runner ends the batch
  runner,      // the runner moves past the group itself
};
enum class AddFileRule {
  multiSelect,             // every selected file
  multiSelectOpenOffFirst, // File | Open disabled before the dialog
  multiSelectOpenOffAfter, // File | Open disabled once files were chosen
  oneFile,                 // the dialog's one file a click
};
// The names a mode's runs write beside the Save Path.
enum class OutputNameRule {
  runNumbers,   // one file a group, by run number
  gapBands,     // bands 3, 2 and 1 of the one group
  subsetBands,  // bands 1 to 6 of each group, by run number
};

struct BatchModeRow {
  bool TForm11::*flag;
  const char* name;
  int groupSize;
  GroupCursorRule cursor;
  AddFileRule addFile;
  OutputNameRule outputs;
  BatchRunner runner;  // null: the batch subset, which waits for its box
};

// One row per mode, in the order the flags are tested.
const BatchModeRow* batchModeTable(int& rowCount);
