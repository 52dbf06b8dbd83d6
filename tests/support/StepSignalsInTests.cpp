// Every test program, and the copies of itself a test starts, ends or
// stops itself at a named step of a save (platform/StepSignals.h) when
// TESSAVIR_TEST_SIGNAL_AT is "<step>=<signal number>": the first time the
// step is reached, that signal is raised. Built into the test programs
// only, never into the program people run.
#include <signal.h>

#include <cstdlib>
#include <string>

#include "platform/StepSignals.h"

namespace {

void raiseAtStep(const char* step) {
  static const std::string wanted = std::getenv("TESSAVIR_TEST_SIGNAL_AT");
  static bool raised = false;
  const size_t equals = wanted.rfind('=');
  if (raised || equals == std::string::npos || wanted.compare(0, equals, step) != 0) return;
  raised = true;
  raise(std::atoi(wanted.c_str() + equals + 1));
}

const bool watching = [] {
  if (std::getenv("TESSAVIR_TEST_SIGNAL_AT")) setStepWatcher(raiseAtStep);
  return true;
}();

}  // namespace
