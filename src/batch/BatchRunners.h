#pragma once
#include "batch/BatchGroup.h"

// Three bands (red, green, blue) into one colour composite file.
bool runBatchRgbComposite(TForm11& form, const BatchGroup& group);
// Three gap/gap-free band pairs filled and written one file a band; mode 1
// Hayes, 0 TERAS. Ends the batch: one group a run.
bool runBatchGapFill(TForm11& form, const BatchGroup& group, int mode);
// Two scenes of three bands cut by the box entered on the first group.
bool runBatchSubset(TForm11& form);
// Run in the subset mode: the first group's first band shown for the box.
bool showBatchSubsetFirstBand(TForm11& form);
