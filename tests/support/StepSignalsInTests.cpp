// Every test program, and the copies of itself a test starts, ends or
// stops itself at a named step of a save (platform/StepSignals.h) when
// TESSAVIR_TEST_SIGNAL_AT is "<step>=<signal number>", or several such
// separated by commas: the first time a step is reached, its signal is
// raised. Built into the test programs only, never into the program people
// run.
#include <signal.h>

#include <cstdlib>
#include <map>
#include <sstream>
#include <string>

#include "platform/StepSignals.h"

namespace {

// The steps asked for, each with its signal, until it is raised.
std::map<std::string, int> stepsAskedFor() {
  std::map<std::string, int> steps;
  std::stringstream wanted(std::getenv("TESSAVIR_TEST_SIGNAL_AT"));
  for (std::string pair; std::getline(wanted, pair, ',');)
    if (const size_t equals = pair.rfind('='); equals != std::string::npos)
      steps[pair.substr(0, equals)] = std::atoi(pair.c_str() + equals + 1);
  return steps;
}

void raiseAtStep(const char* step) {
  static std::map<std::string, int> steps = stepsAskedFor();
  const auto asked = steps.find(step);
  if (asked == steps.end()) return;
  const int signal = asked->second;
  steps.erase(asked);
  raise(signal);
}

const bool watching = [] {
  if (std::getenv("TESSAVIR_TEST_SIGNAL_AT")) setStepWatcher(raiseAtStep);
  return true;
}();

}  // namespace
