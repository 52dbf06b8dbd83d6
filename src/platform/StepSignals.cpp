#include "platform/StepSignals.h"

#include <signal.h>

#include <cstdlib>
#include <string>

void stepReached(const char* step) {
  static const std::string wanted = [] {
    const char* value = std::getenv("TESSAVIR_TEST_SIGNAL_AT");
    return std::string(value ? value : "");
  }();
  static bool raised = false;
  if (wanted.empty() || raised) return;
  const size_t equals = wanted.rfind('=');
  if (equals == std::string::npos || wanted.compare(0, equals, step) != 0) return;
  raised = true;
  raise(std::atoi(wanted.c_str() + equals + 1));
}
