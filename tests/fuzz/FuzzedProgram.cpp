/*
 * Keeps the program under test in one global harness that each helper here works through.
 * startFuzzedProgram has to come first, once: until it has run, harness is null, and fuzzHarness
 * and writeInput dereference it unchecked.
 */
#include "FuzzedProgram.h"

#include <sanitizer/lsan_interface.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "app/MainWindow.h"
#include "platform/SystemHooks.h"
#include "support/Harness.h"

namespace {

Harness* harness = nullptr;

}  // namespace

Harness& fuzzHarness() { return *harness; }

void startFuzzedProgram(const std::function<void()>& warmUp) {
  __lsan_disable();
  // Set before warmUp runs, since a warm-up that reads an input calls writeInput, which needs the
  // harness.
  harness = new Harness;
  MainWindow->Hide();
  warmUp();
  __lsan_enable();
  // The program outlives the fuzzer's end; its folder does not.
  std::atexit([] {
    std::error_code ignored;
    std::filesystem::remove_all(harness->tempDir(), ignored);
  });
}

std::string writeInput(const uint8_t* data, size_t size, const std::string& name) {
  const std::string path = harness->tempPath(name);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  return path;
}

void readGuarded(const std::function<void()>& read) {
  try {
    read();
  } catch (const ProcessExitRequested& exit) {
    // Printed before the abort, so that the exit code stands in the output ahead of the crash
    // report.
    std::fprintf(stderr, "the program asked to exit with code %d\n", exit.code);
    std::abort();
  }
}
