#include "batch/BatchRunners.h"
#include "pansharpen/Form11.h"

bool runBatchGapFill(TForm11& form, const BatchGroup&, int) {
  return form.logGroupFailed("(gap fill batch not built yet)");
}
