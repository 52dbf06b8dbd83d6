/*
 * Logs its group as failed, returns false and writes nothing.
 */
#include "batch/BatchRunners.h"
#include "pansharpen/Form11.h"

bool runBatchRgbComposite(TForm11& form, const BatchGroup&) {
  return form.logGroupFailed("(RGB composite batch not built yet)");
}
