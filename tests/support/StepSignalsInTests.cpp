// Every test program, and the copies of itself a test starts, ends or
// stops itself at a named step of a save (platform/StepSignals.h) when
// TESSAVIR_TEST_SIGNAL_AT is "<step>=<signal number>", or several such
// separated by commas: the first time a step is reached, its signal is
// raised. "<step>=wait" holds the thread that reaches the step (the rest of
// the program goes on) until the file TESSAVIR_TEST_GO names is there, two
// minutes at most.
// Built into the test programs only, never into the program people run.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>

#include "platform/StepSignals.h"

namespace {

constexpr int waitForGo = -1;

// The steps asked for, each with its signal, until it is raised.
std::map<std::string, int> stepsAskedFor() {
  std::map<std::string, int> steps;
  std::stringstream wanted(std::getenv("TESSAVIR_TEST_SIGNAL_AT"));
  for (std::string pair; std::getline(wanted, pair, ',');)
    if (const size_t equals = pair.rfind('='); equals != std::string::npos)
      steps[pair.substr(0, equals)] =
          pair.substr(equals + 1) == "wait" ? waitForGo : std::atoi(pair.c_str() + equals + 1);
  return steps;
}

void raiseAtStep(const char* step) {
  // Steps are reached on more than one thread (a finish runs on its own).
  static std::mutex lock;
  static std::map<std::string, int> steps = stepsAskedFor();
  int signal = 0;
  {
    const std::lock_guard<std::mutex> hold(lock);
    const auto asked = steps.find(step);
    if (asked == steps.end()) return;
    signal = asked->second;
    steps.erase(asked);
  }
  if (signal != waitForGo) {
    raise(signal);
    return;
  }
  // A test that never says go has failed already: two minutes at most.
  const char* go = std::getenv("TESSAVIR_TEST_GO");
  const auto until = std::chrono::steady_clock::now() + std::chrono::minutes(2);
  while (go && access(go, F_OK) != 0 && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

const bool watching = [] {
  if (std::getenv("TESSAVIR_TEST_SIGNAL_AT")) setStepWatcher(raiseAtStep);
  return true;
}();

}  // namespace
