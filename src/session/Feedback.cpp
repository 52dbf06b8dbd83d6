/*
 * Hands out the installed Feedback, or a static silent one.
 */
#include "session/Feedback.h"

namespace {
Feedback* current = nullptr;
}

Feedback& feedback() {
  static SilentFeedback silent;
  return current ? *current : silent;
}

void setFeedback(Feedback* f) { current = f; }
