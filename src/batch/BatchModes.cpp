/*
 * Holds the table that describes each batch mode: its flag on the form, the group size, the
 * cursor, add-file and output rules, and the runner to call. Small wrappers give runners with
 * other parameter lists the one signature the table needs.
 */
#include "batch/BatchModes.h"

#include "batch/BatchRunners.h"
#include "batch/PanSharpenBatchRunners.h"
#include "batch/BatchForm.h"

namespace {

bool runHayesGapFill(TForm11& form, const BatchGroup& group) {
  return runBatchGapFill(form, group, 1);
}
bool runTerasGapFill(TForm11& form, const BatchGroup& group) {
  return runBatchGapFill(form, group, 0);
}
// The group argument is ignored: runBatchSubset builds its own from the form's groupNames and
// moves the cursor itself, hence G::runner.
bool runSubsetGroup(TForm11& form, const BatchGroup&) { return runBatchSubset(form); }

using G = GroupCursorRule;
using A = AddFileRule;
using O = OutputNameRule;
const BatchModeRow rows[] = {
    {&TForm11::rgbCompositeMode, "RGB composite", 3, G::dispatcher, A::multiSelectOpenOffFirst,
     O::runNumbers, runBatchRgbComposite},
    {&TForm11::standardFourFileMode, "four-file HSI", 4, G::dispatcher, A::multiSelect,
     O::runNumbers, runBatchStandardFourFile},
    {&TForm11::xiongFiveFileMode, "five-file XIONG", 5, G::dispatcher, A::oneFile, O::runNumbers,
     runBatchXiongFiveFile},
    {&TForm11::ajisaneFiveFileMode, "five-file AJISANE", 5, G::dispatcher, A::oneFile,
     O::runNumbers, runBatchAjisaneFiveFile},
    {&TForm11::hayesGapFillMode, "Hayes gap fill", 6, G::unchanged, A::multiSelect, O::gapBands,
     runHayesGapFill},
    {&TForm11::terasGapFillMode, "TERAS gap fill", 6, G::unchanged, A::multiSelect, O::gapBands,
     runTerasGapFill},
    {&TForm11::subsetSixBandsMode, "six-band subset", 6, G::runner, A::multiSelectOpenOffAfter,
     O::subsetBands, runSubsetGroup},
};

}  // namespace

// The rows have static storage, so the caller reads them and frees nothing.
const BatchModeRow* batchModeTable(int& rowCount) {
  rowCount = int(std::size(rows));
  return rows;
}
