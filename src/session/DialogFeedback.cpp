/*
 * Hands out the installed DialogFeedback, or a static default while none is set.
 */
#include "session/DialogFeedback.h"

namespace {
DialogFeedback* current = nullptr;
}

DialogFeedback& dialogFeedback() {
  static DialogFeedback defaults;
  return current ? *current : defaults;
}

void setDialogFeedback(DialogFeedback* d) { current = d; }
