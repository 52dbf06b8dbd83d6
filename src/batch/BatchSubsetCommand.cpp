#include "batch/BatchRunners.h"
#include "pansharpen/Form11.h"

bool runBatchSubset(TForm11& form) { return form.logGroupFailed("(subset batch not built yet)"); }

bool showBatchSubsetFirstBand(TForm11& form) {
  return form.logGroupFailed("(subset batch not built yet)");
}
